// Parameter objects of an edit controller and the container that owns them.
#pragma once

#include "sdk/vst3/FObject.h"
#include "sdk/vst3/IEditController.h"

#include <map>
#include <vector>

namespace Steinberg {
namespace Vst {

// A parameter with a linear identity mapping between normalized and plain
// values; subclasses give other mappings and texts.
class Parameter : public FObject {
public:
    Parameter();
    explicit Parameter(const ParameterInfo& info);
    Parameter(const TChar* title, ParamID tag, const TChar* units = nullptr, ParamValue defaultValueNormalized = 0.,
              int32 stepCount = 0, int32 flags = ParameterInfo::kCanAutomate, UnitID unitID = kRootUnitId,
              const TChar* shortTitle = nullptr);
    ~Parameter() override;

    virtual const ParameterInfo& getInfo() const { return info; }
    virtual ParameterInfo& getInfo() { return info; }
    virtual void setUnitID(UnitID id) { info.unitId = id; }
    virtual UnitID getUnitID() { return info.unitId; }

    virtual ParamValue getNormalized() const { return valueNormalized; }
    // Clamps to 0..1; true when the value changed.
    virtual bool setNormalized(ParamValue value);

    virtual void toString(ParamValue valueNormalized, String128 string) const;
    virtual bool fromString(const TChar* string, ParamValue& valueNormalized) const;
    virtual ParamValue toPlain(ParamValue valueNormalized) const;
    virtual ParamValue toNormalized(ParamValue plainValue) const;

    virtual int32 getPrecision() const { return precision; }
    virtual void setPrecision(int32 value) { precision = value; }

    using FObject::isA;
    FClassID isA() const override { return "Parameter"; }
    bool isTypeOf(FClassID name, bool askBaseClass = true) const override;

protected:
    ParameterInfo info;
    ParamValue valueNormalized = 0.;
    int32 precision = 4;
};

// A linear parameter over a plain range; its text is the plain value with
// `precision` decimals.
class RangeParameter : public Parameter {
public:
    RangeParameter(const TChar* title, ParamID tag, const TChar* units = nullptr, ParamValue minPlain = 0.,
                   ParamValue maxPlain = 1., ParamValue defaultValuePlain = 0., int32 stepCount = 0,
                   int32 flags = ParameterInfo::kCanAutomate, UnitID unitID = kRootUnitId,
                   const TChar* shortTitle = nullptr);

    virtual ParamValue getMin() const { return minPlain; }
    virtual void setMin(ParamValue value) { minPlain = value; }
    virtual ParamValue getMax() const { return maxPlain; }
    virtual void setMax(ParamValue value) { maxPlain = value; }

    void toString(ParamValue valueNormalized, String128 string) const override;
    bool fromString(const TChar* string, ParamValue& valueNormalized) const override;
    ParamValue toPlain(ParamValue valueNormalized) const override;
    ParamValue toNormalized(ParamValue plainValue) const override;

    using FObject::isA;
    FClassID isA() const override { return "RangeParameter"; }
    bool isTypeOf(FClassID name, bool askBaseClass = true) const override;

protected:
    ParamValue minPlain;
    ParamValue maxPlain;
};

// A list of texts; the plain value is the item index.
class StringListParameter : public Parameter {
public:
    StringListParameter(const TChar* title, ParamID tag, const TChar* units = nullptr,
                        int32 flags = ParameterInfo::kCanAutomate | ParameterInfo::kIsList,
                        UnitID unitID = kRootUnitId, const TChar* shortTitle = nullptr);

    virtual void appendString(const TChar* string);
    virtual bool replaceString(int32 index, const TChar* string);
    int32 getItemCount() const { return static_cast<int32>(strings_.size()); }

    void toString(ParamValue valueNormalized, String128 string) const override;
    bool fromString(const TChar* string, ParamValue& valueNormalized) const override;
    ParamValue toPlain(ParamValue valueNormalized) const override;
    ParamValue toNormalized(ParamValue plainValue) const override;

    using FObject::isA;
    FClassID isA() const override { return "StringListParameter"; }
    bool isTypeOf(FClassID name, bool askBaseClass = true) const override;

protected:
    std::vector<std::u16string> strings_;
};

// Owns parameters in creation order (the host's enumeration order) and finds
// them by ID.
class ParameterContainer {
public:
    ParameterContainer() = default;
    ParameterContainer(const ParameterContainer&) = delete;
    ParameterContainer& operator=(const ParameterContainer&) = delete;
    ~ParameterContainer();

    // Takes over the creation reference. A parameter whose ID is already
    // present is refused (released) and null returned.
    Parameter* addParameter(Parameter* p);
    Parameter* addParameter(const ParameterInfo& info);
    Parameter* addParameter(const TChar* title, const TChar* units, int32 stepCount, ParamValue defaultValueNormalized,
                            int32 flags, int32 tag, UnitID unitID = kRootUnitId, const TChar* shortTitle = nullptr);

    Parameter* getParameter(ParamID tag) const;
    Parameter* getParameterByIndex(int32 index) const;
    int32 getParameterCount() const { return static_cast<int32>(params_.size()); }
    void removeAll();

private:
    std::vector<Parameter*> params_;
    std::map<ParamID, size_t> indexById_;
};

} // namespace Vst
} // namespace Steinberg
