/*
 * Copies parameter records so that each copy's texts live in its own buffers, and keeps records in
 * a singly linked list whose nodes own copies. A record's five text pointers normally point into
 * its textBuffers. Copy construction and assignment read the source through those pointers, then
 * point the destination at its own buffers, so a copy never shares text storage with its source.
 * The list inserts at the front, at the end or after a position, and finds, updates or deletes by
 * controlID. Each of these walks from head, and each insert copies the record through makeNode.
 */
#include "frame/UICtrl.h"

#include <cstring>

namespace {

// Copies at most 1023 characters of source (which may be any string, not only a record's
// own buffer) into a record buffer, always terminated. A null source reads as empty.
void copyText(char* destination, const char* source) {
    // Copying a buffer onto itself leaves it as it is.
    if (destination == source)
        return;
    if (!source) {
        destination[0] = '\0';
        return;
    }
    // strnlen stops at 1023, so a 2000-character source keeps its first 1023 characters and the
    // terminator lands in the buffer's last byte; memmove allows source and destination to
    // overlap.
    const size_t length = strnlen(source, CUICtrl::kTextCapacity - 1);
    std::memmove(destination, source, length);
    destination[length] = '\0';
}

}  // namespace

// The buffers start zero-filled, so after this every text reads as empty rather than pointing
// nowhere.
CUICtrl::CUICtrl() {
    pointTextsAtOwnBuffers();
}

// Delegating first makes the text pointers valid before copyFieldsFrom refills the buffers; the
// smoother states keep their zero defaults.
CUICtrl::CUICtrl(const CUICtrl& other) : CUICtrl() {
    copyFieldsFrom(other);
}

CUICtrl& CUICtrl::operator=(const CUICtrl& other) {
    if (this != &other)
        copyFieldsFrom(other);
    return *this;
}

// The slot order (extraText in 3, listItems in 4) must match the order copyFieldsFrom fills
// texts[] in.
void CUICtrl::pointTextsAtOwnBuffers() {
    name = textBuffers[0];
    units = textBuffers[1];
    variableName = textBuffers[2];
    extraText = textBuffers[3];
    listItems = textBuffers[4];
}

// Everything but the two smoother states, which belong to the destination.
void CUICtrl::copyFieldsFrom(const CUICtrl& other) {
    controlType = other.controlType;
    controlID = other.controlID;
    meterDetectMode = other.meterDetectMode;
    minValue = other.minValue;
    maxValue = other.maxValue;
    dataType = other.dataType;
    initialIntValue = other.initialIntValue;
    initialFloatValue = other.initialFloatValue;
    initialDoubleValue = other.initialDoubleValue;
    initialListIndex = other.initialListIndex;
    smoothingTarget = other.smoothingTarget;
    smoothingTimeMs = other.smoothingTimeMs;
    smoothingEnabled = other.smoothingEnabled;
    joystickValue = other.joystickValue;
    joystickRotate = other.joystickRotate;
    intVariable = other.intVariable;
    floatVariable = other.floatVariable;
    doubleVariable = other.doubleVariable;
    listIndexVariable = other.listIndexVariable;
    meterVariable = other.meterVariable;

    // The source's texts may point anywhere (literals in a temporary record), so read them
    // through their pointers before pointing ours at our own buffers.
    char texts[5][kTextCapacity];
    copyText(texts[0], other.name);
    copyText(texts[1], other.units);
    copyText(texts[2], other.variableName);
    copyText(texts[3], other.extraText);
    copyText(texts[4], other.listItems);
    // The buffers are overwritten only after all five reads, so a source text that points into
    // this record's own buffers is read before any of them changes.
    std::memcpy(textBuffers, texts, sizeof textBuffers);
    pointTextsAtOwnBuffers();

    std::memcpy(reservedFlags, other.reservedFlags, sizeof reservedFlags);
    meterLogScale = other.meterLogScale;
    logTaper = other.logTaper;
    voltOctaveTaper = other.voltOctaveTaper;
    reservedWord = other.reservedWord;
    meterAttackMs = other.meterAttackMs;
    meterReleaseMs = other.meterReleaseMs;
    midiControlEnabled = other.midiControlEnabled;
    midiStatus = other.midiStatus;
    midiController = other.midiController;
    midiReserved = other.midiReserved;
    guiIndex = other.guiIndex;
    reservedIndex = other.reservedIndex;
    std::memcpy(displaySettings, other.displaySettings, sizeof displaySettings);
    std::memcpy(presetValues, other.presetValues, sizeof presetValues);
    std::memcpy(reservedTables, other.reservedTables, sizeof reservedTables);
    // Only the pointer is copied, so source and copy then refer to the same queue object.
    updateQueue = other.updateQueue;
}

