// Value types, enumerations and strings shared by the audio interfaces.
#pragma once

#include "sdk/vst3/FUnknown.h"

namespace Steinberg {
namespace Vst {

using TChar = char16;
using String128 = TChar[128];
using CString = const char8*;

using MediaType = int32;
using BusDirection = int32;
using BusType = int32;
using IoMode = int32;
using UnitID = int32;
using ParamValue = double;
using ParamID = uint32;
using ProgramListID = int32;
using CtrlNumber = int16;
using TQuarterNotes = double;
using TSamples = int64;
using ColorSpec = uint32;
using Sample32 = float;
using Sample64 = double;
using SampleRate = double;
using SpeakerArrangement = uint64;
using Speaker = uint64;
using KnobMode = int32;

enum MediaTypes { kAudio = 0, kEvent, kNumMediaTypes };
enum BusDirections { kInput = 0, kOutput };
enum BusTypes { kMain = 0, kAux };
enum IoModes { kSimple = 0, kAdvanced, kOfflineProcessing };

enum : UnitID { kRootUnitId = 0, kNoParentUnitId = -1 };
enum : ProgramListID { kNoProgramListId = -1 };
enum : ParamID { kNoParamId = 0xFFFFFFFF };

namespace SpeakerArr {
enum : Speaker {
    kSpeakerL = 1 << 0,
    kSpeakerR = 1 << 1,
    kSpeakerM = 1 << 19,
};
enum : SpeakerArrangement {
    kEmpty = 0,
    kMono = kSpeakerM,
    kStereo = kSpeakerL | kSpeakerR,
};
// Number of speakers (set bits) of an arrangement.
inline int32 getChannelCount(SpeakerArrangement arr)
{
    int32 count = 0;
    for (; arr; arr &= arr - 1)
        ++count;
    return count;
}
} // namespace SpeakerArr

// Category of an audio effect class and sub-category texts.
inline constexpr const char8* kVstAudioEffectClass = "Audio Module Class";
inline constexpr const char8* kVstVersionString = "VST 3.6.6";
namespace PlugType {
inline constexpr const char8* kFx = "Fx";
inline constexpr const char8* kFxDelay = "Fx|Delay";
} // namespace PlugType

} // namespace Vst
} // namespace Steinberg
