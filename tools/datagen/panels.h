// The two panels of the sprite sheet, drawn below the play area.
#pragma once
#include "assets.h"
#include "image.h"

namespace datagen {

void DrawStatusPanel(Image& sheet, const Assets& assets);
void DrawEditorPanel(Image& sheet, const Assets& assets);

}  // namespace datagen
