/*
 * Implements the sample filter plug-in. initUI builds its five control records and binds them to
 * the member variables. userInterfaceChange and prepareForPlay recompute coefficients through
 * calculateLPFCoeffs, and processAudioFrame runs each sample through one biquad per channel.
 * calculateLPFCoeffs dispatches on m_uType to one design routine, which computes double-precision
 * coefficients and hands them to setCoefficients for both channels. Frequencies pass through
 * limitedFrequency, and band angles through limitBandAngle, before any tangent is taken. The
 * parametric design alone changes the output mix, adding the dry input back to the filter output.
 */
#include "generic/ResonantLPF.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <numbers>

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kSqrt2 = std::numbers::sqrt2;
// 1/sqrt(2): the Butterworth Q, the floor of the first-order model's matched gain and the
// resonance threshold of the second-order model.
constexpr double kHalfSqrt2 = 0.7071067811865476;
// Band angles at or beyond a quarter turn put the poles outside the unit circle; they are held
// at 0.95 of it (in single precision).
constexpr double kMaxBandAngle = 1.49225652217865;
// Designs need the frequency below half the sample rate; at 44.1 kHz and above the records'
// range never reaches this limit.
constexpr double kMaxFrequencyRatio = 0.49;
// Field width of the blank padding that setPaddedUnits applies; the editor delegate trims these
// blanks again before it shows units.
constexpr int kUnitsWidth = 64;

// Angles below a quarter turn pass unchanged. For example, Q = 0.5 at the top of the frequency
// range gives th / (2Q) = th, up to 2 pi x 0.49 = 3.08, which is clamped.
double limitBandAngle(double angle)
{
    return angle >= kPi / 2 ? kMaxBandAngle : angle;
}

// Every entry of m_textSettings points at this one buffer after initUI.
char emptyText[1] = "";

// One control record as written in the table of initUI; its fields are copied one by one into a
// CUICtrl.
struct RecordSpec
{
    const char* name;
    const char* units;
    const char* variableName;
    uint32_t controlID;
    uint32_t controlType;
    uint32_t dataType;
    float minValue, maxValue, initial;
    uint32_t midiController;
    bool midiEnabled;
    const char* listItems;
};

void setText(char* text, const char* value)
{
    // snprintf cuts the text to the field capacity and always terminates it, so a long name stops
    // at the record's field.
    std::snprintf(text, CUICtrl::kTextCapacity, "%s", value);
}

// Units are stored padded with blanks to a fixed width.
void setPaddedUnits(char* text, const char* value)
{
    // Left-justified and padded: "Hz" becomes "Hz" followed by 62 blanks, unless the capacity cuts
    // it shorter.
    std::snprintf(text, CUICtrl::kTextCapacity, "%-*s", kUnitsWidth, value);
}

}  // namespace

CResonantLPF::CResonantLPF()
{
    // initUI runs before the name is set; it fills the control list and the framework settings.
    initUI();
    m_nameText = "ResonantLPF";
}

CResonantLPF::~CResonantLPF() = default;

