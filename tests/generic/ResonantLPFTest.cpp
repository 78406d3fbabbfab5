// The sample filter plug-in: its records, its per-frame road and its 15 designs, checked
// against the closed-form responses each design is built to have.

#include "generic/ResonantLPF.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstring>
#include <numbers>
#include <string>

namespace {

constexpr double kPi = std::numbers::pi;

// The biquad coefficients and the output gains of one design, in the form the plug-in stores them,
// with the closed-form measures the tests compare against.
struct Response
{
    // Numerator a0..a2, denominator b1 and b2 (leading 1 implied), and the gains c0 on the
    // filtered signal and d0 on the dry input.
    double a0, a1, a2, b1, b2, c0, d0;

    // Output gain d0 + c0 H(e^{j omega}) of the whole plug-in.
    double gainAt(double omega) const
    {
        // z^-1 on the unit circle, so H below is the frequency response at omega radians per
        // sample, with 0 for DC and pi for Nyquist.
        const std::complex<double> z1 = std::polar(1.0, -omega);
        // The denominator is 1 + b1 z^-1 + b2 z^-2, so the plug-in's b terms carry the sign that
        // adds, not subtracts, in this formula.
        const std::complex<double> h = (a0 + a1 * z1 + a2 * z1 * z1) / (1.0 + b1 * z1 + b2 * z1 * z1);
        return std::abs(d0 + c0 * h);
    }
    // The poles are the roots of z^2 + b1 z + b2. The complex square root covers conjugate pairs
    // when b1^2 < 4 b2, and the larger magnitude must stay below 1 for a stable design.
    double poleRadius() const
    {
        const std::complex<double> root = std::sqrt(std::complex<double>(b1 * b1 - 4 * b2));
        return std::max(std::abs((-b1 + root) / 2.0), std::abs((-b1 - root) / 2.0));
    }
    bool finite() const
    {
        return std::isfinite(a0) && std::isfinite(a1) && std::isfinite(a2) && std::isfinite(b1) && std::isfinite(b2) &&
               std::isfinite(c0) && std::isfinite(d0);
    }
};

// Sets the plug-in's members directly, then designs, then reads back the left filter and the two
// output gains. The same plug-in is reused from call to call, so anything calculateLPFCoeffs
// leaves untouched carries over from the previous design, and the past-the-list check below
// depends on that.
Response design(CResonantLPF& plugIn, uint32_t type, int sampleRate, float fc, float Q, float boostDb = 0)
{
    plugIn.m_sampleRate = sampleRate;
    plugIn.m_uType = type;
    plugIn.m_fBoostCut = boostDb;
    plugIn.calculateLPFCoeffs(fc, Q);
    const CBiQuad& f = plugIn.m_leftLPF;
    return {f.m_a0, f.m_a1, f.m_a2, f.m_b1, f.m_b2, plugIn.m_f_c0, plugIn.m_f_d0};
}

// Gain of the analog second-order low-pass prototype at omega, for a cut-off theta.
double analogSecondOrderGain(double omega, double theta, double Q)
{
    const double r = omega / theta;
    return 1.0 / std::sqrt((1 - r * r) * (1 - r * r) + (r / Q) * (r / Q));
}

// Samples 199,999 frequencies strictly between DC and Nyquist, pi/200000 apart, and keeps the
// largest gain. A peak narrower than that step can be missed.
double peakGain(const Response& r)
{
    double peak = 0;
    for (int i = 1; i < 200000; ++i)
        peak = std::max(peak, r.gainAt(kPi * i / 200000.0));
    return peak;
}

TEST(ResonantLPF, ConstructionDeclaresItsFiveRecords)
{
    CResonantLPF plugIn;
    EXPECT_STREQ(plugIn.m_nameText, "ResonantLPF");
    EXPECT_FALSE(plugIn.m_ownEditor);
    EXPECT_FALSE(plugIn.m_blockProcessing);
    EXPECT_EQ(plugIn.m_f_fc_Hz, 1000.0f);
    EXPECT_EQ(plugIn.m_f_Q, 0.71f);
    EXPECT_EQ(plugIn.m_fBoostCut, 0.0f);
    EXPECT_EQ(plugIn.m_uType, 0u);
    // Both the list and the counter must agree on five records.
    ASSERT_EQ(plugIn.m_controlList.count(), 5);
    ASSERT_EQ(plugIn.m_controlCount, 5u);

    // Units strings are padded with spaces to 64 characters, so "Hz" takes 62 more, and a control
    // with no units is all blanks.
    const std::string blanks(64, ' ');
    const struct {
        const char* name;
        uint32_t id, type, data;
        std::string units;
        float min, max, preset0;
        bool midi;
        uint32_t controller;
    } expected[] = {
        {"Fc", 0, CTRLTYPE_PARAM_100, CTRLDATA_FLOAT, "Hz" + std::string(62, ' '), 100, 18000, 1000, true, 71},
        {"Q", 1, CTRLTYPE_PARAM_100, CTRLDATA_FLOAT, blanks, 0.5f, 20, 0.71f, true, 74},
        {"Boost/Cut", 2, CTRLTYPE_PARAM_100, CTRLDATA_FLOAT, "dB" + std::string(62, ' '), -12, 12, 0, false, 3},
        {"Filter", 9, CTRLTYPE_PARAM_100, CTRLDATA_LIST_INDEX, "Units" + std::string(59, ' '), 0, 14, 0, false, 3},
        {"t/Q", 59, CTRLTYPE_METER, CTRLDATA_NONE, "", 0, 0, 0, false, 3},
    };
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(expected[i].name);
        const CUICtrl* ctrl = plugIn.m_controlList.getAt(i);
        EXPECT_STREQ(ctrl->name, expected[i].name);
        EXPECT_EQ(ctrl->controlID, expected[i].id);
        EXPECT_EQ(ctrl->controlType, expected[i].type);
        EXPECT_EQ(ctrl->dataType, expected[i].data);
        EXPECT_EQ(ctrl->units, expected[i].units);
        EXPECT_EQ(ctrl->minValue, expected[i].min);
        EXPECT_EQ(ctrl->maxValue, expected[i].max);
        EXPECT_EQ(ctrl->presetValues[0], double(expected[i].preset0));
        EXPECT_EQ(ctrl->midiControlEnabled, expected[i].midi);
        EXPECT_EQ(ctrl->midiController, expected[i].controller);
        // Each record's GUI index is its position in the list, and a lookup by control ID must
        // return that same record.
        EXPECT_EQ(ctrl->guiIndex, i);
        EXPECT_EQ(plugIn.getUICtrlByControlID(expected[i].id), ctrl);
    }
    // Fifteen names, one per design; the Filter record's range of 0 to 14 indexes this list.
    EXPECT_STREQ(plugIn.m_controlList.getAt(3)->listItems,
                 "DigiLP1,DigiLP2,Mass1,Mass2,MMALPF,Rez1,Rez2,BPF,BSF,B2L,B2H,B2BPF,B2BSF,Param,ConstQ");
    EXPECT_STREQ(plugIn.m_controlList.getAt(0)->listItems, "SEL1,SEL2,SEL3");
    const CUICtrl* meter = plugIn.m_controlList.getAt(4);
    // The meter record points straight at the member the filter writes.
    EXPECT_EQ(meter->meterVariable, &plugIn.m_fMeterValue);
    EXPECT_EQ(meter->meterDetectMode, 0u);
    EXPECT_EQ(meter->meterAttackMs, 10.0f);
    EXPECT_EQ(meter->meterReleaseMs, 500.0f);

