/*
 * Implements the harness that engine tests use to drive a StereoDelayTQSock. Parameters go in by
 * control ID and plain value, Prepare readies the plug-in, and Process cuts a stereo buffer into
 * blocks for processVSTAudioBuffer. A global googletest environment points the user folders at a
 * fresh temporary directory for the whole run, so each harness's preferences folder is created
 * there.
 */
#include "EngineTestSupport.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "frame/UserFolders.h"

namespace EngineTest {
namespace {

// Every plug-in of these tests creates its preferences folder under a temporary home, never
// under the real one.
class TemporaryHome : public ::testing::Environment {
public:
    void SetUp() override
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "engine-home-XXXXXX").string();
        // mkdtemp replaces the XXXXXX in place, so pattern holds the created path afterwards; if
        // it fails, the assertion ends SetUp before the home is overridden.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_home = pattern;
        UserFolders::overrideHome(m_home);
    }
    void TearDown() override
    {
        UserFolders::overrideHome("");
        // Removes the temporary home together with everything the plug-ins wrote into it.
        std::filesystem::remove_all(m_home);
    }

private:
    std::string m_home;
};

// Registered during static initialisation, before any test runs, so no harness sees the real home;
// googletest takes ownership of the environment.
[[maybe_unused]] auto* const kTemporaryHome = ::testing::AddGlobalTestEnvironment(new TemporaryHome);

}  // namespace

PlugInHarness::PlugInHarness(int sampleRate) : m_plugIn(std::make_unique<StereoDelayTQSock>())
{
    m_plugIn->m_sampleRate = sampleRate;
}

void PlugInHarness::Set(int controlID, double plain)
{
    CUICtrl* record = m_plugIn->getUICtrlByControlID(static_cast<uint32_t>(controlID));
    // A failed assertion returns from Set only, so the test goes on without that value applied.
    ASSERT_NE(record, nullptr) << "control ID " << controlID;
    m_plugIn->setParameterValue(record, static_cast<float>(plain));
}

void PlugInHarness::Prepare() { m_plugIn->prepareForPlay(); }

void PlugInHarness::SendTransport(const TRANSPORT_INFO& transport)
{
    // The info struct refers to the transport by a non-const pointer, so a local copy is handed
    // over.
    TRANSPORT_INFO copy = transport;
    PROCESS_INFO info{};
    info.transport = &copy;
    info.guiParamCount = 0xFFFFFFFFu;
    m_plugIn->processSockMessage(SOCK_MSG_TRANSPORT, info);
}

StereoBuffer PlugInHarness::Process(const StereoBuffer& input, int blockSize)
{
    const int frames = static_cast<int>(input.left.size());
    StereoBuffer output{std::vector<float>(frames), std::vector<float>(frames)};
    // Blocks of blockSize frames with a shorter last one: 1000 frames at 512 give one block of
    // 512, then one of 488.
    for (int start = 0; start < frames; start += blockSize) {
        const int count = std::min(blockSize, frames - start);
        float* inputs[2] = {const_cast<float*>(input.left.data() + start), const_cast<float*>(input.right.data() + start)};
        float* outputs[2] = {output.left.data() + start, output.right.data() + start};
        m_plugIn->processVSTAudioBuffer(inputs, outputs, 2, count);
    }
    return output;
}

StereoBuffer PlugInHarness::ProcessLeftImpulse(int frames, int blockSize)
{
    StereoBuffer input = Silence(frames);
    // frames must be at least 1, or this write is out of range.
    input.left[0] = 1.0f;
    return Process(input, blockSize);
}

StereoBuffer Silence(int frames) { return {std::vector<float>(frames), std::vector<float>(frames)}; }

std::vector<int> FramesAbove(const std::vector<float>& samples, double threshold)
{
    std::vector<int> frames;
    for (size_t i = 0; i < samples.size(); ++i)
        if (std::fabs(samples[i]) > threshold)
            frames.push_back(static_cast<int>(i));
    return frames;
}

}  // namespace EngineTest