bool CResonantLPF::initUI()
{
    // Table order sets guiIndex (0 to 4) and the list positions that the getAt calls below rely
    // on. A new record must go at the end, or those indexes move.
    const RecordSpec records[] = {
        {"Fc", "Hz", "m_f_fc_Hz", kFcID, CTRLTYPE_PARAM_100, CTRLDATA_FLOAT, 100.0f, 18000.0f, 1000.0f, 71, true,
         "SEL1,SEL2,SEL3"},
        {"Q", "", "m_f_Q", kQID, CTRLTYPE_PARAM_100, CTRLDATA_FLOAT, 0.5f, 20.0f, 0.71f, 74, true, "SEL1,SEL2,SEL3"},
        {"Boost/Cut", "dB", "m_fBoostCut", kBoostCutID, CTRLTYPE_PARAM_100, CTRLDATA_FLOAT, -12.0f, 12.0f, 0.0f, 3,
         false, "SEL1,SEL2,SEL3"},
        {"Filter", "Units", "m_uType", kFilterID, CTRLTYPE_PARAM_100, CTRLDATA_LIST_INDEX, 0.0f, 14.0f, 0.0f, 3, false,
         "DigiLP1,DigiLP2,Mass1,Mass2,MMALPF,Rez1,Rez2,BPF,BSF,B2L,B2H,B2BPF,B2BSF,Param,ConstQ"},
        {"t/Q", nullptr, "m_fMeterValue", kMeterID, CTRLTYPE_METER, CTRLDATA_NONE, 0.0f, 0.0f, 0.0f, 3, false, ""},
    };
    // The bound variables start at the records' initial values, so the first coefficient pass
    // matches what the controls show.
    m_f_fc_Hz = 1000.0f;
    m_f_Q = 0.71f;
    m_fBoostCut = 0.0f;
    m_uType = DigiLP1;
    m_fMeterValue = 0.0f;

    int position = 0;
    for (const RecordSpec& spec : records) {
        CUICtrl ctrl;
        ctrl.controlType = spec.controlType;
        ctrl.controlID = spec.controlID;
        ctrl.dataType = spec.dataType;
        ctrl.minValue = spec.minValue;
        ctrl.maxValue = spec.maxValue;
        setText(ctrl.name, spec.name);
        // Only the meter has no units, and its units text is left untouched.
        if (spec.units)
            setPaddedUnits(ctrl.units, spec.units);
        setText(ctrl.variableName, spec.variableName);
        setText(ctrl.listItems, spec.listItems);
        ctrl.midiController = spec.midiController;
        ctrl.midiControlEnabled = spec.midiEnabled;
        ctrl.guiIndex = position++;
        // The initial value also goes into the first preset slot. The meter, of CTRLDATA_NONE,
        // sets only that slot.
        ctrl.presetValues[0] = spec.initial;
        switch (spec.dataType) {
        case CTRLDATA_FLOAT:
            ctrl.initialFloatValue = spec.initial;
            break;
        case CTRLDATA_LIST_INDEX:
            // The float index converts to the list index, so 0.0 selects DigiLP1.
            ctrl.initialListIndex = spec.initial;
            break;
        default:
            break;
        }
        m_controlList.append(ctrl);
    }
    // Bind the variables on the list's own copies.
    m_controlList.getAt(0)->floatVariable = &m_f_fc_Hz;
    m_controlList.getAt(1)->floatVariable = &m_f_Q;
    m_controlList.getAt(2)->floatVariable = &m_fBoostCut;
    m_controlList.getAt(3)->listIndexVariable = &m_uType;
    // The meter runs with a 10 ms attack, a 500 ms release and a linear scale. It shows the value
    // t that the band-pass design writes to m_fMeterValue.
    CUICtrl* meter = m_controlList.getAt(4);
    meter->meterVariable = &m_fMeterValue;
    meter->meterDetectMode = 0;
    meter->meterAttackMs = 10.0f;
    meter->meterReleaseMs = 500.0f;
    meter->meterLogScale = false;

    // The common settings of a framework plug-in.
    m_assignableButtonNames[0] = "B1";
    m_assignableButtonNames[1] = "B2";
    m_assignableButtonNames[2] = "B3";
    m_ownEditor = false;
    // Every integer, float and text setting is cleared, so none keeps a value from before initUI.
    std::fill(std::begin(m_intSettings), std::end(m_intSettings), 0u);
    std::fill(std::begin(m_floatSettings), std::end(m_floatSettings), 0.0f);
    std::fill(std::begin(m_textSettings), std::end(m_textSettings), static_cast<char*>(emptyText));
    std::fill(m_joystickProgramTable, m_joystickProgramTable + kJoystickProgramFloats, 0.0f);
    // Both joystick controls send MIDI control-change messages (status 0xB0): X on controller 33
    // and Y on controller 66.
    for (CUICtrl* joystick : {&m_joystickXControl, &m_joystickYControl}) {
        joystick->midiStatus = 0xB0;
        joystick->midiControlEnabled = true;
    }
    m_joystickXControl.midiController = 33;
    m_joystickYControl.midiController = 66;
    m_joystickXControl.controlID = kJoystickXControlID;
    m_joystickYControl.controlID = kJoystickYControlID;
    // Their GUI indexes follow the records: with five records, X gets 5 and Y gets 6.
    m_joystickXControl.guiIndex = m_controlList.count();
    m_joystickYControl.guiIndex = m_controlList.count() + 1;
    for (int slot = 0; slot < kPresetSlots; ++slot) {
        m_factoryPresetNames[slot] = slot == 0 ? "Factory Preset" : "";
        // Replaces any program array left by an earlier call with a new zero-filled one.
        delete[] m_presetJoystickPrograms[slot];
        m_presetJoystickPrograms[slot] = new float[kJoystickProgramFloats]();
    }
    // Called last, once all records are in the list.
    buildControlTable();
    return true;
}

