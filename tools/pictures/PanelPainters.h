#pragma once
// Painters of the window's panels, backdrops, titles, logos, textures and dialog
// backgrounds: everything that is not a control.

#include "tools/pictures/Picture.h"

namespace pictures {

FramePainter sectionTitle(const char* text);
FramePainter metalBackground();
FramePainter productLogo();
FramePainter makerLogo();
FramePainter verticalDivider();
FramePainter knobPlate();
FramePainter filterPlate();
FramePainter lfoScreen(bool disabled);
FramePainter greyOut();
FramePainter textureTile(bool grey);
FramePainter displayUnderglow();

enum class DialogKind { Message, Options, Presets, SavePreset };
FramePainter dialogBackground(DialogKind kind);

} // namespace pictures
