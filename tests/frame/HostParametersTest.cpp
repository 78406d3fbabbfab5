// Host-side mappings and texts of tapered and meter parameters, against closed forms.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>

#include "frame/HostParameters.h"
#include "frame/Processor.h"
#include "sdk/vst3/UString.h"

namespace {

using namespace Steinberg;
using namespace Steinberg::Vst;
using namespace Steinberg::Vst::Sock2VST3;

// Renders a normalized value with the parameter's own toString and converts the UTF-16 result to
// UTF-8, so it can be compared with narrow literals.
std::string textOf(const Parameter& p, ParamValue n)
{
    // Value-initialized, so the buffer reads as an empty string if toString writes nothing.
    String128 text{};
    p.toString(n, text);
    return utf16ToUtf8(text);
}

TEST(FastApproximations, StayCloseToTheExactFunctions)
{
    // log2 is checked against an absolute bound of 2e-4.
    for (float x : {0.001f, 0.37f, 1.0f, 2.0f, 50.0f, 1000.0f, 1.0e6f}) {
        SCOPED_TRACE(x);
        EXPECT_NEAR(fastlog2(x), std::log2(x), 2e-4);
    }
    // pow2 is checked as a ratio, because 2^-20 and 2^20 are too far apart for one absolute bound.
    for (float p : {-20.0f, -1.5f, 0.0f, 0.5f, 3.3f, 9.96f, 20.0f}) {
        SCOPED_TRACE(p);
        EXPECT_NEAR(fastpow2(p) / std::exp2(p), 1.0, 1e-4);
    }
    EXPECT_GT(fastpow2(500.0f), 1e38f);  // saturates instead of overflowing the bit pattern
    // NaN gives the same result as an exponent of -126.
    EXPECT_EQ(fastpow2(std::nanf("")), fastpow2(-126.0f));
}

TEST(LogParameter, ShowsTwoPointFourDecades)
{
    LogParameter p(u"Freq", 3, u"Hz", 20.0, 20000.0, 20.0, 0, ParameterInfo::kCanAutomate, 0);
    EXPECT_NEAR(p.toPlain(1.0), 20000.0, 1e-3);
    EXPECT_EQ(p.toPlain(0.0), 20.0);
    EXPECT_NEAR(p.toNormalized(20.0), std::pow(10.0, -2.4), 1e-6);
    EXPECT_NEAR(p.getInfo().defaultNormalizedValue, std::pow(10.0, -2.4), 1e-6);
    // 0.001 is below 10^-2.4 (about 0.004): 1 + log10(0.001) / 2.4 = -0.25, which puts the result
    // below 20.
    EXPECT_LT(p.toPlain(0.001), 20.0);  // no clamping below the range
    // Normalized 0.5: log10(0.5) / 2.4 is about -0.125, so the result is 20 + 19980 * 0.875, about
    // 17494 Hz.
    EXPECT_NEAR(p.toPlain(0.5), 20.0 + 19980.0 * (1.0 + std::log10(0.5) / 2.4), 0.01);
    p.setPrecision(1);
    EXPECT_EQ(textOf(p, 1.0), "20000.0");
    ParamValue n = 0;
    EXPECT_TRUE(p.fromString(u"2000", n));
    EXPECT_NEAR(p.toPlain(n), 2000.0, 0.5);
    EXPECT_FALSE(p.fromString(u"loud", n));
}

TEST(VoltOctaveParameter, IsExponentialBetweenItsEnds)
{
    // An exponential map, min * (max / min)^n, puts the midpoint at the geometric mean,
    // sqrt(0.15), about 0.387 Hz.
    VoltOctaveParameter p(u"Rate", 4, u"Hz", 0.01, 15.0, 0.01, 0, ParameterInfo::kCanAutomate, 0);
    EXPECT_NEAR(p.toPlain(0.5), std::sqrt(0.01 * 15.0), 1e-3);
    EXPECT_NEAR(p.toNormalized(15.0), 1.0, 1e-6);
    EXPECT_NEAR(p.toNormalized(0.01), 0.0, 1e-4);
    // The round trip is checked as a ratio, since the values span 0.05 to 12 Hz.
    for (double plain : {0.05, 0.5, 3.0, 12.0})
        EXPECT_NEAR(p.toPlain(p.toNormalized(plain)) / plain, 1.0, 1e-3) << plain;
    p.setPrecision(2);
    ParamValue n = 0;
    ASSERT_TRUE(p.fromString(u"3", n));
    EXPECT_EQ(textOf(p, n), "3.00");
}

TEST(PeakParameter, ShowsDecibelsDownToMinusInfinity)
{
    PeakParameter p(ParameterInfo::kIsReadOnly, 8, u"Meter");
    EXPECT_EQ(p.getNormalized(), 1.0);
    EXPECT_EQ(p.getInfo().defaultNormalizedValue, 0.5);
    // 20 log10(0.5) is about -6.021 dB, shown with three decimals.
    EXPECT_EQ(textOf(p, 0.5), "-6.021");
    EXPECT_EQ(textOf(p, 1.0), "0.000");
    // 0.0001 would be -80 dB, yet it shows the same text as 0.
    EXPECT_EQ(textOf(p, 0.0001), "-\xE2\x88\x9E");
    EXPECT_EQ(textOf(p, 0.0), "-\xE2\x88\x9E");
    ParamValue n = 0;
    // The read-only meter refuses to parse typed text.
    EXPECT_FALSE(p.fromString(u"-6", n));
}

TEST(EnumString, PicksOneItemOfACommaList)
{
    struct Case {
        const char* list;
        int index;
        const char* item;  // null: no item
    };
    // A SWITCH_ prefix is dropped in the two-item list but kept in the one-item list; an empty
    // item gives an empty string, not null.
    const Case cases[] = {
        {"NORMAL,MIDSIDE,PINGPONG", 0, "NORMAL"},
        {"NORMAL,MIDSIDE,PINGPONG", 2, "PINGPONG"},
        {"NORMAL,MIDSIDE,PINGPONG", 3, nullptr},
        {"NORMAL,MIDSIDE,PINGPONG", -1, nullptr},
        {"SWITCH_OFF,SWITCH_ON", 0, "OFF"},
        {"SWITCH_OFF,SWITCH_ON", 1, "ON"},
        {"A,,C", 1, ""},
        {"SWITCH_ONE", 0, "SWITCH_ONE"},
        {nullptr, 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.list ? c.list : "null") << " " << c.index);
        // unique_ptr<char[]> takes ownership, so the returned string must be allocated with new[].
        std::unique_ptr<char[]> item(Processor::getEnumString(c.list, c.index));
        if (!c.item)
            EXPECT_EQ(item, nullptr);
        else
            EXPECT_STREQ(item.get(), c.item);
    }
}

} // namespace
