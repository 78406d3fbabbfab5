// Loads a VST 3 module from disk and runs its first audio effect class offline, using only
// the module's exported entry points and the VST 3 interfaces (no plug-in code is linked).
#pragma once

#include "sdk/vst2/BlockChanges.h"
#include "sdk/vst3/IAudioProcessor.h"
#include "sdk/vst3/IComponent.h"
#include "sdk/vst3/IEditController.h"
#include "sdk/vst3/IHostApplication.h"
#include "sdk/vst3/IPluginBase.h"

#include <string>
#include <vector>

namespace offline {

using namespace Steinberg;
using namespace Steinberg::Vst;

struct ParameterDescription {
    ParamID id;
    std::string title;
    std::string units;
    int32 stepCount;
};

struct ClassDescription {
    std::string name;
    std::string vendor;
    std::string category;
    std::string subCategories;
    std::string version;
};

class PluginHost : public IComponentHandler, public IHostApplication {
public:
    PluginHost() = default;
    ~PluginHost();
    PluginHost(const PluginHost&) = delete;
    PluginHost& operator=(const PluginHost&) = delete;

    // `path` is a NAME.vst3 bundle folder or the module file itself. False with `error` set
    // when the module, its factory or its audio effect class cannot be loaded.
    bool load(const std::string& path, std::string& error);
    const ClassDescription& classDescription() const { return class_; }
    const std::vector<ParameterDescription>& parameters() const { return params_; }
    // The effect's edit controller (null before load and after finish); borrowed.
    IEditController* controller() const { return controller_; }

    // Sets a parameter by title: `value` is a plain number in the parameter's own range or,
    // for a list, the text of one of its entries. False when either is unknown.
    bool setParameter(const std::string& title, const std::string& value, std::string& error);
    std::string parameterText(ParamID id);

    bool prepare(double sampleRate, int32 blockSize, std::string& error);
    // Processes `frames` stereo frames in place of `left`/`right` input, writing the output.
    bool process(const float* inLeft, const float* inRight, float* outLeft, float* outRight, int32 frames,
                 double tempo);
    // Deactivates and reactivates the effect: its buffers are cleared and every parameter
    // value it holds now takes effect at once, with no glide from earlier values.
    void restart();
    void finish();

    // FUnknown: the host object outlives every plug-in reference to it.
    tresult queryInterface(const TUID iid, void** obj) override;
    uint32 addRef() override { return 1; }
    uint32 release() override { return 1; }
    tresult beginEdit(ParamID) override { return kResultOk; }
    tresult performEdit(ParamID, ParamValue) override { return kResultOk; }
    tresult endEdit(ParamID) override { return kResultOk; }
    tresult restartComponent(int32) override { return kResultOk; }
    tresult getName(String128 name) override;
    tresult createInstance(TUID, TUID, void** obj) override;

private:
    bool openModule(const std::string& path, std::string& error);
    bool findEffectClass(TUID cid, std::string& error);
    bool createComponent(const TUID cid, std::string& error);
    void readParameters();
    bool normalizedFor(const ParameterDescription& p, const std::string& value, ParamValue& normalized);

    void* module_ = nullptr;
    bool moduleEntered_ = false;
    IPluginFactory* factory_ = nullptr;
    IComponent* component_ = nullptr;
    IAudioProcessor* processor_ = nullptr;
    IEditController* controller_ = nullptr;
    bool initialized_ = false;
    bool active_ = false;

    ClassDescription class_;
    std::vector<ParameterDescription> params_;
    BlockParameterChanges changes_;
    BlockParameterChanges outputChanges_;
    BlockEventList events_{0};
    std::vector<std::pair<ParamID, ParamValue>> pendingChanges_;
    ProcessContext context_{};
    double sampleRate_ = 48000.0;
};

} // namespace offline
