// The WAV reader against hand-built files with known samples and against libsndfile reading the
// same files, plus the damaged files a reader meets in the wild.

#include "generic/WaveData.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// Writes the low byte first. For example, 0x1234 becomes 0x34 and then 0x12.
void putLE16(Bytes& b, uint16_t v)
{
    b.push_back(v & 0xff);
    b.push_back(v >> 8);
}

// Appends v as four little-endian bytes, least significant byte first.
void putLE32(Bytes& b, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b.push_back((v >> (8 * i)) & 0xff);
}

// Overwrites four bytes already in place, so pos + 3 must lie inside b. The tests use it to damage
// a size field in a file that is already built.
void setLE32(Bytes& b, size_t pos, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[pos + i] = (v >> (8 * i)) & 0xff;
}

// One chunk: identifier, size (the body's unless given), body and the RIFF pad byte if asked.
Bytes chunk(const char* id, const Bytes& body, bool pad = true, int64_t declaredSize = -1)
{
    Bytes b(id, id + 4);
    // A non-negative declaredSize lets a test lie about the body. For example, 4000 for an 8-byte
    // body makes the chunk claim far more data than the file holds.
    putLE32(b, declaredSize >= 0 ? static_cast<uint32_t>(declaredSize) : static_cast<uint32_t>(body.size()));
    b.insert(b.end(), body.begin(), body.end());
    // The pad byte follows only odd bodies and is never counted in the size field, so a 5-byte
    // body takes 14 bytes in all.
    if (pad && (body.size() & 1))
        b.push_back(0);
    return b;
}

// Lays out the 16-byte PCM format record. The byte rate is derived as rate * blockAlign, so 44100
// with blockAlign 4 gives 176400. extra zero bytes grow the record, for example to the 18-byte
// form.
Bytes formatBody(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t bits, uint16_t blockAlign, size_t extra = 0)
{
    Bytes b;
    putLE16(b, tag);
    putLE16(b, channels);
    putLE32(b, rate);
    putLE32(b, rate * blockAlign);
    putLE16(b, blockAlign);
    putLE16(b, bits);
    b.resize(b.size() + extra, 0);
    return b;
}

Bytes riff(std::initializer_list<Bytes> chunks)
{
    // The RIFF size counts the WAVE tag and every chunk but not the 8-byte RIFF header itself.
    Bytes body{'W', 'A', 'V', 'E'};
    for (const Bytes& c : chunks)
        body.insert(body.end(), c.begin(), c.end());
    Bytes b{'R', 'I', 'F', 'F'};
    putLE32(b, static_cast<uint32_t>(body.size()));
    b.insert(b.end(), body.begin(), body.end());
    return b;
}

Bytes pcm16Stereo()
{
    // Left 0x8000, 0x4000; right 0x0000, 0xFFFF.
    return {0x00, 0x80, 0x00, 0x00, 0x00, 0x40, 0xff, 0xff};
}

// Each value is the 16-bit sample divided by 32768, in interleaved order L, R, L, R. So 0x8000
// (-32768) gives -1.0, 0x0000 gives 0.0, 0x4000 (16384) gives 0.5, and 0xFFFF (-1) gives -2^-15.
const std::vector<float> kPcm16StereoSamples{-1.0f, 0.0f, 0.5f, -0.000030517578125f};

// Builds fifteen 32-bit words: nine header words, with the unity note 60 in word 3 and the loop
// count in word 7, then one loop record whose type, start and end are words 10 to 12. Together
// they make 60 bytes.
Bytes samplerBody(uint32_t loops, uint32_t type, uint32_t start, uint32_t end)
{
    Bytes b;
    const uint32_t fields[] = {0, 0, 0, 60, 7, 1, 2, loops, 0, 0, type, start, end, 0, 0};
    for (uint32_t f : fields)
        putLE32(b, f);
    return b;
}

Bytes prefix(Bytes b, size_t length)
{
    b.resize(length);
    return b;
}

// Copies the samples into a vector so that whole results compare with EXPECT_EQ. A null buffer
// gives an empty vector.
std::vector<float> samplesOf(const CWaveData& wave)
{
    if (!wave.m_sampleBuffer)
        return {};
    return std::vector<float>(wave.m_sampleBuffer, wave.m_sampleBuffer + wave.m_sampleCount);
}

