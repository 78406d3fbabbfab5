// The view tree: relative coordinates, drawing order and clipping, hit-testing, mouse
// capture, hover notifications, modifier presses, invalidation and focus.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "sdk/vstgui/Control.h"
#include "sdk/vstgui/Frame.h"
#include "sdk/vstgui/ImageProbe.h"

using namespace VSTGUI;

namespace {
const CColor kRed(255, 0, 0);
const CColor kBlue(0, 0, 255);

std::vector<std::string>* gLog = nullptr;
void log(const std::string& line) {
    if (gLog)
        gLog->push_back(line);
}

std::string pointText(const CPoint& p) { return std::to_string(int(p.x)) + "," + std::to_string(int(p.y)); }

// A view that fills itself with a colour and logs its mouse events (points as received).
class Probe : public CView {
public:
    Probe(const std::string& name, const CRect& r, CColor color = kRed,
          CMouseEventResult downResult = kMouseEventHandled)
        : CView(r), m_name(name), m_color(color), m_downResult(downResult) {}
    void draw(CDrawContext* ctx) override {
        ctx->setFillColor(m_color);
        ctx->drawRect(getViewSize(), kDrawFilled);
        ++draws;
        if (invalidateWhileDrawing)
            invalid();
        setDirty(false);
    }
    CMouseEventResult onMouseDown(CPoint& p, const CButtonState&) override {
        log(m_name + " down " + pointText(p));
        return m_downResult;
    }
    CMouseEventResult onMouseMoved(CPoint& p, const CButtonState&) override {
        log(m_name + " moved " + pointText(p));
        return kMouseEventHandled;
    }
    CMouseEventResult onMouseUp(CPoint& p, const CButtonState&) override {
        log(m_name + " up " + pointText(p));
        return kMouseEventHandled;
    }
    bool onWheel(const CPoint& p, const CMouseWheelAxis&, const float&, const CButtonState&) override {
        log(m_name + " wheel " + pointText(p));
        return true;
    }
    int draws = 0;
    bool invalidateWhileDrawing = false;

private:
    std::string m_name;
    CColor m_color;
    CMouseEventResult m_downResult;
};

class HoverLog : public IMouseObserver {
public:
    void onMouseEntered(CView* view, CFrame*) override { log("enter " + nameOf(view)); }
    void onMouseExited(CView* view, CFrame*) override { log("exit " + nameOf(view)); }
    std::map<CView*, std::string> names;

private:
    std::string nameOf(CView* v) { return names.count(v) ? names[v] : "?"; }
};

// frame 200 x 100: container C at (50, 20) 100 x 60 holding A (0,0,40,40) and B
// (20,20,60,70) on top of A; a plain view P at (0,0,30,30) on the frame.
class Tree : public testing::Test {
protected:
    void SetUp() override {
        gLog = &events;
        frame = new CFrame(CRect(0, 0, 200, 100), nullptr);
        frame->setBackgroundColor(CColor(0, 0, 0, 0));
        container = new CViewContainer(CRect(50, 20, 150, 80));
        container->setBackgroundColor(kBlue);
        a = new Probe("A", CRect(0, 0, 40, 40));
        b = new Probe("B", CRect(20, 20, 60, 70), CColor(0, 255, 0));
        p = new Probe("P", CRect(0, 0, 30, 30));
        container->addView(a);
        container->addView(b);
        frame->addView(container);
        frame->addView(p);
        hover.names = {{a, "A"}, {b, "B"}, {p, "P"}, {container, "C"}};
        frame->registerMouseObserver(&hover);
    }
    void TearDown() override {
        frame->forget();
        gLog = nullptr;
    }
    void press(double x, double y, int32 buttons = kLButton) {
        CPoint where(x, y);
        frame->onMouseDown(where, buttons);
    }
    void move(double x, double y, int32 buttons = kLButton) {
        CPoint where(x, y);
        frame->onMouseMoved(where, buttons);
    }
    void release(double x, double y) {
        CPoint where(x, y);
        frame->onMouseUp(where, kLButton);
    }
    std::vector<std::string> events;
    HoverLog hover;
    CFrame* frame = nullptr;
    CViewContainer* container = nullptr;
    Probe* a = nullptr;
    Probe* b = nullptr;
    Probe* p = nullptr;
};
}  // namespace

