/*
 * Tests CUICtrl control records and CUIControlList, the list that holds copies of them. The
 * helpers build CTRLTYPE_PARAM_100 records that differ only in controlID and read a list back as
 * its IDs in order, so list tests compare ID sequences. The record tests pin the defaults, the
 * rule that a copy points its texts into its own buffers, and that copying leaves smoother state
 * behind. The list tests pin bounds on indexing, insertion and removal, update by ID, stable
 * record addresses and the count of host parameters.
 */
#include "frame/UICtrl.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// The ID is the only field the list tests tell records apart by.
CUICtrl recordWithID(uint32_t id) {
    CUICtrl ctrl;
    ctrl.controlType = CTRLTYPE_PARAM_100;
    ctrl.controlID = id;
    return ctrl;
}

// Walks getAt from 0 to count() - 1, so the result follows list order.
std::vector<uint32_t> idsOf(const CUIControlList& list) {
    std::vector<uint32_t> ids;
    for (int i = 0; i < list.count(); ++i)
        ids.push_back(list.getAt(i)->controlID);
    return ids;
}

// Appends in the order given and returns the same list, so a call can feed straight into an edit.
CUIControlList& listOf(CUIControlList& list, std::initializer_list<uint32_t> ids) {
    for (uint32_t id : ids)
        list.append(recordWithID(id));
    return list;
}

}  // namespace

// Each text pointer starts empty and points into its own slot of textBuffers: name into slot 0 and
// listItems into slot 4.
TEST(UICtrl, FreshRecordHasTheDocumentedDefaults) {
    CUICtrl ctrl;
    EXPECT_EQ(ctrl.dataType, CTRLDATA_NONE);
    EXPECT_EQ(ctrl.smoothingTimeMs, 100.0f);
    EXPECT_EQ(ctrl.meterAttackMs, 10.0f);
    EXPECT_EQ(ctrl.meterReleaseMs, 500.0f);
    EXPECT_EQ(ctrl.meterDetectMode, 2u);
    EXPECT_EQ(ctrl.midiStatus, 0xB0u);
    EXPECT_EQ(ctrl.midiController, 3u);
    EXPECT_EQ(ctrl.guiIndex, -1);
    for (const char* text : {ctrl.name, ctrl.units, ctrl.variableName, ctrl.extraText, ctrl.listItems})
        EXPECT_STREQ(text, "");
    EXPECT_EQ(ctrl.name, ctrl.textBuffers[0]);
    EXPECT_EQ(ctrl.listItems, ctrl.textBuffers[4]);
}

// Source texts may point at outside strings. A copy repoints each one into its own buffer and cuts
// the 1500-character name to 1023, so writing to second.units leaves copy's text unchanged.
TEST(UICtrl, LongTextsAreCutAt1023CharactersAndCopiesOwnTheirTexts) {
    const std::string longName(1500, 'n');
    CUICtrl source;
    source.name = const_cast<char*>(longName.c_str());  // an owner may point texts at its own strings
    source.units = const_cast<char*>("ms");
    source.listItems = const_cast<char*>("NORMAL,MIDSIDE,PINGPONG");

    CUICtrl copy(source);
    EXPECT_EQ(std::strlen(copy.name), 1023u);
    EXPECT_EQ(copy.name, copy.textBuffers[0]);
    EXPECT_STREQ(copy.units, "ms");
    EXPECT_STREQ(copy.listItems, "NORMAL,MIDSIDE,PINGPONG");

    CUICtrl second(copy);
    second.units[0] = 'X';
    EXPECT_STREQ(copy.units, "ms");
    EXPECT_EQ(std::strlen(second.name), 1023u);
}

// The copy constructor keeps settings such as smoothingEnabled and presetValues but starts the
// smoother arrays at zero. Assignment leaves the destination's own smoother values in place.
// Self-assignment keeps name pointing into the record's own buffer.
TEST(UICtrl, CopiesDoNotCarryTheSmootherState) {
    CUICtrl running;
    running.smoothingEnabled = true;
    running.floatSmoother[2] = 0.5f;
    running.doubleSmoother[3] = 0.25;
    running.presetValues[3] = 7.0;

    CUICtrl copy(running);
    EXPECT_TRUE(copy.smoothingEnabled);
    EXPECT_EQ(copy.presetValues[3], 7.0);
    EXPECT_EQ(copy.floatSmoother[2], 0.0f);
    EXPECT_EQ(copy.doubleSmoother[3], 0.0);

    CUICtrl assigned;
    assigned.floatSmoother[0] = 0.9f;
    assigned = running;
    EXPECT_EQ(assigned.floatSmoother[0], 0.9f);  // the destination keeps its own state
    const CUICtrl& self = assigned;
    assigned = self;
    EXPECT_EQ(assigned.name, assigned.textBuffers[0]);
}

