/*
 * Implements the slot hand-over: post stores a packed word and then marks the slot, applyPending
 * drains the marks on the audio thread and clears each word only if it is still the one it
 * applied, and the publish functions copy the plug-in's values into m_published. Main-thread
 * readers go through publishedValue, which prefers a pending word and converts a record's pending
 * value the way the plug-in would store it.
 */
#include "frame/ParameterHandOver.h"

#include "frame/PlugIn.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace {

float roundLikeThePlugIn(float plain)
{
    // floor(x + 0.5), as the plug-in's normalized writes round, so 2.5 gives 3 and -2.5 gives -2;
    // NaN fails the self-comparison and gives 0.
    const double rounded = std::floor(double(plain) + 0.5);
    return rounded == rounded ? float(rounded) : 0.0f;
}

} // namespace

uint64_t CParameterHandOver::pack(Kind kind, float value)
{
    // Kind sits in the high 32 bits and the float's bits in the low 32; since kPlain and
    // kNormalized are nonzero, a posted word is never 0, even for 0.0f, which leaves 0 free to
    // mean nothing pending.
    return (uint64_t(kind) << 32) | std::bit_cast<uint32_t>(value);
}

float CParameterHandOver::valueOf(uint64_t word)
{
    return std::bit_cast<float>(uint32_t(word & 0xFFFFFFFFu));
}

void CParameterHandOver::attach(CPlugIn* plugIn, bool bypass)
{
    m_plugIn = plugIn;
    m_recordCount = plugIn ? plugIn->m_controlCount : 0;
    // All three arrays are sized for the records plus the three fixed slots and are replaced on
    // every attach.
    m_pending = std::make_unique<std::atomic<uint64_t>[]>(slotCount());
    m_posted.resize(slotCount());
    m_published = std::make_unique<std::atomic<float>[]>(slotCount());
    m_nextInTurn = 0;
    for (uint32_t slot = 0; slot < slotCount(); ++slot)
        m_pending[slot].store(0, std::memory_order_relaxed);
    publish(bypass);
}

void CParameterHandOver::detach()
{
    m_plugIn = nullptr;
    m_recordCount = 0;
    m_pending.reset();
    m_posted.resize(0);
    m_published.reset();
}

void CParameterHandOver::post(uint32_t slot, Kind kind, float value)
{
    if (!m_pending || slot >= slotCount())
        return;
    // The release store comes before the mark, so an audio thread that finds the mark and loads
    // with acquire sees this word or a newer one.
    m_pending[slot].store(pack(kind, value), std::memory_order_release);
    m_posted.mark(slot);
}

void CParameterHandOver::postPlainValue(uint32_t index, float plain)
{
    if (index < m_recordCount)
        post(index, kPlain, plain);
}

void CParameterHandOver::postNormalizedValue(uint32_t index, float normalized)
{
    if (index < m_recordCount)
        post(index, kNormalized, normalized);
}

void CParameterHandOver::postBypass(bool bypass)
{
    post(fixedSlot(kBypassSlot), kPlain, bypass ? 1.0f : 0.0f);
}

void CParameterHandOver::postJoystickX(float x)
{
    post(fixedSlot(kJoystickXSlot), kPlain, x);
}

void CParameterHandOver::postJoystickY(float y)
{
    post(fixedSlot(kJoystickYSlot), kPlain, y);
}

void CParameterHandOver::apply(uint32_t slot, Kind kind, float value, bool& bypass)
{
    if (slot < m_recordCount) {
        if (kind == kNormalized)
            m_plugIn->setNormalizedParameter(slot, value, false);
        else
            m_plugIn->setParameterValue(slot, value);
    } else {
        // Fixed slots are counted from m_recordCount, so slot - m_recordCount is the Slot value.
        switch (slot - m_recordCount) {
        // The caller owns the bypass state and receives the new one through the reference.
        case kBypassSlot: bypass = value != 0.0f; break;
        case kJoystickXSlot: m_plugIn->setVectorJSXValue(value, true); break;
        case kJoystickYSlot: m_plugIn->setVectorJSYValue(value, true); break;
        default: break;
        }
    }
    // Published before the slot stops being pending, so a save never reads the old value.
    publishSlot(slot, bypass);
}

void CParameterHandOver::applyPending(bool& bypass)
{
    if (!m_pending || !m_plugIn)
        return;
    bool applied = false;
    m_posted.take([&](uint32_t slot) {
        uint64_t word = m_pending[slot].load(std::memory_order_acquire);
        if (!word)
            return;  // applied with an earlier mark already
        apply(slot, kindOf(word), valueOf(word), bypass);
        applied = true;
        // A newer value posted meanwhile stays pending, and marked, for the next block.
        m_pending[slot].compare_exchange_strong(word, 0, std::memory_order_acq_rel);
    });
    // What the plug-in did with them may have moved other records too.
    if (applied)
        publish(bypass);
}

