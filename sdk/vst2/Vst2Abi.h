/* The VST 2.4 binary interface as a host sees it on Linux x86_64: the effect record, the
 * dispatcher and host-callback opcodes, and the structures passed through them.
 * Written in C so that C test programs can include it too. Layouts use natural alignment,
 * which is what every VST 2.4 host on this platform expects. */
#ifndef VANTREL_SDK_VST2_VST2ABI_H
#define VANTREL_SDK_VST2_VST2ABI_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Exactly 32 bits on every platform, unlike int or long. */
typedef int32_t VstInt32;
/* Pointer-sized, so 64 bits here. It carries dispatcher results and value arguments that may hold
   pointers. */
typedef intptr_t VstIntPtr;

/* Declared ahead so the function-pointer types below can take the record before it is defined. */
struct AEffect;

/* Same shape as the dispatcher; opcodes come from the audioMaster enum below. */
typedef VstIntPtr (*audioMasterCallback)(struct AEffect* effect, VstInt32 opcode, VstInt32 index,
                                         VstIntPtr value, void* ptr, float opt);
typedef VstIntPtr (*AEffectDispatcherProc)(struct AEffect* effect, VstInt32 opcode, VstInt32 index,
                                           VstIntPtr value, void* ptr, float opt);
/* inputs and outputs are arrays of channel pointers, numInputs and numOutputs long, each holding
   sampleFrames samples. */
typedef void (*AEffectProcessProc)(struct AEffect* effect, float** inputs, float** outputs,
                                   VstInt32 sampleFrames);
typedef void (*AEffectProcessDoubleProc)(struct AEffect* effect, double** inputs, double** outputs,
                                         VstInt32 sampleFrames);
typedef void (*AEffectSetParameterProc)(struct AEffect* effect, VstInt32 index, float value);
typedef float (*AEffectGetParameterProc)(struct AEffect* effect, VstInt32 index);

/* 192 bytes. resvd1/resvd2 belong to the host: some hosts keep their own pointer there. */
typedef struct AEffect {
	VstInt32 magic;
	/* Four padding bytes after magic put this pointer at offset 8, and natural alignment continues
	   through the record. */
	AEffectDispatcherProc dispatcher;
	AEffectProcessProc process;
	AEffectSetParameterProc setParameter;
	AEffectGetParameterProc getParameter;
	VstInt32 numPrograms;
	VstInt32 numParams;
	VstInt32 numInputs;
	VstInt32 numOutputs;
	/* A bit set drawn from the effFlags enum below. */
	VstInt32 flags;
	VstIntPtr resvd1;
	VstIntPtr resvd2;
	VstInt32 initialDelay;
	VstInt32 realQualities;
	VstInt32 offQualities;
	float ioRatio;
	/* object and user sit at offsets 96 and 104. */
	void* object;
	void* user;
	VstInt32 uniqueID;
	VstInt32 version;
	AEffectProcessProc processReplacing;
	AEffectProcessDoubleProc processDoubleReplacing;
	/* processDoubleReplacing ends at offset 136; these 56 bytes bring the record to 192. */
	char future[56];
} AEffect;

#define kEffectMagic 0x56737450 /* 'VstP' */

/* AEffect::flags */
enum {
	effFlagsHasEditor = 1,
	effFlagsCanReplacing = 1 << 4,
	effFlagsProgramChunks = 1 << 5,
	effFlagsIsSynth = 1 << 8,
	effFlagsNoSoundInStop = 1 << 9,
	effFlagsCanDoubleReplacing = 1 << 12
};

/* Dispatcher opcodes (host to effect). */
enum {
	/* The numbering has gaps; only the listed values are given names here. */
	effOpen = 0,
	effClose = 1,
	effSetProgram = 2,
	effGetProgram = 3,
	effSetProgramName = 4,
	effGetProgramName = 5,
	effGetParamLabel = 6,
	effGetParamDisplay = 7,
	effGetParamName = 8,
	effSetSampleRate = 10,
	effSetBlockSize = 11,
	effMainsChanged = 12,
	effEditGetRect = 13,
	effEditOpen = 14,
	effEditClose = 15,
	effEditIdle = 19,
	effGetChunk = 23,
	effSetChunk = 24,
	effProcessEvents = 25,
	effCanBeAutomated = 26,
	effString2Parameter = 27,
	effGetProgramNameIndexed = 29,
	effGetInputProperties = 33,
	effGetOutputProperties = 34,
	effGetPlugCategory = 35,
	effSetSpeakerArrangement = 42,
	effSetBypass = 44,
	effGetEffectName = 45,
	effGetVendorString = 47,
	effGetProductString = 48,
	effGetVendorVersion = 49,
	effVendorSpecific = 50,
	effCanDo = 51,
	effGetTailSize = 52,
	effIdle = 53,
	effGetParameterProperties = 56,
	effGetVstVersion = 58,
	effSetEditKnobMode = 61,
	effGetSpeakerArrangement = 69,
	effStartProcess = 71,
	effStopProcess = 72,
	effSetProcessPrecision = 77
};