bool CResonantLPF::prepareForPlay()
{
    // Clearing both delay lines first keeps samples from an earlier run from ringing through the
    // new coefficients.
    m_leftLPF.flushDelays();
    m_rightLPF.flushDelays();
    calculateLPFCoeffs(m_f_fc_Hz, m_f_Q);
    return true;
}

bool CResonantLPF::userInterfaceChange(int controlID)
{
    // The design and the boost/cut take effect at once as well, not only at the next Fc or Q move.
    switch (controlID) {
    case kFcID:
    case kQID:
    case kBoostCutID:
    case kFilterID:
        // Each of these four controls recomputes the whole design from the current Fc and Q.
        // kMeterID and any other ID change nothing.
        calculateLPFCoeffs(m_f_fc_Hz, m_f_Q);
        break;
    default:
        break;
    }
    return true;
}

// Mixes dry input and filter output. The plain designs leave d0 = 0 and c0 = 1, so the result is
// the biquad output; the parametric design uses d0 = 1 and c0 = mu - 1.
float CResonantLPF::runChannel(CBiQuad& filter, float x) const
{
    const float y = filter.doBiQuad(x);
    return m_f_d0 * x + m_f_c0 * y;
}

bool CResonantLPF::processAudioFrame(float* in, float* out, uint32_t inChannels, uint32_t outChannels)
{
    // With no input or no output channel, nothing is written.
    if (inChannels == 0 || outChannels == 0)
        return true;
    out[0] = runChannel(m_leftLPF, in[0]);
    // Only a stereo output gets a second channel. A mono input is then copied from the left
    // result, and a stereo input runs through the right filter.
    if (outChannels != 2)
        return true;
    if (inChannels == 1)
        out[1] = out[0];
    else if (inChannels == 2)
        out[1] = runChannel(m_rightLPF, in[1]);
    return true;
}

bool CResonantLPF::processVSTAudioBuffer(float** in, float** out, uint32_t channels, int frames)
{
    if (frames <= 0)
        return true;
    // Copies input to output as it is: two channels for a stereo buffer, one otherwise.
    const uint32_t copied = channels == 2 ? 2 : 1;
    for (uint32_t channel = 0; channel < copied; ++channel)
        std::copy(in[channel], in[channel] + frames, out[channel]);
    return true;
}

bool CResonantLPF::midiNoteOn(uint32_t, uint32_t, uint32_t)
{
    return true;
}

bool CResonantLPF::midiNoteOff(uint32_t, uint32_t, uint32_t, bool)
{
    return true;
}

bool CResonantLPF::midiMessage(uint8_t, uint8_t, uint8_t, uint8_t)
{
    return true;
}

bool CResonantLPF::init()
{
    return true;
}

bool CResonantLPF::pause()
{
    return true;
}

bool CResonantLPF::joystickControlChange(float, float, float, float)
{
    return true;
}

bool CResonantLPF::processSocketAudioBuffer(float* in, float* out, unsigned int, unsigned int, unsigned int frames)
{
    std::copy(in, in + frames, out);
    return true;
}

// ---- Coefficients ----

void CResonantLPF::setCoefficients(const Coefficients& c)
{
    // Both channels share one design, and the double values are narrowed to the biquad's float
    // fields. Fields a design leaves at the Coefficients default of 0, such as a2 for first-order
    // designs, clear the biquad's old values.
    for (CBiQuad* filter : {&m_leftLPF, &m_rightLPF}) {
        filter->m_a0 = static_cast<float>(c.a0);
        filter->m_a1 = static_cast<float>(c.a1);
        filter->m_a2 = static_cast<float>(c.a2);
        filter->m_b1 = static_cast<float>(c.b1);
        filter->m_b2 = static_cast<float>(c.b2);
    }
}