// Any index outside 0..count() - 1, including -1, yields nullptr.
TEST(UIControlList, GetAtOutsideTheListIsNull) {
    CUIControlList empty;
    EXPECT_EQ(empty.getAt(0), nullptr);
    EXPECT_EQ(empty.count(), 0);

    CUIControlList list;
    listOf(list, {1, 2, 3});
    EXPECT_EQ(list.getAt(-1), nullptr);
    EXPECT_EQ(list.getAt(3), nullptr);
    EXPECT_EQ(list.getAt(2)->controlID, 3u);
}

// Each case edits a fresh list of {1, 2, 3}. addafter counts positions from 0 and ignores a
// position past the end. del matches by controlID and ignores an ID it cannot find.
TEST(UIControlList, EditingOperations) {
    struct Case {
        const char* what;
        void (*edit)(CUIControlList&);
        std::vector<uint32_t> expected;
    };
    const Case cases[] = {
        {"append keeps order", [](CUIControlList&) {}, {1, 2, 3}},
        {"add_as_first", [](CUIControlList& l) { l.add_as_first(recordWithID(9)); }, {9, 1, 2, 3}},
        {"addafter 0", [](CUIControlList& l) { l.addafter(0, recordWithID(9)); }, {1, 9, 2, 3}},
        {"addafter the last", [](CUIControlList& l) { l.addafter(2, recordWithID(9)); }, {1, 2, 3, 9}},
        {"addafter past the end", [](CUIControlList& l) { l.addafter(5, recordWithID(9)); }, {1, 2, 3}},
        {"del the head", [](CUIControlList& l) { l.del(recordWithID(1)); }, {2, 3}},
        {"del the middle", [](CUIControlList& l) { l.del(recordWithID(2)); }, {1, 3}},
        {"del an unknown ID", [](CUIControlList& l) { l.del(recordWithID(7)); }, {1, 2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CUIControlList list;
        c.edit(listOf(list, {1, 2, 3}));
        EXPECT_EQ(idsOf(list), c.expected);
    }
}

// Matching is by controlID and only the first match is replaced: with {1, 2, 2}, position 1
// changes and position 2 does not.
TEST(UIControlList, UpdateAssignsTheFirstRecordWithTheSameID) {
    CUIControlList list;
    listOf(list, {1, 2, 2});
    CUICtrl replacement = recordWithID(2);
    replacement.maxValue = 42.0f;
    list.update(replacement);
    EXPECT_EQ(list.getAt(1)->maxValue, 42.0f);
    EXPECT_EQ(list.getAt(2)->maxValue, 0.0f);

    list.update(recordWithID(5));  // unknown: nothing changes
    EXPECT_EQ(idsOf(list), (std::vector<uint32_t>{1, 2, 2}));
}

// A pointer taken from getAt stays valid and keeps its content while other records are inserted
// before it and removed.
TEST(UIControlList, RecordsKeepTheirAddressWhileOthersAreInsertedAndRemoved) {
    CUIControlList list;
    listOf(list, {1, 2, 3});
    CUICtrl* second = list.getAt(1);
    list.add_as_first(recordWithID(0));
    list.del(recordWithID(1));
    EXPECT_EQ(list.getAt(1), second);
    EXPECT_EQ(second->controlID, 2u);
}

// Of these six types, only the three entries of types 100 and 102 count, and both counters agree
// on 3.
TEST(UIControlList, CountsHostParametersOfTypes100And102) {
    CUIControlList list;
    for (uint32_t type : {CTRLTYPE_PARAM_100, CTRLTYPE_INTERNAL_101, CTRLTYPE_PARAM_102, CTRLTYPE_METER,
                          CTRLTYPE_PARAM_104, CTRLTYPE_PARAM_102}) {
        CUICtrl ctrl = recordWithID(type);
        ctrl.controlType = type;
        list.append(ctrl);
    }
    EXPECT_EQ(list.countLegalVSTIF(), 3);
    EXPECT_EQ(list.countLegalCustomVSTGUI(), 3);
}
