#pragma once
// The kit's text views: a label that word-wraps its text over several lines, an editable field that
// shows its text wrapped the same way, and a one-line field that starts editing on the first click.

#include <string>
#include <vector>

#include "sdk/vstgui/TextControls.h"

namespace VSTGUI {

// A text wrapped into a rectangle: its lines and where they are drawn.
struct TQGUIWrappedText {
  std::vector<std::string> lines;
  double x = 0;
  double firstBaseline = 0;
  double linePitch = 0;
  // Below the last line's descenders.
  double bottom = 0;
};

// The vertical scroll of a wrapped text taller than its view, shared by the views that wrap: the
// wheel moves it three lines a notch, from the text's start down to where its last line is the
// view's last, and no further.
class TQGUIWrappedScroll {
 public:
  // How far, in pixels, `wrapped` is scrolled up in `rect` as it is drawn now: the offset kept,
  // but no further than the text reaches below `rect` (a new font or size may have shortened it).
  double shownIn(const TQGUIWrappedText& wrapped, const CRect& rect) const;
  // `notches` of the wheel on `axis` over `view`, which shows `wrapped` laid out in its
  // rectangle as it draws it; up (towards the start) positive; only the vertical wheel scrolls.
  // True, with `view` to be redrawn, when the text moved.
  bool wheel(CParamDisplay& view, const TQGUIWrappedText& wrapped, const CMouseWheelAxis& axis, float notches);
  void toStart() { m_offset = 0; }
  double offset() const { return m_offset; }
  // Draws the lines as scrolled, cut at the edges of `rect`.
  void draw(CDrawContext* context, const CParamDisplay& label, const TQGUIWrappedText& wrapped,
            const CRect& rect) const;

 private:
  // How far the text reaches below `rect`, in whole pixels: the furthest it scrolls.
  static double rangeIn(const TQGUIWrappedText& wrapped, const CRect& rect);

  double m_offset = 0;
};

// Message bodies and preset descriptions. Carriage returns read as spaces; line breaks already in
// the text are kept. A field that scrolls with the wheel shows a text taller than itself a part at
// a time, from the top, never scrolled past the text's last line. Lines are centred vertically
// only while they fit the field; a longer text shows from its start.
class TQGUITextField : public CTextLabel {
 public:
  explicit TQGUITextField(const CRect& size);

  // A new text is shown from its top.
  void setText(UTF8StringPtr text) override;
  bool onWheel(const CPoint& where, const CMouseWheelAxis& axis, const float& distance,
               const CButtonState& buttons) override;
  // How far, in pixels, the text is scrolled up.
  double getScrollOffset() const { return m_scroll.offset(); }

  // true: the lines are centred vertically while they fit; false: the first baseline is one
  // font size below the top.
  bool m_centerVertically = true;
  // Whether the wheel scrolls a text that reaches below the field.
  bool m_scrollsWithWheel = false;

 protected:
  void drawPlatformText(CDrawContext* context, IPlatformString* string, const CRect& size) override;

 private:
  // `text` laid out in `rect` as this view draws it: the one layout its drawing and its wheel share.
  TQGUIWrappedText layOut(CDrawContext* context, const std::string& text, const CRect& rect) const;
  TQGUIWrappedScroll m_scroll;
};

// The save dialog's description: editable, shown wrapped while not being edited, and then
// scrolled by the wheel as the label is when it is taller than the field (a new text shows from
// its start). Its wrapping measures line breaks as part of a line and keeps carriage returns.
// While the user types, the one line being edited shows, scrolled sideways to keep the caret in
// sight.
class TQGUITextFieldEdit : public CTextEdit {
 public:
  TQGUITextFieldEdit(CRect& size, IControlListener* listener, int32_t tag);

  void setText(UTF8StringPtr text) override;
  bool onWheel(const CPoint& where, const CMouseWheelAxis& axis, const float& distance,
               const CButtonState& buttons) override;

  // true: the lines are centred vertically while they fit.
  bool m_centerVertically = true;

 protected:
  void drawPlatformText(CDrawContext* context, IPlatformString* string, const CRect& size) override;

 private:
  // `text` laid out in `rect` as this view draws it: the one layout its drawing and its wheel share.
  TQGUIWrappedText layOut(CDrawContext* context, const std::string& text, const CRect& rect) const;
  TQGUIWrappedScroll m_scroll;
};

// A one-line field (preset name, author) whose first click opens the editor.
class TQGUITextEdit : public CTextEdit {
 public:
  TQGUITextEdit(CRect& size, IControlListener* listener, int32_t tag);

  CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
  // The in-place editor has taken the keys before they get here.
  int32 onKeyDown(VstKeyCode& key) override;
  int32 onKeyUp(VstKeyCode& key) override;

  // One line at the left of `rect`, vertically centred on the view's height.
  void drawText(CDrawContext* context, const char* text, const CRect& rect);
};

// Wraps `text` into `rect` with the label's font, which `context` then has selected. Centred lines
// that would reach out of `rect` are laid out from its top instead.
TQGUIWrappedText TQGUIWrapIntoRect(CDrawContext* context, const CParamDisplay& label, const std::string& text,
                                   const CRect& rect, bool centerVertically, bool editVariant);
// Draws the lines `dy` pixels lower than they were laid out, in the label's font colour.
void TQGUIDrawWrappedLines(CDrawContext* context, const CParamDisplay& label, const TQGUIWrappedText& wrapped,
                           double dy = 0);

}  // namespace VSTGUI
