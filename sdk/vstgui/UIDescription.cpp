/*
 * Reads a UI description from XML with expat into a tree of Node values, then builds lookup tables
 * and view trees from that tree. parse or parseText checks limits inside expat callbacks that
 * share a ParseState, keeps the root only if the whole document passed, then buildTables indexes
 * bitmaps, colours, tags and templates by name. createView walks a template's nodes recursively,
 * keeping a stack of controllers that sub-controllers push onto for their subtree. Bitmaps load
 * lazily on first lookup and are cached, and the views being built read colours, tags and
 * listeners back through the IUIDescription lookups.
 */
#include "sdk/vstgui/UIDescription.h"

#include <expat.h>

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <sstream>

#include "sdk/vstgui/Bitmap.h"
#include "sdk/vstgui/Knob.h"
#include "sdk/vstgui/PlatformBitmap.h"
#include "sdk/vstgui/RegularFileReader.h"
#include "sdk/vstgui/TextControls.h"
#include "sdk/vstgui/ViewContainer.h"

namespace VSTGUI {

// --- attributes ---

const std::string* UIAttributes::getAttributeValue(const std::string& name) const {
    // A linear search in file order.
    for (const auto& [key, value] : m_values)
        if (key == name)
            return &value;
    return nullptr;
}

void UIAttributes::setAttribute(const std::string& name, const std::string& value) {
    // An existing name keeps its place and takes the new value, so a name appears at most once.
    for (auto& [key, old] : m_values) {
        if (key == name) {
            old = value;
            return;
        }
    }
    m_values.emplace_back(name, value);
}

CPoint UIAttributes::parsePoint(const std::string& text) {
    const size_t comma = text.find(',');
    if (comma == std::string::npos)
        return CPoint();
    const char* start = text.c_str();
    // The first strtol stops at the comma, and the second skips leading spaces. Example: "10, 20"
    // gives 10, 20, and "abc,5" gives 0, 5.
    return CPoint(static_cast<CCoord>(std::strtol(start, nullptr, 10)),
                  static_cast<CCoord>(std::strtol(start + comma + 1, nullptr, 10)));
}

bool UIAttributes::getPointAttribute(const std::string& name, CPoint& point) const {
    const std::string* text = getAttributeValue(name);
    if (!text)
        return false;
    // Returns true whenever the attribute exists, even when its text reads as 0, 0.
    point = parsePoint(*text);
    return true;
}

// --- delegation ---

void DelegationController::valueChanged(CControl* control) {
    // Each forwarding method falls back to a neutral result when there is no parent: nothing, 0,
    // null, or the view unchanged.
    if (controller)
        controller->valueChanged(control);
}
int32 DelegationController::controlModifierClicked(CControl* control, CButtonState buttons) {
    return controller ? controller->controlModifierClicked(control, buttons) : 0;
}
void DelegationController::controlBeginEdit(CControl* control) {
    if (controller)
        controller->controlBeginEdit(control);
}
void DelegationController::controlEndEdit(CControl* control) {
    if (controller)
        controller->controlEndEdit(control);
}
void DelegationController::controlTagWillChange(CControl* control) {
    if (controller)
        controller->controlTagWillChange(control);
}
void DelegationController::controlTagDidChange(CControl* control) {
    if (controller)
        controller->controlTagDidChange(control);
}
CView* DelegationController::createView(const UIAttributes& attributes, const IUIDescription* description) {
    return controller ? controller->createView(attributes, description) : nullptr;
}
CView* DelegationController::verifyView(CView* view, const UIAttributes& attributes,
                                        const IUIDescription* description) {
    return controller ? controller->verifyView(view, attributes, description) : view;
}
// Returns this object and not the parent's listener, so control events pass through this
// controller's overrides.
IControlListener* DelegationController::getControlListener(UTF8StringPtr /*controlTagName*/) { return this; }
IController* DelegationController::createSubController(UTF8StringPtr name, const IUIDescription* description) {
    return controller ? controller->createSubController(name, description) : nullptr;
}

// --- reading the file ---

namespace {

bool isHexColor(const std::string& text) {
    if (text.size() != 7 && text.size() != 9)
        return false;
    if (text[0] != '#')
        return false;
    for (size_t i = 1; i < text.size(); ++i)
        if (!std::isxdigit(static_cast<unsigned char>(text[i])))
            return false;
    return true;
}

uint8 hexByte(const std::string& text, size_t at) {
    // Reads two hex characters. Example: "#FF8000" at 3 reads "80", which is 128.
    return static_cast<uint8>(std::strtoul(text.substr(at, 2).c_str(), nullptr, 16));
}

// A whole-text integer in the int32 range.
bool parseInt32(const std::string& text, int32& value) {
    if (text.empty())
        return false;
    // Cleared first so an errno left by an earlier call is not taken for overflow.
    errno = 0;
    char* end = nullptr;
    const long parsed = std::strtol(text.c_str(), &end, 10);
    // The text is refused when it has no digits, has trailing text such as "12px", overflows long,
    // or falls outside int32 where long is wider. strtol still accepts leading spaces and a sign,
    // so " -5" reads as -5.
    if (errno != 0 || end == text.c_str() || *end != '\0' || parsed < INT32_MIN || parsed > INT32_MAX)
        return false;
    value = static_cast<int32>(parsed);
    return true;
}

// A picture path stays inside the resource folder: relative, without "..".
bool isResourceRelative(const std::string& path) {
    // Rejects absolute paths and text holding a NUL character.
    if (path.empty() || path[0] == '/' || path.find('\0') != std::string::npos)
        return false;
    std::stringstream parts(path);
    std::string part;
    while (std::getline(parts, part, '/'))
        if (part == "..")
            return false;
    return true;
}

// The context shared by the expat callbacks of one parse.
struct ParseState {
    XML_Parser parser = nullptr;
    const UIDescription::Limits* limits = nullptr;
    std::unique_ptr<UIDescription::Node> root;
    // The elements not yet closed, innermost last; the pointers refer into the tree that root
    // owns.
    std::vector<UIDescription::Node*> open;
    size_t elements = 0;
    // Once set, it stays set, and onStart ignores any later callback.
    bool refused = false;