    EXPECT_STREQ(plugIn.m_factoryPresetNames[0], "Factory Preset");
    // Slot 15 is past the named presets and must hold an empty name.
    EXPECT_STREQ(plugIn.m_factoryPresetNames[15], "");
    EXPECT_EQ(plugIn.m_joystickXControl.midiController, 33u);
    EXPECT_EQ(plugIn.m_joystickYControl.midiController, 66u);
    EXPECT_TRUE(plugIn.m_joystickXControl.midiControlEnabled);
    EXPECT_STREQ(plugIn.m_joystickYControl.name, "MIDI JS Y");
    for (int slot = 0; slot < CPlugIn::kPresetSlots; ++slot)
        ASSERT_NE(plugIn.m_presetJoystickPrograms[slot], nullptr);
}

TEST(ResonantLPF, KnownCoefficients)
{
    CResonantLPF plugIn;
    // A first-order design, so a0 equals a1.
    Response lp1 = design(plugIn, CResonantLPF::DigiLP1, 44100, 1000, 0.71f);
    EXPECT_NEAR(lp1.a0, 0.06661, 5e-6);
    EXPECT_NEAR(lp1.a1, 0.06661, 5e-6);
    EXPECT_NEAR(lp1.b1, -0.86679, 5e-6);

    Response butterworth = design(plugIn, CResonantLPF::B2L, 48000, 12000, 0.71f);
    // With fc a quarter of fs the expected Butterworth values are b1 = 0 and a0 = 1/(2 + sqrt 2).
    EXPECT_NEAR(butterworth.a0, 1 / (2 + std::sqrt(2.0)), 1e-6);
    EXPECT_NEAR(butterworth.b1, 0.0, 1e-6);
    EXPECT_NEAR(butterworth.b2, 0.17157, 5e-6);

    // With no boost the two parametric designs pass the input through unchanged.
    Response param = design(plugIn, CResonantLPF::Param, 44100, 1000, 2, 0);
    EXPECT_EQ(param.c0, 0.0);
    EXPECT_EQ(param.d0, 1.0);
    Response constQ = design(plugIn, CResonantLPF::ConstQ, 44100, 1000, 2, 0);
    // Numerator equal to denominator with a0 = 1 makes H exactly 1.
    EXPECT_NEAR(constQ.a0, 1.0, 1e-7);
    EXPECT_EQ(constQ.a1, constQ.b1);
    EXPECT_EQ(constQ.a2, constQ.b2);

    // An index past the list leaves the coefficients alone but resets the output gains.
    design(plugIn, CResonantLPF::Param, 44100, 1000, 2, 6);
    Response before = design(plugIn, CResonantLPF::B2H, 44100, 1000, 2);
    // Index 15 is one past ConstQ. The coefficients keep the B2H design even though fc moved from
    // 1000 to 3000.
    Response after = design(plugIn, 15, 44100, 3000, 2);
    EXPECT_EQ(after.a0, before.a0);
    EXPECT_EQ(after.b1, before.b1);
    EXPECT_EQ(after.c0, 1.0);
    EXPECT_EQ(after.d0, 0.0);
}

