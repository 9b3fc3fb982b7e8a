// The online screens (names below "leaderboard/"): the leaderboard's
// background, header, tabs, board, list rows, edit field and buttons, and the
// account panel with its logo and the dimming behind it. Labels on these
// buttons and rows are black, so their faces are light.
#include "ArtSet.h"
#include "Buttons.h"
#include "Draw.h"
#include "Icons.h"
#include "Panels.h"
#include "Text.h"

namespace artgen {
namespace {

const std::string LB = std::string(GFX) + "leaderboard/";  // the screens format their names with "leaderboard/"

void drawBackground(Canvas& c) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    cairo_save(cr);
    cairo_translate(cr, w / 2, h * 0.4);
    cairo_scale(cr, 1, 0.75);
    radialSource(cr, 0, 0, w * 0.75, {{0, rgb(0x1F6E8C)}, {0.6, rgb(0x123F5E)}, {1, rgb(0x081F33)}});
    cairo_paint(cr);
    cairo_restore(cr);
}

void drawHeader(Canvas& c) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    cairo_new_path(cr);
    cairo_rectangle(cr, 0, 0, w, h - 4);
    fillVertical(cr, 0, h, {{0, rgb(0x0B2740)}, {1, rgb(0x16456B)}});
    cairo_new_path(cr);
    cairo_rectangle(cr, 0, h - 5, w, 3);
    linearSource(cr, 0, 0, w, 0, {{0, rgb(0xA8741C)}, {0.5, rgb(0xFFE08A)}, {1, rgb(0xA8741C)}});
    cairo_fill(cr);
    cairo_new_path(cr);
    cairo_rectangle(cr, 0, h - 2, w, 2);
    setColour(cr, rgb(0x000000, 0.35));
    cairo_fill(cr);
}

// Button faces for black labels: raised and light.
void drawLightButton(Canvas& c, Colour top, Colour bottom, Colour lip, bool pressed) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height(), m = 4;
    const double lipH = h * 0.07, faceY = pressed ? m + lipH * 0.6 : m;
    const double r = h * 0.25;
    c.shadow([&](cairo_t* p) { roundedRect(p, m, m + lipH, w - 2 * m, h - 2 * m - lipH, r); }, 0, 1.5, 2.5,
             rgb(0x000000, 0.4));
    cairo_new_path(cr);
    roundedRect(cr, m, m + lipH, w - 2 * m, h - 2 * m - lipH, r);
    setColour(cr, lip);
    cairo_fill(cr);
    cairo_new_path(cr);
    roundedRect(cr, m, faceY, w - 2 * m, h - 2 * m - lipH, r);
    fillVertical(cr, faceY, faceY + h - 2 * m - lipH, {{0, top}, {1, bottom}});
    strokeWith(cr, withAlpha(lip, 0.9), 1.2);
    cairo_new_path(cr);
    roundedRect(cr, m + 4, faceY + 3, w - 2 * m - 8, (h - 2 * m) * 0.4, r * 0.8);
    setColour(cr, rgb(0xFFFFFF, 0.35));
    cairo_fill(cr);
}

void drawBoard(Canvas& c) {
    // Drawn for nine-slice stretching: corners and edges within the outer thirds.
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    cairo_new_path(cr);
    roundedRect(cr, 4, 4, w - 8, h - 8, 30);
    setColour(cr, rgb(0xFFFBF0, 0.96));
    cairo_fill_preserve(cr);
    strokeWith(cr, rgb(0xC9A24A), 4);
    cairo_new_path(cr);
    roundedRect(cr, 12, 12, w - 24, h - 24, 23);
    setColour(cr, rgb(0xE0C27A, 0.8));
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
}

void drawListHeader(Canvas& c) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    cairo_new_path(cr);
    roundedRect(cr, 1, 2, w - 2, h - 4, 12);
    fillVertical(cr, 2, h - 2, {{0, rgb(0x2A6D98)}, {1, rgb(0x15456B)}});
    strokeWith(cr, rgb(0x0B2740), 1.2);
}

void drawStripe(Canvas& c, bool odd) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    cairo_new_path(cr);
    cairo_rectangle(cr, 0, 0, w, h);
    setColour(cr, odd ? rgb(0xFFFFFF, 0.92) : rgb(0xE3EEF7, 0.92));
    cairo_fill(cr);
    cairo_new_path(cr);
    cairo_move_to(cr, 0, h - 0.5);
    cairo_line_to(cr, w, h - 0.5);
    setColour(cr, rgb(0x9FB5CB, 0.8));
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
}

// Stretched to each box's size: a medium field on which both the white
// placeholder and the black text read. The field keeps clear of the picture's
// outer 9% on either side, where the leaderboard's buttons come close; the
// boxes keep their text inside it.
void drawEditBox(Canvas& c) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height(), margin = w * 0.09;
    cairo_new_path(cr);
    roundedRect(cr, margin, 2, w - 2 * margin, h - 4, 12);
    fillVertical(cr, 2, h - 2, {{0, rgb(0x8FA6BE)}, {1, rgb(0xB2C4D6)}});
    strokeWith(cr, rgb(0x4A6580), 2);
    cairo_new_path(cr);
    roundedRect(cr, margin + 2, 4, w - 2 * margin - 4, 8, 6);
    setColour(cr, rgb(0x000000, 0.12));
    cairo_fill(cr);
}

