// The processor's work on the host's audio thread: parameter delivery, transport, bypass,
// block and frame processing, MIDI events and meters; and the MIDI mapping and dependent
// parameter changes on the main thread.
#include "frame/Processor.h"

#include "frame/HostParameters.h"
#include "frame/MidiEventList.h"
#include "frame/ParamUpdateQueue.h"

#include <algorithm>
#include <cmath>

namespace Steinberg {
namespace Vst {
namespace Sock2VST3 {

namespace {

// A host value held to 0..1 (NaN to 0): normalized values outside that range would drive the
// conversions below out of range.
float normalizedFromHost(ParamValue value)
{
    // NaN fails the `value > 0.0` test and lands on 0. For example, 1.2 becomes 1.0f and -0.1
    // becomes 0.0f.
    return value > 0.0 ? (value < 1.0 ? float(value) : 1.0f) : 0.0f;
}

// True only when the bus has a pointer array, reports at least `channels` channels, and none of
// those first `channels` pointers is null; with `channels` 0 any non-null array passes.
bool busHasBuffers(const AudioBusBuffers& bus, int32 channels)
{
    if (!bus.channelBuffers32 || bus.numChannels < channels)
        return false;
    for (int32 c = 0; c < channels; ++c)
        if (!bus.channelBuffers32[c])
            return false;
    return true;
}

bool isSockMidiText(const TChar* text)
{
    if (!text)
        return false;
    static constexpr char16 kTag[] = u"SOCKMIDI";
    // Nine units are compared, including the tag's terminating zero, so the text must be exactly
    // "SOCKMIDI" and not merely start with it; a shorter text mismatches at its own terminator and
    // stops the loop there.
    for (int i = 0; i < 9; ++i)
        if (text[i] != kTag[i])
            return false;
    return true;
}

} // namespace

// How many channels this block may touch: the output arrangement's count, never more than the
// buffers the host passed (nor more than the two a frame holds).
int32 Processor::usableChannels(const ProcessData& data) const
{
    // Only 32-bit buffers are offered (canProcessSampleSize); others are not touched.
    if (data.symbolicSampleSize != kSample32)
        return 0;
    // A missing output bus gives 0 channels, which makes the whole block skip audio.
    const AudioBus* output = getAudioOutput(0);
    int32 channels = output ? SpeakerArr::getChannelCount(output->getArrangement()) : 0;
    channels = std::min<int32>(channels, 2);
    if (data.numOutputs < 1 || !data.outputs)
        return 0;
    channels = std::min(channels, data.outputs[0].numChannels);
    // A plug-in without audio input ignores the input bus entirely. Otherwise the input's channel
    // count also caps the result: stereo output with a mono input gives 1.
    if (!m_plugIn->m_noAudioInput) {
        if (data.numInputs < 1 || !data.inputs)
            return 0;
        channels = std::min(channels, data.inputs[0].numChannels);
        if (!busHasBuffers(data.inputs[0], channels))
            return 0;
    }
    // Output pointers are checked only after all the clamping, so exactly the channels that will
    // be written are verified.
    if (channels <= 0 || !busHasBuffers(data.outputs[0], channels))
        return 0;
    return channels;
}

tresult Processor::process(ProcessData& data)
{
    if (!m_plugIn)
        return kResultFalse;
    // Values from the main thread come first: the host's changes of this block are newer.
    m_handOver.applyPending(m_bypass);
    // A host may call without audio only to deliver parameter changes: deliver them first.
    doControlUpdate(data);
    const int32 channels = usableChannels(data);
    // Even with no audio to touch, the hand-over is still given the bypass state, with zero
    // samples, before returning.
    if (channels == 0 || data.numSamples <= 0) {
        m_handOver.publishInTurn(m_bypass, 0);
        return kResultOk;
    }
    TRANSPORT_INFO transport{};
    sendTransport(data, transport);
    // Bypass applies only to plug-ins with audio input. A plug-in with no input keeps processing
    // and producing sound while bypassed.
    if (!m_plugIn->m_noAudioInput && m_bypass) {
        processBypassed(data, channels);
    } else {
        // Host events are attached only for the length of this block and detached afterwards, so
        // the list holds no host pointers once process() returns.
        if (m_midiEventList)
            m_midiEventList->setHostEvents(data.inputEvents);
        if (m_plugIn->m_blockProcessing)
            processBlocks(data, channels);
        else
            processFrames(data, channels, transport);
        if (m_midiEventList)
            m_midiEventList->setHostEvents(nullptr);
    }
    m_handOver.publishInTurn(m_bypass, data.numSamples);
    return kResultOk;
}

void Processor::sendTransport(const ProcessData& data, TRANSPORT_INFO& transport)
{
    // Without a process context the plug-in receives no transport message for this block, and
    // processFrames sends none either.
    if (!data.processContext)
        return;
    const ProcessContext& context = *data.processContext;
    transport.tempo = context.tempo;
    transport.timeSigNumerator = float(context.timeSigNumerator);
    transport.timeSigDenominator = uint32_t(context.timeSigDenominator);
    // All 64 bits: a position past 2^32 samples (a day at 48 kHz, six hours at 192 kHz, or a
    // project placed far along its timeline) must not fold back to the start.
    transport.samplePosition = context.projectTimeSamples;
    const int32_t rate = m_plugIn->m_sampleRate;
    // For example, position 96000 at 48000 Hz gives 2.0 s. A rate of 0 or below gives 0 rather
    // than dividing by zero.
    transport.seconds = rate > 0 ? double(transport.samplePosition) * (1.0 / rate) : 0.0;
    transport.playing = (context.state & ProcessContext::kPlaying) != 0;
    transport.quarterNotesValid = (context.state & ProcessContext::kProjectTimeMusicValid) != 0;
    transport.quarterNotes = transport.quarterNotesValid ? context.projectTimeMusic : 0.0;
    PROCESS_INFO info{};
    info.transport = &transport;
    info.guiParamCount = 0xFFFFFFFFu;
    m_plugIn->processSockMessage(SOCK_MSG_TRANSPORT, info);
}

void Processor::processBypassed(ProcessData& data, int32 channels)
{
    for (int32 c = 0; c < channels; ++c) {
        const float* in = data.inputs[0].channelBuffers32[c];
        float* out = data.outputs[0].channelBuffers32[c];
        // When the host processes in place, the input and output pointers are equal and the copy
        // is skipped.
        if (in != out)
            std::copy(in, in + data.numSamples, out);
    }
    // Meters are reported as 0 while bypassed.
    updateMeters(data, true);
}

bool Processor::auxBusUsable(const ProcessData& data) const
{
    if (!m_auxInputEnabled)
        return false;
    const AudioBus* aux = getAudioInput(1);
    // Only the pointer array of bus 1 is checked here, not each channel pointer; processFrames
    // checks those one frame at a time.
    return aux && aux->isActive() && data.numInputs > 1 && data.inputs && data.inputs[1].channelBuffers32 &&
           data.inputs[1].numChannels > 0;
}

void Processor::passAuxBlock(ProcessData& data)
{
    // In block mode the whole aux block goes to the plug-in once, before the main buffers are
    // processed.
    if (!auxBusUsable(data))
        return;
    audioProcessData aux{};
    aux.kind = 1;
    aux.channelBuffers = data.inputs[1].channelBuffers32;
    aux.channelCount = uint32_t(data.inputs[1].numChannels);
    aux.auxActive = true;
    m_plugIn->processAuxInputBus(&aux);
}

void Processor::processBlocks(ProcessData& data, int32 channels)
{
    passAuxBlock(data);
    float** out = data.outputs[0].channelBuffers32;
    if (!m_plugIn->m_noAudioInput) {
        m_plugIn->processVSTAudioBuffer(data.inputs[0].channelBuffers32, out, uint32_t(channels), data.numSamples);
    } else {
        // Silent input: the block goes in pieces no longer than the silent buffers made at
        // set-up, so that nothing is allocated here.
        const int32 chunk = int32(m_silentInput.size() / 2);
        for (int32 start = 0; chunk > 0 && start < data.numSamples; start += chunk) {
            const int32 frames = std::min(chunk, data.numSamples - start);
            // A mono output passes null as the second output pointer.
            float* outPiece[2] = {out[0] + start, channels > 1 ? out[1] + start : nullptr};
            m_plugIn->processVSTAudioBuffer(m_silentChannels, outPiece, uint32_t(channels), frames);
        }
    }
    // Block processing reports every meter as 0; only frame processing reads the meter variables.
    updateMeters(data, true);
}

void Processor::processFrames(ProcessData& data, int32 channels, TRANSPORT_INFO& transport)
{
    const bool auxUsable = auxBusUsable(data);
    // At most two aux channels are read per frame. A null channel pointer leaves that channel's
    // sample at 0.
    const int32 auxChannels = auxUsable ? std::min<int32>(data.inputs[1].numChannels, 2) : 0;
    const int32 eventCount = data.inputEvents ? data.inputEvents->getEventCount() : 0;
    int32 nextEvent = 0;
    bool eventsStopped = false;
    for (int32 i = 0; i < data.numSamples; ++i) {
        if (auxUsable) {
            float auxFrame[2] = {0.0f, 0.0f};
            for (int32 c = 0; c < auxChannels; ++c)
                if (data.inputs[1].channelBuffers32[c])
                    auxFrame[c] = data.inputs[1].channelBuffers32[c][i];
            audioProcessData aux{};
            aux.kind = 1;
            aux.frameSamples = auxFrame;
            aux.channelCount = uint32_t(auxChannels);
            aux.auxActive = true;
            m_plugIn->processAuxInputBus(&aux);
        }
        // Events in host order; one whose offset is not met at its frame ends delivery.
        while (!eventsStopped && nextEvent < eventCount) {
            Event event{};
            if (data.inputEvents->getEvent(nextEvent, event) != kResultOk) {
                eventsStopped = true;
                break;
            }
            if (event.sampleOffset != i) {
                eventsStopped = event.sampleOffset < i;
                break;
            }
            doProcessEvent(event);
            ++nextEvent;
        }
        float inFrame[2] = {0.0f, 0.0f};
        float outFrame[2] = {0.0f, 0.0f};
        // A plug-in without audio input receives zeros as its input frame.
        if (!m_plugIn->m_noAudioInput)
            for (int32 c = 0; c < channels; ++c)
                inFrame[c] = data.inputs[0].channelBuffers32[c][i];
        m_plugIn->processAudioFrame(inFrame, outFrame, uint32_t(channels), uint32_t(channels));
        for (int32 c = 0; c < channels; ++c)
            data.outputs[0].channelBuffers32[c][i] = outFrame[c];
        // The position is advanced and resent after each frame, so the plug-in sees start + i
        // before frame i. After the last frame it sees start + numSamples.
        if (data.processContext) {
            transport.samplePosition += 1;
            const int32_t rate = m_plugIn->m_sampleRate;
            transport.seconds = rate > 0 ? double(transport.samplePosition) * (1.0 / rate) : 0.0;
            PROCESS_INFO info{};
            info.transport = &transport;
            info.guiParamCount = 0xFFFFFFFFu;
            m_plugIn->processSockMessage(SOCK_MSG_TRANSPORT, info);
        }
    }
    updateMeters(data, false);
}

void Processor::updateMeters(ProcessData& data, bool silent)
{
    if (!data.outputParameterChanges || !m_plugIn || m_meterParameterIDs.empty())
        return;
    for (size_t k = 0; k < m_meterParameterIDs.size(); ++k) {
        const int id = m_meterParameterIDs[k];
        // Meter IDs outside the record table, or records without a meter variable, are skipped.
        const CUICtrl* ctrl = uint32_t(id) < m_plugIn->m_controlCount ? m_plugIn->m_controlTable[id] : nullptr;
        if (!ctrl || !ctrl->meterVariable)
            continue;
        int32 queueIndex = 0;
        IParamValueQueue* queue = data.outputParameterChanges->addParameterData(ParamID(id), queueIndex);
        if (!queue)
            continue;
        int32 pointIndex = 0;
        // Each point's sample offset is the meter's index k in the list. The meter's ID serves as
        // both the record position and the host parameter ID.
        queue->addPoint(int32(k), silent ? 0.0 : double(*ctrl->meterVariable), pointIndex);
    }
}

// The plain fraction of a record's range that a host value stands for: the delivery side of
// the tapers (the host side is in HostParameters).
float Processor::deliveredValue(const CUICtrl& ctrl, float v) const
{
    // Maps 0 to 0 and 1 to log10(10) = 1; 0.5 gives log10(5.5), about 0.740.
    if (ctrl.logTaper)
        return float(std::log10(9.0f * v + 1.0f));
    if (ctrl.voltOctaveTaper && ctrl.dataType != CTRLDATA_LIST_INDEX) {
        const float minimum = ctrl.minValue;
        const float maximum = ctrl.maxValue;
        // This is min·(max/min)^v, rebased to 0..1, and it needs minimum > 0 and maximum ≠
        // minimum. With min 20, max 20000 and v 0.5: 20·√1000 ≈ 632.5, and (632.5 − 20)/19980 ≈
        // 0.031. The fast functions make this approximate.
        return (minimum * fastpow2(v * fastlog2(maximum / minimum)) - minimum) / (maximum - minimum);
    }
    return v;
}

bool Processor::doControlUpdate(ProcessData& data)
{
    // Detaching comes first on every block, even one without changes, so no record keeps a queue
    // from a block that has ended.
    if (m_sampleAccurate)
        detachUpdateQueues();  // last block's host queues are gone
    IParameterChanges* changes = data.inputParameterChanges;
    if (!changes || !m_plugIn)
        return false;
    const int32 count = changes->getParameterCount();
    bool delivered = false;
    for (int32 i = 0; i < count; ++i) {
        IParamValueQueue* queue = changes->getParameterData(i);
        if (!queue)
            continue;
        const int32 points = queue->getPointCount();
        int32 offset = 0;
        ParamValue last = 0.0;
        // Only the last point of each queue sets the value. Earlier points reach the plug-in only
        // through the record's update queue when sample-accurate.
        if (points <= 0 || queue->getPoint(points - 1, offset, last) != kResultOk)
            continue;
        delivered = true;
        const ParamID id = queue->getParameterId();
        const float v = normalizedFromHost(last);
        // IDs below the control count are records, whose ID is their list position; every other ID
        // is one of the fixed parameters.
        if (id < m_plugIn->m_controlCount) {
            CUICtrl* ctrl = m_plugIn->m_controlTable[id];
            if (m_sampleAccurate && m_updateQueues) {
                // There is one update queue per record, indexed by the record's ID.
                m_updateQueues[id]->setParamValueQueue(queue, data.numSamples);
                ctrl->updateQueue = m_updateQueues[id];
            }
            m_plugIn->setNormalizedParameter(id, deliveredValue(*ctrl, v), false);
            m_handOver.publishRecord(id);
        } else {
            deliverFixedParameter(id, v);
            m_handOver.publishFixed(m_bypass);
        }
    }
    return delivered;
}

void Processor::deliverFixedParameter(ParamID id, float v)
{
    const uint8_t value127 = uint8_t(scaleTo127(v));
    switch (id) {
    case HOST_PARAM_BUTTON_1: m_plugIn->userInterfaceChange(50); break;
    case HOST_PARAM_BUTTON_2: m_plugIn->userInterfaceChange(51); break;
    case HOST_PARAM_BUTTON_3: m_plugIn->userInterfaceChange(52); break;
    // Maps 0..1 to -1..1; for example, 0.25 becomes -0.5.
    case HOST_PARAM_JOYSTICK_X: m_plugIn->setVectorJSXValue(2.0f * v - 1.0f, true); break;
    case HOST_PARAM_JOYSTICK_Y: m_plugIn->setVectorJSYValue(2.0f * v - 1.0f, true); break;
    case HOST_PARAM_PITCH_BEND: {
        const float p = 2.0f * v - 1.0f;
        // v = 0 gives p = -1, which is sent as -8192 because -1·8191 would miss the bottom step. v
        // = 1 gives 8191 and v = 0.5 gives 0.
        m_plugIn->midiPitchBend(0, p == -1.0f ? -8192 : int(p * 8191), p);
        break;
    }
    case HOST_PARAM_MOD_WHEEL: m_plugIn->midiModWheel(0, value127); break;
    case HOST_PARAM_VOLUME: m_plugIn->midiMessage(0, 7, value127, 0); break;
    case HOST_PARAM_PAN: m_plugIn->midiMessage(0, 10, value127, 0); break;
    case HOST_PARAM_EXPRESSION: m_plugIn->midiMessage(0, 11, value127, 0); break;
    // On above 0.5, off otherwise.
    case HOST_PARAM_SUSTAIN_PEDAL: m_plugIn->midiMessage(0, 64, v > 0.5f ? 127 : 0, 0); break;
    case HOST_PARAM_CHANNEL_PRESSURE: m_plugIn->midiMessage(0, 0xD0, value127, 0); break;
    case HOST_PARAM_ALL_NOTES_OFF: m_plugIn->midiNoteOff(0, 0, 0, true); break;
    // Any nonzero value turns bypass on.
    case HOST_PARAM_BYPASS: m_bypass = v != 0.0f; break;
    default: break;  // 32771, 32772, the preset list and unknown IDs
    }
}

bool Processor::doProcessEvent(Event& event)
{
    // Poly pressure is delivered but does not count as a handled note.
    if (deliverNoteEvent(*m_plugIn, event))
        return event.type != Event::kPolyPressureEvent;
    if (event.type != Event::kChordEvent)
        return false;
    // A tagged chord carries one raw MIDI message: root = channel, bass note = status,
    // mask = data 1, text length = data 2 (so the length says nothing about the text).
    if (!isSockMidiText(event.chord.text))
        return false;
    // The chord fields are cast to bytes. The checks below treat the channel as already in the low
    // nibble, compared against status bytes without a channel.
    const uint8_t channel = uint8_t(event.chord.root);
    const uint8_t status = uint8_t(event.chord.bassNote);
    const uint8_t data1 = uint8_t(event.chord.mask);
    const uint8_t data2 = uint8_t(event.chord.textLen);
    if (status == 0xB0 && data1 == 1) {
        m_plugIn->midiModWheel(channel, data2);
    } else if (status == 0xF8) {
        m_plugIn->midiClock();
    } else if (status == 0xB0 && data1 == 123) {
        m_plugIn->midiNoteOff(channel, 0, 0, true);
    } else if (status == 0xE0) {
        // A 14-bit value with data 1 as the low 7 bits. For example, 0x00/0x40 gives 8192, centre
        // 0; raw 0 gives -8192 and -1.0; raw 16383 gives 8191 and 1.0.
        const int raw = (data2 & 0x7F) * 128 + (data1 & 0x7F);
        m_plugIn->midiPitchBend(channel, raw - 8192, raw == 0 ? -1.0f : float(raw - 8192) / 8191.0f);
    } else if (m_plugIn->m_forwardRawMidi) {
        m_plugIn->midiMessage(channel, status, data1, data2);
    }
    // Tagged chords never count as handled notes.
    return false;
}

tresult Processor::getMidiControllerAssignment(int32 busIndex, int16, CtrlNumber controller, ParamID& id)
{
    // Only event bus 0 is mapped, and the channel is ignored, so every channel maps alike.
    if (busIndex != 0 || !m_plugIn)
        return kResultFalse;
    switch (controller) {
    case kCtrlModWheel: id = HOST_PARAM_MOD_WHEEL; return kResultOk;
    case kCtrlVolume: id = HOST_PARAM_VOLUME; return kResultOk;
    case kCtrlPan: id = HOST_PARAM_PAN; return kResultOk;
    case kCtrlExpression: id = HOST_PARAM_EXPRESSION; return kResultOk;
    case kCtrlSustainOnOff: id = HOST_PARAM_SUSTAIN_PEDAL; return kResultOk;
    case kCtrlAllNotesOff: id = HOST_PARAM_ALL_NOTES_OFF; return kResultOk;
    case kAfterTouch: id = HOST_PARAM_CHANNEL_PRESSURE; return kResultOk;
    case kPitchBend: id = HOST_PARAM_PITCH_BEND; return kResultOk;
    default: break;
    }
    bool found = false;
    // The loop does not stop at a match, so when several records use the same controller, the last
    // one wins.
    for (uint32_t i = 0; i < m_plugIn->m_controlCount; ++i) {
        const CUICtrl* ctrl = m_plugIn->m_controlTable[i];
        if (ctrl->midiControlEnabled && controller >= 0 && ctrl->midiController == uint32_t(controller)) {
            id = i;
            found = true;
        }
    }
    // On failure id is set to 0 as well as returning kResultFalse.
    if (!found)
        id = 0;
    return found ? kResultOk : kResultFalse;
}

void Processor::checkSendUpdateGUI(int controlID, float actualValue, bool fromLoad)
{
    if (!m_plugIn)
        return;
    CLinkedList<GUI_PARAMETER> changes;
    // The plug-in fills `changes` with the controls that depend on this one. Each is found by
    // control ID, and the first record with that ID is used; changes naming no record are skipped.
    if (m_plugIn->checkUpdateGUI(controlID, actualValue, changes, fromLoad)) {
        for (CLinkedListNode<GUI_PARAMETER>* node = changes.head; node; node = node->next) {
            int position = -1;
            for (uint32_t i = 0; i < m_plugIn->m_controlCount; ++i) {
                if (m_plugIn->m_controlTable[i]->controlID == node->data.controlID) {
                    position = int(i);
                    break;
                }
            }
            if (position < 0)
                continue;
            // The dependent's plain value becomes a host value. It is set locally, then reported
            // to the host as an edit.
            const ParamValue n = plainParamToNormalized(ParamID(position), node->data.actualValue);
            setParamNormalized(ParamID(position), n);
            performEdit(ParamID(position), n);  // nothing without a component handler
        }
    }
    // The list is released even when the check returned false.
    m_plugIn->clearUpdateGUIParameters(changes);
    changes.clear();
}

void Processor::doBulkCheckUpdateGUI()
{
    if (!m_plugIn)
        return;
    for (uint32_t i = 0; i < m_plugIn->m_controlCount; ++i) {
        // Each record's value is read at its turn. Dependent changes made by earlier records
        // therefore reach later ones in the same pass, so the result depends on list order.
        const float plain = float(normalizedParamToPlain(i, getParamNormalized(i)));
        checkSendUpdateGUI(int(m_plugIn->m_controlTable[i]->controlID), plain, true);
    }
}

} // namespace Sock2VST3
} // namespace Vst
} // namespace Steinberg
