#pragma once
// The processor's side of the UI-description editor: it tells the plug-in when the editor
// opens, closes, ticks and is rebuilt (GUI messages 0, 1 and 2 on the processor's reused
// message record), makes the pad sub-controllers, and builds the description's custom views
// (kick buttons, XY pads, units label and edit, LED and analog meters). Any other custom view
// name is handed to the plug-in (GUI message 3).
#include <string>
#include "generic/VST3EditorZK.h"
#include "sdk/vstgui/VST3Editor.h"

namespace Steinberg {
namespace Vst {
namespace Sock2VST3 {

class Processor;

// How a sub-controller name binds an XY pad: the vector joystick's fixed parameters, a pad
// over two parameter IDs named in the text, or nothing.
struct SubControllerName {
    enum Kind { kNone, kVectorJoystick, kPad };
    Kind kind = kNone;
    int xID = 0;
    int yID = 0;
};
SubControllerName parseSubControllerName(const char* name);

// The film-strip geometry an analog meter name carries: "_H<height>_Z<zero frame>". False
// (values untouched) when either marker is missing or "_Z" comes first.
bool parseAnalogMeterName(const std::string& name, double& imageHeight, double& zeroFrame);

// Cuts trailing blanks and tabs off `text` in place.
void trimTrailingBlanks(char* text);

class CSockEditorDelegate : public VSTGUI::VST3EditorDelegate, public IEditorTextReceiver {
public:
    explicit CSockEditorDelegate(Processor* processor) : m_processor(processor) {}

    VSTGUI::CView* createCustomView(VSTGUI::UTF8StringPtr name, const VSTGUI::UIAttributes& attributes,
                                    const VSTGUI::IUIDescription* description, VSTGUI::VST3Editor* editor) override;
    VSTGUI::IController* createSubController(VSTGUI::UTF8StringPtr name, const VSTGUI::IUIDescription* description,
                                             VSTGUI::VST3Editor* editor) override;
    void didOpen(VSTGUI::VST3Editor* editor) override;
    void willClose(VSTGUI::VST3Editor* editor) override;
    tresult receiveText(const char* text) override;

private:
    CPlugIn* plugIn() const;
    void sendOpened(uint32_t code);
    VSTGUI::CView* createPluginView(const std::string& name, const VSTGUI::UIAttributes& attributes,
                                    const VSTGUI::IUIDescription* description);

    Processor* m_processor;
};

} // namespace Sock2VST3
} // namespace Vst
} // namespace Steinberg