// next is saved before each delete because the node's own link is gone afterwards.
CUIControlList::~CUIControlList() {
    while (head) {
        CUIControlListNode* next = head->next;
        delete head;
        head = next;
    }
}

CUIControlListNode* CUIControlList::makeNode(const CUICtrl& ctrl) {
    auto* node = new CUIControlListNode;
    // The node is default-constructed and then assigned, so its texts point at its own buffers and
    // its smoother states stay zero.
    node->ctrl = ctrl;
    return node;
}

// The first match wins: with duplicate controlIDs, update and del only ever reach the earliest
// one.
CUIControlListNode* CUIControlList::findByControlID(uint32_t controlID) const {
    for (CUIControlListNode* node = head; node; node = node->next)
        if (node->ctrl.controlID == controlID)
            return node;
    return nullptr;
}

int CUIControlList::count() const {
    int n = 0;
    for (CUIControlListNode* node = head; node; node = node->next)
        ++n;
    return n;
}

// Index 0 is head; a negative index or one at or past count() gives null.
CUICtrl* CUIControlList::getAt(int index) const {
    if (index < 0)
        return nullptr;
    CUIControlListNode* node = head;
    for (int i = 0; node && i < index; ++i)
        node = node->next;
    return node ? &node->ctrl : nullptr;
}

void CUIControlList::append(const CUICtrl& ctrl) {
    CUIControlListNode* node = makeNode(ctrl);
    // Walking a pointer to the link rather than to the node lets an empty list (head null) take
    // the same path.
    CUIControlListNode** link = &head;
    while (*link)
        link = &(*link)->next;
    *link = node;
}

void CUIControlList::add_as_first(const CUICtrl& ctrl) {
    CUIControlListNode* node = makeNode(ctrl);
    node->next = head;
    head = node;
}

// n is the zero-based position of the node to insert after: n = 0 makes the record second. An n at
// or past count(), or an empty list, inserts nothing and allocates nothing. A negative n skips the
// loop and inserts after head.
void CUIControlList::addafter(int n, const CUICtrl& ctrl) {
    CUIControlListNode* node = head;
    for (int i = 0; node && i < n; ++i)
        node = node->next;
    if (!node)
        return;
    CUIControlListNode* inserted = makeNode(ctrl);
    inserted->next = node->next;
    node->next = inserted;
}

void CUIControlList::update(const CUICtrl& ctrl) {
    // The whole record is copied over the match except its smoother states; with no match nothing
    // is added.
    if (CUIControlListNode* node = findByControlID(ctrl.controlID))
        node->ctrl = ctrl;
}

// Only the argument's controlID is compared. Pointers to the removed record dangle after the
// delete.
void CUIControlList::del(const CUICtrl& ctrl) {
    for (CUIControlListNode** link = &head; *link; link = &(*link)->next) {
        if ((*link)->ctrl.controlID == ctrl.controlID) {
            CUIControlListNode* removed = *link;
            *link = removed->next;
            delete removed;
            return;
        }
    }
}

// Only types 100 and 102 are counted; 104 and 106 are not.
int CUIControlList::countLegalVSTIF() const {
    int n = 0;
    for (CUIControlListNode* node = head; node; node = node->next)
        if (node->ctrl.controlType == CTRLTYPE_PARAM_100 || node->ctrl.controlType == CTRLTYPE_PARAM_102)
            ++n;
    return n;
}

int CUIControlList::countLegalCustomVSTGUI() const {
    return countLegalVSTIF();
}