// DC, Nyquist and cut-off or centre gains each design is built to have.
TEST(ResonantLPF, DesignsMeetTheirClosedFormGains)
{
    CResonantLPF plugIn;
    // 3 rates × 5 cut-offs × 4 Q values give 60 cases, each checking every design.
    for (int fs : {44100, 48000, 96000}) {
        for (float fc : {100.0f, 1000.0f, 5000.0f, 12000.0f, 18000.0f}) {
            for (float Q : {0.5f, 0.71f, 2.0f, 20.0f}) {
                SCOPED_TRACE(testing::Message() << "fs " << fs << " fc " << fc << " Q " << Q);
                // The cut-off in radians per sample; for example, fc 12000 at fs 48000 gives pi/2.
                const double theta = 2 * kPi * fc / fs;
                const double tol = 2e-3;
                Response r = design(plugIn, CResonantLPF::DigiLP1, fs, fc, Q);
                EXPECT_NEAR(r.gainAt(0), 1, tol);
                EXPECT_NEAR(r.gainAt(kPi), 0, tol);
                // A first-order low-pass is 3 dB down at its cut-off: sqrt(0.5) ≈ 0.707.
                EXPECT_NEAR(r.gainAt(theta), std::sqrt(0.5), tol);

                r = design(plugIn, CResonantLPF::DigiLP2, fs, fc, Q);
                EXPECT_NEAR(r.gainAt(0), 1, tol);
                EXPECT_NEAR(r.gainAt(kPi), 0, tol);
                EXPECT_NEAR(r.gainAt(theta) / Q, 1, tol);

                r = design(plugIn, CResonantLPF::Mass1, fs, fc, Q);
                EXPECT_NEAR(r.gainAt(0), 1, tol);
                // For example, fs 48000 and fc 12000 give a ratio of 4, so 2/sqrt(20) ≈ 0.447.
                EXPECT_NEAR(r.gainAt(kPi), 2 / std::sqrt(std::pow(double(fs) / fc, 2) + 4), tol);

                r = design(plugIn, CResonantLPF::Mass2, fs, fc, Q);
                EXPECT_NEAR(r.gainAt(0), 1, tol);
                EXPECT_NEAR(r.gainAt(kPi) / analogSecondOrderGain(kPi, theta, Q), 1, tol);
                // Near Nyquist the digital response departs from the prototype, so the cut-off
                // match is checked only up to fs/5.
                if (fc <= fs / 5.0) {
                    // Matched to the analog prototype, whose gain at the cut-off is Q.
                    EXPECT_NEAR(r.gainAt(theta) / Q, 1, 1e-2);
                }

                r = design(plugIn, CResonantLPF::MMALPF, fs, fc, Q);
                // DC is lowered by half the resonant peak in dB, 10^(-peakDb/40). For Q = 2:
                // 4/sqrt(3.75) ≈ 2.066, about 6.30 dB, so DC ≈ 0.696. At Q ≤ 0.707 there is no
                // peak and DC stays 1.
                const double peakDb = Q > 0.707 ? 20 * std::log10(Q * Q / std::sqrt(Q * Q - 0.25)) : 0;
                EXPECT_NEAR(r.gainAt(0), std::pow(10, -peakDb / 40), tol);

                r = design(plugIn, CResonantLPF::Rez1, fs, fc, Q);
                // Rez1 is scaled so its highest gain over the band is unity.
                EXPECT_NEAR(peakGain(r), 1, tol);

                r = design(plugIn, CResonantLPF::Rez2, fs, fc, Q);
                EXPECT_NEAR(r.gainAt(0), 0, tol);
                EXPECT_NEAR(r.gainAt(kPi), 0, tol);

                for (uint32_t type : {CResonantLPF::BPF, CResonantLPF::B2BPF}) {
                    r = design(plugIn, type, fs, fc, Q);
                    EXPECT_NEAR(r.gainAt(0), 0, tol) << type;
                    EXPECT_NEAR(r.gainAt(kPi), 0, tol) << type;
                    EXPECT_NEAR(r.gainAt(theta), 1, tol) << type;
                }
                // Single-precision coefficients cannot place a notch only a few hertz wide exactly.
                const double notchTol = fc / Q < 50 ? 2e-2 : tol;
                for (uint32_t type : {CResonantLPF::BSF, CResonantLPF::B2BSF}) {
                    r = design(plugIn, type, fs, fc, Q);
                    EXPECT_NEAR(r.gainAt(0), 1, tol) << type;
                    EXPECT_NEAR(r.gainAt(kPi), 1, tol) << type;
                    EXPECT_NEAR(r.gainAt(theta), 0, notchTol) << type;
                }

                r = design(plugIn, CResonantLPF::B2L, fs, fc, Q);
                EXPECT_NEAR(r.gainAt(0), 1, tol);
                EXPECT_NEAR(r.gainAt(kPi), 0, tol);
                EXPECT_NEAR(r.gainAt(theta), std::sqrt(0.5), tol);

                r = design(plugIn, CResonantLPF::B2H, fs, fc, Q);
                EXPECT_NEAR(r.gainAt(0), 0, tol);
                EXPECT_NEAR(r.gainAt(kPi), 1, tol);
                EXPECT_NEAR(r.gainAt(theta), std::sqrt(0.5), tol);

                for (float boost : {-12.0f, -3.0f, 0.0f, 6.0f, 12.0f}) {
                    // For example, a 6 dB boost gives a linear gain of about 1.995.
                    const double gain = std::pow(10, boost / 20.0);
                    r = design(plugIn, CResonantLPF::Param, fs, fc, Q, boost);
                    EXPECT_NEAR(r.gainAt(theta) / gain, 1, tol) << boost;
                    r = design(plugIn, CResonantLPF::ConstQ, fs, fc, Q, boost);
                    EXPECT_NEAR(r.gainAt(theta) / gain, 1, tol) << boost;
                    // ConstQ leaves both band edges at unity, whatever the boost.
                    EXPECT_NEAR(r.gainAt(0), 1, tol) << boost;
                    EXPECT_NEAR(r.gainAt(kPi), 1, tol) << boost;
                }
            }
        }
    }
}

