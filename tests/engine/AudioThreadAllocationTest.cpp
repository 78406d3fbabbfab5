// The audio thread never allocates: every operator new of this program is counted while the
// processor runs blocks as a host calls it (parameter changes, tempo changes, every effect,
// glides, silence), and the count must stay at zero.
//
// The replacement operators forward to malloc and free, which AddressSanitizer intercepts, so
// the test runs in the sanitizer build as well.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "engine/StereoDelayTQSock.h"
#include "frame/Processor.h"
#include "frame/SockPluginFactory.h"
#include "tests/frame/Vst3HostDoubles.h"

CPlugIn* CSockPluginFactory::getSockPlugIn() { return new StereoDelayTQSock(); }

namespace {

thread_local bool t_counting = false;
std::atomic<long> g_allocations{0};

void* Allocate(std::size_t size)
{
    if (t_counting)
        g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}

void* AllocateAligned(std::size_t size, std::align_val_t alignment)
{
    if (t_counting)
        g_allocations.fetch_add(1, std::memory_order_relaxed);
    const std::size_t align = static_cast<std::size_t>(alignment);
    if (void* p = std::aligned_alloc(align, (size + align - 1) / align * align))
        return p;
    throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    try {
        return Allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void* operator new(std::size_t size, std::align_val_t alignment) { return AllocateAligned(size, alignment); }
void* operator new[](std::size_t size, std::align_val_t alignment) { return AllocateAligned(size, alignment); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }

namespace {

using namespace Steinberg;
using namespace Steinberg::Vst;
using Steinberg::Vst::Sock2VST3::Processor;
using vst3test::AudioBlock;
using vst3test::ParamChanges;

// Host parameter IDs are the list positions of the parameter table.
enum HostParameter : ParamID {
    kDelayLeft = 0,
    kFeedbackLeft = 1,
    kHighCut = 4,
    kLowCut = 5,
    kReverse = 7,
    kDiffusion = 8,
    kModEffect = 9,
    kDucking = 17,
    kOverdrive = 18,
    kSyncLeft = 19,
    kGate = 23,
    kInputGain = 29,
    kSleep = 30,
    kOutputGain = 31,
    kLinkDelay = 32,
    kModPower = 34,
};

// Counts the allocations of one call on this thread.
template <class Call>
long AllocationsDuring(Call&& call)
{
    g_allocations.store(0);
    t_counting = true;
    call();
    t_counting = false;
    return g_allocations.load();
}

}  // namespace

TEST(AudioThreadAllocation, CountingSeesAnAllocation)
{
    // The counter itself works: a vector that grows is seen.
    const long counted = AllocationsDuring([] {
        std::vector<int> grown;
        grown.push_back(1);
    });
    EXPECT_GE(counted, 1);
}

TEST(AudioThreadAllocation, ProcessNeverAllocates)
{
    Processor* processor = new Processor();
    ASSERT_EQ(processor->initialize(nullptr), kResultOk);
    ProcessSetup setup{kRealtime, kSample32, 512, 48000.0};
    ASSERT_EQ(processor->setupProcessing(setup), kResultOk);
    ASSERT_EQ(processor->setActive(true), kResultOk);
    processor->setProcessing(true);

    // Each step is one block's parameter changes (normalised values) and tempo.
    struct Step {
        std::vector<std::pair<ParamID, ParamValue>> changes;
        double tempo;
    };
    const std::vector<Step> steps = {
        {{}, 120.0},
        {{{kModPower, 1.0}, {kModEffect, 0.6}, {kDiffusion, 0.5}, {kOverdrive, 0.5}, {kDucking, 0.5}}, 120.0},
        {{{kGate, 0.4}, {kHighCut, 0.2}, {kLowCut, 0.3}, {kReverse, 0.5}, {kFeedbackLeft, 115.0 / 120.0}}, 120.0},
        {{{kDelayLeft, 0.25}, {kInputGain, 0.8}, {kOutputGain, 0.3}, {kModEffect, 0.8}}, 97.0},
        {{{kSyncLeft, 1.0}, {kLinkDelay, 0.0}, {kModEffect, 1.0}}, 140.0},
        {{{kSleep, 1.0}, {kModEffect, 0.2}}, 140.0},
    };
    AudioBlock block(512);
    ProcessContext context{};
    context.state = ProcessContext::kTempoValid;
    block.data.processContext = &context;
    long allocations = 0;
    for (const Step& step : steps) {
        for (int repeat = 0; repeat < 20; ++repeat) {
            ParamChanges changes;  // built before counting: it belongs to the host
            if (repeat == 0)
                for (const auto& [id, value] : step.changes)
                    changes.add(id, {{repeat * 13 % 512, value}});
            block.data.inputParameterChanges = &changes;
            context.tempo = step.tempo;
            // Silence in the last step, so the sleep path runs too.
            if (&step == &steps.back())
                for (auto& channel : block.in)
                    std::fill(channel.begin(), channel.end(), 0.0f);
            allocations += AllocationsDuring([&] { processor->process(block.data); });
        }
    }
    EXPECT_EQ(allocations, 0);

    processor->setProcessing(false);
    processor->setActive(false);
    processor->terminate();
    processor->release();
}
