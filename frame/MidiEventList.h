#pragma once
// The block's note events, pulled by a plug-in frame by frame. Audio thread only.

#include "frame/SockInterfaces.h"
#include "sdk/vst3/IEvents.h"

class CPlugIn;

// (int)(v * 127) for a host value in 0..1; values outside (or NaN) are held to 0..127 so that
// a misbehaving host cannot make the conversion overflow.
inline uint32_t scaleTo127(float v)
{
    const float scaled = v * 127.0f;
    return scaled > 0.0f ? (scaled < 127.0f ? uint32_t(int(scaled)) : 127u) : 0u;
}

// Hands a note-on, note-off or poly-pressure event to the plug-in's MIDI hooks; false (and
// nothing delivered) for every other kind of event.
bool deliverNoteEvent(CPlugIn& plugIn, const Steinberg::Vst::Event& event);

class CVSTMidiEventList : public IMidiEventList {
public:
    explicit CVSTMidiEventList(CPlugIn* plugIn) : m_plugIn(plugIn) {}
    virtual ~CVSTMidiEventList() = default;

    // Points the list at a new block's events (or none) and rewinds it.
    void setHostEvents(Steinberg::Vst::IEventList* events)
    {
        m_hostEvents = events;
        m_currentEvent = 0;
    }
    void rewind() { m_currentEvent = 0; }

    uint32_t getEventCount() override;
    // Delivers every event at the cursor whose offset equals sampleOffset; true when a note-on,
    // note-off or poly-pressure event was among them.
    bool fireMidiEvent(uint32_t sampleOffset) override;

private:
    bool deliver(const Steinberg::Vst::Event& event);

    CPlugIn* m_plugIn;
    Steinberg::Vst::IEventList* m_hostEvents = nullptr;
    uint32_t m_currentEvent = 0;
};
