/*
 * Implements parameter value mapping and text conversion, and the container that owns parameters.
 * Each parameter keeps its value normalized to 0..1, and toString and fromString go through
 * toPlain and toNormalized. The range and list variants override all four. Texts pass through
 * UTF-8 so the C number routines can format and parse them. The container holds one reference per
 * parameter and an ID-to-position map kept in step with its vector.
 */
#include "sdk/vst3/Parameters.h"

#include "sdk/vst3/UString.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace Steinberg {
namespace Vst {

namespace {

void setText(String128 dest, const TChar* source)
{
    // Copies at most 128 UTF-16 units, the size of a String128.
    strncpy16(dest, source, 128);
}

void printNumber(ParamValue value, int32 precision, String128 string)
{
    char text[128];
    // Precision is clamped to 0..16 decimals, so 0.5 at the default precision 4 prints as 0.5000.
    std::snprintf(text, sizeof text, "%.*f", std::clamp(precision, 0, 16), value);
    utf8ToUtf16(text, string, 128);
}

// Reads a leading number of a UTF-16 text; false when there is none.
bool parseNumber(const TChar* string, double& value)
{
    const std::string text = utf16ToUtf8(string);
    char* end = nullptr;
    value = std::strtod(text.c_str(), &end);
    // Fails when no characters were consumed or the number is infinite or NaN; trailing text is
    // ignored, so "12 dB" reads as 12.
    return end != text.c_str() && std::isfinite(value);
}

} // namespace

Parameter::Parameter() : info{} {}

Parameter::Parameter(const ParameterInfo& parameterInfo) : info(parameterInfo)
{
    valueNormalized = info.defaultNormalizedValue;
}

Parameter::Parameter(const TChar* title, ParamID tag, const TChar* units, ParamValue defaultValueNormalized,
                     int32 stepCount, int32 flags, UnitID unitID, const TChar* shortTitle)
    : info{}
{
    info.id = tag;
    setText(info.title, title);
    setText(info.units, units);
    setText(info.shortTitle, shortTitle);
    info.stepCount = stepCount;
    // The default is both reported to the host in info and used as the starting value.
    info.defaultNormalizedValue = valueNormalized = defaultValueNormalized;
    info.flags = flags;
    info.unitId = unitID;
}

Parameter::~Parameter() = default;

bool Parameter::setNormalized(ParamValue value)
{
    // Input is clamped before the comparison, so 1.5 on a parameter already at 1.0 counts as no
    // change and sends no notification.
    value = std::clamp(value, 0.0, 1.0);
    if (value == valueNormalized)
        return false;
    valueNormalized = value;
    changed();
    return true;
}

void Parameter::toString(ParamValue normalized, String128 string) const
{
    // A parameter with one step is shown as a switch: any value above 0.5 reads On.
    if (info.stepCount == 1) {
        setText(string, normalized > 0.5 ? u"On" : u"Off");
        return;
    }
    printNumber(normalized, precision, string);
}

bool Parameter::fromString(const TChar* string, ParamValue& normalized) const
{
    return parseNumber(string, normalized);
}

ParamValue Parameter::toPlain(ParamValue normalized) const
{
    if (info.stepCount > 0)
        return std::min<ParamValue>(info.stepCount, std::floor(normalized * (info.stepCount + 1)));
    return normalized;
}

ParamValue Parameter::toNormalized(ParamValue plain) const
{
    if (info.stepCount > 0)
        return plain / info.stepCount;
    return plain;
}

bool Parameter::isTypeOf(FClassID name, bool askBaseClass) const
{
    return classIDsEqual(name, "Parameter") || (askBaseClass && FObject::isTypeOf(name, true));
}

RangeParameter::RangeParameter(const TChar* title, ParamID tag, const TChar* units, ParamValue minValue,
                               ParamValue maxValue, ParamValue defaultValuePlain, int32 stepCount, int32 flags,
                               UnitID unitID, const TChar* shortTitle)
    : Parameter(title, tag, units, 0., stepCount, flags, unitID, shortTitle), minPlain(minValue), maxPlain(maxValue)
{
    // Computed here, after minPlain and maxPlain are initialized, so the range mapping applies;
    // e.g. min 0, max 10, default 5 gives 0.5.
    info.defaultNormalizedValue = valueNormalized = toNormalized(defaultValuePlain);
}

ParamValue RangeParameter::toPlain(ParamValue normalized) const
{
    if (info.stepCount > 0)
        return std::min<ParamValue>(info.stepCount, std::floor(normalized * (info.stepCount + 1))) + minPlain;
    // Continuous values scale linearly; e.g. min -12, max 12, normalized 0.25 gives -6. Stepped
    // values are the band index offset by minPlain.
    return normalized * (maxPlain - minPlain) + minPlain;
}

ParamValue RangeParameter::toNormalized(ParamValue plain) const
{
    // An empty range maps every plain value to 0, avoiding division by zero.
    if (maxPlain == minPlain)
        return 0.;
    if (info.stepCount > 0)
        return std::clamp((plain - minPlain) / info.stepCount, 0.0, 1.0);
    return std::clamp((plain - minPlain) / (maxPlain - minPlain), 0.0, 1.0);
}

void RangeParameter::toString(ParamValue normalized, String128 string) const
{
    printNumber(toPlain(normalized), precision, string);
}

bool RangeParameter::fromString(const TChar* string, ParamValue& normalized) const
{
    double plain = 0.;
    if (!parseNumber(string, plain))
        return false;
    normalized = toNormalized(plain);
    return true;
}

bool RangeParameter::isTypeOf(FClassID name, bool askBaseClass) const
{
    return classIDsEqual(name, "RangeParameter") || (askBaseClass && Parameter::isTypeOf(name, true));
}

StringListParameter::StringListParameter(const TChar* title, ParamID tag, const TChar* units, int32 flags,
                                         UnitID unitID, const TChar* shortTitle)
    : Parameter(title, tag, units, 0., 0, flags, unitID, shortTitle)
{
    info.stepCount = 0;
}

void StringListParameter::appendString(const TChar* string)
{
    strings_.emplace_back(string ? string : u"");
    // The step count tracks the item count minus one, so three items give stepCount 2 and indices
    // 0, 1, 2 at normalized 0, 0.5 and 1.
    info.stepCount = static_cast<int32>(strings_.size()) - 1;
}

bool StringListParameter::replaceString(int32 index, const TChar* string)
{
    if (index < 0 || index >= getItemCount())
        return false;
    // Replacement keeps the item count, so the step count is untouched; null becomes empty text.
    strings_[index] = string ? string : u"";
    return true;
}

ParamValue StringListParameter::toPlain(ParamValue normalized) const
{
    if (info.stepCount <= 0)
        return 0;
    return std::min<ParamValue>(info.stepCount, std::floor(normalized * (info.stepCount + 1)));
}

ParamValue StringListParameter::toNormalized(ParamValue plain) const
{
    if (info.stepCount <= 0)
        return 0;
    return std::clamp(plain / info.stepCount, 0.0, 1.0);
}

void StringListParameter::toString(ParamValue normalized, String128 string) const
{
    // An index without a string, as on an empty list, gives empty text.
    const auto index = static_cast<size_t>(std::max(0.0, toPlain(normalized)));
    setText(string, index < strings_.size() ? strings_[index].c_str() : u"");
}

bool StringListParameter::fromString(const TChar* string, ParamValue& normalized) const
{
    for (size_t i = 0; i < strings_.size(); ++i) {
        // Matching is exact, and the first equal entry wins when texts repeat.
        if (strcmp16(strings_[i].c_str(), string) == 0) {
            normalized = toNormalized(static_cast<ParamValue>(i));
            return true;
        }
    }
    return false;
}

bool StringListParameter::isTypeOf(FClassID name, bool askBaseClass) const
{
    return classIDsEqual(name, "StringListParameter") || (askBaseClass && Parameter::isTypeOf(name, true));
}

ParameterContainer::~ParameterContainer()
{
    removeAll();
}

Parameter* ParameterContainer::addParameter(Parameter* p)
{
    if (!p)
        return nullptr;
    const ParamID id = p->getInfo().id;
    // Refusing duplicates keeps each ID mapped to one position; the refused object is released
    // because the container took over its reference.
    if (indexById_.count(id)) {
        p->release();
        return nullptr;
    }
    // The map stores the vector position, which stays valid because parameters are only appended
    // or removed all at once.
    indexById_[id] = params_.size();
    params_.push_back(p);
    return p;
}

Parameter* ParameterContainer::addParameter(const ParameterInfo& info)
{
    return addParameter(new Parameter(info));
}

Parameter* ParameterContainer::addParameter(const TChar* title, const TChar* units, int32 stepCount,
                                            ParamValue defaultValueNormalized, int32 flags, int32 tag, UnitID unitID,
                                            const TChar* shortTitle)
{
    return addParameter(new Parameter(title, static_cast<ParamID>(tag), units, defaultValueNormalized, stepCount,
                                      flags, unitID, shortTitle));
}

Parameter* ParameterContainer::getParameter(ParamID tag) const
{
    const auto found = indexById_.find(tag);
    return found == indexById_.end() ? nullptr : params_[found->second];
}

Parameter* ParameterContainer::getParameterByIndex(int32 index) const
{
    if (index < 0 || index >= getParameterCount())
        return nullptr;
    return params_[index];
}

void ParameterContainer::removeAll()
{
    for (Parameter* p : params_)
        p->release();
    params_.clear();
    indexById_.clear();
}

} // namespace Vst
} // namespace Steinberg
