// Meter ballistics against their closed forms, and the strip geometry of LED and analog meters
// against the worked numbers of their design.
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>

#include "generic/FrameworkControls.h"
#include "generic/Meters.h"
#include "sdk/vstgui/Bitmap.h"
#include "sdk/vstgui/OffscreenContext.h"
#include "sdk/vstgui/ImageProbe.h"

namespace {

using VSTGUI::CSockMeterDetector;

struct Ballistics {
    float rate;
    float attackMs;
    float releaseMs;
    bool analog;
};

// A step from 0 to 1 reaches 1 - e^k after attackMs of updates; falling back to 0 it keeps
// e^k after releaseMs (k = ln 0.367 analog, ln 0.01 digital).
TEST(MeterDetector, StepResponsesFollowTheOnePoleClosedForm) {
    const Ballistics cases[] = {
        {44100.f, 5.f, 50.f, false}, {48000.f, 5.f, 50.f, false},
        {44100.f, 10.f, 300.f, true}, {48000.f, 10.f, 300.f, true},
    };
    for (const Ballistics& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.rate << " Hz, analog " << c.analog);
        CSockMeterDetector detector;
        detector.init(c.rate, c.attackMs, c.releaseMs, c.analog, CSockMeterDetector::kPeak, false);
        const double k = c.analog ? std::log(0.367) : std::log(0.01);
        const int attackSteps = static_cast<int>(std::lround(c.attackMs * c.rate / 1000));
        float level = 0;
        for (int n = 0; n < attackSteps; ++n)
            level = detector.detect(1.f);
        EXPECT_NEAR(level, 1.0 - std::exp(k), 2e-3);
        const float peak = level;
        const int releaseSteps = static_cast<int>(std::lround(c.releaseMs * c.rate / 1000));
        for (int n = 0; n < releaseSteps; ++n)
            level = detector.detect(0.f);
        EXPECT_NEAR(level / peak, std::exp(k), 2e-3);
    }
}

TEST(MeterDetector, ScreenRateBallisticsOfTheEditor) {
    CSockMeterDetector digital;
    digital.init(20, 10, 500, false, CSockMeterDetector::kPeak, false);
    EXPECT_NEAR(digital.detect(1.f), 1.f, 1e-6);
    EXPECT_NEAR(digital.detect(0.f), std::exp(-4.605170249938965 / 10), 1e-5);
    CSockMeterDetector analog;
    analog.init(20, 10, 500, true, CSockMeterDetector::kPeak, false);
    EXPECT_NEAR(analog.detect(1.f), 1 - std::exp(-1.0023934841156006 / 0.2), 1e-5);
}

TEST(MeterDetector, DetectorModesAndTheLogScale) {
    struct Case {
        unsigned int mode;
        bool log;
        float input;
        float expected;
    } const cases[] = {
        {CSockMeterDetector::kRMS, false, 0.5f, 0.5f},
        {CSockMeterDetector::kMeanSquare, false, 0.5f, 0.25f},
        {CSockMeterDetector::kPeak, false, -0.5f, 0.5f},
        {7, false, -0.5f, 0.5f},  // unknown modes detect peaks
        {CSockMeterDetector::kPeak, true, 0.1f, 40.f / 60.f},
        {CSockMeterDetector::kPeak, true, 0.0005f, 0.f},
        {CSockMeterDetector::kPeak, true, 1.f, 1.f},
        {CSockMeterDetector::kPeak, true, 0.f, 0.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "mode " << c.mode << " log " << c.log << " input " << c.input);
        CSockMeterDetector detector;
        detector.init(20, 0, 0, false, c.mode, c.log);  // times of 0: the level is followed at once
        EXPECT_NEAR(detector.detect(c.input), c.expected, 1e-4);
    }
}

