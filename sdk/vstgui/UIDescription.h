#pragma once
// The UI description layer: a view tree described in an XML file (templates of views,
// named bitmaps, colours and control tags), read with expat and turned into views for a
// controller.
//
// The reader is strict about its input: a document type with an internal subset (entity or
// attribute-default declarations) is refused, so no entity is ever expanded and no default is
// copied into elements, and the file size, nesting depth, attribute count and attribute size
// are bounded. A file that breaks any rule or is not well-formed is refused as a whole; no
// partial tree is kept. Within a well-formed file, an unknown class, bitmap, colour or tag
// gives no view or a default, never a failure.
#include <map>
#include <memory>
#include <string>
#include <vector>
#include "sdk/vstgui/BaseObject.h"
#include "sdk/vstgui/Control.h"

namespace VSTGUI {

class CBitmap;
class CView;
class IUIDescription;

// The attributes of one element, in file order.
class UIAttributes {
public:
    // The value of `name`, or null when the element has no such attribute.
    const std::string* getAttributeValue(const std::string& name) const;
    void setAttribute(const std::string& name, const std::string& value);
    bool hasAttribute(const std::string& name) const { return getAttributeValue(name) != nullptr; }
    size_t size() const { return m_values.size(); }

    // "x, y": both integers read with strtol, the second from after the first comma; a text
    // without a comma gives 0, 0. False when the attribute is missing.
    bool getPointAttribute(const std::string& name, CPoint& point) const;
    static CPoint parsePoint(const std::string& text);

private:
    std::vector<std::pair<std::string, std::string>> m_values;
};

// A listener that also takes part in building a description's views: it may make views
// itself, check or adapt each view made, name the listener of a control tag and make
// sub-controllers for parts of the tree.
class IController : public IControlListener {
public:
    // A view for an element with a "custom-view-name"; null skips the element.
    virtual CView* createView(const UIAttributes& /*attributes*/, const IUIDescription* /*description*/) {
        return nullptr;
    }
    // Called for every view made; the result replaces the view (null drops it).
    virtual CView* verifyView(CView* view, const UIAttributes& /*attributes*/, const IUIDescription* /*description*/) {
        return view;
    }
    virtual IControlListener* getControlListener(UTF8StringPtr /*controlTagName*/) { return this; }
    // A controller for the subtree of an element with a "sub-controller"; null keeps this one.
    virtual IController* createSubController(UTF8StringPtr /*name*/, const IUIDescription* /*description*/) {
        return nullptr;
    }
};

// A controller that hands everything to its parent; sub-controllers derive from it and
// take over only what they handle.
class DelegationController : public IController {
public:
    explicit DelegationController(IController* parent) : controller(parent) {}
    void valueChanged(CControl* control) override;
    int32 controlModifierClicked(CControl* control, CButtonState buttons) override;
    void controlBeginEdit(CControl* control) override;
    void controlEndEdit(CControl* control) override;
    void controlTagWillChange(CControl* control) override;
    void controlTagDidChange(CControl* control) override;
    CView* createView(const UIAttributes& attributes, const IUIDescription* description) override;
    CView* verifyView(CView* view, const UIAttributes& attributes, const IUIDescription* description) override;
    IControlListener* getControlListener(UTF8StringPtr controlTagName) override;
    IController* createSubController(UTF8StringPtr name, const IUIDescription* description) override;
    IController* getParentController() const { return controller; }

protected:
    IController* controller;
};

// What views and controllers may ask of the description while it builds them.
class IUIDescription {
public:
    virtual ~IUIDescription() = default;
    // The bitmap of that name (owned by the description), or null.
    virtual CBitmap* getBitmap(UTF8StringPtr name) const = 0;
    // The name of a bitmap the description handed out, or null.
    virtual UTF8StringPtr lookupBitmapName(const CBitmap* bitmap) const = 0;
    // A named colour, else the text read as "#RRGGBB" or "#RRGGBBAA"; false leaves `color`.
    virtual bool getColor(UTF8StringPtr name, CColor& color) const = 0;
    // The tag of a named control tag, -1 when unknown.
    virtual int32 getTagForName(UTF8StringPtr name) const = 0;
    // The listener for controls with that control tag: the controller currently building.
    virtual IControlListener* getControlListener(UTF8StringPtr name) const = 0;
    virtual IController* getController() const = 0;
};

// Bounds on what the reader accepts.
struct UIDescriptionLimits {
    size_t maxFileBytes = 1u << 20;
    int maxDepth = 64;
    int maxAttributes = 64;
    size_t maxAttributeBytes = 4096;
    size_t maxElements = 20000;
};

class UIDescription : public IUIDescription {
public:
    using Limits = UIDescriptionLimits;

    // `path`: a file name, absolute or inside the bitmap resource folder.
    explicit UIDescription(std::string path, Limits limits = Limits());
    ~UIDescription() override;
    UIDescription(const UIDescription&) = delete;
    UIDescription& operator=(const UIDescription&) = delete;

    // Reads the file; false (and nothing kept) when it cannot be read or is refused.
    bool parse();
    // Reads a description held in memory.
    bool parseText(const char* data, size_t size);
    bool isParsed() const { return m_root != nullptr; }

    // A new view tree for a template, with `controller` as the top controller. Sub-controllers
    // made on the way are kept by the description until releaseSubControllers().
    CView* createView(UTF8StringPtr templateName, IController* controller);
    // The size ("w, h") of a template; false for an unknown template.
    bool getTemplateSize(UTF8StringPtr templateName, CPoint& size) const;
    std::vector<std::string> getTemplateNames() const;
    // Destroys the sub-controllers of the views made so far; call after those views are gone.
    void releaseSubControllers();

    // Every control tag, by name.
    const std::map<std::string, int32>& getControlTags() const { return m_tags; }
    // Every element below the template, with its attributes, for checks of the file.
    struct Node {
        std::string name;
        UIAttributes attributes;
        std::vector<std::unique_ptr<Node>> children;
    };
    const Node* getTemplateNode(UTF8StringPtr templateName) const;

    CBitmap* getBitmap(UTF8StringPtr name) const override;
    UTF8StringPtr lookupBitmapName(const CBitmap* bitmap) const override;
    bool getColor(UTF8StringPtr name, CColor& color) const override;
    int32 getTagForName(UTF8StringPtr name) const override;
    IControlListener* getControlListener(UTF8StringPtr name) const override;
    IController* getController() const override;

    // "#RRGGBB" or "#RRGGBBAA" (hex digits only); false for anything else.
    static bool parseColor(const std::string& text, CColor& color);

private:
    bool parseDocument(const char* data, size_t size);
    void buildTables();
    CView* buildView(const Node& node, int depth);
    CView* makeStandardView(const Node& node);

    std::string m_path;
    Limits m_limits;
    std::unique_ptr<Node> m_root;
    std::map<std::string, const Node*> m_templates;
    std::map<std::string, std::string> m_bitmapPaths;
    mutable std::map<std::string, SharedPointer<CBitmap>> m_bitmaps;
    std::map<std::string, CColor> m_colors;
    std::map<std::string, int32> m_tags;
    std::vector<IController*> m_controllerStack;
    std::vector<std::unique_ptr<IController>> m_subControllers;
};

}  // namespace VSTGUI