void CParameterHandOver::publish(bool bypass)
{
    if (!m_published || !m_plugIn)
        return;
    for (uint32_t i = 0; i < m_recordCount; ++i)
        publishRecord(i);
    publishFixed(bypass);
}

void CParameterHandOver::publishRecord(uint32_t index)
{
    if (m_published && m_plugIn && index < m_recordCount)
        m_published[index].store(m_plugIn->getParameterValue(index), std::memory_order_relaxed);
}

void CParameterHandOver::publishFixed(bool bypass)
{
    if (!m_published || !m_plugIn)
        return;
    float x = 0.0f;
    float y = 0.0f;
    m_plugIn->getVectorJSValues(x, y);
    m_published[fixedSlot(kBypassSlot)].store(bypass ? 1.0f : 0.0f, std::memory_order_relaxed);
    m_published[fixedSlot(kJoystickXSlot)].store(x, std::memory_order_relaxed);
    m_published[fixedSlot(kJoystickYSlot)].store(y, std::memory_order_relaxed);
}

void CParameterHandOver::publishSlot(uint32_t slot, bool bypass)
{
    if (slot < m_recordCount)
        publishRecord(slot);
    else
        publishFixed(bypass);
}

void CParameterHandOver::publishInTurn(bool bypass, int32_t frames)
{
    if (!m_published || !m_plugIn)
        return;
    // The records, then bypass and the joystick as one more turn.
    const uint32_t turns = m_recordCount + 1;
    // One slot per started 32 frames, at least one and never more than a full turn: 512 frames
    // with 10 records gives min(11, 16) = 11.
    const uint32_t count = std::min(turns, uint32_t(std::max(frames, int32_t(1)) + 31) / 32);
    for (uint32_t n = 0; n < count; ++n) {
        publishSlot(m_nextInTurn, bypass);
        // The cursor runs 0..m_recordCount; at m_recordCount, publishSlot publishes bypass and
        // both joystick axes together.
        m_nextInTurn = m_nextInTurn + 1 < turns ? m_nextInTurn + 1 : 0;
    }
}

float CParameterHandOver::publishedValue(uint32_t slot) const
{
    if (!m_pending || slot >= slotCount())
        return 0.0f;
    const uint64_t word = m_pending[slot].load(std::memory_order_acquire);
    // A record's pending value is reported as the plug-in will store it, not as posted.
    if (word && slot < m_recordCount && m_plugIn)
        return expectedRecordValue(*m_plugIn->m_controlTable[slot], kindOf(word), valueOf(word));
    if (word)
        return valueOf(word);
    // With nothing pending, this is the value the audio thread published last.
    return m_published[slot].load(std::memory_order_relaxed);
}

// What getParameterValue will report once a pending value is applied (the plug-in's own
// rounding rules), so that a save right after a restore reports the restored values.
float CParameterHandOver::expectedRecordValue(const CUICtrl& ctrl, Kind kind, float value) const
{
    const float plain = kind == kNormalized ? ctrl.minValue + (ctrl.maxValue - ctrl.minValue) * value : value;
    switch (ctrl.dataType) {
    case CTRLDATA_INT:
        // Matches the plug-in's writes: normalized values round and plain ones truncate, so with
        // range 0..10 a normalized 0.46 reports 5 while a plain 4.6 reports 4.
        return kind == kNormalized ? roundLikeThePlugIn(plain) : std::trunc(plain);
    case CTRLDATA_LIST_INDEX: {
        const float index = roundLikeThePlugIn(plain);
        // A negative index is held at 0.
        return index > 0.0f ? index : 0.0f;
    }
    case CTRLDATA_FLOAT:
    case CTRLDATA_DOUBLE:
        return plain;
    default:
        return 0.0f;
    }
}

float CParameterHandOver::recordValue(uint32_t index) const
{
    return index < m_recordCount ? publishedValue(index) : 0.0f;
}

bool CParameterHandOver::bypass() const
{
    // Any nonzero value, pending or published, counts as bypassed.
    return publishedValue(fixedSlot(kBypassSlot)) != 0.0f;
}

void CParameterHandOver::joystick(float& x, float& y) const
{
    x = publishedValue(fixedSlot(kJoystickXSlot));
    y = publishedValue(fixedSlot(kJoystickYSlot));
}
