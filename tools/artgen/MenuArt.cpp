// The main menu: the seven game cells, the check mark on a chosen cell, the
// leaderboard, more-games and option-ring buttons, the ring, the option
// icons and the paging arrows.
#include <string>

#include "ArtSet.h"
#include "Buttons.h"
#include "CardFace.h"
#include "Draw.h"
#include "GameArt.h"
#include "Text.h"

namespace artgen {
namespace {

// The width matches the 220 point box of the game scenes. That box is 170 high, which leaves the
// lower 80 points of the cell for the name band and the margin.
constexpr double CELL_W = 220, CELL_H = 250;
// The texts are plain pointers that the struct does not own. The table in addMenuArt fills them
// with string literals, so copies of a style stay valid.
struct CellStyle {
    const char* title;
    const char* subtitle;
    Colour top, bottom;
    Game game;
};

// Paints in layers from back to front: shadow, coloured body, light, game scene, name band, frame
// and texts. Everything is placed by CELL_W and CELL_H, not by the canvas size, so the picture
// must be registered with those two.
void drawCell(Canvas& canvas, const CellStyle& s) {
    cairo_t* cr = canvas.cr();
    // The body is 202 by 234 and leaves 9 points at the sides, 6 above and 10 below, where the
    // shadow falls.
    const double x = 9, y = 6, w = CELL_W - 18, h = CELL_H - 16;
    canvas.shadow([&](cairo_t* p) { roundedRect(p, x, y, w, h, 18); }, 0, 4, 5, rgb(0x000000, 0.5));
    cairo_new_path(cr);
    roundedRect(cr, x, y, w, h, 18);
    fillVertical(cr, y, y + h, {{0, s.top}, {1, s.bottom}});
    cairo_save(cr);
    // Clips to the rounded body, whose path is still current after the fill, so that light, scene
    // and band cannot spill over the corners. Only the restore below lifts the clip again.
    cairo_clip(cr);
    // Light from the top-left.
    cairo_new_path(cr);
    radialSource(cr, 70, 40, 170, {{0, rgb(0xFFFFFF, 0.28)}, {1, rgb(0xFFFFFF, 0)}});
    cairo_paint(cr);
    drawGameArt(cr, s.game);
    // The name band along the bottom.
    cairo_new_path(cr);
    // The height is more than needed: the band would run on to 404, but the clip ends it at the
    // body's lower edge, 240.
    cairo_rectangle(cr, x, 170, w, h);
    setColour(cr, rgb(0x000000, 0.38));
    cairo_fill(cr);
    cairo_restore(cr);
    cairo_new_path(cr);
    // Drawn after the clip is lifted, so the corners cannot trim the line. Inset and radius both
    // change by 1 to keep the frame parallel to the edge.
    roundedRect(cr, x + 1, y + 1, w - 2, h - 2, 17);
    setColour(cr, rgb(0xFFE08A, 0.9));
    cairo_set_line_width(cr, 2.4);
    cairo_stroke(cr);
    TextStyle title;
    title.size = 27;
    title.outline = 1.3;
    title.outlineColour = rgb(0x000000, 0.5);
    title.shadowOffset = 1.5;
    drawTextCentred(cr, s.title, CELL_W / 2, 194, title, w - 24);
    TextStyle sub;
    sub.font = Font::Sans;
    sub.size = 14;
    sub.fill = rgb(0xFFF3C4);
    drawTextCentred(cr, s.subtitle, CELL_W / 2, 222, sub, w - 20);
}

void drawCheckBadge(Canvas& canvas) {
    cairo_t* cr = canvas.cr();
    // One centre value serves for x and y, so the picture has to be square. At 200 points the
    // radius is 84 and the white rim 10, which leaves 11 points around it for the shadow.
    const double w = canvas.width(), c = w / 2, r = w * 0.42;
    canvas.shadow([&](cairo_t* p) { circle(p, c, c, r); }, 0, 4, 8, rgb(0x000000, 0.5));
    cairo_new_path(cr);
    circle(cr, c, c, r);
    radialSource(cr, c * 0.8, c * 0.7, r * 1.3, {{0, rgb(0x7BE08A)}, {1, rgb(0x1E8E3A)}});
    cairo_fill_preserve(cr);
    strokeWith(cr, rgb(0xFFFFFF), w * 0.05);
    drawIcon(cr, Icon::Check, c, c + 2, r * 1.4, rgb(0xFFFFFF));
}

void drawMoreGamesButton(Canvas& canvas) {
    cairo_t* cr = canvas.cr();
    const double w = canvas.width(), h = canvas.height();
    drawButtonBody(canvas, 6, 4, w - 12, h - 10, 22, Tone::Purple);
    // Four app tiles.
    const Colour tiles[4] = {rgb(0xFFD54A), rgb(0x4FC3F7), rgb(0xFF7043), rgb(0x81C784)};
    for (int i = 0; i < 4; ++i) {
        cairo_new_path(cr);
        // Column is i % 2 and row is i / 2, in steps of 25 with tiles of 21, so the gaps are 4.
        // The block is 46 wide, hence the 23 to centre it: at a width of 150 the columns start at
        // 52 and 77.
        roundedRect(cr, w / 2 - 23 + (i % 2) * 25, 14 + (i / 2) * 25, 21, 21, 5);
        setColour(cr, tiles[i]);
        cairo_fill_preserve(cr);
        strokeWith(cr, rgb(0xFFFFFF, 0.8), 1.2);
    }
    TextStyle s;
    s.size = 19;
    s.shadowOffset = 1.2;
    s.shadowColour = rgb(0x2A1255, 0.9);
    drawTextCentred(cr, "More Games", w / 2, 80, s, w - 26);
}

// Half a ring hanging from the top edge; the option buttons sit on it.
void drawOptionRing(Canvas& canvas) {
    cairo_t* cr = canvas.cr();
    // At the registered width of 432 the outer radius is 210, so the band is 92 wide and 30 of the
    // 240 points of height stay free below it.
    const double w = canvas.width(), cx = w / 2, outer = w / 2 - 6, inner = 118;
    // Kept as a function because the shadow and the fill need the same shape. The outer arc runs
    // through the bottom from right to left and the inner one returns the other way; cairo joins
    // them with straight edges along the top.
    const PathBuilder band = [=](cairo_t* p) {
        cairo_new_sub_path(p);
        cairo_arc(p, cx, 0, outer, 0, PI);
        cairo_arc_negative(p, cx, 0, inner, PI, 0);
        cairo_close_path(p);
    };
    canvas.shadow(band, 0, 4, 6, rgb(0x000000, 0.55));
    cairo_new_path(cr);
    band(cr);
    radialSource(cr, cx, 0, outer, {{0, rgb(0x0E3D28, 0.9)}, {0.6, rgb(0x145C3A, 0.92)}, {1, rgb(0x0B3220, 0.95)}});
    cairo_fill_preserve(cr);
    strokeWith(cr, rgb(0xFFD866), 2.5);
    cairo_new_path(cr);
    // A faint line at radius 168, 4 points outside the middle of the band.
    cairo_arc(cr, cx, 0, (outer + inner) / 2 + 4, 0, PI);
    setColour(cr, rgb(0xFFE7A0, 0.25));
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
}

void drawArrowButton(Canvas& canvas, Icon icon) {
    const double w = canvas.width(), h = canvas.height();
    drawButtonBody(canvas, 4, 4, w - 8, h - 8, 18, Tone::Light);
    drawIcon(canvas.cr(), icon, w / 2, h / 2 - 3, w * 0.62, rgb(0x1E5E3C));
}

}  // namespace

void addMenuArt(ArtSet& set) {
    // The count is written out, so an eighth cell needs it raised, and removing a row without
    // lowering it would leave an entry with a null file name.
    const std::pair<const char*, CellStyle> cells[7] = {
        {"basicsoli.png", {"Klondike", "Classic solitaire", rgb(0x2E9E5B), rgb(0x12552F), Game::Klondike}},
        {"vegassoli.png", {"Vegas", "Klondike for credits", rgb(0x3A3A3A), rgb(0x0F0F12), Game::Vegas}},
        {"freesoli.png", {"FreeCell", "Four free cells", rgb(0x2F78D0), rgb(0x143B77), Game::FreeCell}},
        {"spidersoli.png", {"Spider", "One suit, two decks", rgb(0x7E57C2), rgb(0x3B2470), Game::Spider}},
        {"pyramidsoli11.png", {"Pyramid", "Pairs that make 13", rgb(0xE09A3A), rgb(0x8A4E10), Game::Pyramid}},
        {"tripeakssoli.png", {"TriPeaks", "One up or one down", rgb(0x1FA3A0), rgb(0x0C5552), Game::TriPeaks}},
        {"soli_hearts.png", {"Hearts", "Dodge the hearts", rgb(0xD8404A), rgb(0x7A1220), Game::Hearts}},
    };
    // The lambda takes its own copy of the style, because the table is local and ends with this
    // function. The explicit form is needed since C++17 lambdas cannot capture a structured
    // binding directly.
    for (const auto& [name, style] : cells)
        set.picture(GFX, name, CELL_W, CELL_H, [style = style](Canvas& c) { drawCell(c, style); });

    set.picture(GFX, "ticketcheck.png", 200, 200, drawCheckBadge);
    set.picture(GFX, "leaderbord.png", 300, 100,
                [](Canvas& c) { drawTextButton(c, "Leaderboard", Tone::Gold, Icon::Trophy); });
    set.picture(GFX, "moregame.png", 150, 110, drawMoreGamesButton);
    // The menu shows this button turned half round, so it is drawn upside down
    // to appear lit from above.
    set.picture(GFX, "menuringbutton.png", 146, 100, [](Canvas& c) {
        // Moving to the far corner before the half turn brings the drawing back onto the picture:
        // a point (x, y) lands at (146 - x, 100 - y). A turn alone would put it outside.
        cairo_translate(c.cr(), c.width(), c.height());
        cairo_rotate(c.cr(), PI);
        drawRoundButton(c, Icon::Menu, Tone::Gold);
    });
    set.picture(GFX, "menuring.png", 432, 240, drawOptionRing);

    const std::pair<const char*, Icon> options[] = {{"sound.png", Icon::Sound},   {"music.png", Icon::Music},
                                                    {"setting.png", Icon::Settings}, {"share.png", Icon::Share}};
    for (const auto& [name, icon] : options)
        set.picture(GFX, name, 60, 60, [icon = icon](Canvas& c) { drawRoundButton(c, icon, Tone::Light); });
    // The switched-off pictures have their own icons and pass one more argument, so they stand
    // outside the loop.
    set.picture(GFX, "sounddisabled.png", 60, 60, [](Canvas& c) { drawRoundButton(c, Icon::SoundOff, Tone::Light, true); });
    set.picture(GFX, "musidisabled.png", 60, 60, [](Canvas& c) { drawRoundButton(c, Icon::MusicOff, Tone::Light, true); });

    set.picture(GFX, "left.png", 71, 96, [](Canvas& c) { drawArrowButton(c, Icon::Left); });
    set.picture(GFX, "right.png", 71, 96, [](Canvas& c) { drawArrowButton(c, Icon::Right); });
}

}  // namespace artgen