// What every read leaves behind: samples exactly when it succeeded, never more than the bytes hold.
void expectConsistent(const CWaveData& wave, bool ok, size_t inputSize)
{
    if (!ok) {
        EXPECT_EQ(wave.m_sampleBuffer, nullptr);
        EXPECT_EQ(wave.m_sampleCount, 0u);
        return;
    }
    EXPECT_GE(wave.m_numChannels, 1u);
    EXPECT_EQ(wave.m_sampleBuffer != nullptr, wave.m_sampleCount > 0);
    // Every accepted format spends at least two bytes per sample, so count * 2 can never exceed
    // the input. Widening to 64 bits stops the product from wrapping.
    EXPECT_LE(uint64_t{wave.m_sampleCount} * 2, inputSize);
    // Writing to the volatile sum forces each sample to really be read, so under ASan a buffer
    // shorter than m_sampleCount gets reported.
    volatile float sum = 0;
    for (uint32_t i = 0; i < wave.m_sampleCount; ++i)
        sum = sum + wave.m_sampleBuffer[i];
}

// channels and samples are checked only when ok is true; for failing cases they are placeholders.
struct MemoryCase
{
    const char* name;
    Bytes file;
    bool ok;
    uint32_t channels;
    std::vector<float> samples;
};

TEST(WaveData, ReadsHandBuiltFiles)
{
    const Bytes fmt16 = chunk("fmt ", formatBody(1, 2, 44100, 16, 4));
    // Worked values: packed 24-bit bytes 00 00 80 give -8388608 / 2^23 = -1.0. The float bytes 00
    // 00 20 40 are 0x40202000, which is 2.5, kept above full scale without clipping. The double
    // 0x6FF0000000000000 is 2^768, which becomes INFINITY when narrowed to float. The 5-byte data
    // chunk holds two whole 16-bit samples and drops the stray byte.
    const MemoryCase cases[] = {
        {"16-bit stereo", riff({fmt16, chunk("data", pcm16Stereo())}), true, 2, kPcm16StereoSamples},
        {"18-byte format chunk", riff({chunk("fmt ", formatBody(1, 2, 44100, 16, 4, 2)), chunk("data", pcm16Stereo())}),
         true, 2, kPcm16StereoSamples},
        {"LIST between format and data", riff({fmt16, chunk("LIST", Bytes(10, 'x')), chunk("data", pcm16Stereo())}),
         true, 2, kPcm16StereoSamples},
        {"JUNK before the format chunk", riff({chunk("JUNK", Bytes(28, 0)), fmt16, chunk("data", pcm16Stereo())}), true,
         2, kPcm16StereoSamples},
        {"odd chunk with its pad byte", riff({fmt16, chunk("LIST", Bytes(5, 'x')), chunk("data", pcm16Stereo())}), true,
         2, kPcm16StereoSamples},
        {"odd chunk without its pad byte",
         riff({fmt16, chunk("LIST", Bytes(5, 'x'), false), chunk("data", pcm16Stereo())}), true, 2,
         kPcm16StereoSamples},
        {"24-bit packed", riff({chunk("fmt ", formatBody(1, 1, 48000, 24, 3)), chunk("data", {0x00, 0x00, 0x80, 0x00, 0x00, 0x40})}),
         true, 1, {-1.0f, 0.5f}},
        {"24-bit in 4-byte containers",
         riff({chunk("fmt ", formatBody(1, 1, 48000, 24, 4)), chunk("data", {0x00, 0x00, 0x00, 0x80, 0x00, 0x00, 0x00, 0x40})}),
         true, 1, {-1.0f, 0.5f}},
        {"24-bit in 2-byte containers are silent",
         riff({chunk("fmt ", formatBody(1, 1, 48000, 24, 2)), chunk("data", Bytes(6, 0x7f))}), true, 1, {0.0f, 0.0f}},
        {"32-bit integer", riff({chunk("fmt ", formatBody(1, 1, 48000, 32, 4)), chunk("data", {0, 0, 0, 0x80, 0, 0, 0, 0xc0})}),
         true, 1, {-1.0f, -0.5f}},
        {"32-bit float above full scale",
         riff({chunk("fmt ", formatBody(3, 1, 48000, 32, 4)), chunk("data", {0x00, 0x00, 0x20, 0x40})}), true, 1, {2.5f}},
        {"64-bit float", riff({chunk("fmt ", formatBody(3, 1, 48000, 64, 8)), chunk("data", {0, 0, 0, 0, 0, 0, 0xe0, 0xbf})}),
         true, 1, {-0.5f}},
        {"64-bit float beyond the float range",
         riff({chunk("fmt ", formatBody(3, 1, 48000, 64, 8)), chunk("data", {0, 0, 0, 0, 0, 0, 0xf0, 0x7f - 0x10})}), true,
         1, {INFINITY}},
        {"trailing partial sample dropped", riff({fmt16, chunk("data", {0x00, 0x40, 0x00, 0xc0, 0x12})}), true, 2,
         {0.5f, -0.5f}},
        {"truncated data chunk", riff({fmt16, chunk("data", pcm16Stereo(), true, 4000)}), true, 2, kPcm16StereoSamples},
        {"empty data chunk", riff({fmt16, chunk("data", {})}), true, 2, {}},
        {"8-bit", riff({chunk("fmt ", formatBody(1, 1, 8000, 8, 1)), chunk("data", {0x80, 0x00})}), false, 0, {}},
        {"64-bit integer", riff({chunk("fmt ", formatBody(1, 1, 8000, 64, 8)), chunk("data", Bytes(8, 0))}), false, 0, {}},
        {"extensible format tag", riff({chunk("fmt ", formatBody(0xfffe, 2, 44100, 16, 4, 24)), chunk("data", pcm16Stereo())}),
         false, 0, {}},
        {"no data chunk", riff({fmt16, chunk("LIST", Bytes(4, 'x'))}), false, 0, {}},
        {"zero channels", riff({chunk("fmt ", formatBody(1, 0, 44100, 24, 3)), chunk("data", Bytes(6, 1))}), false, 0, {}},
        {"zero channels, 16-bit", riff({chunk("fmt ", formatBody(1, 0, 44100, 16, 2)), chunk("data", Bytes(4, 1))}), false, 0,
         {}},
        {"format chunk shorter than its fields", riff({chunk("fmt ", Bytes(14, 1)), chunk("data", pcm16Stereo())}), false,
         0, {}},
        {"file shorter than a header", Bytes{'R', 'I', 'F', 'F', 0, 0}, false, 0, {}},
        {"empty file", Bytes{}, false, 0, {}},
    };
    for (const MemoryCase& c : cases) {
        // SCOPED_TRACE adds the case name to every failure inside this iteration.
        SCOPED_TRACE(c.name);
        CWaveData wave;
        const bool ok = wave.readWaveMemory(c.file.data(), c.file.size());
        EXPECT_EQ(ok, c.ok);
        // Consistency is checked whatever the outcome, so even an expected failure must leave no
        // buffer behind.
        expectConsistent(wave, ok, c.file.size());
        if (ok) {
            EXPECT_EQ(wave.m_numChannels, c.channels);
            EXPECT_EQ(samplesOf(wave), c.samples);
        }
    }
}