double CResonantLPF::sampleRate() const
{
    return static_cast<double>(m_sampleRate);
}

double CResonantLPF::limitedFrequency(float fc) const
{
    // Caps the frequency at 0.49 of the sample rate: at 32 kHz, the 18 kHz top of Fc becomes 15680
    // Hz.
    return std::min(static_cast<double>(fc), kMaxFrequencyRatio * sampleRate());
}

double CResonantLPF::theta(float fc) const
{
    // Digital angle of the capped frequency: 1000 Hz at 48 kHz gives 2 pi x 1000 / 48000 = 0.131
    // rad.
    return 2.0 * kPi * limitedFrequency(fc) / sampleRate();
}

void CResonantLPF::calculateLPFCoeffs(float fc, float Q)
{
    // Done before the dispatch, so switching away from Param drops its dry mix.
    m_f_c0 = 1.0f;
    m_f_d0 = 0.0f;
    switch (m_uType) {
    case DigiLP1:
    case DigiLP2: {
        const double th = theta(fc);
        Coefficients c;
        if (m_uType == DigiLP1) {
            // First-order low-pass: the DC gain (a0 + a1) / (1 + b1) = (1 - gamma) / (1 - gamma)
            // is 1 for every angle.
            const double gamma = std::cos(th) / (1.0 + std::sin(th));
            c.a0 = c.a1 = (1.0 - gamma) / 2.0;
            c.b1 = -gamma;
        } else {
            // The numerator sum a0 + a1 + a2 = 2(0.5 + beta - gamma) equals 1 + b1 + b2, so the DC
            // gain is again 1.
            const double s = std::sin(th) / (2.0 * Q);
            const double beta = 0.5 * (1.0 - s) / (1.0 + s);
            const double gamma = (0.5 + beta) * std::cos(th);
            c.a0 = (0.5 + beta - gamma) / 2.0;
            c.a1 = 2.0 * c.a0;
            c.a2 = c.a0;
            c.b1 = -2.0 * gamma;
            c.b2 = 2.0 * beta;
        }
        setCoefficients(c);
        break;
    }
    case Mass1:
        calculateAnalogModelLPFCoeffs(fc, Q, 1);
        break;
    case Mass2:
        calculateAnalogModelLPFCoeffs(fc, Q, 2);
        break;
    case MMALPF:
        calculateMMALPFCoeffs(fc, Q);
        break;
    case Rez1:
        calculateResonatorCoeffs(fc, Q);
        break;
    case Rez2:
        calculateImprovedResonatorCoeffs(fc, Q);
        break;
    case BPF:
        calculateBPFCoeffs(fc, Q);
        break;
    case BSF:
        calculateBSFCoeffs(fc, Q);
        break;
    case B2L:
        calculateB2LPFCoeffs(fc, Q);
        break;
    case B2H:
        calculateB2HPFCoeffs(fc, Q);
        break;
    case B2BPF:
        calculateB2BPFCoeffs(fc, Q);
        break;
    case B2BSF:
        calculateB2BSFCoeffs(fc, Q);
        break;
    case Param:
        calculateParametricCoeffs(fc, Q);
        break;
    case ConstQ:
        calculateConstQCoeffs(fc, Q);
        break;
    // An m_uType outside the list keeps the previous coefficients, with the mix already reset.
    default:
        break;
    }
}

void CResonantLPF::calculateAnalogModelLPFCoeffs(float fc, float Q, int order)
{
    // Orders other than 1 and 2 leave the coefficients unchanged.
    if (order == 1)
        calculateFirstOrderAnalogModel(fc);
    else if (order == 2)
        calculateSecondOrderAnalogModel(fc, Q);
}

