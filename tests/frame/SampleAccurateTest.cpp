// The sample-accurate ramp over a host queue and the frame-by-frame MIDI event list, on their
// own and as the processor hands them to a plug-in.
#include "tests/frame/Vst3ProcessorFixture.h"

#include <cmath>

#include "frame/MidiEventList.h"
#include "frame/ParamUpdateQueue.h"

namespace vst3test {
namespace {

using Reports = std::vector<std::pair<int, double>>;

// Samples a ramp frame by frame over one block and lists what it reports.
Reports sampleRamp(ParamQueue& queue, int blockSize, int granularity)
{
    CVSTParamUpdateQueue ramp;
    ramp.initialize(0.0, 0.0, 1.0, &granularity);
    ramp.setParamValueQueue(&queue, blockSize);
    Reports reports;
    for (int x = 0; x < blockSize; ++x) {
        double value = -1.0;
        if (ramp.getNextValue(value))
            reports.emplace_back(x, value);
    }
    return reports;
}

TEST(ParamUpdateQueue, ReportsARampAtItsGranularityAndEnds)
{
    ParamQueue rising(5, {{0, 0.0}, {63, 1.0}});
    const Reports reports = sampleRamp(rising, 64, 16);
    ASSERT_EQ(reports.size(), 4u);
    const int expectedAt[] = {16, 32, 48, 63};
    for (size_t i = 0; i < reports.size(); ++i) {
        EXPECT_EQ(reports[i].first, expectedAt[i]);
        EXPECT_NEAR(reports[i].second, expectedAt[i] / 63.0, 1e-6);
    }
    CVSTParamUpdateQueue ramp;
    ramp.setParamValueQueue(&rising, 64);
    EXPECT_EQ(ramp.getParameterIndex(), 5);
}

TEST(ParamUpdateQueue, FlatSegmentsAndRepeatedValuesReportNothing)
{
    ParamQueue single(1, {{0, 0.3}});
    EXPECT_TRUE(sampleRamp(single, 64, 16).empty());
    ParamQueue level(1, {{0, 0.4}, {40, 0.4}});
    EXPECT_TRUE(sampleRamp(level, 64, 8).empty());
    // Two segments meeting at 32: the shared end is reported once.
    ParamQueue peak(1, {{0, 0.0}, {32, 1.0}, {63, 0.0}});
    const Reports reports = sampleRamp(peak, 64, 32);
    EXPECT_EQ(reports, (Reports{{32, 1.0}, {63, 0.0}}));
}

TEST(ParamUpdateQueue, TwoPointsAtOneOffsetJumpWithoutDividingByZero)
{
    ParamQueue jump(1, {{0, 0.0}, {10, 0.2}, {10, 0.8}, {20, 0.8}});
    const Reports reports = sampleRamp(jump, 64, 16);
    ASSERT_FALSE(reports.empty());
    for (const auto& [x, value] : reports)
        EXPECT_TRUE(std::isfinite(value)) << x;
    EXPECT_EQ(reports.back().second, 0.8);
}

TEST(MidiEventList, FiresTheEventsOfEachFrame)
{
    TestPlugIn plugIn;
    CVSTMidiEventList list(&plugIn);
    EXPECT_EQ(list.getEventCount(), 0u);
    EXPECT_FALSE(list.fireMidiEvent(0));
    EventList events;
    events.noteOn(0, 60, 1.0f).noteOn(0, 62, 0.5f).noteOn(10, 64, 0.25f);
    list.setHostEvents(&events);
    EXPECT_EQ(list.getEventCount(), 3u);
    EXPECT_TRUE(list.fireMidiEvent(0));
    EXPECT_EQ(plugIn.calls, (std::vector<std::string>{"noteOn 0 60 127", "noteOn 0 62 63"}));
    EXPECT_FALSE(list.fireMidiEvent(5));
    EXPECT_TRUE(list.fireMidiEvent(10));
    EXPECT_EQ(plugIn.calls.back(), "noteOn 0 64 31");

    EventList controller;
    Event data{};
    data.type = Event::kDataEvent;
    controller.add(data);
    list.setHostEvents(&controller);
    plugIn.calls.clear();
    EXPECT_FALSE(list.fireMidiEvent(0));
    EXPECT_TRUE(plugIn.calls.empty());
}

TEST_F(ProcessorTest, SampleAccurateQueuesLastOnlyForTheirBlock)
{
    config.sampleAccurate = true;
    make();
    activate();
    ASSERT_NE(plugIn->eventList, nullptr);  // handed over at initialize
    AudioBlock block(64);
    ParamChanges changes;
    changes.add(kInt, {{0, 0.0}, {63, 1.0}});
    block.data.inputParameterChanges = &changes;
    processor->process(block.data);
    IParamUpdateQueue* queue = plugIn->m_controlTable[kInt]->updateQueue;
    ASSERT_NE(queue, nullptr);
    EXPECT_EQ(queue->getParameterIndex(), int(kInt));
    // The plug-in samples the ramp frame by frame from the block's start.
    double value = 0.0;
    EXPECT_FALSE(queue->getValueAtOffset(0, 0.0, value));
    EXPECT_TRUE(queue->getValueAtOffset(32, 0.0, value));
    EXPECT_NEAR(value, 32.0 / 63.0, 1e-6);

    // The host's queue is gone after its block: the record must not keep pointing at it.
    AudioBlock next(64);
    processor->process(next.data);
    EXPECT_EQ(plugIn->m_controlTable[kInt]->updateQueue, nullptr);

    processor->terminate();
    EXPECT_EQ(plugIn->eventList, nullptr);  // the plug-in loses the list it would dangle on
}

// One record's queue serves block after block: each block's ramp starts from its own first
// point (or from where the previous block ended) and chains its segments from there.
TEST_F(ProcessorTest, ReusedQueueFollowsEachBlocksOwnRamp)
{
    config.sampleAccurate = true;
    make();
    activate();
    using Points = std::vector<std::pair<int32, ParamValue>>;
    // Piecewise linear through the points, from `carried` at 0 when the first point is later.
    auto expectedAt = [](const Points& points, double carried, int x) {
        std::pair<int32, ParamValue> from{0, carried};
        for (const auto& to : points) {
            if (x <= to.first)
                return to.first == from.first ? to.second
                                               : from.second + (to.second - from.second) * (x - from.first) /
                                                                   double(to.first - from.first);
            from = to;
        }
        return from.second;
    };
    const struct {
        Points points;
        std::vector<int> reportedAt;
    } blocks[] = {
        {{{0, 0.0}, {63, 1.0}}, {16, 32, 48, 63}},  // ends at the block's last sample
        {{{0, 0.5}, {10, 0.7}, {40, 0.1}}, {0, 10, 16, 32, 40}},
        {{{20, 0.3}}, {16, 20}},  // ramps from the previous block's end
    };
    double carried = 0.0;
    for (size_t b = 0; b < std::size(blocks); ++b) {
        SCOPED_TRACE(b);
        AudioBlock block(64);
        ParamChanges changes;
        changes.add(kInt, blocks[b].points);
        block.data.inputParameterChanges = &changes;
        processor->process(block.data);
        IParamUpdateQueue* queue = plugIn->m_controlTable[kInt]->updateQueue;
        ASSERT_NE(queue, nullptr);
        std::vector<int> reportedAt;
        const int last = blocks[b].points.back().first;
        for (int x = 0; x <= last; ++x) {
            double value = -1.0;
            if (queue->getValueAtOffset(x, 0.0, value)) {
                reportedAt.push_back(x);
                EXPECT_NEAR(value, expectedAt(blocks[b].points, carried, x), 1e-6) << x;
            }
        }
        EXPECT_EQ(reportedAt, blocks[b].reportedAt);
        carried = blocks[b].points.back().second;
    }
}

} // namespace
} // namespace vst3test