// Every design over the records' whole range, at common sample rates including those whose
// Nyquist frequency lies inside the Fc range, keeps its poles inside the unit circle.
TEST(ResonantLPF, EveryDesignIsStableOverTheWholeParameterRange)
{
    CResonantLPF plugIn;
    // At 22050 and 32000, Nyquist (11025 and 16000 Hz) lies below the 18000 Hz top of the Fc
    // range.
    for (int fs : {22050, 32000, 44100, 48000, 96000}) {
        for (int i = 0; i <= 40; ++i) {
            // 41 geometric steps from 100 Hz to 100 × 180 = 18000 Hz; i = 20 gives about 1342 Hz.
            const float fc = static_cast<float>(100 * std::pow(180.0, i / 40.0));
            for (int j = 0; j <= 20; ++j) {
                // 21 geometric steps from Q 0.5 to 0.5 × 40 = 20.
                const float Q = static_cast<float>(0.5 * std::pow(40.0, j / 20.0));
                for (uint32_t type = 0; type <= CResonantLPF::ConstQ; ++type) {
                    for (float boost : {-12.0f, 0.0f, 12.0f}) {
                        const Response r = design(plugIn, type, fs, fc, Q, boost);
                        ASSERT_TRUE(r.finite()) << "type " << type << " fs " << fs << " fc " << fc << " Q " << Q;
                        ASSERT_LT(r.poleRadius(), 1.0) << "type " << type << " fs " << fs << " fc " << fc << " Q " << Q;
                        // Only Param and ConstQ read the boost, so every other design is checked
                        // once, with the first boost of −12.
                        if (type < CResonantLPF::Param)
                            break;
                    }
                }
            }
        }
    }
}