// Massberg's analog-matched first-order low-pass: the gain at half the sample rate equals the
// analog prototype's.
void CResonantLPF::calculateFirstOrderAnalogModel(float fc)
{
    const double f = limitedFrequency(fc);
    const double fs = sampleRate();
    // g1 is the prototype's gain at half the sample rate, 1 / sqrt(1 + (fs / 2f)^2), written here
    // as 2 / sqrt((fs/f)^2 + 4).
    const double g1 = 2.0 / std::sqrt((fs / f) * (fs / f) + 4.0);
    // Keeping gm at or above 1/sqrt(2), and below 1 since g1 < 1, holds 1 - gm^2 between 0 and one
    // half, so the roots below stay real.
    const double gm = std::max(std::sqrt(g1), kHalfSqrt2);
    const double omegaM = std::tan(2.0 * kPi * f * std::sqrt(1.0 - gm * gm) / gm / (2.0 * fs));
    const double omegaS = omegaM * std::sqrt((gm * gm - g1 * g1) * (1.0 - gm * gm)) / (1.0 - gm * gm);
    Coefficients c;
    c.a0 = (g1 + omegaS) / (1.0 + omegaS);
    c.a1 = (omegaS - g1) / (1.0 + omegaS);
    c.b1 = (omegaS - 1.0) / (1.0 + omegaS);
    setCoefficients(c);
}

// Massberg's analog-matched second-order low-pass.
void CResonantLPF::calculateSecondOrderAnalogModel(float fc, float Q)
{
    constexpr double k = 4.442883061792847;  // pi in single precision times sqrt(2)
    const double th = theta(fc);
    const double q = Q;
    const double kOverTheta = k / th;
    const double g1 = 2.0 / std::sqrt(std::pow(2.0 - kOverTheta * kOverTheta, 2.0) + std::pow(2.0 * kPi / (th * q), 2.0));

    double omegaS;
    // Above 1/sqrt(2) the prototype has a resonant peak gr, and the matching frequency comes from
    // it. Otherwise the smaller of two estimates is used.
    if (q > kHalfSqrt2) {
        const double gr = 2.0 * q * q / std::sqrt(4.0 * q * q - 1.0);
        const double omegaR = std::tan(th * std::sqrt(1.0 - 1.0 / (2.0 * q * q)) / 2.0);
        omegaS = omegaR * std::pow((gr * gr - g1 * g1) / (gr * gr - 1.0), 0.25);
    } else {
        const double omegaM =
            th * std::sqrt((2.0 - 1.0 / (q * q) + std::sqrt((1.0 - 4.0 * q * q) / (q * q * q * q) + 4.0 / g1)) / 2.0);
        omegaS = std::min(th * std::pow(1.0 - g1 * g1, 0.25) / 2.0, std::tan(omegaM / 2.0));
    }

    // Magnitude of the analog prototype at a digital angle, with theta as its corner and q as its
    // Q. It is evaluated at the pole and zero matching frequencies to give gp and gz.
    const auto prototypeGain = [&](double omega) {
        const double ratio = omega / th;
        return 1.0 / std::sqrt(std::pow(1.0 - ratio * ratio, 2.0) + std::pow(omega / (th * q), 2.0));
    };
    const double gp = prototypeGain(2.0 * std::atan(omegaS));
    const double gz = prototypeGain(2.0 * std::atan(omegaS / std::sqrt(g1)));
    const double g1m1Sq = (g1 - 1.0) * (g1 - 1.0);
    const double qp = std::sqrt(g1 * (gp * gp - gz * gz) / ((g1 + gz * gz) * g1m1Sq));
    const double qz = std::sqrt(g1 * g1 * (gp * gp - gz * gz) / (gz * gz * (g1 + gp * gp) * g1m1Sq));

    const double s2 = omegaS * omegaS;
    // Shared denominator that brings the leading denominator term to 1.
    const double d = s2 + omegaS / qp + 1.0;
    Coefficients c;
    c.a0 = (s2 + std::sqrt(g1) * omegaS / qz + g1) / d;
    c.a1 = 2.0 * (s2 - g1) / d;
    c.a2 = (s2 - std::sqrt(g1) * omegaS / qz + g1) / d;
    c.b1 = 2.0 * (s2 - 1.0) / d;
    c.b2 = (s2 - omegaS / qp + 1.0) / d;
    setCoefficients(c);
}