TEST(MeterDetector, TinyAndInvalidLevelsLeaveAValidEnvelope) {
    CSockMeterDetector detector;
    detector.init(20, 0, 50, false, CSockMeterDetector::kPeak, false);
    detector.m_envelope = 1e-36f;
    detector.detect(0.f);
    EXPECT_EQ(detector.m_envelope, 0.f);  // below the smallest normal value: exactly 0

    detector.detect(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(detector.m_envelope, 0.f);
    EXPECT_EQ(detector.detect(0.5f), 0.5f);
    detector.detect(40.f);
    EXPECT_EQ(detector.m_envelope, 1.f);
}

TEST(MeterGeometry, AnalogFilmStripRows) {
    VSTGUI::CVuMeterZK plain(VSTGUI::CRect(0, 0, 130, 65), nullptr, nullptr, 80, false, true, VSTGUI::kVertical);
    EXPECT_EQ(plain.analogRow(1.f), 79 * 65);  // the last of 80 frames
    EXPECT_EQ(plain.analogRow(0.f), 0);
    VSTGUI::CVuMeterZK inverted(VSTGUI::CRect(0, 0, 130, 65), nullptr, nullptr, 80, true, true, VSTGUI::kVertical);
    EXPECT_EQ(inverted.analogRow(0.f), 51 * 65);
    EXPECT_EQ(inverted.analogRow(1.f), 0);

    // Strips whose frames are under a pixel high, or levels that are no number, show row 0.
    EXPECT_EQ(VSTGUI::filmStripRow(0.5, 80, 1.0), 0);
    EXPECT_EQ(VSTGUI::filmStripRow(65, 80, std::nan("")), 0);
    EXPECT_EQ(VSTGUI::filmStripRow(65, 0, 1.0), 0);
    EXPECT_EQ(VSTGUI::filmStripRow(65, 80, 3.0), 79 * 65);
    EXPECT_EQ(VSTGUI::filmStripRow(1e300, 80, 1.0), 0);
    EXPECT_EQ(VSTGUI::filmStripRow(65, 1e300, 1.0), 0);
}

TEST(MeterGeometry, LedCountsOfEachStyle) {
    struct Case {
        VSTGUI::int32 style;
        bool inverted;
        float level;
        VSTGUI::int32 term;
    } const cases[] = {
        {VSTGUI::kVertical, false, 0.34f, 7},  // 3 of 10 lit: 7 stay dark
        {VSTGUI::kVertical, true, 0.34f, 3},
        {VSTGUI::kHorizontal, false, 0.34f, 3},
        {VSTGUI::kHorizontal, true, 0.34f, 7},
    };
    for (const Case& c : cases) {
        VSTGUI::CVuMeterZK meter(VSTGUI::CRect(0, 0, 10, 100), nullptr, nullptr, 10, c.inverted, false, c.style);
        EXPECT_EQ(meter.ledTerm(c.level, 10), c.term) << c.style << " " << c.inverted;
    }
    EXPECT_EQ(VSTGUI::ledShift(160, 7, 16), 70);
    EXPECT_EQ(VSTGUI::ledShift(160, 0, 16), 0);
    EXPECT_EQ(VSTGUI::ledShift(160, 3, 0), 0);  // no LEDs: nothing to shift, no division
}

// A picture of one colour.
VSTGUI::CBitmap* solid(const VSTGUI::CColor& color, int width, int height) {
    auto context = VSTGUI::COffscreenContext::create(nullptr, width, height);
    context->setFillColor(color);
    context->drawRect(VSTGUI::CRect(0, 0, width, height), VSTGUI::kDrawFilled);
    VSTGUI::CBitmap* bitmap = context->getBitmap();
    bitmap->remember();
    return bitmap;
}

TEST(MeterDrawing, LitAndDarkLedsInPixels) {
    VSTGUI::CBitmap* on = solid(VSTGUI::kRedCColor, 10, 100);
    VSTGUI::CBitmap* off = solid(VSTGUI::kBlueCColor, 10, 100);
    struct Case {
        VSTGUI::int32 leds;
        float level;
        int litFromRow;  // rows above are dark
    } const cases[] = {
        {2, 0.5f, 0},     // two LEDs: fully lit from half way up, no ballistics
        {2, 0.49f, 100},  // and dark just below
        {10, 0.34f, 70},  // 3 of 10 lit: the top 7 stay dark
        {10, 1.0f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.leds << " LEDs at " << c.level);
        VSTGUI::CVuMeterZK meter(VSTGUI::CRect(0, 0, 10, 100), on, off, c.leds, false, false, VSTGUI::kVertical);
        meter.setValue(c.level);
        meter.setOldValue(c.level);
        vktest::Canvas canvas(10, 100);
        meter.draw(canvas.context());
        canvas.context()->endDraw();
        for (int row : {1, 35, 65, 75, 98}) {
            const VSTGUI::CColor expected = row >= c.litFromRow ? VSTGUI::kRedCColor : VSTGUI::kBlueCColor;
            EXPECT_TRUE(vktest::matches(canvas.at(5, row), expected)) << "row " << row << ": "
                                                                     << vktest::describe(canvas.at(5, row));
        }
    }
    on->forget();
    off->forget();
}

// A vertical 10-LED meter whose level drops from 1 to 0 falls by the decrease step per redraw
// (d = max(value, d - step)), and that falling level then passes the detector's release
// (e = d + c (e - d), c = exp(ln 0.01 / (ms x rate x 0.001))). The lit LEDs are
// 10 - (int)((1 - e) x 10 + 0.5), counted here in pixels.
TEST(MeterDrawing, LedMeterFallsInStepsFromItsOldLevel) {
    struct Case {
        const char* what;
        float step;
        float releaseMs;  // at 20 redraws a second; 0 follows the level at once
    } const cases[] = {
        {"steps of 0.1, no release", 0.1f, 0.f},
        {"steps of 0.3, no release", 0.3f, 0.f},
        {"steps of 0.1 through a 500 ms release", 0.1f, 500.f},
    };
    VSTGUI::CBitmap* on = solid(VSTGUI::kRedCColor, 10, 100);
    VSTGUI::CBitmap* off = solid(VSTGUI::kBlueCColor, 10, 100);
    constexpr int kLeds = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        VSTGUI::CVuMeterZK meter(VSTGUI::CRect(0, 0, 10, 100), on, off, kLeds, false, false, VSTGUI::kVertical);
        meter.setDecreaseStepValue(c.step);
        meter.m_detector.init(20, 0, c.releaseMs, false, CSockMeterDetector::kPeak, false);
        const double release = c.releaseMs > 0 ? std::exp(std::log(0.01) / (c.releaseMs * 20 * 0.001)) : 0.0;
        auto litLeds = [&meter]() {
            vktest::Canvas canvas(10, 100);
            meter.draw(canvas.context());
            canvas.context()->endDraw();
            int lit = 0;
            for (int led = 0; led < kLeds; ++led)
                lit += vktest::matches(canvas.at(5, 10 * led + 5), VSTGUI::kRedCColor) ? 1 : 0;
            return lit;
        };
        meter.setValue(1.f);
        ASSERT_EQ(litLeds(), kLeds);
        meter.setValue(0.f);
        double level = 1.0;
        double envelope = 1.0;
        for (int redraw = 1; redraw <= 15; ++redraw) {
            level = std::max(0.0, level - c.step);
            envelope = level + release * (envelope - level);
            const int expected = kLeds - static_cast<int>((1.0 - envelope) * kLeds + 0.5);
            EXPECT_EQ(litLeds(), expected) << "redraw " << redraw << ", level " << envelope;
        }
    }
    on->forget();
    off->forget();
}

} // namespace