TEST(ResonantLPF, FrameRoadFiltersEachChannel)
{
    CResonantLPF plugIn;
    plugIn.m_sampleRate = 48000;
    plugIn.m_uType = CResonantLPF::B2L;
    plugIn.m_f_fc_Hz = 12000;
    // The expected outputs rely on prepareForPlay designing from m_f_fc_Hz and m_uType, and
    // starting from cleared state.
    ASSERT_TRUE(plugIn.prepareForPlay());
    const double a0 = 1 / (2 + std::sqrt(2.0));

    // Impulse into the left, step into the right: both filtered with the same design.
    float in[2] = {1.0f, 1.0f};
    float out[2];
    // On the first frame only the a0 term has input, so both channels give a0.
    plugIn.processAudioFrame(in, out, 2, 2);
    EXPECT_NEAR(out[0], a0, 1e-6);
    EXPECT_NEAR(out[1], a0, 1e-6);
    in[0] = 0.0f;
    plugIn.processAudioFrame(in, out, 2, 2);
    // Left: input 0, a1 × 1, and b1 = 0 gives a1 = 2a0. Right: a0 + a1 = 3a0.
    EXPECT_NEAR(out[0], 2 * a0, 1e-6);
    EXPECT_NEAR(out[1], 3 * a0, 1e-6);

    // Mono in, stereo out: the right output copies the filtered left.
    plugIn.prepareForPlay();
    float mono[1] = {1.0f};
    // A sentinel that shows the right output really was written.
    out[1] = -5.0f;
    plugIn.processAudioFrame(mono, out, 1, 2);
    EXPECT_NEAR(out[0], a0, 1e-6);
    EXPECT_EQ(out[1], out[0]);

    // Other channel counts give the left output only.
    float wide[3] = {1.0f, 1.0f, 1.0f};
    float outWide[3] = {-5.0f, -5.0f, -5.0f};
    // With three channels in and out, the second output keeps its sentinel.
    plugIn.processAudioFrame(wide, outWide, 3, 3);
    EXPECT_EQ(outWide[1], -5.0f);
    plugIn.processAudioFrame(wide, outWide, 0, 2);
    EXPECT_EQ(outWide[1], -5.0f);

    // The block road is a plain copy.
    float left[3] = {0.1f, 0.2f, 0.3f}, right[3] = {0.4f, 0.5f, 0.6f};
    float outLeft[3] = {}, outRight[3] = {};
    float* ins[2] = {left, right};
    float* outs[2] = {outLeft, outRight};
    // Two channels of three samples come back byte for byte.
    plugIn.processVSTAudioBuffer(ins, outs, 2, 3);
    EXPECT_EQ(std::memcmp(outLeft, left, sizeof left), 0);
    EXPECT_EQ(std::memcmp(outRight, right, sizeof right), 0);
}

