#pragma once
// Hands values set on the host's main thread (state restore, factory-preset recall) to the
// plug-in on the audio thread, and the plug-in's current values back for state saves, without
// a lock or an allocation on the audio thread and without a data race on the plug-in's
// variables.
//
// One slot per record, plus bypass and the two joystick axes. A slot holds the latest pending
// value together with how it is to be applied, packed into one atomic word, so a newer value
// simply replaces an older one that was not applied yet (the plug-in only ever needs the last
// one); a changed-slot mark beside it lets the audio thread find the waiting values without
// visiting the others. The audio thread applies the pending slots at the start of a block, in
// slot order, and publishes what the plug-in then holds; the main thread reads those published
// values, or the pending value itself while it is still waiting.
//
// Publishing, so that a block without changes costs the same whatever the number of records:
// everything after main-thread values were applied; a record the host changed, right after it
// is delivered; and, every block, a few slots in turn (one per 32 frames), which carries what
// the plug-in changes by itself (a value it clamps, a smoothed value) within about 32 frames
// per slot.

#include <atomic>
#include <cstdint>
#include <memory>

#include "sdk/vst3/ChangedSlots.h"

class CPlugIn;
class CUICtrl;

class CParameterHandOver {
public:
    enum Slot : uint32_t { kBypassSlot = 0, kJoystickXSlot = 1, kJoystickYSlot = 2, kFixedSlots = 3 };

    // Sizes the slots for the plug-in's records and publishes its current values. Main thread,
    // while no block is processed.
    void attach(CPlugIn* plugIn, bool bypass);
    void detach();

    // Main thread.
    void postPlainValue(uint32_t index, float plain);           // setParameterValue
    void postNormalizedValue(uint32_t index, float normalized);  // setNormalizedParameter, smoothed
    void postBypass(bool bypass);
    void postJoystickX(float x);  // setVectorJSXValue(x, rotate = true)
    void postJoystickY(float y);

    // Audio thread (or the main thread while no block is processed): applies every pending
    // value to the plug-in, in record order, then bypass, X and Y, and then publishes all.
    void applyPending(bool& bypass);
    // Audio thread (or the main thread while no block is processed): the plug-in's values, for
    // the main thread's state saves. All of them; one record the host changed; bypass and the
    // joystick; or the next few slots in turn after a block of `frames` frames.
    void publish(bool bypass);
    void publishRecord(uint32_t index);
    void publishFixed(bool bypass);
    void publishInTurn(bool bypass, int32_t frames);

    // Main thread: the value a state save reports while blocks are being processed.
    float recordValue(uint32_t index) const;
    bool bypass() const;
    void joystick(float& x, float& y) const;

private:
    enum Kind : uint32_t { kNone = 0, kPlain = 1, kNormalized = 2 };

    static uint64_t pack(Kind kind, float value);
    static Kind kindOf(uint64_t word) { return Kind(word >> 32); }
    static float valueOf(uint64_t word);

    void post(uint32_t slot, Kind kind, float value);
    void apply(uint32_t slot, Kind kind, float value, bool& bypass);
    void publishSlot(uint32_t slot, bool bypass);
    float publishedValue(uint32_t slot) const;
    float expectedRecordValue(const CUICtrl& ctrl, Kind kind, float value) const;
    uint32_t slotCount() const { return m_recordCount + kFixedSlots; }
    uint32_t fixedSlot(Slot slot) const { return m_recordCount + slot; }

    CPlugIn* m_plugIn = nullptr;
    uint32_t m_recordCount = 0;
    std::unique_ptr<std::atomic<uint64_t>[]> m_pending;
    Steinberg::ChangedSlots m_posted;
    std::unique_ptr<std::atomic<float>[]> m_published;
    uint32_t m_nextInTurn = 0;  // audio thread
};
