// Mapping of MIDI controllers onto parameters.
#pragma once

#include "sdk/vst3/VstTypes.h"

namespace Steinberg {
namespace Vst {

// Values up to 127 are MIDI controller numbers. kAfterTouch (128) and kPitchBend (129) lie past
// that 7-bit range, and kCountCtrlNumber (130) is one past the last.
enum ControllerNumbers : CtrlNumber {
    kCtrlModWheel = 1,
    kCtrlVolume = 7,
    kCtrlPan = 10,
    kCtrlExpression = 11,
    kCtrlSustainOnOff = 64,
    kCtrlAllNotesOff = 123,
    kAfterTouch = 128,
    kPitchBend = 129,
    kCountCtrlNumber = 130,
};

// Answers through id which ParamID one controller number drives on a given bus and channel.
class IMidiMapping : public FUnknown {
public:
    virtual tresult getMidiControllerAssignment(int32 busIndex, int16 channel, CtrlNumber midiControllerNumber,
                                                ParamID& id) = 0;
    static const FUID iid;
};
DECLARE_CLASS_IID(IMidiMapping, 0xDF0FF9F7, 0x49B74669, 0xB63AB732, 0x7ADBF5E5)

} // namespace Vst
} // namespace Steinberg