// A JUNK size that wraps or runs past the end must make the read fail rather than find the data
// chunk. In 32-bit arithmetic, 8 + 0xfffffff8 wraps to 0, which would land a naive reader back on
// the same chunk. 0x7fffffff is odd, so its pad byte brings it to 0x80000000.
TEST(WaveData, ChunkSizesThatPointBackwardsOrBeyondTheFileEndTheSearch)
{
    const Bytes fmt16 = chunk("fmt ", formatBody(1, 2, 44100, 16, 4));
    for (uint32_t size : {0xfffffff8u, 0xffffffffu, 0x80000000u, 0x7fffffffu}) {
        SCOPED_TRACE(size);
        Bytes file = riff({fmt16, chunk("JUNK", Bytes(4, 0), true, size), chunk("data", pcm16Stereo())});
        CWaveData wave;
        EXPECT_FALSE(wave.readWaveMemory(file.data(), file.size()));
        expectConsistent(wave, false, file.size());
    }
}

TEST(WaveData, SampleCountIsExactForLargeDataChunks)
{
    // Beyond 2^24 bytes a single-precision count would round up past the data.
    const uint32_t dataSize = 16777219;
    Bytes file = riff({chunk("fmt ", formatBody(1, 1, 44100, 16, 2)), chunk("data", Bytes(dataSize, 0))});
    // The data is odd-sized, so the last file byte is the pad and the one before it is the
    // dangling odd byte. The two bytes before that, 00 40, form the last whole sample.
    file[file.size() - 2] = 0x00;  // last whole sample: 0x4000
    file[file.size() - 3] = 0x40;
    file[file.size() - 4] = 0x00;
    CWaveData wave;
    ASSERT_TRUE(wave.readWaveMemory(file.data(), file.size()));
    // 16777219 / 2 = 8388609 samples, with the odd byte left out.
    ASSERT_EQ(wave.m_sampleCount, dataSize / 2);
    EXPECT_EQ(wave.m_sampleBuffer[wave.m_sampleCount - 1], 0.5f);
}

