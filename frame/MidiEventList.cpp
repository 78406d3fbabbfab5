/*
 * Feeds the host's block of events to the plug-in one sample offset at a time: a cursor walks the
 * host list in order, and each call delivers the run of events at the requested offset through
 * deliverNoteEvent.
 */
#include "frame/MidiEventList.h"

#include "frame/PlugIn.h"

using Steinberg::kResultOk;
using Steinberg::Vst::Event;

uint32_t CVSTMidiEventList::getEventCount()
{
    if (!m_hostEvents)
        return 0;
    const Steinberg::int32 count = m_hostEvents->getEventCount();
    // A negative count from the host is treated as no events.
    return count > 0 ? uint32_t(count) : 0;
}

bool deliverNoteEvent(CPlugIn& plugIn, const Event& event)
{
    switch (event.type) {
    case Event::kNoteOnEvent:
        plugIn.midiNoteOn(uint32_t(event.noteOn.channel), uint32_t(event.noteOn.pitch),
                          scaleTo127(event.noteOn.velocity));
        return true;
    case Event::kNoteOffEvent:
        plugIn.midiNoteOff(uint32_t(event.noteOff.channel), uint32_t(event.noteOff.pitch),
                           scaleTo127(event.noteOff.velocity), false);
        return true;
    case Event::kPolyPressureEvent:
        plugIn.midiMessage(uint8_t(event.polyPressure.channel), 0xA0, uint8_t(event.polyPressure.pitch),
                           uint8_t(scaleTo127(event.polyPressure.pressure)));
        return true;
    default:
        return false;
    }
}

bool CVSTMidiEventList::deliver(const Event& event)
{
    return m_plugIn && deliverNoteEvent(*m_plugIn, event);
}

bool CVSTMidiEventList::fireMidiEvent(uint32_t sampleOffset)
{
    if (!m_hostEvents)
        return false;
    const uint32_t count = getEventCount();
    bool delivered = false;
    // The host list must be sorted by offset: the loop stops at the first event with another
    // offset and leaves the cursor on it for a later call.
    while (m_currentEvent < count) {
        Event event{};
        if (m_hostEvents->getEvent(Steinberg::int32(m_currentEvent), event) != kResultOk ||
            event.sampleOffset < 0 || uint32_t(event.sampleOffset) != sampleOffset)
            break;
        // deliver is called first, so a true result from an earlier event never skips a later one.
        delivered = deliver(event) || delivered;
        ++m_currentEvent;
    }
    return delivered;
}
