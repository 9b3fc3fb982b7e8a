// The pause, question and result dialogs of the game tables, and their buttons.
// The dialog shows its background enlarged 1.3 times round its centre, with
// the buttons in unscaled panel points; the texts below are placed to stay
// clear of the buttons and of the labels the dialogs add.
#include "ArtSet.h"
#include "Buttons.h"
#include "Draw.h"
#include "Icons.h"
#include "Panels.h"
#include "Suits.h"

namespace artgen {
namespace {

constexpr double DIALOG_W = 723, DIALOG_H = 533;

void suitRow(cairo_t* cr, double cx, double cy, double size, double gap) {
    const Suit suits[4] = {Suit::Spades, Suit::Hearts, Suit::Clubs, Suit::Diamonds};
    for (int i = 0; i < 4; ++i) {
        const double x = cx + (i - 1.5) * gap;
        cairo_new_path(cr);
        circle(cr, x, cy, size * 0.78);
        setColour(cr, rgb(0xFFFBF0));
        cairo_fill_preserve(cr);
        strokeWith(cr, rgb(0xC9A227), 1.5);
        drawSuit(cr, suits[i], x, cy, size);
    }
}

void questionDialog(Canvas& c, const char* title, Icon icon, const char* body) {
    PanelStyle style;
    style.title = title;
    drawPanel(c, style);
    cairo_t* cr = c.cr();
    cairo_new_path(cr);
    circle(cr, DIALOG_W / 2, 190, 44);
    setColour(cr, rgb(0x000000, 0.2));
    cairo_fill(cr);
    drawIcon(cr, icon, DIALOG_W / 2, 190, 64, rgb(0xFFE08A));
    drawBodyLines(c, body, 268, 30, 42);
}

void completedDialog(Canvas& c) {
    PanelStyle style;
    style.title = "Well Done!";
    drawPanel(c, style);
    cairo_t* cr = c.cr();
    // A burst of light in the middle, behind the count of any credits won.
    cairo_new_path(cr);
    radialSource(cr, DIALOG_W / 2, 235, 190, {{0, rgb(0xFFE89A, 0.35)}, {1, rgb(0xFFE89A, 0)}});
    cairo_rectangle(cr, 30, 110, DIALOG_W - 60, 260);
    cairo_fill(cr);
    for (int side = -1; side <= 1; side += 2)
        for (int i = 0; i < 3; ++i) {
            cairo_new_path(cr);
            const double x = DIALOG_W / 2 + side * (255 + i * 14), y = 150 + i * 62, r = 16 - i * 3;
            star(cr, x, y, r, r * 0.45, 5);
            setColour(cr, rgb(0xFFD54A, 0.9 - i * 0.2));
            cairo_fill(cr);
        }
    drawBodyLines(c, "Play again?", 346, 32, 0);
}

}  // namespace

void addDialogArt(ArtSet& set) {
    set.picture(GFX, "popbg.png", DIALOG_W, DIALOG_H, [](Canvas& c) {
        PanelStyle style;
        drawPanel(c, style);
        suitRow(c.cr(), DIALOG_W / 2, 20 + 7 + 10 + 39, 26, 58);
    });
    set.picture(GFX, "popexit.png", DIALOG_W, DIALOG_H, [](Canvas& c) {
        questionDialog(c, "Leave Game?", Icon::Exit, "Return to the main menu?\nThis game will be lost.");
    });
    set.picture(GFX, "popautocomplete.png", DIALOG_W, DIALOG_H, [](Canvas& c) {
        questionDialog(c, "Auto Complete", Icon::Cards, "All cards are face up.\nFinish the game automatically?");
    });
    set.picture(GFX, "popcompleted.png", DIALOG_W, DIALOG_H, completedDialog);

    set.picture(GFX, "yes.png", 230, 86, [](Canvas& c) { drawTextButton(c, "Yes", Tone::Green, Icon::Check); });
    set.picture(GFX, "no.png", 230, 86, [](Canvas& c) { drawTextButton(c, "No", Tone::Red, Icon::Cross); });
    set.picture(GFX, "ok.png", 230, 86, [](Canvas& c) { drawTextButton(c, "OK", Tone::Green, Icon::Check); });
    set.picture(GFX, "restartnewgame.png", 318, 80,
                [](Canvas& c) { drawTextButton(c, "New Game", Tone::Blue, Icon::Refresh); });
    set.picture(GFX, "gotomenu.png", 318, 80, [](Canvas& c) { drawTextButton(c, "Main Menu", Tone::Gold, Icon::Home); });
    set.picture(GFX, "cancelbutton.png", 318, 80,
                [](Canvas& c) { drawTextButton(c, "Continue", Tone::Green, Icon::Play); });
}

}  // namespace artgen