void CResonantLPF::calculateMMALPFCoeffs(float fc, float Q)
{
    const double th = theta(fc);
    const double q = Q;
    // Peak level in dB of the resonant prototype: Q = 2 gives 20 log10(4 / sqrt(3.75)) = 6.3 dB.
    // At or below 0.707 there is no peak.
    const double peakDb = q > 0.707 ? 20.0 * std::log10(q * q / std::sqrt(q * q - 0.25)) : 0.0;
    const double k = (std::sqrt(std::pow(10.0, peakDb / 10.0) - 1.0) * std::sin(th) + std::cos(th)) /
                     (std::pow(10.0, peakDb / 20.0) * std::sin(th) + 1.0);
    Coefficients c;
    c.b1 = -2.0 * k * std::cos(th);
    c.b2 = k * k;
    // Only a0 is non-zero in the numerator. The DC gain a0 / (1 + b1 + b2) is 10^(-peakDb/40), so
    // Q = 2 sits 3.15 dB down at DC.
    c.a0 = (1.0 + c.b1 + c.b2) * std::pow(10.0, -peakDb / 40.0);
    setCoefficients(c);
}

void CResonantLPF::calculateResonatorCoeffs(float fc, float Q)
{
    const double th = theta(fc);
    Coefficients c;
    // Squared pole radius from the bandwidth f / Q: narrower bands push b2 toward 1.
    c.b2 = std::exp(-2.0 * kPi * (limitedFrequency(fc) / Q) / sampleRate());
    c.b1 = -4.0 * c.b2 / (1.0 + c.b2) * std::cos(th);
    c.a0 = (1.0 - c.b2) * std::sqrt(1.0 - c.b1 * c.b1 / (4.0 * c.b2));
    setCoefficients(c);
}

void CResonantLPF::calculateImprovedResonatorCoeffs(float fc, float Q)
{
    const double th = theta(fc);
    Coefficients c;
    c.b2 = std::exp(-2.0 * kPi * (limitedFrequency(fc) / Q) / sampleRate());
    c.b1 = -4.0 * c.b2 / (1.0 + c.b2) * std::cos(th);
    // Zeros at DC and at half the sample rate (a2 = -a0, and a1 stays 0).
    c.a0 = 1.0 - std::sqrt(c.b2);
    c.a2 = -c.a0;
    setCoefficients(c);
}

void CResonantLPF::calculateBandCoeffs(float fc, float Q, bool bandStop)
{
    const double th = theta(fc);
    // t is the tangent of half the band angle th / Q. The angle is clamped before tan, so a wide
    // band cannot reach the tangent's pole.
    const double t = std::tan(limitBandAngle(th / (2.0 * Q)));
    const double beta = 0.5 * (1.0 - t) / (1.0 + t);
    const double gamma = (0.5 + beta) * std::cos(th);
    Coefficients c;
    if (bandStop) {
        c.a0 = 0.5 + beta;
        c.a1 = -2.0 * gamma;
        c.a2 = c.a0;
    } else {
        c.a0 = 0.5 - beta;
        c.a2 = -c.a0;
        // Only the band-pass reports t to the meter; the band-stop leaves the meter at its last
        // value.
        m_fMeterValue = static_cast<float>(t);
    }
    c.b1 = -2.0 * gamma;
    c.b2 = 2.0 * beta;
    setCoefficients(c);
}

void CResonantLPF::calculateBPFCoeffs(float fc, float Q)
{
    calculateBandCoeffs(fc, Q, false);
}

void CResonantLPF::calculateBSFCoeffs(float fc, float Q)
{
    calculateBandCoeffs(fc, Q, true);
}

void CResonantLPF::calculateB2LPFCoeffs(float fc, float)
{
    // Bilinear Butterworth with C = cot(pi f / fs). At f = fs/4, C = 1 gives a0 = 1 / (2 + sqrt 2)
    // = 0.293, b1 = 0 and b2 = 0.172. The Q argument is unused.
    const double C = 1.0 / std::tan(kPi * limitedFrequency(fc) / sampleRate());
    Coefficients c;
    c.a0 = 1.0 / (1.0 + kSqrt2 * C + C * C);
    c.a1 = 2.0 * c.a0;
    c.a2 = c.a0;
    c.b1 = 2.0 * c.a0 * (1.0 - C * C);
    c.b2 = c.a0 * (1.0 - kSqrt2 * C + C * C);
    setCoefficients(c);
}

