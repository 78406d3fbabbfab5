#pragma once
// The kit's text views: a label that word-wraps its text over several lines, an editable field that
// shows its text wrapped the same way, and a one-line field that starts editing on the first click.

#include "sdk/vstgui/TextControls.h"

namespace VSTGUI {

// Message bodies and preset descriptions. Carriage returns read as spaces; line breaks already in
// the text are kept.
class TQGUITextField : public CTextLabel {
 public:
  explicit TQGUITextField(const CRect& size);

  // true: the lines are centred vertically; false: the first baseline is one font size below the top.
  bool m_centerVertically = true;

 protected:
  void drawPlatformText(CDrawContext* context, IPlatformString* string, const CRect& size) override;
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

// Draws `text` wrapped into `rect` with the label's font and colour. Shared by the two wrapping views.
void TQGUIDrawWrappedText(CDrawContext* context, const CParamDisplay& label, const std::string& text,
                          const CRect& rect, bool centerVertically, bool editVariant);

}  // namespace VSTGUI
