#pragma once
// The editor's scoreboard: a transparent container with a large lower line and a small upper line,
// both centred, whose texts, colours and fades the editor drives.

#include "sdk/vstgui/TextControls.h"
#include "sdk/vstgui/ViewContainer.h"

namespace VSTGUI {

// A centred line of the scoreboard. A text wider than the line shows its start and ends with
// an ellipsis, so that a long preset name is never cut on both sides; a text that fits is drawn
// as a plain label draws it. The label keeps the whole text.
class TQGUIScoreboardLine : public CTextLabel {
 public:
  explicit TQGUIScoreboardLine(const CRect& size);

 protected:
  void drawPlatformText(CDrawContext* context, IPlatformString* string, const CRect& size) override;
};

class TQGUIScoreboardDisplay : public CViewContainer {
 public:
  TQGUIScoreboardDisplay(const CRect& size, float scale);

  void SetBackgroundColor(CColor color);
  // The line's colour keeps its red, green and blue; only the alpha changes.
  void SetPrimaryLabelAlpha(uint8 alpha);
  void SetSecondaryLabelAlpha(uint8 alpha);

  CTextLabel* m_primaryLabel = nullptr;    // the large lower line
  CTextLabel* m_secondaryLabel = nullptr;  // the small upper line
};

}  // namespace VSTGUI