TEST_F(Tree, DrawsChildrenAtRelativePositionsLaterOnesOnTopClippedToTheContainer) {
    // B reaches past the container's bottom edge (70 > 60): that part is clipped.
    vktest::Canvas canvas(200, 100);
    frame->drawTo(canvas.context());
    EXPECT_TRUE(vktest::matches(canvas.at(55, 25), kRed));            // A
    EXPECT_TRUE(vktest::matches(canvas.at(75, 45), CColor(0, 255, 0)));  // B over A
    EXPECT_TRUE(vktest::matches(canvas.at(140, 30), kBlue));          // container background
    EXPECT_TRUE(vktest::matches(canvas.at(100, 79), CColor(0, 255, 0)));
    EXPECT_EQ(canvas.at(100, 85).a, 0);                               // clipped below the container
    EXPECT_EQ(canvas.at(160, 50).a, 0);

    // Alpha of a container dims its children; a hidden view is not drawn.
    container->setAlphaValue(0.5f);
    p->setVisible(false);
    vktest::Canvas dimmed(200, 100);
    frame->drawTo(dimmed.context());
    EXPECT_NEAR(dimmed.at(55, 25).a, 128, 3);
    EXPECT_EQ(dimmed.at(10, 10).a, 0);
}

TEST_F(Tree, PressGoesToTheTopmostViewInItsParentsCoordinatesAndCapturesMovesAndRelease) {
    press(75, 45);  // inside both A and B: B is on top
    move(190, 95);  // far outside: still B's
    release(190, 95);
    press(55, 25);  // A alone
    std::vector<std::string> expected = {"enter B", "B down 25,25", "exit B", "B moved 140,75",
                                         "B up 140,75", "enter A", "A down 5,5"};
    EXPECT_EQ(events, expected);
}

TEST_F(Tree, HiddenAndMouseDisabledViewsLetPressesThroughButDisabledContainersBlockTheirChildren) {
    b->setMouseEnabled(false);
    press(75, 45);
    EXPECT_EQ(events.back(), "A down 25,25");

    // An overlay without mouse input over everything never takes a press.
    auto* overlay = new Probe("O", CRect(0, 0, 200, 100));
    overlay->setMouseEnabled(false);
    overlay->setMouseableArea(CRect());
    frame->addView(overlay);
    press(10, 10);
    EXPECT_EQ(events.back(), "P down 10,10");

    events.clear();
    container->setMouseEnabled(false);
    press(55, 25);
    p->setVisible(false);
    press(10, 10);
    EXPECT_TRUE(std::none_of(events.begin(), events.end(), [](const std::string& e) {
        return e.find("down") != std::string::npos;
    }));
}

TEST_F(Tree, HoverReportsOnePairPerChangeOfTheDeepestView) {
    move(55, 25, 0);   // A
    move(56, 26, 0);   // still A: nothing new
    move(75, 45, 0);   // B
    move(140, 30, 0);  // the container itself
    move(190, 95, 0);  // nothing
    CPoint outside(-1, -1);
    frame->onMouseExited(outside, 0);
    std::vector<std::string> expected = {"enter A", "exit A", "enter B", "exit B", "enter C", "exit C"};
    EXPECT_EQ(events, expected);

    // A view removed from the tree while hovered is forgotten without notifications.
    events.clear();
    move(10, 10, 0);
    frame->removeView(p);
    move(12, 12, 0);
    EXPECT_EQ(events, (std::vector<std::string>{"enter P"}));
}