TEST(WaveData, SamplerLoopIsScaledToInterleavedIndexes)
{
    const Bytes fmt16 = chunk("fmt ", formatBody(1, 2, 44100, 16, 4));
    const Bytes smpl = chunk("smpl", samplerBody(1, 2, 100, 200));
    // Loop points are stored in frames and come back as interleaved indexes, so start 100 and end
    // 200 in stereo give 200 and 400. Cutting the chunk to 44 bytes keeps the 36-byte header, the
    // cue id and the type, but loses start and end, which then read as 0. A start of 0x90000000
    // times 2 overflows 32 bits, and the expected value is 0xffffffff.
    const struct {
        const char* name;
        Bytes file;
        uint32_t loops, type, start, end, unityNote;
    } cases[] = {
        {"after the data", riff({fmt16, chunk("data", pcm16Stereo()), smpl}), 1, 2, 200, 400, 60},
        {"after an odd LIST", riff({fmt16, chunk("data", pcm16Stereo()), chunk("LIST", Bytes(3, 'a')), smpl}), 1, 2, 200,
         400, 60},
        {"before the data", riff({fmt16, smpl, chunk("data", pcm16Stereo())}), 1, 2, 200, 400, 60},
        {"cut short inside the loop record",
         riff({fmt16, chunk("data", pcm16Stereo()), chunk("smpl", prefix(samplerBody(1, 2, 100, 200), 44))}),
         1, 2, 0, 0, 60},
        {"missing", riff({fmt16, chunk("data", pcm16Stereo())}), 0, 0, 0, 0, 0},
        {"loop beyond the 32-bit index range", riff({fmt16, chunk("data", pcm16Stereo()), chunk("smpl", samplerBody(1, 0, 0x90000000u, 0xffffffffu))}),
         1, 0, 0xffffffffu, 0xffffffffu, 60},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CWaveData wave;
        ASSERT_TRUE(wave.readWaveMemory(c.file.data(), c.file.size()));
        // However the smpl chunk is placed, the samples must stay the same as in a file without
        // one.
        EXPECT_EQ(samplesOf(wave), kPcm16StereoSamples);
        EXPECT_EQ(wave.m_loopCount, c.loops);
        EXPECT_EQ(wave.m_loopType, c.type);
        EXPECT_EQ(wave.m_loopStartIndex, c.start);
        EXPECT_EQ(wave.m_loopEndIndex, c.end);
        EXPECT_EQ(wave.m_midiUnityNote, c.unityNote);
    }
}

