/*
 * Implements units, which keep their whole description in one UnitInfo, and program lists, which
 * keep program names in a vector whose positions are the program indices. Names are cut to 128
 * UTF-16 units when copied into the interface structs, and null names become empty text.
 * setProgramName notifies dependents through changed(). The attribute and pitch-name queries
 * answer kResultFalse here.
 */
#include "sdk/vst3/Units.h"

#include "sdk/vst3/UString.h"

namespace Steinberg {
namespace Vst {

// info_{} zeroes every field that is not set below.
Unit::Unit(const TChar* name, UnitID unitId, UnitID parentUnitId, ProgramListID programListId) : info_{}
{
    info_.id = unitId;
    info_.parentUnitId = parentUnitId;
    info_.programListId = programListId;
    setName(name);
}

Unit::Unit(const UnitInfo& info) : info_(info) {}

void Unit::setName(const TChar* name)
{
    strncpy16(info_.name, name, 128);
}

bool Unit::isTypeOf(FClassID name, bool askBaseClass) const
{
    // Matches its own class name first, then asks the base chain only when askBaseClass is set.
    return classIDsEqual(name, "Unit") || (askBaseClass && FObject::isTypeOf(name, true));
}

ProgramList::ProgramList(const TChar* name, ProgramListID listId, UnitID unitId)
    : name_(name ? name : u""), id_(listId), unitId_(unitId)
{
}

tresult ProgramList::getInfo(ProgramListInfo& info) const
{
    info.id = id_;
    strncpy16(info.name, name_.c_str(), 128);
    info.programCount = getCount();
    return kResultOk;
}

int32 ProgramList::addProgram(const TChar* name)
{
    names_.emplace_back(name ? name : u"");
    // The index of the new program: the first program added gets 0.
    return getCount() - 1;
}

tresult ProgramList::getProgramName(int32 programIndex, String128 name) const
{
    // An out-of-range index leaves name unwritten.
    if (programIndex < 0 || programIndex >= getCount())
        return kResultFalse;
    strncpy16(name, names_[programIndex].c_str(), 128);
    return kResultOk;
}

tresult ProgramList::setProgramName(int32 programIndex, const TChar* name)
{
    if (programIndex < 0 || programIndex >= getCount())
        return kResultFalse;
    names_[programIndex] = name ? name : u"";
    changed();
    return kResultOk;
}

tresult ProgramList::getProgramInfo(int32, CString, String128) const
{
    return kResultFalse;
}

tresult ProgramList::hasPitchNames(int32) const
{
    return kResultFalse;
}

tresult ProgramList::getPitchName(int32, int16, String128) const
{
    return kResultFalse;
}

bool ProgramList::isTypeOf(FClassID name, bool askBaseClass) const
{
    return classIDsEqual(name, "ProgramList") || (askBaseClass && FObject::isTypeOf(name, true));
}

} // namespace Vst
} // namespace Steinberg
