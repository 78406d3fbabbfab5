// Events of one processing block (notes, chords, ...).
#pragma once

#include "sdk/vst3/VstTypes.h"

namespace Steinberg {
namespace Vst {

struct NoteOnEvent {
    int16 channel;
    int16 pitch;
    float tuning;
    float velocity;
    int32 length;
    int32 noteId;
};

struct NoteOffEvent {
    int16 channel;
    int16 pitch;
    float velocity;
    int32 noteId;
    float tuning;
};

// size is the byte count reachable through bytes. The event stores only the pointer, not the data.
struct DataEvent {
    uint32 size;
    uint32 type;
    const uint8* bytes;
};

struct PolyPressureEvent {
    int16 channel;
    int16 pitch;
    float pressure;
    int32 noteId;
};

// text points to textLen TChar units describing the chord. root, bassNote and mask are plain int16
// numbers.
struct ChordEvent {
    int16 root;
    int16 bassNote;
    int16 mask;
    uint16 textLen;
    const TChar* text;
};

struct ScaleEvent {
    int16 root;
    int16 mask;
    uint16 textLen;
    const TChar* text;
};

struct LegacyMIDICCOutEvent {
    uint8 controlNumber;
    int8 channel;
    int8 value;
    int8 value2;
};

// type chooses which union member holds the payload: kNoteOffEvent (1) means noteOff is read and
// kDataEvent (2) means data.
struct Event {
    int32 busIndex;
    // sampleOffset places the event within the current processing block, counted in samples from
    // its start.
    int32 sampleOffset;
    TQuarterNotes ppqPosition;
    uint16 flags;

    // flags ORs these bits: kIsLive is 1, and the two reserved bits are 1 << 14 (16384) and 1 <<
    // 15 (32768).
    enum EventFlags { kIsLive = 1 << 0, kUserReserved1 = 1 << 14, kUserReserved2 = 1 << 15 };
    enum EventTypes {
        kNoteOnEvent = 0,
        kNoteOffEvent = 1,
        kDataEvent = 2,
        kPolyPressureEvent = 3,
        kNoteExpressionValueEvent = 4,
        kNoteExpressionTextEvent = 5,
        kChordEvent = 6,
        kScaleEvent = 7,
        kLegacyMIDICCOutEvent = 65535,
    };

    uint16 type;
    union {
        NoteOnEvent noteOn;
        NoteOffEvent noteOff;
        DataEvent data;
        PolyPressureEvent polyPressure;
        ChordEvent chord;
        ScaleEvent scale;
        LegacyMIDICCOutEvent midiCCOut;
        // Keeps the union at the size of the largest payload of the format.
        uint8 payloadBytes[24];
    };
};

// The list is indexed from 0 to getEventCount() - 1. getEvent fills the caller's Event by index,
// and addEvent takes an Event by reference.
class IEventList : public FUnknown {
public:
    virtual int32 getEventCount() = 0;
    virtual tresult getEvent(int32 index, Event& e) = 0;
    virtual tresult addEvent(Event& e) = 0;
    static const FUID iid;
};
DECLARE_CLASS_IID(IEventList, 0x3A2C4214, 0x346349FE, 0xB2C4F397, 0xB9695A44)

} // namespace Vst
} // namespace Steinberg