// A failed read must discard the samples of the previous successful read, whether it failed on
// memory or on a file path.
TEST(WaveData, FailedReadDropsThePreviousSamples)
{
    const Bytes good = riff({chunk("fmt ", formatBody(1, 2, 44100, 16, 4)), chunk("data", pcm16Stereo())});
    const Bytes eightBit = riff({chunk("fmt ", formatBody(1, 1, 8000, 8, 1)), chunk("data", {0x80, 0x00})});
    CWaveData wave;
    ASSERT_TRUE(wave.readWaveMemory(good.data(), good.size()));
    EXPECT_FALSE(wave.readWaveMemory(eightBit.data(), eightBit.size()));
    expectConsistent(wave, false, eightBit.size());
    ASSERT_TRUE(wave.readWaveMemory(good.data(), good.size()));
    EXPECT_FALSE(wave.readWaveFile("/nonexistent/vantrel.wav"));
    expectConsistent(wave, false, 0);
    ASSERT_TRUE(wave.readWaveMemory(good.data(), good.size()));
    // temp_directory_path names a folder, so the file read must fail on it.
    EXPECT_FALSE(wave.readWaveFile(std::filesystem::temp_directory_path().c_str())) << "a folder is no file";
    expectConsistent(wave, false, 0);
}

// Every prefix of a file and every size field set to the values that break naive readers: the
// reader returns, reads nothing outside the bytes and keeps its invariants (checked under ASan).
TEST(WaveData, DamagedFilesKeepTheReaderInBounds)
{
    // The chunks are JUNK (3 bytes, padded), an 18-byte 24-bit stereo format, LIST (5 bytes,
    // padded), 12 data bytes and a 60-byte smpl. Together they exercise the pad byte, the extended
    // format record and sampler parsing.
    const Bytes base = riff({chunk("JUNK", Bytes(3, 0)), chunk("fmt ", formatBody(1, 2, 44100, 24, 6, 2)),
                             chunk("LIST", Bytes(5, 'x')), chunk("data", Bytes(12, 0x55)), chunk("smpl", samplerBody(1, 0, 1, 2))});
    std::vector<size_t> sizeFields;
    // Walks the chunk headers from offset 12, just after the RIFF header and the WAVE tag,
    // applying the same pad rule as the reader. It records where each chunk's size field sits.
    for (size_t pos = 12; pos + 8 <= base.size();) {
        sizeFields.push_back(pos + 4);
        uint32_t size = base[pos + 4] | base[pos + 5] << 8 | base[pos + 6] << 16 | uint32_t(base[pos + 7]) << 24;
        pos += 8 + size + (size & 1);
    }
    ASSERT_EQ(sizeFields.size(), 5u);
    // 15, 16 and 17 sit around the 16-byte minimum of the format record. The large values are
    // there to wrap 32-bit offset arithmetic.
    const uint32_t nastySizes[] = {0, 1, 15, 16, 17, 0x7fffffff, 0x80000000, 0xfffffff8, 0xffffffff};
    for (size_t field : sizeFields) {
        for (uint32_t size : nastySizes) {
            Bytes file = base;
            setLE32(file, field, size);
            CWaveData wave;
            SCOPED_TRACE(testing::Message() << "size field at " << field << " = " << size);
            expectConsistent(wave, wave.readWaveMemory(file.data(), file.size()), file.size());
        }
    }
    // Every prefix from empty to the whole file is fed in, so each field gets cut off at each of
    // its bytes.
    for (size_t length = 0; length <= base.size(); ++length) {
        Bytes file(base.begin(), base.begin() + length);
        CWaveData wave;
        SCOPED_TRACE(length);
        expectConsistent(wave, wave.readWaveMemory(file.data(), file.size()), file.size());
    }
}

// Owns a unique temporary folder and removes it with all its files when it goes out of scope.
class TempDir
{
public:
    TempDir()
    {
        char pattern[] = "/tmp/vantrel-wav-XXXXXX";
        m_path = mkdtemp(pattern);
    }
    ~TempDir() { std::filesystem::remove_all(m_path); }
    std::string file(const std::string& name) const { return m_path + "/" + name; }

private:
    std::string m_path;
};

