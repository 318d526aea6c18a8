#include "sheet_text.h"

#include <string>
#include "draw.h"
#include "sheet_colours.h"
#include "sheet_layout.h"

namespace datagen {

using namespace sheet;

static TextStyle GoldText() {
    TextStyle style;
    for (int row = 0; row < 8; ++row) style.Rows.push_back(static_cast<uint8_t>(FontRow0 + row));
    style.Shadow = FontShadow;
    return style;
}

Image SmallReadoutGlyph(const Assets& assets, char c, uint8_t ink, uint8_t back) {
    Image cell = MakeImage(4, 5, back);
    DrawString(cell, assets.Tiny, 0, 0, std::string(1, c), {{ink}, -1});
    return cell;
}

void DrawSheetNumerals(Image& sheet, const Assets& assets) {
    for (int digit = 0; digit <= 10; ++digit) {
        Rect r = SmallNumeralRect(digit);
        Blit(sheet, r.X, r.Y,
             SmallReadoutGlyph(assets, digit == 10 ? '%' : static_cast<char>('0' + digit), LcdInk, LcdBack));
    }
    // The time read-out: amber figures on the LCD back, lit from above; every
    // row stays bright enough that the numerals are told apart (0 and 8 differ
    // only in the middle row).
    TextStyle amber{{AmberInk, AmberInk, AmberInk, AmberInk, AmberMid, AmberMid, AmberMid, AmberDark}, -1};
    for (int digit = 0; digit <= 9; ++digit) {
        Rect r = NumeralRect(digit);
        FillRect(sheet, r.X, r.Y, r.X + r.W - 1, r.Y + r.H - 1, LcdBack);
        std::string text(1, static_cast<char>('0' + digit));
        int width = TextWidth(assets.Large, text);
        DrawString(sheet, assets.Large, r.X + (5 - width + 1) / 2, r.Y + 1, text, amber);
    }
}

void DrawSheetFont(Image& sheet, const Assets& assets) {
    TextStyle gold = GoldText();
    for (int index = 1; index <= 36; ++index) {
        char c = index <= 26 ? static_cast<char>('A' + index - 1) : static_cast<char>('0' + index - 27);
        Rect r = FontRect(index);
        std::string text(1, c);
        int width = TextWidth(assets.Large, text);
        Image cell = MakeImage(6, 10);
        DrawString(cell, assets.Large, (5 - width + 1) / 2, 1, text, gold);
        Blit(sheet, r.X, r.Y, cell);
    }
}

// Text of the large font inside a w x h image (one line, top row 0, shadow
// clipped at the edges), centred.
static Image LabelImage(const Assets& assets, int w, int h, const std::string& text, const TextStyle& style,
                        uint8_t back) {
    Image image = MakeImage(w, h, back);
    DrawCentred(image, assets.Large, (w - 1) / 2 + 1, 0, text, style);
    return image;
}

void DrawSheetPrompts(Image& sheet, const Assets& assets) {
    TextStyle gold = GoldText();
    Blit(sheet, PlayerLabelRect.X, PlayerLabelRect.Y, LabelImage(assets, 35, 9, "PLAYER", gold, Black));
    Blit(sheet, PlayerPromptRect.X, PlayerPromptRect.Y, LabelImage(assets, 107, 9, "PRESS FIRE KEY", gold, Black));
    for (int player = 1; player <= 4; ++player) {
        uint8_t light = PlayerLight(player);
        TextStyle own{{light, light, static_cast<uint8_t>(light + 1), static_cast<uint8_t>(light + 1),
                       static_cast<uint8_t>(light + 1), static_cast<uint8_t>(light + 1),
                       static_cast<uint8_t>(light + 2), static_cast<uint8_t>(light + 2)},
                      FontShadow};
        Rect r = PlayerNumberRect(player);
        Blit(sheet, r.X, r.Y, LabelImage(assets, 5, 9, std::to_string(player), own, Black));
    }
    // The quit question on a dark red band with light ends.
    Image banner = MakeImage(ConfirmBannerRect.W, ConfirmBannerRect.H, DimRed);
    FillRect(banner, 0, 0, 1, 8, LightRed);
    FillRect(banner, 180, 0, 181, 8, LightRed);
    DrawCentred(banner, assets.Large, 92, 0, "QUIT THE GAME? Y/N", gold);
    Blit(sheet, ConfirmBannerRect.X, ConfirmBannerRect.Y, banner);
}

void DrawHighScoreTitle(Image& sheet, const Assets& assets) {
    Image title = MakeImage(HighScoreTitleRect.W, HighScoreTitleRect.H);
    Image mask = Scale2x(TextMask(assets.Large, "HIGH SCORES"));
    int x = (title.Width - mask.Width) / 2, y = 3;
    // Diagonal bands of the cycled colours make the idle display's colour
    // cycling run across the letters as a wave.
    MaskStyle style;
    style.Fill = [](int mx, int my) { return static_cast<uint8_t>(TitleFirst + ((mx + my) / 3) % 10); };
    style.Outline = TitleOutline;
    style.Shadow = TitleShadow;
    DrawMask(title, x, y, mask, style);
    for (int i = 0; i < title.Width; ++i) {
        uint8_t band = static_cast<uint8_t>(TitleFirst + (i / 4) % 10);
        if (i % 2 == 0) PutPixel(title, i, 25, band);
    }
    Blit(sheet, HighScoreTitleRect.X, HighScoreTitleRect.Y, title);
}

}  // namespace datagen