TEST(ResonantLPF, DenormalOutputIsStoredAsZero)
{
    CResonantLPF plugIn;
    plugIn.prepareForPlay();
    // A tiny input; the output and the y(n−1) state of both channels must come back as exact zero.
    float in[2] = {1e-37f, 1e-37f};
    float out[2];
    plugIn.processAudioFrame(in, out, 2, 2);
    EXPECT_EQ(out[0], 0.0f);
    EXPECT_EQ(plugIn.m_leftLPF.m_yz1, 0.0f);
    EXPECT_EQ(plugIn.m_rightLPF.m_yz1, 0.0f);
}

TEST(ResonantLPF, ParameterChangesRecomputeTheCoefficients)
{
    CResonantLPF plugIn;
    plugIn.m_sampleRate = 44100;
    plugIn.prepareForPlay();
    const float initialA0 = plugIn.m_leftLPF.m_a0;

    // Fc through the framework's normalized road.
    plugIn.setNormalizedParameter(0u, 0.5f, true);
    // Normalized values map linearly onto 100–18000 Hz: 100 + 0.5 × 17900 = 9050.
    EXPECT_EQ(plugIn.m_f_fc_Hz, 9050.0f);
    EXPECT_NE(plugIn.m_leftLPF.m_a0, initialA0);
    EXPECT_EQ(plugIn.m_rightLPF.m_a0, plugIn.m_leftLPF.m_a0);

    // The design choice and the boost take effect at once.
    plugIn.setParameterValue(3u, CResonantLPF::Param);
    EXPECT_EQ(plugIn.m_uType, uint32_t(CResonantLPF::Param));
    EXPECT_EQ(plugIn.m_f_c0, 0.0f);
    plugIn.setParameterValue(2u, 6.0f);
    // c0 = 10^(6/20) − 1 ≈ 0.995.
    EXPECT_NEAR(plugIn.m_f_c0, std::pow(10, 6 / 20.0) - 1, 1e-6);

    // The band-pass design reports its bandwidth factor on the meter.
    plugIn.setParameterValue(3u, CResonantLPF::BPF);
    // The meter shows tan(theta/(2Q)): theta = 2π × 9050/44100 ≈ 1.289, divided by 1.42 gives ≈
    // 0.908, and its tangent is ≈ 1.28.
    EXPECT_NEAR(plugIn.m_fMeterValue, std::tan(2 * kPi * 9050 / 44100 / (2 * 0.71f)), 1e-5);
    const float a0 = plugIn.m_leftLPF.m_a0;
    // A meter notification, even after fc has been changed to 200, must not redesign the filter.
    plugIn.userInterfaceChange(CResonantLPF::kMeterID);
    plugIn.m_f_fc_Hz = 200.0f;
    plugIn.userInterfaceChange(CResonantLPF::kMeterID);
    EXPECT_EQ(plugIn.m_leftLPF.m_a0, a0) << "other controls leave the coefficients alone";
}

}  // namespace
