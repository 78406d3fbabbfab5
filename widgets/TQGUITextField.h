#pragma once
// The kit's text views: a label that word-wraps its text over several lines, an editable field that
// shows its text wrapped the same way, and a one-line field that starts editing on the first click.

#include <string>
#include <vector>

#include "sdk/vstgui/TextControls.h"

namespace VSTGUI {

// Message bodies and preset descriptions. Carriage returns read as spaces; line breaks already in
// the text are kept. A field that scrolls with the wheel shows a text taller than itself a part at
// a time, from the top, never scrolled past the text's last line.
class TQGUITextField : public CTextLabel {
 public:
  explicit TQGUITextField(const CRect& size);

  // A new text is shown from its top.
  void setText(UTF8StringPtr text) override;
  bool onWheel(const CPoint& where, const CMouseWheelAxis& axis, const float& distance,
               const CButtonState& buttons) override;
  // How far, in pixels, the text is scrolled up.
  double getScrollOffset() const { return m_scrollOffset; }

  // true: the lines are centred vertically; false: the first baseline is one font size below the top.
  bool m_centerVertically = true;
  // Whether the wheel scrolls a text that reaches below the field.
  bool m_scrollsWithWheel = false;

 protected:
  void drawPlatformText(CDrawContext* context, IPlatformString* string, const CRect& size) override;

 private:
  double m_scrollOffset = 0;
  // How far the text reaches below the field, as last drawn; the wheel scrolls no further.
  double m_scrollRange = 0;
  double m_linePitch = 0;
};

// The save dialog's description: editable, shown wrapped while not being edited. Its wrapping
// measures line breaks as part of a line and keeps carriage returns.
class TQGUITextFieldEdit : public CTextEdit {
 public:
  TQGUITextFieldEdit(CRect& size, IControlListener* listener, int32_t tag);

  bool m_centerVertically = true;

 protected:
  void drawPlatformText(CDrawContext* context, IPlatformString* string, const CRect& size) override;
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

// A text wrapped into a rectangle: its lines and where they are drawn.
struct TQGUIWrappedText {
  std::vector<std::string> lines;
  double x = 0;
  double firstBaseline = 0;
  double linePitch = 0;
  // Below the last line's descenders.
  double bottom = 0;
};

// Wraps `text` into `rect` with the label's font, which `context` then has selected.
TQGUIWrappedText TQGUIWrapIntoRect(CDrawContext* context, const CParamDisplay& label, const std::string& text,
                                   const CRect& rect, bool centerVertically, bool editVariant);
// Draws the lines `dy` pixels lower than they were laid out, in the label's font colour.
void TQGUIDrawWrappedLines(CDrawContext* context, const CParamDisplay& label, const TQGUIWrappedText& wrapped,
                           double dy = 0);
// Draws `text` wrapped into `rect` with the label's font and colour. Shared by the two wrapping views.
void TQGUIDrawWrappedText(CDrawContext* context, const CParamDisplay& label, const std::string& text,
                          const CRect& rect, bool centerVertically, bool editVariant);

}  // namespace VSTGUI
