#pragma once
// The editor's scoreboard: a transparent container with a large lower line and a small upper line,
// both centred, whose texts, colours and fades the editor drives.

#include "sdk/vstgui/TextControls.h"
#include "sdk/vstgui/ViewContainer.h"

namespace VSTGUI {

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