/* Host callback opcodes (effect to host). */
enum {
	/* These go through the audioMasterCallback the host passes to the main entry. */
	audioMasterAutomate = 0,
	audioMasterVersion = 1,
	audioMasterCurrentId = 2,
	audioMasterIdle = 3,
	audioMasterGetTime = 7,
	audioMasterProcessEvents = 8,
	audioMasterIOChanged = 13,
	audioMasterSizeWindow = 15,
	audioMasterGetSampleRate = 16,
	audioMasterGetBlockSize = 17,
	audioMasterGetVendorString = 32,
	audioMasterGetProductString = 33,
	audioMasterUpdateDisplay = 42,
	audioMasterBeginEdit = 43,
	audioMasterEndEdit = 44
};

/* String capacities of the format, without the terminating zero. */
enum {
	/* Buffers need one more byte for the terminator, so a program name takes 25 bytes. */
	kVstMaxProgNameLen = 24,
	kVstMaxParamStrLen = 8,
	kVstMaxEffectNameLen = 32,
	kVstMaxVendorStrLen = 64,
	kVstMaxProductStrLen = 64
};

enum { kPlugCategUnknown = 0, kPlugCategEffect = 1, kPlugCategRoomFx = 6 };
enum { kVstProcessPrecision32 = 0, kVstProcessPrecision64 = 1 };

/* Transport information the host returns for audioMasterGetTime (88 bytes). */
typedef struct VstTimeInfo {
	/* Eight doubles (64 bytes) and six 32-bit fields (24 bytes) make the stated 88. */
	double samplePos;
	double sampleRate;
	double nanoSeconds;
	double ppqPos;
	double tempo;
	double barStartPos;
	double cycleStartPos;
	double cycleEndPos;
	VstInt32 timeSigNumerator;
	VstInt32 timeSigDenominator;
	VstInt32 smpteOffset;
	VstInt32 smpteFrameRate;
	VstInt32 samplesToNextClock;
	/* A bit set from the enum below, saying which fields hold valid values. */
	VstInt32 flags;
} VstTimeInfo;

enum {
	kVstTransportChanged = 1,
	kVstTransportPlaying = 1 << 1,
	kVstNanosValid = 1 << 8,
	kVstPpqPosValid = 1 << 9,
	kVstTempoValid = 1 << 10,
	kVstBarsValid = 1 << 11,
	kVstCyclePosValid = 1 << 12,
	kVstTimeSigValid = 1 << 13
};

/* Events handed over with effProcessEvents. */
typedef struct VstEvent {
	VstInt32 type;
	/* The size of the full event this header begins, so a reader can tell how far it extends. */
	VstInt32 byteSize;
	VstInt32 deltaFrames;
	VstInt32 flags;
	/* Four 32-bit fields plus 16 bytes make 32, the same size as VstMidiEvent (24 + 4 + 4), so
	   either can stand behind an events pointer. */
	char data[16];
} VstEvent;

typedef struct VstMidiEvent {
	VstInt32 type; /* kVstMidiType */
	VstInt32 byteSize;
	VstInt32 deltaFrames;
	VstInt32 flags;
	VstInt32 noteLength;
	VstInt32 noteOffset;
	char midiData[4];
	char detune;
	char noteOffVelocity;
	char reserved1;
	char reserved2;
} VstMidiEvent;

enum { kVstMidiType = 1 };

typedef struct VstEvents {
	VstInt32 numEvents;
	/* Pointer-sized, so events starts at offset 16 after numEvents and its padding. */
	VstIntPtr reserved;
	VstEvent* events[2]; /* really numEvents entries */
} VstEvents;

/* Sixteen-bit edges in this order; the width is right minus left. */
typedef struct ERect {
	int16_t top;
	int16_t left;
	int16_t bottom;
	int16_t right;
} ERect;

/* effGetParameterProperties (152 bytes). */
typedef struct VstParameterProperties {
	/* Sizes: 12 + 64 + 20 + 8 + 8 + 24 + 16 = 152 bytes. */
	float stepFloat;
	float smallStepFloat;
	float largeStepFloat;
	char label[64];
	VstInt32 flags;
	VstInt32 minInteger;
	VstInt32 maxInteger;
	VstInt32 stepInteger;
	VstInt32 largeStepInteger;
	char shortLabel[8];
	int16_t displayIndex;
	int16_t category;
	int16_t numParametersInCategory;
	int16_t reserved;
	char categoryLabel[24];
	char future[16];
} VstParameterProperties;

enum {
	kVstParameterIsSwitch = 1,
	kVstParameterUsesIntegerMinMax = 1 << 1,
	kVstParameterCanRamp = 1 << 6
};

/* effGetInputProperties / effGetOutputProperties (128 bytes). */
typedef struct VstPinProperties {
	/* Sizes: 64 + 4 + 4 + 8 + 48 = 128 bytes. */
	char label[64];
	VstInt32 flags;
	VstInt32 arrangementType;
	char shortLabel[8];
	char future[48];
} VstPinProperties;

/* Bits of VstPinProperties::flags. */
enum { kVstPinIsActive = 1, kVstPinIsStereo = 1 << 1 };
/* Values for VstPinProperties::arrangementType. */
enum { kSpeakerArrMono = 0, kSpeakerArrStereo = 1 };

/* The effect's main entry, exported by the module. */
typedef AEffect* (*VstPluginMainProc)(audioMasterCallback audioMaster);

#ifdef __cplusplus
}
#endif

#endif