// A deterministic test signal that visits full scale, zero and small values.
std::vector<double> testSignal(size_t count)
{
    std::vector<double> s(count);
    uint32_t noise = 12345;
    for (size_t i = 0; i < count; ++i) {
        // A 32-bit linear congruential step. Its top 24 bits, divided by 2^24, give [0, 1), which
        // is then mapped onto [-1, 1).
        noise = noise * 1664525u + 1013904223u;
        const double random = (static_cast<double>(noise >> 8) / double(1u << 24)) * 2.0 - 1.0;
        // The peak is 0.6 + 0.39 = 0.99, so only the forced samples below reach full scale.
        s[i] = 0.6 * std::sin(0.01 * i) + 0.39 * random;
    }
    // Forces exact +1, -1, zero and a value that falls below the 16-bit step.
    s[0] = 1.0;
    s[1] = -1.0;
    s[2] = 0.0;
    s[3] = 1e-6;
    return s;
}

// Writes each format with libsndfile, then requires this reader's floats to equal libsndfile's own
// reading exactly. Unsigned 8-bit and extensible files must be refused.
TEST(WaveData, MatchesLibsndfileSampleForSample)
{
    const struct {
        const char* name;
        int format;
        int channels;
        bool accepted;
    } cases[] = {
        {"pcm16 mono", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, true},
        {"pcm16 stereo", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, true},
        {"pcm24 stereo", SF_FORMAT_WAV | SF_FORMAT_PCM_24, 2, true},
        {"pcm24 mono", SF_FORMAT_WAV | SF_FORMAT_PCM_24, 1, true},
        {"pcm32 stereo", SF_FORMAT_WAV | SF_FORMAT_PCM_32, 2, true},
        {"float mono", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 1, true},
        {"float stereo", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 2, true},
        {"double stereo", SF_FORMAT_WAV | SF_FORMAT_DOUBLE, 2, true},
        {"unsigned 8-bit", SF_FORMAT_WAV | SF_FORMAT_PCM_U8, 1, false},
        {"extensible pcm16 stereo", SF_FORMAT_WAVEX | SF_FORMAT_PCM_16, 2, false},
        {"extensible float stereo", SF_FORMAT_WAVEX | SF_FORMAT_FLOAT, 2, false},
    };
    TempDir dir;
    const size_t frames = 3001;  // odd, so 24-bit mono data is odd-sized and padded
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.file(std::string(c.name) + ".wav");
        const std::vector<double> signal = testSignal(frames * c.channels);
        SF_INFO info{};
        info.samplerate = 48000;
        info.channels = c.channels;
        info.format = c.format;
        SNDFILE* out = sf_open(path.c_str(), SFM_WRITE, &info);
        ASSERT_NE(out, nullptr) << sf_strerror(nullptr);
        // Clipping makes libsndfile write +1.0 as the largest positive integer instead of letting
        // it overflow.
        sf_command(out, SFC_SET_CLIPPING, nullptr, SF_TRUE);
        // Setting a title gives the file metadata besides the format and data chunks, which the
        // reader has to step over.
        sf_set_string(out, SF_STR_TITLE, "vantrel");
        ASSERT_EQ(sf_writef_double(out, signal.data(), frames), sf_count_t(frames));
        sf_close(out);

        // The constructor reads the file at once; m_waveLoaded records whether that worked.
        CWaveData wave(path.c_str());
        EXPECT_EQ(wave.m_waveLoaded, c.accepted);
        if (!c.accepted) {
            expectConsistent(wave, false, 0);
            continue;
        }
        SF_INFO readInfo{};
        SNDFILE* in = sf_open(path.c_str(), SFM_READ, &readInfo);
        ASSERT_NE(in, nullptr);
        std::vector<float> expected(frames * c.channels);
        // libsndfile's float conversion of the same file is the expected result, compared bit for
        // bit.
        ASSERT_EQ(sf_readf_float(in, expected.data(), frames), sf_count_t(frames));
        sf_close(in);
        EXPECT_EQ(wave.m_numChannels, uint32_t(c.channels));
        EXPECT_EQ(wave.m_sampleRate, 48000u);
        EXPECT_EQ(samplesOf(wave), expected);
    }
}

