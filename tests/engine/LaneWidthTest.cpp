// The chunks computed four lanes at a time (where the processor has them) against the same
// chunks in two lanes, to the bit. This program links its own lane choice in place of the
// library's processor check, so that one program runs both widths.

#include <algorithm>
#include <string>

#include <gtest/gtest.h>

#include "EngineTestSupport.h"
#include "FlowCases.h"
#include "dsp/Lanes.h"

namespace {
bool g_fourLanes = false;
}  // namespace

namespace ThornCore {
bool FourLanesAvailable()
{
    return g_fourLanes;
}
}  // namespace ThornCore

using namespace EngineTest;

namespace {

class LaneWidths : public ::testing::TestWithParam<FlowCase> {};

StereoBuffer RenderWith(bool fourLanes, const FlowCase& flowCase, const StereoBuffer& input)
{
    g_fourLanes = fourLanes;
    PlugInHarness harness(flowCase.sampleRate);
    SetUpHarness(harness, flowCase);
    StereoBuffer heard = RenderInBlocks(harness, flowCase, input);
    g_fourLanes = false;
    return heard;
}

TEST_P(LaneWidths, TwoLanesSoundAsFourLanesToTheBit)
{
#if THORN_FOUR_LANES
    __builtin_cpu_init();
    if (!__builtin_cpu_supports("avx2"))
        GTEST_SKIP() << "the processor computes no four lanes";
#else
    GTEST_SKIP() << "this build compiles no four lanes";
#endif
    const FlowCase& flowCase = GetParam();
    const StereoBuffer input = FlowInput(flowCase.sampleRate);
    const StereoBuffer inFour = RenderWith(true, flowCase, input);
    const StereoBuffer inTwo = RenderWith(false, flowCase, input);
    EXPECT_EQ(inFour.left, inTwo.left);
    EXPECT_EQ(inFour.right, inTwo.right);
}

INSTANTIATE_TEST_SUITE_P(Engine, LaneWidths, ::testing::ValuesIn(FlowCases()),
                         [](const ::testing::TestParamInfo<FlowCase>& info) { return std::string(info.param.name); });

}  // namespace
