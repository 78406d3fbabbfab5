#pragma once
// The host-side parameter classes of tapered and meter records.

#include "frame/FastMath.h"
#include "sdk/vst3/Parameters.h"

namespace Steinberg {
namespace Vst {
namespace Sock2VST3 {

using ::fastlog2;
using ::fastpow2;

// A plain range shown through a taper: the text shows and parses plain values, and the
// subclasses map between plain and normalized.
class TaperedParameter : public Parameter {
public:
    void toString(ParamValue valueNormalized, String128 string) const override;
    bool fromString(const TChar* string, ParamValue& valueNormalized) const override;

    virtual ParamValue getMin() const { return m_min; }
    virtual void setMin(ParamValue value) { m_min = value; }
    virtual ParamValue getMax() const { return m_max; }
    virtual void setMax(ParamValue value) { m_max = value; }

protected:
    TaperedParameter(const TChar* title, ParamID tag, const TChar* units, ParamValue minPlain, ParamValue maxPlain,
                     int32 stepCount, int32 flags, UnitID unitID);
    // The default goes through the subclass's taper, so subclasses call this last in their
    // constructors.
    void setDefaultPlain(ParamValue defaultPlain);

    ParamValue m_min;
    ParamValue m_max;
};

// Normalized n shows min + (max - min) * (1 + log10(n) / 2.4).
class LogParameter : public TaperedParameter {
public:
    LogParameter(const TChar* title, ParamID tag, const TChar* units, ParamValue minPlain, ParamValue maxPlain,
                 ParamValue defaultPlain, int32 stepCount, int32 flags, UnitID unitID);

    ParamValue toPlain(ParamValue valueNormalized) const override;
    ParamValue toNormalized(ParamValue plainValue) const override;
};

// Exponential taper: normalized n shows min * 2^(n * log2(max / min)).
class VoltOctaveParameter : public TaperedParameter {
public:
    VoltOctaveParameter(const TChar* title, ParamID tag, const TChar* units, ParamValue minPlain,
                        ParamValue maxPlain, ParamValue defaultPlain, int32 stepCount, int32 flags, UnitID unitID);

    ParamValue toPlain(ParamValue valueNormalized) const override;
    ParamValue toNormalized(ParamValue plainValue) const override;
};

// A read-only meter shown in decibels.
class PeakParameter : public Parameter {
public:
    PeakParameter(int32 flags, int32 tag, const TChar* title);

    void toString(ParamValue valueNormalized, String128 string) const override;
    bool fromString(const TChar* string, ParamValue& valueNormalized) const override;
    ParamValue toPlain(ParamValue valueNormalized) const override;
    ParamValue toNormalized(ParamValue plainValue) const override;
};

} // namespace Sock2VST3
} // namespace Vst
} // namespace Steinberg