namespace {
class ModifierListener : public IControlListener {
public:
    void valueChanged(CControl*) override { log("value"); }
    int32 controlModifierClicked(CControl*, CButtonState buttons) override {
        log("modifier " + std::to_string(buttons.getModifierState() | (buttons & kRButton)));
        return answer;
    }
    int32 answer = 1;
};

class PressControl : public CControl {
public:
    using CControl::CControl;
    CMouseEventResult onMouseDown(CPoint&, const CButtonState&) override {
        log("control down");
        return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
    }
};
}  // namespace

TEST_F(Tree, ModifierPressesGoToTheListenerFirstAndAreConsumedWhenItSaysSo) {
    ModifierListener listener;
    auto* control = new PressControl(CRect(160, 0, 200, 40), &listener, 1);
    frame->addView(control);
    struct Case {
        int32 buttons;
        int32 answer;
        std::vector<std::string> expected;
    } cases[] = {
        {kLButton, 1, {"control down"}},
        {kLButton | kShift, 1, {"modifier 16"}},
        {kLButton | kControl, 1, {"modifier 32"}},
        {kLButton | kAlt, 1, {"modifier 64"}},
        {kRButton, 1, {"modifier 8"}},
        {kLButton | kShift, 0, {"modifier 16", "control down"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.buttons);
        events.clear();
        listener.answer = c.answer;
        press(170, 10, c.buttons);
        std::vector<std::string> got;
        for (const auto& e : events)
            if (e.rfind("enter", 0) != 0 && e.rfind("exit", 0) != 0)
                got.push_back(e);
        EXPECT_EQ(got, c.expected);
    }
}

TEST_F(Tree, InvalidationOnlyMarksAndCollectsTheAreaEvenFromInsideDraw) {
    vktest::Canvas canvas(200, 100);
    frame->drawTo(canvas.context());
    EXPECT_TRUE(frame->getDirtyRect().isEmpty());
    EXPECT_FALSE(frame->isDirty());

    a->invalid();
    EXPECT_TRUE(a->isDirty());
    EXPECT_EQ(frame->getDirtyRect(), CRect(50, 20, 90, 60));  // A in frame coordinates

    // A view that invalidates itself while drawing is drawn once per pass.
    a->invalidateWhileDrawing = true;
    int before = a->draws;
    frame->drawDirty(canvas.context());
    EXPECT_EQ(a->draws, before + 1);
    EXPECT_EQ(frame->getDirtyRect(), CRect(50, 20, 90, 60));
    frame->drawDirty(canvas.context());
    EXPECT_EQ(a->draws, before + 2);

    // Views only marked dirty (a value or text changed) are collected by the frame's idle.
    a->invalidateWhileDrawing = false;
    frame->drawDirty(canvas.context());
    EXPECT_TRUE(frame->getDirtyRect().isEmpty());
    p->setDirty(true);
    frame->idle();
    EXPECT_EQ(frame->getDirtyRect(), CRect(0, 0, 30, 30));
}

TEST_F(Tree, SizeToFitTakesTheChildrensExtentAndKeepsTheTopLeftCorner) {
    ASSERT_TRUE(container->sizeToFit());
    EXPECT_EQ(container->getViewSize(), CRect(50, 20, 110, 90));
    EXPECT_EQ(container->getMouseableArea(), container->getViewSize());
}

TEST_F(Tree, ViewsFindTheirFrameAndEditorAndConvertCoordinates) {
    struct Editor : VSTGUIEditorInterface {
    } editor;
    frame->setEditor(&editor);
    EXPECT_EQ(b->getFrame(), frame);
    EXPECT_EQ(b->getEditor(), &editor);
    EXPECT_EQ(b->getParentView(), container);
    CPoint pt(1, 2);
    b->localToFrame(pt);
    EXPECT_EQ(pt, CPoint(51, 22));
    b->frameToLocal(pt);
    EXPECT_EQ(pt, CPoint(1, 2));
    CView loose(CRect(0, 0, 1, 1));
    EXPECT_EQ(loose.getFrame(), nullptr);
}

namespace {
class KeyView : public CView {
public:
    using CView::CView;
    int32 onKeyDown(VstKeyCode& key) override {
        log("view key " + std::to_string(key.character));
        return 1;
    }
    void takeFocus() override { log("take focus"); }
    void looseFocus() override { log("loose focus"); }
};

struct Hook : IKeyboardHook {
    int32 onKeyDown(const VstKeyCode& key, CFrame*) override {
        log("hook key " + std::to_string(key.character));
        return key.character == 'h' ? 1 : -1;
    }
    int32 onKeyUp(const VstKeyCode&, CFrame*) override { return -1; }
};
}  // namespace

TEST_F(Tree, KeysGoToHooksBeforeTheFocusView) {
    auto* keys = new KeyView(CRect(0, 90, 10, 100));
    frame->addView(keys);
    Hook hook;
    frame->registerKeyboardHook(&hook);
    frame->setFocusView(keys);
    VstKeyCode h{'h', 0, 0};
    VstKeyCode x{'x', 0, 0};
    frame->onKeyDown(h);
    frame->onKeyDown(x);
    frame->unregisterKeyboardHook(&hook);
    press(55, 25);  // a press elsewhere ends the focus
    EXPECT_EQ(frame->getFocusView(), nullptr);
    std::vector<std::string> expected = {"take focus", "hook key 104", "hook key 120", "view key 120",
                                         "enter A",    "loose focus",  "A down 5,5"};
    EXPECT_EQ(events, expected);
}

// The container C as a modal view: while it is set, a view outside it takes no press, no
// move, no wheel and no key, neither the focus nor the pointer's hover; the views inside it
// take all of them. A view that had the keyboard loses it when the modal view comes.
TEST_F(Tree, AModalViewAloneTakesPressesMovesWheelAndKeys) {
    auto* keys = new KeyView(CRect(0, 90, 10, 100));
    frame->addView(keys);
    Hook hook;
    frame->registerKeyboardHook(&hook);
    frame->setFocusView(keys);
    const auto wheel = [&](double x, double y) {
        return frame->onWheel(CPoint(x, y), kMouseWheelAxisY, 1.f, CButtonState());
    };
    VstKeyCode x{'x', 0, 0};

    ASSERT_TRUE(frame->setModalView(container));
    EXPECT_EQ(frame->getFocusView(), nullptr);
    EXPECT_FALSE(frame->setFocusView(keys));
    EXPECT_EQ(frame->onKeyDown(x), -1);
    EXPECT_EQ(frame->onKeyUp(x), -1);
    move(10, 10, 0);  // over P
    press(10, 10);
    release(10, 10);
    EXPECT_FALSE(wheel(10, 10));
    EXPECT_EQ(frame->getMouseOverView(), nullptr);
    move(55, 25, 0);  // over A, inside C
    press(55, 25);
    release(55, 25);
    EXPECT_TRUE(wheel(55, 25));
    std::vector<std::string> expected = {"take focus", "loose focus", "enter A", "A down 5,5", "A up 5,5",
                                         "A wheel 5,5"};
    EXPECT_EQ(events, expected);

    // Gone, it leaves everything as before; a view removed from the tree stops being modal.
    events.clear();
    ASSERT_TRUE(frame->setModalView(nullptr));
    press(10, 10);
    EXPECT_TRUE(frame->setFocusView(keys));
    EXPECT_EQ(frame->onKeyDown(x), 1);
    ASSERT_TRUE(frame->setModalView(container));
    frame->removeView(container);
    EXPECT_EQ(frame->getModalView(), nullptr);
    press(12, 12);
    frame->unregisterKeyboardHook(&hook);
    expected = {"exit A", "enter P", "P down 10,10", "take focus", "hook key 120", "view key 120", "loose focus",
                "exit P",     "enter P",      "P down 12,12"};
    EXPECT_EQ(events, expected);
}

namespace {
// A probe that answers its points with a chosen kind.
class KindProbe : public Probe {
public:
    KindProbe(const std::string& name, const CRect& r, CHitKind kind, CMouseEventResult downResult = kMouseEventHandled)
        : Probe(name, r, kRed, downResult), m_kind(kind) {}
    CHitKind hitKindAt(const CPoint& where, const CButtonState& buttons) override {
        return hitTest(where, buttons) ? m_kind : CHitKind::none;
    }

private:
    CHitKind m_kind;
};
}  // namespace

// Two views over one point of a frame of their own: the press, the wheel and the pointer all
// go to the view that takes the point by the kinds the views answer, the lower one first where
// the upper one lets it show through. A bare view (a picture) never takes the point from a view
// beneath; an opaque container hides what lies beneath even when it declines the press; an empty
// one only draws its colour.
TEST(HitOrder, PressWheelAndPointerGoToTheViewThatTakesThePoint) {
    struct Case {
        const char* name;
        std::function<CView*()> lower, upper;
        const char* taker;  // "L", "U" or "" (nothing takes the point)
    };
    const CRect r(10, 10, 50, 50);
    const auto probe = [r](const char* name, CHitKind kind) {
        return [=] { return static_cast<CView*>(new KindProbe(name, r, kind)); };
    };
    const auto picture = [r] { return new CView(r); };
    const auto opaque = [r](bool withChild) {
        return [=] {
            auto* box = new CViewContainer(r);
            if (withChild)  // a child away from the point, which it declines
                box->addView(new Probe("child", CRect(30, 30, 40, 40)));
            return static_cast<CView*>(box);
        };
    };
    // A transparent container holding only a picture: its point shows what lies beneath.
    const auto framedPicture = [r] {
        auto* box = new CViewContainer(r);
        box->setTransparency(true);
        box->addView(new CView(CRect(0, 0, r.getWidth(), r.getHeight())));
        return static_cast<CView*>(box);
    };
    const Case cases[] = {
        {"a picture in a transparent container over solid", probe("L", CHitKind::solid), framedPicture, "L"},
        {"see-through over solid", probe("L", CHitKind::solid), probe("U", CHitKind::seeThrough), "L"},
        {"see-through over see-through", probe("L", CHitKind::seeThrough), probe("U", CHitKind::seeThrough), "U"},
        {"solid over solid", probe("L", CHitKind::solid), probe("U", CHitKind::solid), "U"},
        {"solid over see-through", probe("L", CHitKind::seeThrough), probe("U", CHitKind::solid), "U"},
        {"picture over see-through", probe("L", CHitKind::seeThrough), picture, "L"},
        {"see-through over a picture", picture, probe("U", CHitKind::seeThrough), "U"},
        {"opaque container over solid", probe("L", CHitKind::solid), opaque(true), ""},
        {"see-through over an empty opaque container", opaque(false), probe("U", CHitKind::seeThrough), "U"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> events;
        gLog = &events;
        auto* frame = new CFrame(CRect(0, 0, 100, 100), nullptr);
        CView* lower = c.lower();
        CView* upper = c.upper();
        frame->addView(lower);
        frame->addView(upper);
        CPoint where(20, 20);
        frame->onMouseDown(where, CButtonState(kLButton));
        const bool wheelUsed = frame->onWheel(where, kMouseWheelAxisY, 1.f, CButtonState());
        const std::string taker = c.taker;
        std::vector<std::string> expected;
        if (!taker.empty())
            expected = {taker + " down 20,20", taker + " wheel 20,20"};  // in the parent's coordinates
        EXPECT_EQ(events, expected);
        EXPECT_EQ(wheelUsed, !taker.empty());
        CView* pointed = frame->getViewAt(where, true);
        if (taker.empty())
            EXPECT_EQ(pointed, upper);  // the container that hid the point
        else
            EXPECT_EQ(pointed, taker == "L" ? lower : upper);
        frame->forget();
        gLog = nullptr;
    }
}
