// Our interface headers against an independent C description of the same binary interface
// (the travesty headers of dpf-source, read here only as a cross-check): interface IDs, struct
// sizes and field offsets, and the vtable slot of every method.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "sdk/vst3/IAudioProcessor.h"
#include "sdk/vst3/IComponent.h"
#include "sdk/vst3/IEditController.h"
#include "sdk/vst3/IHostApplication.h"
#include "sdk/vst3/IMidiMapping.h"
#include "sdk/vst3/IPlugView.h"
#include "sdk/vst3/IPluginBase.h"
#include "sdk/vst3/IUnitInfo.h"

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

namespace {

using namespace Steinberg;
using namespace Steinberg::Vst;

// The vtable slot of a virtual member function (Itanium C++ ABI: the pointer holds 1 plus
// the slot's byte offset).
template <class C, class F>
size_t slotOf(F C::*method)
{
    // The struct copies the Itanium layout of a pointer to member function: a pointer-sized word,
    // then the this-adjustment. For a virtual method the first word is 1 plus the slot's byte
    // offset in the vtable.
    struct {
        uintptr_t ptr;
        ptrdiff_t adjust;
    } raw;
    // If a member pointer were not exactly these two words on the target, the memcpy below would
    // read the wrong bytes, so the build fails here instead.
    static_assert(sizeof(method) == sizeof(raw));
    // A pointer to member cannot be cast to an integer, so its bits are copied out.
    std::memcpy(&raw, &method, sizeof raw);
    // Worked example on a 64-bit target: slot 3 lies 24 bytes into the vtable, so ptr holds 25,
    // and (25 - 1) / 8 gives 3.
    return (raw.ptr - 1) / sizeof(void*);
}

// Each of our IDs must equal the reference's 16 bytes in stored order, so an ID built with the
// wrong byte order fails even when its value reads the same.
TEST(Vst3Abi, InterfaceIdsMatch)
{
    // References bind to the static ID objects, so the check reads the very bytes a host would
    // receive.
    struct {
        const char* name;
        const FUID& ours;
        const v3_tuid& reference;
    } const ids[] = {
        {"FUnknown", FUnknown::iid, v3_funknown_iid},
        {"IPluginBase", IPluginBase::iid, v3_plugin_base_iid},
        {"IPluginFactory", IPluginFactory::iid, v3_plugin_factory_iid},
        {"IPluginFactory2", IPluginFactory2::iid, v3_plugin_factory_2_iid},
        {"IPluginFactory3", IPluginFactory3::iid, v3_plugin_factory_3_iid},
        {"IComponent", IComponent::iid, v3_component_iid},
        {"IAudioProcessor", IAudioProcessor::iid, v3_audio_processor_iid},
        {"IEditController", IEditController::iid, v3_edit_controller_iid},
        {"IComponentHandler", IComponentHandler::iid, v3_component_handler_iid},
        {"IComponentHandler2", IComponentHandler2::iid, v3_component_handler2_iid},
        {"IMidiMapping", IMidiMapping::iid, v3_midi_mapping_iid},
        {"IUnitInfo", IUnitInfo::iid, v3_unit_information_iid},
        {"IBStream", IBStream::iid, v3_bstream_iid},
        {"IParamValueQueue", IParamValueQueue::iid, v3_param_value_queue_iid},
        {"IParameterChanges", IParameterChanges::iid, v3_param_changes_iid},
        {"IEventList", IEventList::iid, v3_event_list_iid},
        {"IPlugView", IPlugView::iid, v3_plugin_view_iid},
        {"IPlugFrame", IPlugFrame::iid, v3_plugin_frame_iid},
        {"IPlugViewContentScaleSupport", IPlugViewContentScaleSupport::iid, v3_plugin_view_content_scale_iid},
        {"IRunLoop", Linux::IRunLoop::iid, v3_run_loop_iid},
        {"IEventHandler", Linux::IEventHandler::iid, v3_event_handler_iid},
        {"ITimerHandler", Linux::ITimerHandler::iid, v3_timer_handler_iid},
        {"IHostApplication", IHostApplication::iid, v3_host_application_iid},
    };
    // EXPECT rather than ASSERT lets one run report every mismatching interface by name.
    for (const auto& id : ids)
        EXPECT_EQ(std::memcmp(id.ours.toTUID(), id.reference, 16), 0) << id.name;
}

// Equal sizes catch missing fields and changed padding. The chosen offsets catch fields that are
// reordered or shifted inside a struct whose total size still matches.
TEST(Vst3Abi, StructLayoutsMatch)
{
// The stringized type name becomes the failure message, so a failing line names the struct
// involved.
#define SAME_SIZE(ours, theirs) EXPECT_EQ(sizeof(ours), sizeof(theirs)) << #ours
// The macro takes both field names because the two descriptions spell the same field differently,
// such as tempo and bpm.
#define SAME_OFFSET(ours, a, theirs, b) EXPECT_EQ(offsetof(ours, a), offsetof(theirs, b)) << #ours "." #a
    SAME_SIZE(PFactoryInfo, v3_factory_info);
    SAME_SIZE(PClassInfo, v3_class_info);
    SAME_SIZE(PClassInfo2, v3_class_info_2);
    SAME_SIZE(PClassInfoW, v3_class_info_3);
    // sdkVersion is checked on its own: a wrong width in the strings before it would move it while
    // the total size could still agree.
    SAME_OFFSET(PClassInfoW, sdkVersion, v3_class_info_3, sdk_version);
    SAME_SIZE(BusInfo, v3_bus_info);
    SAME_OFFSET(BusInfo, busType, v3_bus_info, bus_type);
    SAME_SIZE(RoutingInfo, v3_routing_info);
    SAME_SIZE(ParameterInfo, v3_param_info);
    SAME_OFFSET(ParameterInfo, defaultNormalizedValue, v3_param_info, default_normalised_value);
    SAME_OFFSET(ParameterInfo, flags, v3_param_info, flags);
    SAME_SIZE(UnitInfo, v3_unit_info);
    SAME_SIZE(ProgramListInfo, v3_program_list_info);
    SAME_SIZE(ProcessSetup, v3_process_setup);
    SAME_SIZE(AudioBusBuffers, v3_audio_bus_buffers);
    SAME_SIZE(ProcessContext, v3_process_context);
    // Tempo, project time and samples to the next clock sit after several doubles and ints, so an
    // offset error in any earlier field moves them.
    SAME_OFFSET(ProcessContext, tempo, v3_process_context, bpm);
    SAME_OFFSET(ProcessContext, projectTimeSamples, v3_process_context, project_time_in_samples);
    SAME_OFFSET(ProcessContext, samplesToNextClock, v3_process_context, samples_to_next_clock);
    SAME_SIZE(ProcessData, v3_process_data);
    // The host reads the context pointer at this offset in every process call.
    SAME_OFFSET(ProcessData, processContext, v3_process_data, ctx);
    SAME_SIZE(Event, v3_event);
    SAME_OFFSET(Event, type, v3_event, type);
    // Both the event type and the chord payload are placed; the chord's text offset is checked
    // just below.
    SAME_OFFSET(Event, chord, v3_event, chord);
    SAME_OFFSET(ChordEvent, text, v3_event_chord, text);
    SAME_SIZE(NoteOnEvent, v3_event_note_on);
    SAME_SIZE(NoteOffEvent, v3_event_note_off);
    SAME_SIZE(ViewRect, v3_view_rect);
#undef SAME_SIZE
#undef SAME_OFFSET
}

// Own slots follow the base's: FUnknown has 3, IPluginBase 5, IPluginFactory 7, ...2 8.
#define SLOT(ourMethod, base, theirs, member) \
    EXPECT_EQ(slotOf(&ourMethod), (base) + offsetof(theirs, member) / sizeof(void*)) << #ourMethod

// Each expected slot is the count of inherited slots plus the member's index in the reference
// vtable struct, which is offsetof divided by the pointer size.
TEST(Vst3Abi, EveryMethodSitsInItsSlot)
{
    // FUnknown has no base, so the offsets map straight to slots: query_interface is slot 0 and
    // unref, at offset 16 on a 64-bit target, is slot 2.
    SLOT(FUnknown::queryInterface, 0, v3_funknown, query_interface);
    SLOT(FUnknown::release, 0, v3_funknown, unref);
    // The reference struct holds only the interface's own methods, so initialize at offset 0 is
    // expected in slot 3, after FUnknown's three.
    SLOT(IPluginBase::initialize, 3, v3_plugin_base, initialize);
    SLOT(IPluginBase::terminate, 3, v3_plugin_base, terminate);

    SLOT(IPluginFactory::getFactoryInfo, 3, v3_plugin_factory, get_factory_info);
    SLOT(IPluginFactory::createInstance, 3, v3_plugin_factory, create_instance);
    // IPluginFactory2's own methods start after FUnknown's three slots and the factory's four,
    // that is at slot 7.
    SLOT(IPluginFactory2::getClassInfo2, 7, v3_plugin_factory_2, get_class_info_2);
    SLOT(IPluginFactory3::getClassInfoUnicode, 8, v3_plugin_factory_3, get_class_info_utf16);
    SLOT(IPluginFactory3::setHostContext, 8, v3_plugin_factory_3, set_host_context);

    // IComponent derives from IPluginBase, so its own methods start after the five inherited
    // slots.
    SLOT(IComponent::getControllerClassId, 5, v3_component, get_controller_class_id);
    SLOT(IComponent::getBusInfo, 5, v3_component, get_bus_info);
    SLOT(IComponent::activateBus, 5, v3_component, activate_bus);
    SLOT(IComponent::setActive, 5, v3_component, set_active);
    SLOT(IComponent::getState, 5, v3_component, get_state);

    // IAudioProcessor derives straight from FUnknown, so its methods start at slot 3.
    SLOT(IAudioProcessor::setBusArrangements, 3, v3_audio_processor, set_bus_arrangements);
    SLOT(IAudioProcessor::canProcessSampleSize, 3, v3_audio_processor, can_process_sample_size);
    SLOT(IAudioProcessor::setupProcessing, 3, v3_audio_processor, setup_processing);
    SLOT(IAudioProcessor::process, 3, v3_audio_processor, process);
    SLOT(IAudioProcessor::getTailSamples, 3, v3_audio_processor, get_tail_samples);

    // Like IComponent, the edit controller builds on IPluginBase and starts at slot 5.
    SLOT(IEditController::setComponentState, 5, v3_edit_controller, set_component_state);
    SLOT(IEditController::getParameterInfo, 5, v3_edit_controller, get_parameter_info);
    SLOT(IEditController::getParamStringByValue, 5, v3_edit_controller, get_parameter_string_for_value);
    SLOT(IEditController::plainParamToNormalized, 5, v3_edit_controller, plain_parameter_to_normalised);
    SLOT(IEditController::setParamNormalized, 5, v3_edit_controller, set_parameter_normalised);
    SLOT(IEditController::createView, 5, v3_edit_controller, create_view);
    // Host-side handler interfaces derive straight from FUnknown.
    SLOT(IComponentHandler::performEdit, 3, v3_component_handler, perform_edit);
    SLOT(IComponentHandler::restartComponent, 3, v3_component_handler, restart_component);
    SLOT(IComponentHandler2::setDirty, 3, v3_component_handler2, set_dirty);
    SLOT(IComponentHandler2::requestOpenEditor, 3, v3_component_handler2, request_open_editor);
    SLOT(IComponentHandler2::startGroupEdit, 3, v3_component_handler2, start_group_edit);
    SLOT(IComponentHandler2::finishGroupEdit, 3, v3_component_handler2, finish_group_edit);

    // Methods are taken from both ends of each interface, so a method inserted or dropped in
    // between shifts a later one and fails.
    SLOT(IUnitInfo::getUnitInfo, 3, v3_unit_information, get_unit_info);
    SLOT(IUnitInfo::getProgramName, 3, v3_unit_information, get_program_name);
    SLOT(IUnitInfo::getSelectedUnit, 3, v3_unit_information, get_selected_unit);
    SLOT(IUnitInfo::setUnitProgramData, 3, v3_unit_information, set_unit_program_data);
    SLOT(IMidiMapping::getMidiControllerAssignment, 3, v3_midi_mapping, get_midi_controller_assignment);

    // Stream, parameter-queue and event-list interfaces each add their methods right after
    // FUnknown's three.
    SLOT(IBStream::read, 3, v3_bstream, read);
    SLOT(IBStream::tell, 3, v3_bstream, tell);
    SLOT(IParamValueQueue::getPoint, 3, v3_param_value_queue, get_point);
    SLOT(IParameterChanges::addParameterData, 3, v3_param_changes, add_param_data);
    SLOT(IEventList::getEvent, 3, v3_event_list, get_event);

    // View, frame and Linux run-loop interfaces also start at slot 3. A wrong slot here would make
    // the host call a different method when it attaches or resizes the editor.
    SLOT(IPlugView::attached, 3, v3_plugin_view, attached);
    SLOT(IPlugView::getSize, 3, v3_plugin_view, get_size);
    SLOT(IPlugView::setFrame, 3, v3_plugin_view, set_frame);
    SLOT(IPlugView::checkSizeConstraint, 3, v3_plugin_view, check_size_constraint);
    SLOT(IPlugFrame::resizeView, 3, v3_plugin_frame, resize_view);
    SLOT(Linux::IRunLoop::registerTimer, 3, v3_run_loop, register_timer);
    SLOT(Linux::IRunLoop::unregisterTimer, 3, v3_run_loop, unregister_timer);
}

#undef SLOT

} // namespace