    void refuse() {
        refused = true;
        XML_StopParser(parser, XML_FALSE);
    }
};

void XMLCALL onStart(void* data, const XML_Char* name, const XML_Char** attributes) {
    auto* state = static_cast<ParseState*>(data);
    if (state->refused)
        return;
    // The depth is checked before the new element is pushed. Example: with maxDepth 64 and 64 open
    // elements, the 65th nested start refuses the file.
    if (static_cast<int>(state->open.size()) >= state->limits->maxDepth ||
        ++state->elements > state->limits->maxElements) {
        state->refuse();
        return;
    }
    auto node = std::make_unique<UIDescription::Node>();
    node->name = name;
    int count = 0;
    for (const XML_Char** a = attributes; a[0] && a[1]; a += 2) {
        // On refusal the half-built node is freed when it leaves scope and never joins the tree.
        if (++count > state->limits->maxAttributes || std::strlen(a[1]) > state->limits->maxAttributeBytes) {
            state->refuse();
            return;
        }
        node->attributes.setAttribute(a[0], a[1]);
    }
    // Taken before the move; the node stays alive because the tree owns it.
    UIDescription::Node* raw = node.get();
    if (state->open.empty()) {
        if (state->root) {  // expat refuses a second root itself; kept as a guard
            state->refuse();
            return;
        }
        state->root = std::move(node);
    } else {
        state->open.back()->children.push_back(std::move(node));
    }
    state->open.push_back(raw);
}

void XMLCALL onEnd(void* data, const XML_Char*) {
    auto* state = static_cast<ParseState*>(data);
    if (!state->open.empty())
        state->open.pop_back();
}

// Any entity declaration refuses the file: nothing is ever expanded.
void XMLCALL onEntityDecl(void* data, const XML_Char*, int, const XML_Char*, int, const XML_Char*, const XML_Char*,
                          const XML_Char*, const XML_Char*) {
    static_cast<ParseState*>(data)->refuse();
}

// A document type with an internal subset refuses the file. Its attribute-list declarations
// would give defaults that expat copies into every element naming them, so a small file could
// make the reader keep far more than the file's size; nothing in a description needs them.
void XMLCALL onStartDoctype(void* data, const XML_Char*, const XML_Char*, const XML_Char*, int hasInternalSubset) {
    if (hasInternalSubset)
        static_cast<ParseState*>(data)->refuse();
}

}  // namespace

UIDescription::UIDescription(std::string path, Limits limits) : m_path(std::move(path)), m_limits(limits) {}

UIDescription::~UIDescription() = default;

bool UIDescription::parse() {
    std::string file = m_path;
    // A relative name is resolved against the resource folder, and fails when there is none. An
    // absolute path is used as given.
    if (!file.empty() && file[0] != '/') {
        if (getResourceFolder().empty())
            return false;
        file = getResourceFolder() + "/" + file;
    }
    // A FIFO or a device in the bundle's place must not stop the host's thread in open().
    const std::optional<std::string> text = ReadRegularFile(file, m_limits.maxFileBytes);
    if (!text)
        return false;
    return parseText(text->data(), text->size());
}

bool UIDescription::parseText(const char* data, size_t size) {
    // Every table is cleared before any check, so a refused parse leaves nothing from an earlier
    // one.
    m_root.reset();
    m_templates.clear();
    m_bitmapPaths.clear();
    m_bitmaps.clear();
    m_colors.clear();
    m_tags.clear();
    // XML_Parse takes an int length, so larger buffers are refused.
    if (!data || size > m_limits.maxFileBytes || size > static_cast<size_t>(INT_MAX))
        return false;
    if (!parseDocument(data, size))
        return false;
    buildTables();
    return true;
}

bool UIDescription::parseDocument(const char* data, size_t size) {
    ParseState state;
    state.limits = &m_limits;
    state.parser = XML_ParserCreate("UTF-8");
    if (!state.parser)
        return false;
    XML_SetUserData(state.parser, &state);
    XML_SetElementHandler(state.parser, onStart, onEnd);
    XML_SetEntityDeclHandler(state.parser, onEntityDecl);
    XML_SetStartDoctypeDeclHandler(state.parser, onStartDoctype);
    XML_SetParamEntityParsing(state.parser, XML_PARAM_ENTITY_PARSING_NEVER);
    // The whole buffer goes in one final call.
    const XML_Status status = XML_Parse(state.parser, data, static_cast<int>(size), XML_TRUE);
    // The parser is freed before the result is examined; the tree belongs to the state and
    // survives it.
    XML_ParserFree(state.parser);
    if (status != XML_STATUS_OK || state.refused || !state.root)
        return false;
    // Well-formed XML under any other root element is still refused.
    if (state.root->name != "vstgui-ui-description")
        return false;
    m_root = std::move(state.root);
    return true;
}

void UIDescription::buildTables() {
    // Looks only at the root's direct children, and each section's own children.
    for (const auto& section : m_root->children) {
        for (const auto& entry : section->children) {
            const std::string* name = entry->attributes.getAttributeValue("name");
            // An entry with no "name" is skipped. For a repeated name, emplace keeps the first
            // entry.
            if (!name)
                continue;
            if (section->name == "bitmaps" && entry->name == "bitmap") {
                const std::string* path = entry->attributes.getAttributeValue("path");
                // A path that is missing or not resource-relative, a colour that does not parse,
                // or a tag that is not a whole int32 leaves the entry out without failing the
                // parse.
                if (path && isResourceRelative(*path))
                    m_bitmapPaths.emplace(*name, *path);
            } else if (section->name == "colors" && entry->name == "color") {
                const std::string* rgba = entry->attributes.getAttributeValue("rgba");
                CColor color;
                if (rgba && parseColor(*rgba, color))
                    m_colors.emplace(*name, color);
            } else if (section->name == "control-tags" && entry->name == "control-tag") {
                const std::string* tag = entry->attributes.getAttributeValue("tag");
                int32 value = 0;
                if (tag && parseInt32(*tag, value))
                    m_tags.emplace(*name, value);
            }
        }
        // A template is keyed by its own "name" attribute, and the map points into the tree m_root
        // owns.
        if (section->name == "template") {
            const std::string* name = section->attributes.getAttributeValue("name");
            if (name)
                m_templates.emplace(*name, section.get());
        }
    }
}

// --- tables ---

bool UIDescription::parseColor(const std::string& text, CColor& color) {
    if (!isHexColor(text))
        return false;
    // Alpha defaults to 255. Example: "#FF800080" gives red 255, green 128, blue 0, alpha 128.
    color = CColor(hexByte(text, 1), hexByte(text, 3), hexByte(text, 5), text.size() == 9 ? hexByte(text, 7) : 255);
    return true;
}

CBitmap* UIDescription::getBitmap(UTF8StringPtr name) const {
    if (!name)
        return nullptr;
    auto cached = m_bitmaps.find(name);
    // A bitmap is loaded on the first request for its name, then served from the cache. A failed
    // load is not cached, so it is tried again on each call.
    if (cached != m_bitmaps.end())
        return cached->second;
    auto path = m_bitmapPaths.find(name);
    if (path == m_bitmapPaths.end())
        return nullptr;
    // The resource description keeps the pointer: the path text lives in the table.
    auto bitmap = SharedPointer<CBitmap>::adopt(new CBitmap(CResourceDescription(path->second.c_str())));
    if (!bitmap->isLoaded())
        return nullptr;
    // The cache owns the bitmap until the next parse clears the tables.
    return m_bitmaps.emplace(name, std::move(bitmap)).first->second;
}

UTF8StringPtr UIDescription::lookupBitmapName(const CBitmap* bitmap) const {
    // A linear search; it finds only bitmaps that getBitmap has loaded.
    for (const auto& [name, held] : m_bitmaps)
        if (bitmap && held.get() == bitmap)
            return name.c_str();
    return nullptr;
}

bool UIDescription::getColor(UTF8StringPtr name, CColor& color) const {
    if (!name)
        return false;
    auto found = m_colors.find(name);
    if (found != m_colors.end()) {
        color = found->second;
        return true;
    }
    // Names take precedence over literal colours. A name that is not in the table is read as
    // "#RRGGBB" or "#RRGGBBAA", so "#00FF00" works without a colour entry.
    return parseColor(name, color);
}

int32 UIDescription::getTagForName(UTF8StringPtr name) const {
    if (!name)
        return -1;
    auto found = m_tags.find(name);
    return found == m_tags.end() ? -1 : found->second;
}

IController* UIDescription::getController() const {
    // The stack is filled only during createView, so outside a build this gives null, and
    // getControlListener does too.
    return m_controllerStack.empty() ? nullptr : m_controllerStack.back();
}

IControlListener* UIDescription::getControlListener(UTF8StringPtr name) const {
    IController* controller = getController();
    return controller ? controller->getControlListener(name) : nullptr;
}

const UIDescription::Node* UIDescription::getTemplateNode(UTF8StringPtr templateName) const {
    if (!templateName)
        return nullptr;
    auto found = m_templates.find(templateName);
    return found == m_templates.end() ? nullptr : found->second;
}

bool UIDescription::getTemplateSize(UTF8StringPtr templateName, CPoint& size) const {
    const Node* node = getTemplateNode(templateName);
    return node && node->attributes.getPointAttribute("size", size);
}

std::vector<std::string> UIDescription::getTemplateNames() const {
    std::vector<std::string> names;
    // Names come out in the map's sorted order, not file order.
    for (const auto& entry : m_templates)
        names.push_back(entry.first);
    return names;
}

void UIDescription::releaseSubControllers() { m_subControllers.clear(); }

// --- building views ---

CView* UIDescription::createView(UTF8StringPtr templateName, IController* controller) {
    const Node* node = getTemplateNode(templateName);
    if (!node)
        return nullptr;
    // The stack is reset to this one controller. A null controller still lets buildView run, but
    // then no sub-controller, custom view or verifyView is used.
    m_controllerStack.assign(1, controller);
    CView* view = buildView(*node, 0);
    // Cleared so later lookups made outside the build see no controller.
    m_controllerStack.clear();
    return view;
}

namespace {

const std::string* attribute(const UIAttributes& attributes, const char* name) {
    return attributes.getAttributeValue(name);
}

bool isTrue(const UIAttributes& attributes, const char* name) {
    const std::string* value = attributes.getAttributeValue(name);
    return value && *value == "true";
}

int32 intAttribute(const UIAttributes& attributes, const char* name, int32 fallback) {
    const std::string* text = attributes.getAttributeValue(name);
    int32 value = fallback;
    // The fallback also covers text that is not a whole int32.
    if (text && parseInt32(*text, value))
        return value;
    return fallback;
}

CRect viewRect(const UIAttributes& attributes) {
    CPoint origin;
    CPoint size;
    attributes.getPointAttribute("origin", origin);
    attributes.getPointAttribute("size", size);
    return CRect(origin, size);
}

}  // namespace

CView* UIDescription::makeStandardView(const Node& node) {
    const UIAttributes& a = node.attributes;
    const std::string* className = attribute(a, "class");
    // An element without "class" becomes a container, and a class not handled below gives no view.
    const std::string kind = className ? *className : std::string("CViewContainer");
    const CRect rect = viewRect(a);
    const std::string* tagName = attribute(a, "control-tag");
    // The tag is -1 when there is no "control-tag" or its name is unknown. The listener comes from
    // the controller on top of the stack.
    const int32 tag = tagName ? getTagForName(tagName->c_str()) : -1;
    IControlListener* listener = tagName ? getControlListener(tagName->c_str()) : nullptr;
    const std::string* bitmapName = attribute(a, "bitmap");
    // The bitmap is looked up once. Labels and knobs take it in their constructors, and a
    // container uses it as its background.
    CBitmap* bitmap = bitmapName ? getBitmap(bitmapName->c_str()) : nullptr;
    const std::string* title = attribute(a, "title");

    CView* view = nullptr;
    if (kind == "CViewContainer") {
        auto* container = new CViewContainer(rect);
        CColor color;
        const std::string* background = attribute(a, "background-color");
        if (background && getColor(background->c_str(), color))
            container->setBackgroundColor(color);
        view = container;
    } else if (kind == "CTextLabel" || kind == "CTextEdit") {
        CTextLabel* label = nullptr;
        if (kind == "CTextEdit")
            label = new CTextEdit(rect, listener, tag, title ? title->c_str() : nullptr, bitmap);
        else
            label = new CTextLabel(rect, title ? title->c_str() : nullptr, bitmap);
        CColor color;
        const std::string* text = attribute(a, "font-color");
        if (text && getColor(text->c_str(), color))
            label->setFontColor(color);
        if ((text = attribute(a, "back-color")) && getColor(text->c_str(), color))
            label->setBackColor(color);
        if ((text = attribute(a, "frame-color")) && getColor(text->c_str(), color))
            label->setFrameColor(color);
        // The style starts from zero, so the two flags named here replace any default style.
        int32 style = 0;
        if (isTrue(a, "style-no-frame"))
            style |= kNoFrame;
        if (isTrue(a, "style-round-rect"))
            style |= kRoundRectStyle;
        label->setStyle(style);
        label->setRoundRectRadius(intAttribute(a, "round-rect-radius", 6));
        label->setFrameWidth(intAttribute(a, "frame-width", 1));
        // Values other than "left" and "right" keep the label's default alignment.
        if ((text = attribute(a, "text-alignment"))) {
            if (*text == "left")
                label->setHoriAlign(kLeftText);
            else if (*text == "right")
                label->setHoriAlign(kRightText);
        }
        // A text edit already took its tag in its constructor.
        if (kind == "CTextLabel" && tagName)
            label->setTag(tag);
        view = label;
    } else if (kind == "CAnimKnob") {
        const int32 frames = intAttribute(a, "sub-pixmaps", 0);
        const int32 height = intAttribute(a, "height-of-one-image", 0);
        // An explicit frame layout is used only when both counts are positive; otherwise the
        // bitmap-only constructor is used.
        if (frames > 0 && height > 0)
            view = new CAnimKnob(rect, listener, tag, frames, height, bitmap);
        else
            view = new CAnimKnob(rect, listener, tag, bitmap);
    }
    if (view && isTrue(a, "transparent"))
        view->setTransparency(true);
    if (view && bitmap && kind == "CViewContainer")
        view->setBackground(bitmap);
    return view;
}

CView* UIDescription::buildView(const Node& node, int depth) {
    // Depth is bounded by the same limit as parsing, and a call outside createView, with an empty
    // stack, builds nothing.
    if (depth > m_limits.maxDepth || m_controllerStack.empty())
        return nullptr;
    const UIAttributes& attributes = node.attributes;
    bool pushedController = false;
    if (const std::string* subName = attributes.getAttributeValue("sub-controller")) {
        // The sub-controller is asked for by the controller currently on top, so sub-controllers
        // can nest.
        IController* sub = getController() ? getController()->createSubController(subName->c_str(), this) : nullptr;
        if (sub) {
            // The description owns the sub-controller until releaseSubControllers, because the
            // views built here may keep using it as their listener.
            m_subControllers.emplace_back(sub);
            // Pushed before this element's view is made, so the sub-controller serves this element
            // as well as its subtree.
            m_controllerStack.push_back(sub);
            pushedController = true;
        }
    }
    CView* view = nullptr;
    if (attributes.hasAttribute("custom-view-name")) {
        // A null result skips the element along with all its children.
        if (IController* controller = getController())
            view = controller->createView(attributes, this);
    } else {
        view = makeStandardView(node);
    }
    if (auto* container = dynamic_cast<CViewContainer*>(view)) {
        // Only containers get children, and only "view" elements become children; a child that
        // yields null is left out.
        for (const auto& child : node.children) {
            if (child->name != "view")
                continue;
            if (CView* childView = buildView(*child, depth + 1))
                container->addView(childView);
        }
    }
    if (view && getController()) {
        // Verification runs after the children are added, so the controller sees the complete
        // subtree. If it returns a different view, or null, the original view is released.
        CView* verified = getController()->verifyView(view, attributes, this);
        if (verified != view)
            view->forget();
        view = verified;
    }
    // The pop happens only if this call pushed, which restores the stack for the element's
    // siblings.
    if (pushedController)
        m_controllerStack.pop_back();
    return view;
}

}  // namespace VSTGUI
