// Picture files (NAME.AFP, 64000 raw pixels) and palette files (NAME.PAL,
// 768 bytes), and the palette fades. Missing files are skipped silently.
#pragma once

void LoadPicture(const char* name);    // onto ActivePage
void LoadPalette(const char* name);    // into PaletteBuffer, then ApplyPalette
void FadeOut();                        // PaletteBuffer down to black, 64 x 10 ms
void FadeInPalette(const char* name);  // black up to the file's palette
