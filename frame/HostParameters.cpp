/*
 * Text conversion and tapers for the host-visible parameters. TaperedParameter shows and parses
 * plain numbers and leaves the plain-to-normalized mapping to LogParameter and
 * VoltOctaveParameter, whose constructors store the range first and only then set the default, so
 * the default passes through their own taper. PeakParameter is a display-only meter: its text is
 * decibels of the normalized value, typed text is refused, and its plain and normalized values are
 * the same number.
 */
#include "frame/HostParameters.h"

#include "sdk/vst3/UString.h"

#include <bit>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace Steinberg {
namespace Vst {
namespace Sock2VST3 {

namespace {

void printPlain(ParamValue plain, int32 precision, String128 string)
{
    char text[128];
    // The precision is held to 0..16 digits before formatting, and the text then goes into the
    // host's 128-unit UTF-16 buffer.
    std::snprintf(text, sizeof text, "%.*f", precision < 0 ? 0 : (precision > 16 ? 16 : precision), plain);
    utf8ToUtf16(text, string, 128);
}

bool parsePlain(const TChar* string, ParamValue& plain)
{
    const std::string text = utf16ToUtf8(string);
    char* end = nullptr;
    plain = std::strtod(text.c_str(), &end);
    // Fails when no character could be read as a number, or when the result is infinite or NaN, so
    // such text never reaches toNormalized.
    return end != text.c_str() && std::isfinite(plain);
}

void setTexts(ParameterInfo& info, const TChar* title, const TChar* units)
{
    strncpy16(info.title, title, 128);
    // A null units string leaves info.units as it was.
    if (units)
        strncpy16(info.units, units, 128);
}

} // namespace

TaperedParameter::TaperedParameter(const TChar* title, ParamID tag, const TChar* units, ParamValue minPlain,
                                   ParamValue maxPlain, int32 stepCount, int32 flags, UnitID unitID)
    : m_min(minPlain), m_max(maxPlain)
{
    setTexts(info, title, units);
    info.id = tag;
    info.stepCount = stepCount;
    info.flags = flags;
    info.unitId = unitID;
}

void TaperedParameter::setDefaultPlain(ParamValue defaultPlain)
{
    // Both the host's default and the current value take the normalized default.
    info.defaultNormalizedValue = valueNormalized = toNormalized(defaultPlain);
}

void TaperedParameter::toString(ParamValue normalized, String128 string) const
{
    printPlain(toPlain(normalized), precision, string);
}

bool TaperedParameter::fromString(const TChar* string, ParamValue& normalized) const
{
    ParamValue plain = 0;
    if (!parsePlain(string, plain))
        return false;
    normalized = toNormalized(plain);
    return true;
}

LogParameter::LogParameter(const TChar* title, ParamID tag, const TChar* units, ParamValue minPlain,
                           ParamValue maxPlain, ParamValue defaultPlain, int32 stepCount, int32 flags,
                           UnitID unitID)
    : TaperedParameter(title, tag, units, minPlain, maxPlain, stepCount, flags, unitID)
{
    setDefaultPlain(defaultPlain);
}

ParamValue LogParameter::toPlain(ParamValue normalized) const
{
    const float n = float(normalized);
    // Zero and below map to the minimum; otherwise, for example, n = 0.01 gives t = 1 - 2 / 2.4,
    // about 0.167, and n = 1 gives t = 1, the maximum.
    const float t = n > 0.0f ? float(1.0 + std::log10(n) / 2.4) : 0.0f;
    return m_min + (m_max - m_min) * t;
}

ParamValue LogParameter::toNormalized(ParamValue plain) const
{
    const float x = float((plain - m_min) / (m_max - m_min));
    // The inverse of toPlain, since 1 / 2.4 is 0.41666...: x = 0.167 gives 10^-2, back to 0.01.
    return float(std::pow(10.0, (x - 1.0) / 0.4166666666666667));
}

VoltOctaveParameter::VoltOctaveParameter(const TChar* title, ParamID tag, const TChar* units, ParamValue minPlain,
                                         ParamValue maxPlain, ParamValue defaultPlain, int32 stepCount, int32 flags,
                                         UnitID unitID)
    : TaperedParameter(title, tag, units, minPlain, maxPlain, stepCount, flags, unitID)
{
    setDefaultPlain(defaultPlain);
}

ParamValue VoltOctaveParameter::toPlain(ParamValue normalized) const
{
    const float minimum = float(m_min);
    // With min 20 and max 20000, n = 0.5 gives 20 * 2^(0.5 * log2 1000), about 632.5; min and max
    // must both be positive for fastlog2.
    const float y = minimum * fastpow2(float(normalized) * fastlog2(float(m_max / m_min)));
    return m_min + (m_max - m_min) * ((y - m_min) / (m_max - m_min));
}

ParamValue VoltOctaveParameter::toNormalized(ParamValue plain) const
{
    // The same 632.5 gives log2(31.6) / log2(1000), about 0.5.
    return fastlog2(float(plain / m_min)) / fastlog2(float(m_max / m_min));
}

PeakParameter::PeakParameter(int32 flags, int32 tag, const TChar* title)
{
    strncpy16(info.title, title, 128);
    info.flags = flags;
    info.id = static_cast<ParamID>(tag);
    info.stepCount = 0;
    info.defaultNormalizedValue = 0.5;
    info.unitId = kRootUnitId;
    valueNormalized = 1.0;
}

void PeakParameter::toString(ParamValue normalized, String128 string) const
{
    char text[64];
    // Values at or below 0.0001 (-80 dB) show minus infinity; 0.5 shows -6.021.
    if (normalized > 0.0001)
        std::snprintf(text, sizeof text, "%.3f", double(20.0f * float(std::log10(float(normalized)))));
    else
        std::snprintf(text, sizeof text, "-%s", kInfiniteSymbolUtf8);
    utf8ToUtf16(text, string, 128);
}

bool PeakParameter::fromString(const TChar*, ParamValue&) const
{
    // Every text is refused, so the meter cannot be typed in.
    return false;
}

ParamValue PeakParameter::toPlain(ParamValue normalized) const
{
    return normalized;
}

ParamValue PeakParameter::toNormalized(ParamValue plain) const
{
    return plain;
}

} // namespace Sock2VST3
} // namespace Vst
} // namespace Steinberg