void CResonantLPF::calculateB2HPFCoeffs(float fc, float)
{
    // High-pass counterpart, with C = tan instead of cot; Q is unused here as well.
    const double C = std::tan(kPi * limitedFrequency(fc) / sampleRate());
    Coefficients c;
    c.a0 = 1.0 / (1.0 + kSqrt2 * C + C * C);
    c.a1 = -2.0 * c.a0;
    c.a2 = c.a0;
    c.b1 = 2.0 * c.a0 * (C * C - 1.0);
    c.b2 = c.a0 * (1.0 - kSqrt2 * C + C * C);
    setCoefficients(c);
}

void CResonantLPF::calculateB2BPFCoeffs(float fc, float Q)
{
    // The bandwidth angle pi (f / Q) / fs is clamped before the cotangent, and D carries the
    // centre frequency.
    const double bandAngle = limitBandAngle(kPi * (limitedFrequency(fc) / Q) / sampleRate());
    const double C = 1.0 / std::tan(bandAngle);
    const double D = 2.0 * std::cos(theta(fc));
    Coefficients c;
    c.a0 = 1.0 / (1.0 + C);
    c.a2 = -c.a0;
    c.b1 = -C * D * c.a0;
    c.b2 = (C - 1.0) * c.a0;
    setCoefficients(c);
}

void CResonantLPF::calculateB2BSFCoeffs(float fc, float Q)
{
    const double bandAngle = limitBandAngle(kPi * (limitedFrequency(fc) / Q) / sampleRate());
    const double C = std::tan(bandAngle);
    const double D = 2.0 * std::cos(theta(fc));
    Coefficients c;
    c.a0 = 1.0 / (1.0 + C);
    c.a1 = -D * c.a0;
    c.a2 = c.a0;
    c.b1 = -D * c.a0;
    c.b2 = (1.0 - C) * c.a0;
    setCoefficients(c);
}

// Parametric band: the input plus (mu - 1) times a band-pass whose width follows the gain.
void CResonantLPF::calculateParametricCoeffs(float fc, float Q)
{
    const double th = theta(fc);
    // mu is the linear gain: +6 dB gives about 2.0, and 0 dB gives 1, where c0 = mu - 1 = 0 leaves
    // only the dry input.
    const double mu = std::pow(10.0, m_fBoostCut / 20.0);
    // zeta = 4 / (1 + mu) widens the band for cuts and narrows it for boosts; 0 dB gives 2.
    const double zeta = 4.0 / (1.0 + mu);
    const double t = zeta * std::tan(limitBandAngle(th / (2.0 * Q)));
    const double beta = 0.5 * (1.0 - t) / (1.0 + t);
    const double gamma = (0.5 + beta) * std::cos(th);
    Coefficients c;
    c.a0 = 0.5 - beta;
    c.a2 = -c.a0;
    c.b1 = -2.0 * gamma;
    c.b2 = 2.0 * beta;
    setCoefficients(c);
    m_f_c0 = static_cast<float>(mu - 1.0);
    m_f_d0 = 1.0f;
}

void CResonantLPF::calculateConstQCoeffs(float fc, float Q)
{
    // K is rounded to single precision before use.
    const double K = static_cast<float>(std::tan(kPi * limitedFrequency(fc) / sampleRate()));
    const double q = Q;
    const double V = std::pow(10.0, m_fBoostCut / 20.0);
    const double d = 1.0 + K / q + K * K;
    const double e = 1.0 - K / q + K * K;
    Coefficients c;
    // A boost puts V in the numerator, while a cut puts 1/V into the denominator instead. At 0 dB,
    // V = 1, the numerator equals the denominator and the input passes unchanged.
    if (m_fBoostCut >= 0.0f) {
        c.a0 = (1.0 + V * K / q + K * K) / d;
        c.a2 = (1.0 - V * K / q + K * K) / d;
        c.b2 = e / d;
        c.a1 = c.b1 = 2.0 * (K * K - 1.0) / d;
    } else {
        const double dCut = 1.0 + K / (V * q) + K * K;
        c.a0 = d / dCut;
        c.a2 = e / dCut;
        c.b2 = (1.0 - K / (V * q) + K * K) / dCut;
        c.a1 = c.b1 = 2.0 * (K * K - 1.0) / dCut;
    }
    setCoefficients(c);
}
