/* Binary conformance of the built bundle, written in C so that nothing of our C++ layer is
 * involved: the module is opened with dlopen and every method is called through raw vtable
 * slots, with interface IDs written out as bytes. An independent C declaration of the same
 * binary interface (DPF's travesty headers) cross-checks our IDs, slot numbers and structure
 * layouts.
 *
 * usage: bundle_conformance PATH/VantrelDelay.so   (prints "N passed, N failed") */

/* travesty leaves a few names to be declared before use in C */
typedef struct v3_event_handler v3_event_handler;
/* In C a struct tag alone is not a type name, so these typedefs let the travesty headers below use
   the bare names. */
typedef struct v3_timer_handler v3_timer_handler;
typedef struct v3_unit_info v3_unit_info;
typedef struct v3_program_list_info v3_program_list_info;
typedef struct v3_attribute_list v3_attribute_list;
#include "travesty/audio_processor.h"
#include "travesty/base.h"
#include "travesty/bstream.h"
#include "travesty/component.h"
#include "travesty/edit_controller.h"
#include "travesty/events.h"
#include "travesty/factory.h"
#include "travesty/host.h"
#include "travesty/unit.h"
#include "travesty/view.h"

#include "sdk/vst2/Vst2Abi.h"

#include <dlfcn.h>
#include <stddef.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* Running tallies that CHECK bumps; main prints them and exits nonzero when any check failed. */
static int passed, failed;

/* Counts a failure instead of stopping, so one run reports every failure. On failure it prints the
   condition's text and a printf-style message built from the remaining arguments, which must
   therefore begin with a format string. */