void drawLoginPanel(Canvas& c) {
    PanelStyle style;
    style.inset = 10;
    style.bandHeight = 0;
    style.light = true;
    drawPanel(c, style);
    // A blue header where the logo sits.
    cairo_t* cr = c.cr();
    cairo_new_path(cr);
    roundedRect(cr, 24, 24, c.width() - 48, 96, 20);
    fillVertical(cr, 24, 120, {{0, rgb(0x2A6D98)}, {1, rgb(0x15456B)}});
    strokeWith(cr, rgb(0xC9A24A), 2);
}

void drawLogo(Canvas& c) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    c.shadow([&](cairo_t* p) { roundedRect(p, 8, 8, w - 16, h - 16, 26); }, 0, 3, 5, rgb(0x000000, 0.45));
    cairo_new_path(cr);
    roundedRect(cr, 8, 8, w - 16, h - 16, 26);
    fillVertical(cr, 8, h - 8, {{0, rgb(0xFFE58A)}, {1, rgb(0xD99A22)}});
    strokeWith(cr, rgb(0x8A5A0C), 2.5);
    drawIcon(cr, Icon::Trophy, 58, h / 2, 72, rgb(0x6A4300));
    TextStyle t;
    t.font = Font::SerifBold;
    t.size = 30;
    t.fill = rgb(0x4A2C00);
    drawTextCentred(cr, "Top", 170, h / 2 - 18, t);
    drawTextCentred(cr, "Players", 170, h / 2 + 20, t);
}

}  // namespace

void addLeaderboardArt(ArtSet& set) {
    set.picture(LB, "bg.png", 1280, 800, drawBackground, 1.0);
    set.picture(LB, "header.png", 1280, 123, drawHeader, 2.0);
    // Tabs and buttons: button1 is the selected tab and the normal button face,
    // button3 a tab at rest.
    set.picture(LB, "button1.png", 195, 104,
                [](Canvas& c) { drawLightButton(c, rgb(0xFFF1B8), rgb(0xF2C54A), rgb(0xA8741C), false); });
    set.picture(LB, "buttonfocus1.png", 195, 104,
                [](Canvas& c) { drawLightButton(c, rgb(0xF7D774), rgb(0xD99A22), rgb(0x8A5A0C), true); });
    set.picture(LB, "buttondisabled1.png", 195, 104,
                [](Canvas& c) { drawLightButton(c, rgb(0xD8DCE0), rgb(0xAEB5BC), rgb(0x7C8794), false); });
    set.picture(LB, "button3.png", 195, 104,
                [](Canvas& c) { drawLightButton(c, rgb(0xE8F1F8), rgb(0xB8CCDD), rgb(0x5E7C98), false); });
    set.picture(LB, "button4.png", 150, 69,
                [](Canvas& c) { drawLightButton(c, rgb(0xFFF1B8), rgb(0xF2C54A), rgb(0xA8741C), false); });
    set.picture(LB, "buttonfocus4.png", 150, 69,
                [](Canvas& c) { drawLightButton(c, rgb(0xF7D774), rgb(0xD99A22), rgb(0x8A5A0C), true); });
    set.picture(LB, "board.png", 240, 240, drawBoard);
    set.picture(LB, "popupheader.png", 730, 65, drawListHeader);
    set.picture(LB, "liststripe1.png", 730, 65, [](Canvas& c) { drawStripe(c, true); });
    set.picture(LB, "liststripe2.png", 730, 65, [](Canvas& c) { drawStripe(c, false); });
    set.picture(LB, "editbox1.png", 500, 80, drawEditBox);
    set.picture(LB, "loginbg.png", 574, 720, drawLoginPanel, 2.0);
    set.picture(LB, "leaderlogo.png", 258, 140, drawLogo);
    // Dims the screen behind the account panel; flat, so a low density serves.
    set.picture(LB, "pause.png", 1280, 800, [](Canvas& c) {
        setColour(c.cr(), rgb(0x000000, 0.55));
        cairo_paint(c.cr());
    }, 0.5);
    set.picture(LB, "btprivacy.png", 160, 60, [](Canvas& c) { drawTextButton(c, "Privacy", Tone::Blue, Icon::Shield); });
    set.picture(LB, "btclose.png", 140, 60, [](Canvas& c) { drawTextButton(c, "Close", Tone::Red, Icon::Cross); });
    set.picture(LB, "btexit.png", 140, 60, [](Canvas& c) { drawTextButton(c, "Exit", Tone::Red, Icon::Exit); });
    set.picture(LB, "btcancel.png", 140, 60, [](Canvas& c) { drawTextButton(c, "Cancel", Tone::Grey, Icon::Left); });
}

}  // namespace artgen
