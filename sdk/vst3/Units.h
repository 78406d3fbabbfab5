// Units (groups of parameters) and program lists of an edit controller.
#pragma once

#include "sdk/vst3/FObject.h"
#include "sdk/vst3/IUnitInfo.h"

#include <map>
#include <string>
#include <vector>

namespace Steinberg {
namespace Vst {

// An FObject wrapping one UnitInfo. Its parent defaults to the root unit, and it has no program
// list unless one is given.
class Unit : public FObject {
public:
    Unit(const TChar* name, UnitID unitId, UnitID parentUnitId = kRootUnitId,
         ProgramListID programListId = kNoProgramListId);
    // Copies the whole description, name and ids included, without cutting the name again.
    explicit Unit(const UnitInfo& info);

    const UnitInfo& getInfo() const { return info_; }
    UnitID getID() const { return info_.id; }
    void setID(UnitID id) { info_.id = id; }
    const TChar* getName() const { return info_.name; }
    void setName(const TChar* name);
    ProgramListID getProgramListID() const { return info_.programListId; }
    void setProgramListID(ProgramListID id) { info_.programListId = id; }

    using FObject::isA;
    FClassID isA() const override { return "Unit"; }
    bool isTypeOf(FClassID name, bool askBaseClass = true) const override;

private:
    UnitInfo info_;
};

// A named list of programs. Changes are announced to dependents with
// changed(), whose class name "ProgramList" tells a controller what changed.
class ProgramList : public FObject {
public:
    // The name is kept at full length; it is cut to 128 units only when getInfo copies it.
    ProgramList(const TChar* name, ProgramListID listId, UnitID unitId);

    tresult getInfo(ProgramListInfo& info) const;
    ProgramListID getID() const { return id_; }
    UnitID getUnitID() const { return unitId_; }

    // Virtual, so a derived list can keep programs differently or answer the attribute and pitch
    // queries that answer kResultFalse here.
    virtual int32 addProgram(const TChar* name);
    virtual tresult getProgramName(int32 programIndex, String128 name) const;
    virtual tresult setProgramName(int32 programIndex, const TChar* name);
    virtual tresult getProgramInfo(int32 programIndex, CString attributeId, String128 value) const;
    virtual tresult hasPitchNames(int32 programIndex) const;
    virtual tresult getPitchName(int32 programIndex, int16 midiPitch, String128 name) const;
    // Valid program indices run from 0 to getCount() - 1.
    int32 getCount() const { return static_cast<int32>(names_.size()); }

    using FObject::isA;
    FClassID isA() const override { return "ProgramList"; }
    bool isTypeOf(FClassID name, bool askBaseClass = true) const override;

private:
    std::u16string name_;
    ProgramListID id_;
    UnitID unitId_;
    // The position of a name in this vector is the program index.
    std::vector<std::u16string> names_;
};

} // namespace Vst
} // namespace Steinberg