#define CHECK(cond, ...)                                                                                              \
	do {                                                                                                              \
		if (cond) {                                                                                                   \
			++passed;                                                                                                 \
		} else {                                                                                                      \
			++failed;                                                                                                 \
			fprintf(stderr, "FAIL line %d: %s: ", __LINE__, #cond);                                                   \
			fprintf(stderr, __VA_ARGS__);                                                                             \
			fputc('\n', stderr);                                                                                      \
		}                                                                                                             \
	} while (0)

/* Only these three values are compared by name; wherever a check uses != kResultOk, any other
   result counts as a failure. */
typedef int32_t tresult;
enum { kResultOk = 0, kResultFalse = 1, kNoInterface = -1 };

/* ---- Interface IDs: four 32-bit words, each stored most significant byte first ---- */
#define W(x) (uint8_t)((x) >> 24), (uint8_t)((x) >> 16), (uint8_t)((x) >> 8), (uint8_t)(x)
/* IID spreads four words into a 16-byte initializer through W, which emits each word high byte
   first: W(0x11223344) gives 0x11, 0x22, 0x33, 0x44. travesty's own ID constants are compared
   against this byte order below. */
#define IID(a, b, c, d) { W(a), W(b), W(c), W(d) }
static const uint8_t iidFUnknown[16] = IID(0x00000000, 0x00000000, 0xC0000000, 0x00000046);
static const uint8_t iidPluginBase[16] = IID(0x22888DDB, 0x156E45AE, 0x8358B348, 0x08190625);
static const uint8_t iidFactory[16] = IID(0x7A4D811C, 0x52114A1F, 0xAED9D2EE, 0x0B43BF9F);
static const uint8_t iidFactory2[16] = IID(0x0007B650, 0xF24B4C0B, 0xA464EDB9, 0xF00B2ABB);
static const uint8_t iidFactory3[16] = IID(0x4555A2AB, 0xC1234E57, 0x9B122910, 0x36878931);
static const uint8_t iidComponent[16] = IID(0xE831FF31, 0xF2D54301, 0x928EBBEE, 0x25697802);
static const uint8_t iidAudioProcessor[16] = IID(0x42043F99, 0xB7DA453C, 0xA569E79D, 0x9AAEC33D);
static const uint8_t iidEditController[16] = IID(0xDCD7BBE3, 0x7742448D, 0xA874AACC, 0x979C759E);
static const uint8_t iidEditController2[16] = IID(0x7F4EFE59, 0xF3204967, 0xAC27A3AE, 0xAFB63038);
static const uint8_t iidComponentHandler[16] = IID(0x93A0BEA3, 0x0BD045DB, 0x8E890B0C, 0xC1E46AC6);
static const uint8_t iidUnitInfo[16] = IID(0x3D4BD6B5, 0x913A4FD2, 0xA886E768, 0xA5EB92C1);
static const uint8_t iidMidiMapping[16] = IID(0xDF0FF9F7, 0x49B74669, 0xB63AB732, 0x7ADBF5E5);
static const uint8_t iidBStream[16] = IID(0xC3BF6EA2, 0x30994752, 0x9B6BF990, 0x1EE33E9B);
static const uint8_t iidParameterChanges[16] = IID(0xA4779663, 0x0BB64A56, 0xB44384A8, 0x466FEB9D);
static const uint8_t iidEventList[16] = IID(0x3A2C4214, 0x346349FE, 0xB2C4F397, 0xB9695A44);
static const uint8_t iidPlugView[16] = IID(0x5BC32507, 0xD06049EA, 0xA6151B52, 0x2B755B29);
static const uint8_t iidHostApplication[16] = IID(0x58E595CC, 0xDB2D4969, 0x8B6AAF8C, 0x36A664E5);
static const uint8_t iidConnectionPoint[16] = IID(0x70A4156F, 0x6E6E4026, 0x989148BF, 0xAA60D8D1);
/* An ID that no object should answer, used to provoke refusals from queryInterface and
   createInstance. */
static const uint8_t iidUnknownToAll[16] = IID(0x01234567, 0x89ABCDEF, 0xFEDCBA98, 0x76543210);
/* The class ID the factory must report for its one class and must accept in createInstance. */
static const uint8_t processorCid[16] = IID(0xD6B72470, 0x4336470A, 0xBFFB81FE, 0xD5DA28D1);

/* ---- Slot numbers, counted from 0 including the three FUnknown slots ---- */
enum { QUERY = 0, ADD_REF = 1, RELEASE = 2 };
/* Each enum lists one interface's methods in vtable order, counted on from the three FUnknown
   slots. A sample of them is compared with travesty's structs in checkAbiAgainstTravesty. */
enum { INITIALIZE = 3, TERMINATE = 4 };
/* Factory methods in vtable order, running through IPluginFactory2 and IPluginFactory3 up to
   setHostContext. */
enum { GET_FACTORY_INFO = 3, COUNT_CLASSES, GET_CLASS_INFO, CREATE_INSTANCE, GET_CLASS_INFO2, GET_CLASS_INFO_W,
	   SET_HOST_CONTEXT };
/* IComponent starts at 5 because initialize and terminate from IPluginBase take slots 3 and 4. */
enum { GET_CONTROLLER_CID = 5, SET_IO_MODE, GET_BUS_COUNT, GET_BUS_INFO, GET_ROUTING_INFO, ACTIVATE_BUS, SET_ACTIVE,
	   SET_STATE, GET_STATE };
enum { SET_BUS_ARRANGEMENTS = 3, GET_BUS_ARRANGEMENT, CAN_PROCESS_SAMPLE_SIZE, GET_LATENCY, SETUP_PROCESSING,
	   SET_PROCESSING, PROCESS, GET_TAIL };
/* The edit controller also inherits initialize and terminate, so its own methods start at 5 as
   well. */
enum { SET_COMPONENT_STATE = 5, EC_SET_STATE, EC_GET_STATE, GET_PARAM_COUNT, GET_PARAM_INFO, GET_PARAM_STRING,
	   GET_PARAM_VALUE_BY_STRING, NORMALIZED_TO_PLAIN, PLAIN_TO_NORMALIZED, GET_PARAM_NORMALIZED,
	   SET_PARAM_NORMALIZED, SET_COMPONENT_HANDLER, CREATE_VIEW };
enum { SET_KNOB_MODE = 3, OPEN_HELP, OPEN_ABOUT_BOX };
enum { GET_UNIT_COUNT = 3, GET_UNIT_INFO, GET_PROGRAM_LIST_COUNT, GET_PROGRAM_LIST_INFO, GET_PROGRAM_NAME,
	   GET_PROGRAM_INFO, HAS_PROGRAM_PITCH_NAMES, GET_PROGRAM_PITCH_NAME, GET_SELECTED_UNIT, SELECT_UNIT,
	   GET_UNIT_BY_BUS, SET_UNIT_PROGRAM_DATA };
enum { GET_MIDI_CONTROLLER_ASSIGNMENT = 3 };
enum { IS_PLATFORM_TYPE_SUPPORTED = 3, ATTACHED, REMOVED, ON_WHEEL, ON_KEY_DOWN, ON_KEY_UP, GET_SIZE, ON_SIZE,
	   ON_FOCUS, SET_FRAME, CAN_RESIZE, CHECK_SIZE_CONSTRAINT };

/* Turns a member's byte offset in a travesty vtable struct into a slot index. With 8-byte
   pointers, an offset of 24 gives slot 3, the first slot after FUnknown's three. */
#define SLOT_OF(type, member) (int)(offsetof(type, member) / sizeof(void*))

/* Reads the function pointer at the given index of the table that the object's first word points
   to. Every interface pointer used here has that layout. */
static void* slot(void* object, int index) { return (*(void***)object)[index]; }

/* The slot carries no type, so each call casts it to whichever of these matches the method's
   parameters. */
typedef tresult (*QueryFn)(void*, const uint8_t*, void**);
typedef uint32_t (*RefFn)(void*);
typedef tresult (*VoidFn)(void*);
typedef tresult (*PtrFn)(void*, void*);
typedef tresult (*IntFn)(void*, int32_t);
typedef tresult (*IntPtrFn)(void*, int32_t, void*);
typedef int32_t (*CountFn)(void*);

/* Returns the interface or NULL. A successful query adds a reference, and the caller must release
   it; any result other than kResultOk yields NULL whatever the object wrote. */
static void* query(void* object, const uint8_t* iid)
{
	void* out = (void*)1;
	tresult r = ((QueryFn)slot(object, QUERY))(object, iid, &out);
	return r == kResultOk ? out : NULL;
}
static uint32_t addRef(void* object) { return ((RefFn)slot(object, ADD_REF))(object); }
static uint32_t release(void* object) { return ((RefFn)slot(object, RELEASE))(object); }

/* Compares a NUL-terminated UTF-16 string from the plug-in with an ASCII literal, one unit at a
   time. The final test returns 1 only if the UTF-16 string also ends where the ASCII one does, so
   a longer name fails. */
static int utf16Equals(const int16_t* text, const char* ascii)
{
	size_t i = 0;
	for (; ascii[i]; ++i)
		if (text[i] != ascii[i])
			return 0;
	return text[i] == 0;
}

/* ---- Host-side objects, each a vtable pointer followed by its data ---- */
typedef struct {
	/* The vtable comes first, so a Stream can be handed over as an interface pointer and hostQuery
	   can read it as a HostObject. */
	void** vtable;
	/* Fixed capacity: a write that would run past the end is refused; the buffer never grows. */
	uint8_t data[4096];
	/* size is the highest byte written so far and position is where the next read or write starts.
	   Both start at zero from calloc. */
	int64_t size, position;
} Stream;

/* Declared ahead because the vtables below list it, while its body compares against those vtables. */
static tresult hostQuery(void* self, const uint8_t* iid, void** obj);
/* Fills both the addRef and release slots of every host object. No count is kept, and the result
   is always 1. */
static uint32_t hostRef(void* self) { (void)self; return 1; }

/* Copies at most what remains. With size 166, position 160 and n 10, it copies six bytes, moves
   position to 166 and returns kResultFalse to report the short read. A negative n, or a position
   past size, gives a count below zero, which is clamped to nothing copied. */
static tresult streamRead(void* self, void* buffer, int32_t n, int32_t* done)
{
	Stream* s = self;
	int64_t left = s->size - s->position;
	int32_t count = n < left ? n : (int32_t)left;
	if (count < 0)
		count = 0;
	memcpy(buffer, s->data + s->position, (size_t)count);
	s->position += count;
	if (done)
		*done = count;
	return count == n ? kResultOk : kResultFalse;
}
/* Refuses negative sizes and any write that would pass 4096 bytes, leaving the stream unchanged.
   size only grows, so a write after seeking back keeps the bytes beyond it. */
static tresult streamWrite(void* self, void* buffer, int32_t n, int32_t* done)
{
	Stream* s = self;
	if (n < 0 || s->position + n > (int64_t)sizeof(s->data))
		return kResultFalse;
	memcpy(s->data + s->position, buffer, (size_t)n);
	s->position += n;
	if (s->position > s->size)
		s->size = s->position;
	if (done)
		*done = n;
	return kResultOk;
}
/* Mode 0 counts from the start, 1 from the current position, and any other value from the end. A
   target before the start is refused; a target past size is allowed, and a read there returns
   nothing. */
static tresult streamSeek(void* self, int64_t pos, int32_t mode, int64_t* result)
{
	Stream* s = self;
	int64_t base = mode == 0 ? 0 : mode == 1 ? s->position : s->size;
	if (base + pos < 0)
		return kResultFalse;
	s->position = base + pos;
	if (result)
		*result = s->position;
	return kResultOk;
}
static tresult streamTell(void* self, int64_t* pos)
{
	*pos = ((Stream*)self)->position;
	return kResultOk;
}
/* IBStream order: the three FUnknown entries, then read, write, seek and tell. This puts tell at
   slot 6, as the ABI table checks. */
static void* streamVtable[] = {(void*)hostQuery, (void*)hostRef, (void*)hostRef, (void*)streamRead,
							   (void*)streamWrite, (void*)streamSeek, (void*)streamTell};

/* Writes the name as UTF-16 including its terminator, so the caller's buffer must hold the name's
   length plus one units. */
static tresult hostGetName(void* self, int16_t* name)
{
	(void)self;
	const char* text = "C conformance host";
	int i = 0;
	for (; text[i]; ++i)
		name[i] = text[i];
	name[i] = 0;
	return kResultOk;
}
/* Creates nothing: it always clears obj and reports kResultFalse. */
static tresult hostCreateInstance(void* self, void* cid, void* iid, void** obj)
{
	(void)self, (void)cid, (void)iid;
	*obj = NULL;
	return kResultFalse;
}
/* getName sits at slot 3 and createInstance at slot 4, the slot the ABI table verifies for
   IHostApplication. */
static void* hostAppVtable[] = {(void*)hostQuery, (void*)hostRef, (void*)hostRef, (void*)hostGetName,
								(void*)hostCreateInstance};

/* Counts performEdit calls that the controller makes once this handler is installed. */
static int edits;
static tresult handlerEdit(void* self, uint32_t id) { (void)self, (void)id; return kResultOk; }
static tresult handlerPerform(void* self, uint32_t id, double value) { (void)self, (void)id, (void)value; ++edits; return kResultOk; }
static tresult handlerRestart(void* self, int32_t flags) { (void)self, (void)flags; return kResultOk; }
/* IComponentHandler order is beginEdit, performEdit, endEdit, restartComponent. handlerEdit fills
   both the begin and end slots because they share a signature. */
static void* handlerVtable[] = {(void*)hostQuery, (void*)hostRef, (void*)hostRef, (void*)handlerEdit,
								(void*)handlerPerform, (void*)handlerEdit, (void*)handlerRestart};

/* Shared by the parameter-change list and the event list: both report zero entries, so process
   sees no automation and no events. */
static int32_t emptyCount(void* self) { (void)self; return 0; }
static void* emptyGet(void* self, int32_t index) { (void)self, (void)index; return NULL; }
static void* emptyAdd(void* self, const uint32_t* id, int32_t* index) { (void)self, (void)id, (void)index; return NULL; }
/* IParameterChanges order: count, getParameterData, addParameterData. Lookups and additions both
   return NULL. */
static void* changesVtable[] = {(void*)hostQuery, (void*)hostRef, (void*)hostRef, (void*)emptyCount, (void*)emptyGet,
								(void*)emptyAdd};
/* Event lookups and additions always fail, in line with the zero count. */
static tresult noEvent(void* self, int32_t index, void* e) { (void)self, (void)index, (void)e; return kResultFalse; }
static tresult addNoEvent(void* self, void* e) { (void)self, (void)e; return kResultFalse; }
static void* eventsVtable[] = {(void*)hostQuery, (void*)hostRef, (void*)hostRef, (void*)emptyCount, (void*)noEvent,
							   (void*)addNoEvent};

/* A static host object needs nothing but its vtable; its address is what the plug-in receives as
   the interface pointer. */
typedef struct { void** vtable; } HostObject;
static HostObject hostApp = {hostAppVtable};
static HostObject handler = {handlerVtable};
static HostObject changes = {changesVtable};
static HostObject events = {eventsVtable};

/* Tells the host objects apart by their vtable pointer, so one function serves all five. Any
   vtable not matched earlier is taken as the event list's. It answers its own ID or FUnknown with
   the object itself; otherwise it clears obj and returns kNoInterface. */
static tresult hostQuery(void* self, const uint8_t* iid, void** obj)
{
	void** vt = ((HostObject*)self)->vtable;
	const uint8_t* own = vt == streamVtable ? iidBStream : vt == hostAppVtable ? iidHostApplication
					   : vt == handlerVtable ? iidComponentHandler : vt == changesVtable ? iidParameterChanges
					   : iidEventList;
	if (!memcmp(iid, own, 16) || !memcmp(iid, iidFUnknown, 16)) {
		*obj = self;
		return kResultOk;
	}
	*obj = NULL;
	return kNoInterface;
}

/* Returns a zeroed stream ready to be written from its start. The caller frees it after use. */
static Stream* newStream(void)
{
	Stream* s = calloc(1, sizeof(Stream));
	s->vtable = streamVtable;
	return s;
}

/* ---- The checks ---- */

static void checkAbiAgainstTravesty(void)
{
	/* Compares our byte-written IDs with travesty's constants for every interface this file uses.
	   This needs no module, so these results appear even when loading fails. */
	struct { const char* name; const uint8_t* ours; const uint8_t* theirs; } ids[] = {
		{"FUnknown", iidFUnknown, v3_funknown_iid}, {"IPluginBase", iidPluginBase, v3_plugin_base_iid},
		{"IPluginFactory", iidFactory, v3_plugin_factory_iid}, {"IPluginFactory2", iidFactory2, v3_plugin_factory_2_iid},
		{"IPluginFactory3", iidFactory3, v3_plugin_factory_3_iid}, {"IComponent", iidComponent, v3_component_iid},
		{"IAudioProcessor", iidAudioProcessor, v3_audio_processor_iid},
		{"IEditController", iidEditController, v3_edit_controller_iid},
		{"IComponentHandler", iidComponentHandler, v3_component_handler_iid},
		{"IUnitInfo", iidUnitInfo, v3_unit_information_iid}, {"IMidiMapping", iidMidiMapping, v3_midi_mapping_iid},
		{"IBStream", iidBStream, v3_bstream_iid}, {"IParameterChanges", iidParameterChanges, v3_param_changes_iid},
		{"IEventList", iidEventList, v3_event_list_iid}, {"IPlugView", iidPlugView, v3_plugin_view_iid},
		{"IHostApplication", iidHostApplication, v3_host_application_iid},
		{"IConnectionPoint", iidConnectionPoint, v3_connection_point_iid},
	};
	for (size_t i = 0; i < sizeof(ids) / sizeof(ids[0]); ++i)
		CHECK(!memcmp(ids[i].ours, ids[i].theirs, 16), "interface ID of %s", ids[i].name);

	/* Compares our enum slots with offsetof in travesty's vtable structs. The last three rows use
	   literal slot numbers for interfaces that have no enum here. */
	struct { const char* name; int ours, theirs; } slots[] = {
		{"initialize", INITIALIZE, SLOT_OF(struct v3_component, initialize)},
		{"getClassInfo2", GET_CLASS_INFO2, SLOT_OF(struct v3_plugin_factory_3, get_class_info_2)},
		{"setHostContext", SET_HOST_CONTEXT, SLOT_OF(struct v3_plugin_factory_3, set_host_context)},
		{"getState", GET_STATE, SLOT_OF(struct v3_component, get_state)},
		{"activateBus", ACTIVATE_BUS, SLOT_OF(struct v3_component, activate_bus)},
		{"process", PROCESS, SLOT_OF(struct v3_audio_processor, process)},
		{"getTailSamples", GET_TAIL, SLOT_OF(struct v3_audio_processor, get_tail_samples)},
		{"getParameterCount", GET_PARAM_COUNT, SLOT_OF(struct v3_edit_controller, get_parameter_count)},
		{"createView", CREATE_VIEW, SLOT_OF(struct v3_edit_controller, create_view)},
		{"setUnitProgramData", SET_UNIT_PROGRAM_DATA, SLOT_OF(struct v3_unit_information, set_unit_program_data)},
		{"getMidiControllerAssignment", GET_MIDI_CONTROLLER_ASSIGNMENT,
		 SLOT_OF(struct v3_midi_mapping, get_midi_controller_assignment)},
		{"checkSizeConstraint", CHECK_SIZE_CONSTRAINT, SLOT_OF(struct v3_plugin_view, check_size_constraint)},
		{"IBStream tell", 6, SLOT_OF(struct v3_bstream, tell)},
		{"performEdit", 4, SLOT_OF(struct v3_component_handler, perform_edit)},
		{"IHostApplication createInstance", 4, SLOT_OF(struct v3_host_application, create_instance)},
	};
	for (size_t i = 0; i < sizeof(slots) / sizeof(slots[0]); ++i)
		CHECK(slots[i].ours == slots[i].theirs, "slot of %s: ours %d, theirs %d", slots[i].name, slots[i].ours,
			  slots[i].theirs);

	/* Fixed byte counts for the travesty VST3 structs and the VST2 structs from Vst2Abi.h, so a
	   change in size or packing in either header shows up here. */
	struct { const char* name; size_t size, expected; } sizes[] = {
		{"PFactoryInfo", sizeof(struct v3_factory_info), 452}, {"PClassInfo", sizeof(struct v3_class_info), 116},
		{"PClassInfo2", sizeof(struct v3_class_info_2), 440}, {"PClassInfoW", sizeof(struct v3_class_info_3), 696},
		{"ParameterInfo", sizeof(struct v3_param_info), 792}, {"BusInfo", sizeof(struct v3_bus_info), 276},
		{"ProcessSetup", sizeof(struct v3_process_setup), 24}, {"AudioBusBuffers", sizeof(struct v3_audio_bus_buffers), 24},
		{"ProcessData", sizeof(struct v3_process_data), 80}, {"ProcessContext", sizeof(struct v3_process_context), 112},
		{"Event", sizeof(struct v3_event), 48}, {"ViewRect", sizeof(struct v3_view_rect), 16},
		{"AEffect", sizeof(AEffect), 192}, {"VstTimeInfo", sizeof(VstTimeInfo), 88},
		{"VstMidiEvent", sizeof(VstMidiEvent), 32}, {"VstParameterProperties", sizeof(VstParameterProperties), 152},
		{"VstPinProperties", sizeof(VstPinProperties), 128}, {"ERect", sizeof(ERect), 8},
	};
	for (size_t i = 0; i < sizeof(sizes) / sizeof(sizes[0]); ++i)
		CHECK(sizes[i].size == sizes[i].expected, "size of %s: %zu, expected %zu", sizes[i].name, sizes[i].size,
			  sizes[i].expected);

	/* Individual offsets are checked on top of the sizes, because fields can move while a struct
	   keeps its size. */
	CHECK(offsetof(struct v3_param_info, default_normalised_value) == 776, "ParameterInfo default");
	CHECK(offsetof(struct v3_param_info, flags) == 788, "ParameterInfo flags");
	CHECK(offsetof(struct v3_process_context, bpm) == 72, "ProcessContext tempo");
	CHECK(offsetof(struct v3_process_context, project_time_in_samples) == 16, "ProcessContext position");
	/* AEffect fields are checked in groups under one message, so a failure names the group rather
	   than the field. */
	CHECK(offsetof(AEffect, numPrograms) == 40 && offsetof(AEffect, flags) == 56 && offsetof(AEffect, object) == 96,
		  "AEffect fields");
	CHECK(offsetof(AEffect, uniqueID) == 112 && offsetof(AEffect, processReplacing) == 120 &&
			  offsetof(AEffect, future) == 136, "AEffect tail");
}

/* Exercises the factory through its three factory interfaces. It returns a component created from
   the factory through componentOut, or NULL if creation failed. */
static void checkFactory(void* factory, void** componentOut)
{
	/* Each successful query adds a reference, which is why four releases follow. */
	CHECK(query(factory, iidFactory) && query(factory, iidFactory2) && query(factory, iidFactory3) &&
			  query(factory, iidFUnknown), "factory answers its interfaces");
	/* Set non-null first, so the check proves the factory itself writes NULL on a refusal. */
	void* none = (void*)1;
	CHECK(((QueryFn)slot(factory, QUERY))(factory, iidUnknownToAll, &none) == kNoInterface && none == NULL,
		  "unknown interface refused with null");
	for (int i = 0; i < 4; ++i)
		release(factory); /* the four answers above */
	/* addRef returns the new count, so a release right after must report one less. */
	uint32_t count = addRef(factory);
	CHECK(release(factory) == count - 1, "reference counts step by one");

	struct v3_factory_info info;
	/* Filled with 0x55 first, so fields the factory leaves unwritten cannot pass as empty strings
	   or zero flags. */
	memset(&info, 0x55, sizeof info);
	CHECK(((PtrFn)slot(factory, GET_FACTORY_INFO))(factory, &info) == kResultOk, "getFactoryInfo");
	CHECK(!strcmp(info.vendor, "Thornquiller") && info.url[0] == 0 && info.email[0] == 0 && info.flags == 16,
		  "factory info: vendor '%s' flags %d", info.vendor, info.flags);
	/* Only one class is exported, so index 1 below must be refused. */
	CHECK(((CountFn)slot(factory, COUNT_CLASSES))(factory) == 1, "one class");

	struct v3_class_info ci;
	CHECK(((IntPtrFn)slot(factory, GET_CLASS_INFO))(factory, 0, &ci) == kResultOk, "getClassInfo(0)");
	CHECK(!memcmp(ci.class_id, processorCid, 16) && ci.cardinality == 0x7FFFFFFF, "class ID and cardinality");
	CHECK(!strcmp(ci.category, "Audio Module Class") && !strcmp(ci.name, "VantrelDelay"), "category '%s' name '%s'",
		  ci.category, ci.name);
	CHECK(((IntPtrFn)slot(factory, GET_CLASS_INFO))(factory, 1, &ci) != kResultOk, "no second class");

	struct v3_class_info_2 c2;
	CHECK(((IntPtrFn)slot(factory, GET_CLASS_INFO2))(factory, 0, &c2) == kResultOk, "getClassInfo2(0)");
	CHECK(c2.class_flags == 0 && !strcmp(c2.sub_categories, "Fx|Delay") && c2.vendor[0] == 0 &&
			  !strcmp(c2.version, "1.1.0.0") && !strcmp(c2.sdk_version, "VST 3.6.6"),
		  "class info 2: '%s' '%s' '%s' '%s'", c2.sub_categories, c2.vendor, c2.version, c2.sdk_version);
	struct v3_class_info_3 c3;
	CHECK(((IntPtrFn)slot(factory, GET_CLASS_INFO_W))(factory, 0, &c3) == kResultOk, "getClassInfoUnicode(0)");
	CHECK(utf16Equals(c3.name, "VantrelDelay") && utf16Equals(c3.version, "1.1.0.0") &&
			  !strcmp(c3.sub_categories, "Fx|Delay"), "class info in UTF-16");
	/* Hands over the static host application; its name and its refusing createInstance are all the
	   plug-in can get from it. */
	CHECK(((PtrFn)slot(factory, SET_HOST_CONTEXT))(factory, &hostApp) == kResultOk, "setHostContext");

	typedef tresult (*CreateFn)(void*, const uint8_t*, const uint8_t*, void**);
	/* Set non-null before each failing createInstance, so the check proves obj is cleared and not
	   merely left alone. */
	void* obj = (void*)1;
	CHECK(((CreateFn)slot(factory, CREATE_INSTANCE))(factory, iidUnknownToAll, iidComponent, &obj) != kResultOk &&
			  obj == NULL, "unknown class refused");
	obj = (void*)1;
	CHECK(((CreateFn)slot(factory, CREATE_INSTANCE))(factory, processorCid, iidUnknownToAll, &obj) != kResultOk &&
			  obj == NULL, "unknown interface of the class refused");
	*componentOut = NULL;
	/* Created as IComponent; main derives the processor and the controller from this same object. */
	CHECK(((CreateFn)slot(factory, CREATE_INSTANCE))(factory, processorCid, iidComponent, componentOut) == kResultOk &&
			  *componentOut, "createInstance as IComponent");
}

/* Initializes the component, checks its buses and round-trips its state. The component is left
   initialized for the processor and controller checks. */
static void checkComponent(void* component)
{
	CHECK(((PtrFn)slot(component, INITIALIZE))(component, &hostApp) == kResultOk, "initialize");
	/* The controller class ID and the IO mode call are made only as a host would make them; their
	   results are not checked. */
	uint8_t controllerCid[16];
	((PtrFn)slot(component, GET_CONTROLLER_CID))(component, controllerCid);
	((IntFn)slot(component, SET_IO_MODE))(component, 0);
	typedef int32_t (*BusCountFn)(void*, int32_t, int32_t);
	typedef tresult (*BusInfoFn)(void*, int32_t, int32_t, int32_t, struct v3_bus_info*);
	/* Arguments are media type, then direction, as VST3 numbers them: audio 0 and event 1, input 0
	   and output 1. Expected: one audio bus each way, one event input and no event output. */
	BusCountFn busCount = (BusCountFn)slot(component, GET_BUS_COUNT);
	CHECK(busCount(component, 0, 0) == 1 && busCount(component, 0, 1) == 1 && busCount(component, 1, 0) == 1 &&
			  busCount(component, 1, 1) == 0, "buses: audio in/out, event in");
	/* Each row gives type, direction, channel count and exact bus name. For all three, bus_type 0
	   (main bus) and flags 1 (active by default) are required. */
	struct { int32_t type, dir, channels; const char* name; } buses[] = {
		{0, 1, 2, "Audio Output"}, {0, 0, 2, "AudioInput"}, {1, 0, 16, "Event Input"}};
	for (int i = 0; i < 3; ++i) {
		struct v3_bus_info bus;
		memset(&bus, 0, sizeof bus);
		CHECK(((BusInfoFn)slot(component, GET_BUS_INFO))(component, buses[i].type, buses[i].dir, 0, &bus) ==
					  kResultOk && bus.channel_count == buses[i].channels && utf16Equals(bus.bus_name, buses[i].name) &&
				  bus.bus_type == 0 && bus.flags == 1, "bus %s", buses[i].name);
	}
	struct v3_bus_info bus;
	/* Index 1 on the audio output side lies past the only output bus. */
	CHECK(((BusInfoFn)slot(component, GET_BUS_INFO))(component, 0, 1, 1, &bus) != kResultOk, "no second output bus");
	struct v3_routing_info in = {0, 0, 0}, out;
	((tresult(*)(void*, void*, void*))slot(component, GET_ROUTING_INFO))(component, &in, &out);
	/* Activates the event input: type 1, direction 0, index 0, state 1. */
	CHECK(((tresult(*)(void*, int32_t, int32_t, int32_t, uint8_t))slot(component, ACTIVATE_BUS))(component, 1, 0, 0, 1) ==
			  kResultOk, "activateBus(event input)");

	/* The component writes its whole state: 166 bytes, the first a version byte of 1 and the next
	   seven zero. */
	Stream* state = newStream();
	CHECK(((PtrFn)slot(component, GET_STATE))(component, state) == kResultOk && state->size == 166,
		  "state of %lld bytes", (long long)state->size);
	CHECK(state->data[0] == 1 && !memcmp(state->data + 1, "\0\0\0\0\0\0\0", 7), "state version 1");
	/* Rewound because setState reads from the current position, which getState left at the end. */
	state->position = 0;
	CHECK(((PtrFn)slot(component, SET_STATE))(component, state) == kResultOk, "setState of its own state");
	state->position = 0;
	/* Cutting size to 100 makes the reads past that point come up short, and setState must then
	   return kResultFalse instead of accepting a partial state. */
	state->size = 100;
	CHECK(((PtrFn)slot(component, SET_STATE))(component, state) == kResultFalse, "setState of a cut state fails");
	free(state);
}

/* Negotiates stereo buses, sets up 48 kHz with 256-frame blocks, runs one process call on an
   impulse and deactivates again. The component is passed in because setActive belongs to
   IComponent. */
static void checkProcessor(void* processor, void* component)
{
	typedef tresult (*ArrFn)(void*, uint64_t*, int32_t, uint64_t*, int32_t);
	/* VST3 speaker arrangements are bit masks: 3 sets the left and right bits, and 1 << 19 sets
	   the mono bit. */
	uint64_t stereo = 3, mono = 1u << 19, got = 0;
	CHECK(((ArrFn)slot(processor, SET_BUS_ARRANGEMENTS))(processor, &stereo, 1, &mono, 1) == kResultFalse,
		  "stereo in, mono out refused");
	CHECK(((ArrFn)slot(processor, SET_BUS_ARRANGEMENTS))(processor, &stereo, 1, &stereo, 1) == kResultOk,
		  "stereo in, stereo out accepted");
	/* Asks for output (direction 1) bus 0 after the accepted call; it must report stereo back. */
	CHECK(((tresult(*)(void*, int32_t, int32_t, uint64_t*))slot(processor, GET_BUS_ARRANGEMENT))(processor, 1, 0, &got) ==
				  kResultOk && got == stereo, "output arrangement stereo");
	/* Symbolic sample size 0 is 32-bit float and 1 is 64-bit; only the first may be accepted. */
	CHECK(((IntFn)slot(processor, CAN_PROCESS_SAMPLE_SIZE))(processor, 0) == kResultOk &&
			  ((IntFn)slot(processor, CAN_PROCESS_SAMPLE_SIZE))(processor, 1) == kResultFalse, "32-bit only");
	CHECK(((CountFn)slot(processor, GET_LATENCY))(processor) == 0, "no latency");
	/* Fields in order: process mode, symbolic sample size, maximum block size, sample rate. */
	struct v3_process_setup setup = {0, 0, 256, 48000.0};
	CHECK(((PtrFn)slot(processor, SETUP_PROCESSING))(processor, &setup) == kResultOk, "setupProcessing");
	/* 24000 samples is half a second at the 48000 Hz just set, so setupProcessing has to come
	   before this query. */
	CHECK((uint32_t)((CountFn)slot(processor, GET_TAIL))(processor) == 24000, "500 ms tail at 48 kHz");
	CHECK(((IntFn)slot(component, SET_ACTIVE))(component, 1) == kResultOk, "setActive(true)");
	((IntFn)slot(processor, SET_PROCESSING))(processor, 1);

	/* An impulse: inL[0] is 1, and the partial initializers zero the rest of both inputs. */
	float inL[256] = {1.0f}, inR[256] = {0}, outL[256], outR[256];
	float* ins[2] = {inL, inR};
	float* outs[2] = {outL, outR};
	struct v3_audio_bus_buffers inBus, outBus;
	memset(&inBus, 0, sizeof inBus);
	memset(&outBus, 0, sizeof outBus);
	inBus.num_channels = outBus.num_channels = 2;
	inBus.channel_buffers_32 = ins;
	outBus.channel_buffers_32 = outs;
	/* The context is zeroed before the few fields are set, so every unset transport field reads as
	   0. */
	struct v3_process_context context;
	memset(&context, 0, sizeof context);
	context.sample_rate = 48000;
	context.bpm = 120;
	context.time_sig_numerator = context.time_sig_denom = 4;
	/* One input bus and one output bus of two channels each, with the empty parameter and event
	   lists and the context above. */
	struct v3_process_data data;
	memset(&data, 0, sizeof data);
	data.nframes = 256;
	data.num_input_buses = data.num_output_buses = 1;
	data.inputs = &inBus;
	data.outputs = &outBus;
	data.input_params = (void*)&changes;
	data.input_events = (void*)&events;
	data.ctx = &context;
	CHECK(((PtrFn)slot(processor, PROCESS))(processor, &data) == kResultOk, "process");
	/* Only frame 0 is checked: the left channel carries the dry impulse scaled by the mix, and the
	   right must be silent. */
	CHECK(outL[0] > 0.69f && outL[0] < 0.71f && outR[0] == 0.0f, "dry impulse at half mix: %f %f", outL[0], outR[0]);
	((IntFn)slot(processor, SET_PROCESSING))(processor, 0);
	CHECK(((IntFn)slot(component, SET_ACTIVE))(component, 0) == kResultOk, "setActive(false)");
}

/* Searches every parameter index in turn for the given ID. It leaves the last info read in out and
   returns 1 on a match, 0 otherwise. */
static int findParameter(void* controller, uint32_t id, struct v3_param_info* out)
{
	int32_t count = ((CountFn)slot(controller, GET_PARAM_COUNT))(controller);
	for (int32_t i = 0; i < count; ++i)
		if (((IntPtrFn)slot(controller, GET_PARAM_INFO))(controller, i, out) == kResultOk && out->param_id == id)
			return 1;
	return 0;
}

/* Syncs the controller from the component's state and round-trips the controller's own state. It
   then checks parameters, value conversions, the handler, the view and IEditController2. */
static void checkController(void* controller, void* component)
{
	/* A fresh copy of the component state, rewound so that setComponentState reads it from the
	   start. */
	Stream* state = newStream();
	((PtrFn)slot(component, GET_STATE))(component, state);
	state->position = 0;
	CHECK(((PtrFn)slot(controller, SET_COMPONENT_STATE))(controller, state) == kResultOk, "setComponentState");
	Stream* own = newStream();
	CHECK(((PtrFn)slot(controller, EC_GET_STATE))(controller, own) == kResultOk, "controller getState");
	own->position = 0;
	CHECK(((PtrFn)slot(controller, EC_SET_STATE))(controller, own) == kResultOk, "controller setState");
	free(state);
	free(own);

	/* Indices 0 to 50 are valid, so index 51 below must be refused. */
	CHECK(((CountFn)slot(controller, GET_PARAM_COUNT))(controller) == 51, "51 parameters");
	struct v3_param_info p;
	/* The first parameter must have ID 0, the title Delay Left and no steps, and must carry bit 1,
	   the VST3 flag for automatable parameters. */
	CHECK(((IntPtrFn)slot(controller, GET_PARAM_INFO))(controller, 0, &p) == kResultOk && p.param_id == 0 &&
			  utf16Equals(p.title, "Delay Left") && p.step_count == 0 && (p.flags & 1), "parameter 0");
	CHECK(((IntPtrFn)slot(controller, GET_PARAM_INFO))(controller, 51, &p) != kResultOk, "no parameter 51");
	/* Found by ID rather than by index. Bypass must carry the bypass flag 0x10000; the presets
	   parameter must carry both the list bit 8 and the program-change bit 0x8000. */
	CHECK(findParameter(controller, 2056, &p) && utf16Equals(p.title, "Bypass") && (p.flags & 0x10000), "bypass");
	CHECK(findParameter(controller, 0x70727374, &p) && (p.flags & 0x8008) == 0x8008, "factory presets list");

	typedef double (*ConvFn)(void*, uint32_t, double);
	int16_t text[128];
	/* Normalized 0.25 of Delay Left must display as text starting with 500; only the first three
	   characters are compared. */
	CHECK(((tresult(*)(void*, uint32_t, double, int16_t*))slot(controller, GET_PARAM_STRING))(controller, 0, 0.25, text) ==
			  kResultOk && text[0] == '5' && text[1] == '0' && text[2] == '0', "0.25 of Delay Left shows 500");
	/* The typed text is NUL-terminated UTF-16. 1500 must read as 0.75 within 0.0001: three times
	   the 500 above, mapping to three times 0.25. */
	int16_t typed[] = {'1', '5', '0', '0', 0};
	/* Starts at -1 so that an unwritten result fails the range check. */
	double normalized = -1;
	CHECK(((tresult(*)(void*, uint32_t, int16_t*, double*))slot(controller, GET_PARAM_VALUE_BY_STRING))(
			  controller, 0, typed, &normalized) == kResultOk && normalized > 0.7499 && normalized < 0.7501,
		  "\"1500\" reads as 0.75 (%f)", normalized);
	/* The plain-value conversions must agree with the display text both ways: 0.25 gives 500, and
	   500 gives 0.25 back. */
	double plain = ((ConvFn)slot(controller, NORMALIZED_TO_PLAIN))(controller, 0, 0.25);
	CHECK(plain > 499.99 && plain < 500.01, "0.25 -> %f", plain);
	double back = ((ConvFn)slot(controller, PLAIN_TO_NORMALIZED))(controller, 0, 500.0);
	CHECK(back > 0.2499 && back < 0.2501, "500 -> %f", back);
	/* Parameter 1 set to 0.5 must read back as exactly 0.5, since the comparison uses ==. */
	CHECK(((tresult(*)(void*, uint32_t, double))slot(controller, SET_PARAM_NORMALIZED))(controller, 1, 0.5) == kResultOk,
		  "setParamNormalized");
	double value = ((double (*)(void*, uint32_t))slot(controller, GET_PARAM_NORMALIZED))(controller, 1);
	CHECK(value == 0.5, "getParamNormalized %f", value);
	/* From here on, any performEdit the controller makes goes to handler and is counted in edits. */
	CHECK(((PtrFn)slot(controller, SET_COMPONENT_HANDLER))(controller, &handler) == kResultOk, "setComponentHandler");

	typedef void* (*ViewFn)(void*, const char*);
	/* View names must match exactly: NULL and a capitalized name get no view; only the lowercase
	   name below does. */
	CHECK(((ViewFn)slot(controller, CREATE_VIEW))(controller, NULL) == NULL, "no view without a name");
	CHECK(((ViewFn)slot(controller, CREATE_VIEW))(controller, "Editor") == NULL, "view names are exact");
	/* The product has an editor of its own: a host probes its view as Ardour does, without
	 * attaching it. */
	void* view = ((ViewFn)slot(controller, CREATE_VIEW))(controller, "editor");
	CHECK(view != NULL, "editor view offered");
	if (view) {
		/* query adds a reference, which is dropped at once, so the view is held by the createView
		   reference alone. */
		CHECK(query(view, iidPlugView) == view, "view answers IPlugView");
		release(view);
		CHECK(((tresult(*)(void*, const char*))slot(view, IS_PLATFORM_TYPE_SUPPORTED))(view, "X11EmbedWindowID") ==
				  kResultOk, "X11 embedding supported");
		CHECK(((tresult(*)(void*, const char*))slot(view, IS_PLATFORM_TYPE_SUPPORTED))(view, "HWND") != kResultOk,
			  "no other platform type");
		/* 1710 x 840 design pixels at the default scale 0.6. */
		struct v3_view_rect rect = {-1, -1, 0, 0};
		/* 1710 × 0.6 = 1026 and 840 × 0.6 = 504. The rectangle starts at -1, so left and top must
		   actually be written as 0. */
		CHECK(((PtrFn)slot(view, GET_SIZE))(view, &rect) == kResultOk && rect.left == 0 && rect.top == 0 &&
				  rect.right == 1026 && rect.bottom == 504,
			  "view rectangle %d,%d to %d,%d", rect.left, rect.top, rect.right, rect.bottom);
		((VoidFn)slot(view, CAN_RESIZE))(view);
		((PtrFn)slot(view, CHECK_SIZE_CONSTRAINT))(view, &rect);
		((tresult(*)(void*, float))slot(view, ON_WHEEL))(view, 1.0f);
		((tresult(*)(void*, int16_t, int16_t, int16_t))slot(view, ON_KEY_DOWN))(view, 'a', 0, 0);
		((tresult(*)(void*, int16_t, int16_t, int16_t))slot(view, ON_KEY_UP))(view, 'a', 0, 0);
		((IntFn)slot(view, ON_FOCUS))(view, 1);
		((PtrFn)slot(view, SET_FRAME))(view, NULL);
		release(view); /* released without ever being attached, as hosts probe */
	}

	/* Reached through the controller; its three methods are only called, and their results are not
	   checked. */
	void* controller2 = query(controller, iidEditController2);
	CHECK(controller2 != NULL, "IEditController2");
	if (controller2) {
		((IntFn)slot(controller2, SET_KNOB_MODE))(controller2, 2);
		((IntFn)slot(controller2, OPEN_HELP))(controller2, 1);
		((IntFn)slot(controller2, OPEN_ABOUT_BOX))(controller2, 1);
		release(controller2);
	}
}

/* Checks the unit and program-list layout and the MIDI controller mapping, each through its own
   queried interface, which is released afterwards. */
static void checkUnitsAndMidi(void* controller)
{
	void* units = query(controller, iidUnitInfo);
	CHECK(units != NULL, "IUnitInfo");
	if (units) {
		struct v3_unit_info unit;
		/* Expected: a root unit with ID 1 and parent 0, and a presets unit with ID 0 and parent 1
		   that holds the program list used by the presets parameter. */
		CHECK(((CountFn)slot(units, GET_UNIT_COUNT))(units) == 2, "two units");
		CHECK(((IntPtrFn)slot(units, GET_UNIT_INFO))(units, 0, &unit) == kResultOk && unit.id == 1 &&
				  unit.parent_unit_id == 0 && utf16Equals(unit.name, "RootUnit") && unit.program_list_id == -1,
			  "root unit");
		CHECK(((IntPtrFn)slot(units, GET_UNIT_INFO))(units, 1, &unit) == kResultOk && unit.id == 0 &&
				  unit.parent_unit_id == 1 && utf16Equals(unit.name, "PresetsUnit") && unit.program_list_id == 0x70727374,
			  "presets unit");
		/* Index 2 lies past the two units. */
		CHECK(((IntPtrFn)slot(units, GET_UNIT_INFO))(units, 2, &unit) == kResultFalse, "no third unit");
		struct v3_program_list_info list;
		CHECK(((CountFn)slot(units, GET_PROGRAM_LIST_COUNT))(units) == 1, "one program list");
		/* The one program list must carry the presets unit's list ID and hold one program. */
		CHECK(((IntPtrFn)slot(units, GET_PROGRAM_LIST_INFO))(units, 0, &list) == kResultOk && list.id == 0x70727374 &&
				  utf16Equals(list.name, "Presets") && list.programCount == 1, "program list");
		CHECK(((IntPtrFn)slot(units, GET_PROGRAM_LIST_INFO))(units, 1, &list) == kResultFalse, "no second list");
		int16_t name[128];
		/* The program's name must be non-empty; its text is not compared. */
		CHECK(((tresult(*)(void*, int32_t, int32_t, int16_t*))slot(units, GET_PROGRAM_NAME))(units, 0x70727374, 0, name) ==
				  kResultOk && name[0] != 0, "program name");
		CHECK(((tresult(*)(void*, int32_t, int32_t, const char*, int16_t*))slot(units, GET_PROGRAM_INFO))(
				  units, 0x70727374, 0, "Name", name) == kResultFalse, "no program attributes");
		CHECK(((tresult(*)(void*, int32_t, int32_t))slot(units, HAS_PROGRAM_PITCH_NAMES))(units, 0x70727374, 0) ==
				  kResultFalse, "no pitch names");
		CHECK(((tresult(*)(void*, int32_t, int32_t, int16_t, int16_t*))slot(units, GET_PROGRAM_PITCH_NAME))(
				  units, 0x70727374, 0, 60, name) == kResultFalse, "no pitch name");
		/* Selecting unit 0 must make it the unit that getSelectedUnit reports. */
		CHECK(((IntFn)slot(units, SELECT_UNIT))(units, 0) == kResultOk &&
				  ((CountFn)slot(units, GET_SELECTED_UNIT))(units) == 0, "select unit");
		/* getUnitByBus and setUnitProgramData must both be refused. */
		int32_t unitId = 0;
		CHECK(((tresult(*)(void*, int32_t, int32_t, int32_t, int32_t, int32_t*))slot(units, GET_UNIT_BY_BUS))(
				  units, 0, 0, 0, 0, &unitId) == kResultFalse, "no unit by bus");
		CHECK(((tresult(*)(void*, int32_t, int32_t, void*))slot(units, SET_UNIT_PROGRAM_DATA))(units, 0, 0, NULL) ==
				  kResultFalse, "no unit program data");
		release(units);
	}
	void* midi = query(controller, iidMidiMapping);
	CHECK(midi != NULL, "IMidiMapping");
	if (midi) {
		typedef tresult (*AssignFn)(void*, int32_t, int16_t, int16_t, uint32_t*);
		/* Rows give bus, channel, controller, expected result and expected ID. Controller 1 maps
		   alike on channels 0 and 9; 128 and 129 are VST3's numbers for aftertouch and pitch bend;
		   74 has no assignment; bus 1 has none at all. */
		struct { int32_t bus; int16_t channel, controller; tresult result; uint32_t id; } cases[] = {
			{0, 0, 1, kResultOk, 2049}, {0, 9, 1, kResultOk, 2049}, {0, 0, 128, kResultOk, 2054},
			{0, 0, 129, kResultOk, 2048}, {0, 0, 7, kResultOk, 2050}, {0, 0, 74, kResultFalse, 0},
			{1, 0, 1, kResultFalse, 0},
		};
		for (size_t i = 0; i < sizeof(cases) / sizeof(cases[0]); ++i) {
			/* Preset so that a refusal's printed ID shows whether it was touched; the ID is
			   compared only when the call succeeds. */
			uint32_t id = 12345;
			tresult r = ((AssignFn)slot(midi, GET_MIDI_CONTROLLER_ASSIGNMENT))(midi, cases[i].bus, cases[i].channel,
																			  cases[i].controller, &id);
			CHECK(r == cases[i].result && (r != kResultOk || id == cases[i].id),
				  "MIDI bus %d controller %d -> %d, id %u", cases[i].bus, cases[i].controller, r, id);
		}
		release(midi);
	}
}

/* Checks the ABI tables, loads the module and checks its exports and its module entry and exit. It
   then drives factory, component, processor and controller in host order. Exit code: 1 if any
   check failed, 2 for wrong usage. */
int main(int argc, char** argv)
{
	if (argc != 2) {
		fprintf(stderr, "usage: bundle_conformance MODULE.so\n");
		return 2;
	}
	checkAbiAgainstTravesty();

	/* RTLD_NOW resolves every symbol at load, so an unresolved dependency fails here rather than
	   on first call. RTLD_LOCAL keeps the module's symbols out of the global namespace. */
	void* module = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
	CHECK(module != NULL, "dlopen: %s", dlerror());
	if (!module) {
		printf("%d passed, %d failed\n", passed, failed);
		return 1;
	}
	typedef int (*EntryFn)(void*);
	typedef int (*ExitFn)(void);
	typedef void* (*FactoryFn)(void);
	/* ModuleEntry, ModuleExit and GetPluginFactory are the VST3 module entry points on Linux;
	   VSTPluginMain is the VST2 entry and is only checked to exist. */
	EntryFn entry = (EntryFn)dlsym(module, "ModuleEntry");
	ExitFn exitFn = (ExitFn)dlsym(module, "ModuleExit");
	FactoryFn getFactory = (FactoryFn)dlsym(module, "GetPluginFactory");
	CHECK(entry && exitFn && getFactory && dlsym(module, "VSTPluginMain"), "the four entries are exported");
	/* Only these two names are probed for absence. */
	CHECK(dlsym(module, "InitModule") == NULL && dlsym(module, "createEffectInstance") == NULL,
		  "nothing else is exported");
	if (!entry || !exitFn || !getFactory) {
		printf("%d passed, %d failed\n", passed, failed);
		return 1;
	}
	/* Bit 1 of the result is the success flag. Entry runs twice and exit once here, leaving one
	   entry open; the first exit further down closes it, so the second exit has no entry left and
	   must be refused. */
	CHECK(entry(module) & 1, "ModuleEntry");
	CHECK((entry(module) & 1) && (exitFn() & 1), "entry and exit nest");
	void* factory = getFactory();
	/* Both calls must give the same object. The release below balances one call, and the final
	   release balances the other. */
	CHECK(factory != NULL && getFactory() == factory, "GetPluginFactory twice gives one factory");
	release(factory);

	void* component = NULL;
	checkFactory(factory, &component);
	if (component) {
		/* All three come from the component object, and each successful query adds a reference. */
		void* processor = query(component, iidAudioProcessor);
		void* controller = query(component, iidEditController);
		void* base = query(component, iidPluginBase);
		CHECK(processor && controller && base, "the component answers processor, controller and base");
		/* Equal FUnknown answers from component and processor mean the two are one object. */
		CHECK(query(component, iidFUnknown) == query(processor, iidFUnknown), "one identity for every interface");
		release(component), release(component), release(base); /* the two identity answers and the base */
		/* Set non-null first, so the check proves the refusal writes NULL. */
		void* none = (void*)1;
		CHECK(((QueryFn)slot(component, QUERY))(component, iidConnectionPoint, &none) == kNoInterface && !none,
			  "no connection point");
		/* checkComponent initializes the object first; checkProcessor then calls setupProcessing
		   before setActive, in the order VST3 hosts use. */
		checkComponent(component);
		if (processor)
			checkProcessor(processor, component);
		if (controller) {
			/* a second initialize through the controller, as hosts do for a single component */
			CHECK(((PtrFn)slot(controller, INITIALIZE))(controller, &hostApp) != kResultOk, "second initialize refused");
			/* Runs after the component checks so that the component's state is available for
			   setComponentState. */
			checkController(controller, component);
			checkUnitsAndMidi(controller);
			((PtrFn)slot(controller, SET_COMPONENT_HANDLER))(controller, NULL);
			((VoidFn)slot(controller, TERMINATE))(controller);
		}
		((VoidFn)slot(component, TERMINATE))(component); /* the second terminate must be harmless */
		release(component); /* released before the other interfaces, as hosts may */
		if (controller)
			release(controller);
		if (processor)
			release(processor);
	}
	/* Drops the remaining factory reference before the module exit that closes the open entry. */
	release(factory);
	CHECK(exitFn() & 1, "ModuleExit");
	CHECK(!(exitFn() & 1), "an exit without an entry is refused");
	/* Closed only after every interface has been released and exit has run. */
	dlclose(module);
	printf("%d passed, %d failed\n", passed, failed);
	/* Nonzero whenever any check failed, so a calling script can act on it. */
	return failed ? 1 : 0;
}