// The instrument data goes into a sampler chunk. Alternating loop mode must come back as loop type
// 1 and the base note as the unity note.
TEST(WaveData, LibsndfileSamplerChunkBeforeTheData)
{
    TempDir dir;
    const std::string path = dir.file("instrument.wav");
    SF_INFO info{};
    info.samplerate = 44100;
    info.channels = 2;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* out = sf_open(path.c_str(), SFM_WRITE, &info);
    ASSERT_NE(out, nullptr);
    SF_INSTRUMENT instrument{};
    instrument.basenote = 64;
    instrument.loop_count = 1;
    instrument.loops[0].mode = SF_LOOP_ALTERNATING;
    instrument.loops[0].start = 100;
    instrument.loops[0].end = 200;
    ASSERT_EQ(sf_command(out, SFC_SET_INSTRUMENT, &instrument, sizeof instrument), SF_TRUE);
    std::vector<short> silence(2 * 300, 0);
    sf_writef_short(out, silence.data(), 300);
    sf_close(out);

    // libsndfile's own reading of the chunk is the oracle for the stored frames.
    SF_INFO readInfo{};
    SNDFILE* in = sf_open(path.c_str(), SFM_READ, &readInfo);
    ASSERT_NE(in, nullptr);
    SF_INSTRUMENT stored{};
    ASSERT_EQ(sf_command(in, SFC_GET_INSTRUMENT, &stored, sizeof stored), SF_TRUE);
    sf_close(in);

    CWaveData wave(path.c_str());
    ASSERT_TRUE(wave.m_waveLoaded);
    // 300 stereo frames give 2 * 300 = 600 interleaved samples.
    EXPECT_EQ(wave.m_sampleCount, 600u);
    EXPECT_EQ(wave.m_midiUnityNote, 64u);
    EXPECT_EQ(wave.m_loopCount, 1u);
    EXPECT_EQ(wave.m_loopType, 1u);
    // The start frame times two channels gives the interleaved index.
    EXPECT_EQ(wave.m_loopStartIndex, uint32_t(stored.loops[0].start * 2));
    // libsndfile stores the end frame inclusive and reports it exclusive.
    EXPECT_EQ(wave.m_loopEndIndex, uint32_t((stored.loops[0].end - 1) * 2));
}

TEST(WaveData, UserChoiceReadsThePickedFileAndCancelKeepsTheSamples)
{
    const Bytes good = riff({chunk("fmt ", formatBody(1, 2, 44100, 16, 4)), chunk("data", pcm16Stereo())});
    TempDir dir;
    const std::string path = dir.file("picked.wav");
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(good.data(), 1, good.size(), f);
    std::fclose(f);

    CWaveData wave;
    // The argument passed to initWithUserWAVFile is null in each call.
    EXPECT_FALSE(wave.initWithUserWAVFile(nullptr)) << "no chooser installed acts as a cancel";
    // The chooser fills in the path and returns true to accept it.
    wave.setFileChooser([&](std::string& chosen) {
        chosen = path;
        return true;
    });
    EXPECT_TRUE(wave.initWithUserWAVFile(nullptr));
    EXPECT_TRUE(wave.m_waveLoaded);
    EXPECT_EQ(samplesOf(wave), kPcm16StereoSamples);

    // A cancelled choice returns false and clears m_waveLoaded, but the earlier samples stay in
    // the buffer.
    wave.setFileChooser([](std::string&) { return false; });
    EXPECT_FALSE(wave.initWithUserWAVFile(nullptr));
    EXPECT_FALSE(wave.m_waveLoaded);
    EXPECT_EQ(samplesOf(wave), kPcm16StereoSamples);
}

}  // namespace

namespace {

// The fuzzer's seed files are small valid WAVs of each accepted kind.
TEST(WaveData, FuzzSeedsAreValidFiles)
{
    int seeds = 0;
    // GENERIC_WAV_SEEDS_DIR comes from the build as a preprocessor definition.
    for (const auto& entry : std::filesystem::directory_iterator(GENERIC_WAV_SEEDS_DIR)) {
        SCOPED_TRACE(entry.path().string());
        CWaveData wave(entry.path().c_str());
        EXPECT_TRUE(wave.m_waveLoaded);
        EXPECT_GT(wave.m_sampleCount, 0u);
        ++seeds;
    }
    // Counting the seeds stops an empty or missing-file folder from passing without checking
    // anything.
    EXPECT_GT(seeds, 0);
}

}  // namespace
