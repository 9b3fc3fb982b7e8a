// Cross-promotion and more-games art (found below "ads1"): the promotion
// screen with its main picture, close button, bar and four tiles; the menu's
// banners; the tile base and the catalogue icons of the more-games screen.
#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "ArtSet.h"
#include "Buttons.h"
#include "CardFace.h"
#include "Draw.h"
#include "Felt.h"
#include "GameArt.h"
#include "Text.h"

namespace artgen {
namespace {

// Holds what differs from one poster to the next; drawPoster works out the sizes. The text
// pointers own nothing, so they must refer to storage that lasts, as string literals do.
struct Poster {
    const char* title;
    const char* tagline;
    Colour top, bottom;
    Game game;
};

// The drawing lambdas in addPromotionArt point to these posters or name them directly, so they
// must stay at namespace scope rather than become locals.
const Poster TRIPEAKS{"TriPeaks", "Climb the three peaks", rgb(0x26B5B0), rgb(0x0B4F4C), Game::TriPeaks};
const Poster PYRAMID{"Pyramid", "Pair cards to 13", rgb(0xF0A640), rgb(0x8A4A0C), Game::Pyramid};
const Poster HEARTS{"Hearts", "Outwit three rivals", rgb(0xE04A52), rgb(0x6E0E1C), Game::Hearts};
const Poster SPIDER{"Spider", "Build eight runs", rgb(0x8C64D0), rgb(0x34205F), Game::Spider};

// Sizes follow the width and most positions follow the height, so one routine serves both the 300
// x 400 tiles and the squatter 320 x 340 banners. Check both shapes after changing a fraction.
void drawPoster(Canvas& c, const Poster& p) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height(), m = w * 0.03;
    c.shadow([&](cairo_t* s) { roundedRect(s, m, m, w - 2 * m, h - 2 * m, w * 0.07); }, 0, m * 0.4, m * 0.6,
             rgb(0x000000, 0.5));
    cairo_new_path(cr);
    roundedRect(cr, m, m, w - 2 * m, h - 2 * m, w * 0.07);
    fillVertical(cr, m, h - m, {{0, p.top}, {1, p.bottom}});
    // The clip takes the rounded rectangle still current after the fill, so no new path may be
    // started before it. The save lets the clip be lifted later, since a cairo clip can otherwise
    // only shrink.
    cairo_save(cr);
    cairo_clip(cr);
    cairo_new_path(cr);
    radialSource(cr, w * 0.5, h * 0.35, w * 0.8, {{0, rgb(0xFFFFFF, 0.3)}, {1, rgb(0xFFFFFF, 0)}});
    cairo_paint(cr);
    // Rays behind the cards.
    cairo_new_path(cr);
    // Eighteen wedges start 20 degrees apart and are about 8 degrees wide, which leaves gaps
    // between them. Each reaches a full canvas height from the centre, past the corners of the
    // poster, and the clip trims the excess.
    for (int i = 0; i < 18; ++i) {
        const double a0 = i * PI / 9, a1 = a0 + PI / 22;
        cairo_move_to(cr, w / 2, h * 0.4);
        cairo_line_to(cr, w / 2 + std::cos(a0) * h, h * 0.4 + std::sin(a0) * h);
        cairo_line_to(cr, w / 2 + std::cos(a1) * h, h * 0.4 + std::sin(a1) * h);
        cairo_close_path(cr);
    }
    setColour(cr, rgb(0xFFFFFF, 0.07));
    cairo_fill(cr);
    // Fits art 220 units wide between margins of 2 * m: at a width of 300, m is 9 and the scale is
    // 264 / 220 = 1.2. The translation below puts the art's y = 90 at 0.40 of the height, level
    // with the centre of the rays.
    const double artScale = (w - 4 * m) / 220;
    cairo_save(cr);
    cairo_translate(cr, 2 * m, h * 0.40 - 90 * artScale);
    cairo_scale(cr, artScale, artScale);
    drawGameArt(cr, p.game);
    cairo_restore(cr);
    // The restore above undid the art's scaling; this one lifts the clip.
    cairo_restore(cr);
    cairo_new_path(cr);
    // The inset of 2 keeps the stroke on the poster: at a width of 300 the line is 3.6 wide and
    // reaches 1.8 outwards.
    roundedRect(cr, m + 2, m + 2, w - 2 * m - 4, h - 2 * m - 4, w * 0.07 - 2);
    setColour(cr, rgb(0xFFE08A, 0.9));
    cairo_set_line_width(cr, w * 0.012);
    cairo_stroke(cr);

    TextStyle title;
    title.size = w * 0.16;
    title.outline = w * 0.008;
    title.outlineColour = rgb(0x000000, 0.55);
    title.shadowOffset = w * 0.01;
    drawTextCentred(cr, p.title, w / 2, h * 0.68, title, w - 6 * m);
    TextStyle tag;
    tag.font = Font::Sans;
    tag.size = w * 0.065;
    tag.fill = rgb(0xFFF3C4);
    tag.shadowOffset = w * 0.005;
    // Sits below the title by half its size plus most of a tagline line. On a 320 x 340 banner
    // that is 231.2 + 25.6 + 17.7, about 274.5, with the button starting at 285.6, so larger text
    // soon collides there.
    drawTextCentred(cr, p.tagline, w / 2, h * 0.68 + title.size * 0.5 + tag.size * 0.85, tag, w - 6 * m);
    // "Free" button.
    const double bw = w * 0.5, bh = h * 0.1, bx = (w - bw) / 2, by = h * 0.84;
    drawButtonBody(c, bx, by, bw, bh, 0, Tone::Green);
    TextStyle b;
    b.size = bh * 0.42;
    b.shadowOffset = bh * 0.03;
    b.shadowColour = rgb(0x16602A);
    drawTextCentred(cr, "PLAY FREE", w / 2, by + bh * 0.46, b, bw * 0.8);
}

// Unlike drawPoster, this uses fixed heights and text sizes laid out for a 640 x 800 canvas; only
// the horizontal centring follows the width.
void drawMainPromotion(Canvas& c) {
    drawFelt(c, rgb(0x2F9455), rgb(0x0A3D20), 17, false);
    cairo_t* cr = c.cr();
    const double w = c.width();
    cairo_new_path(cr);
    radialSource(cr, w / 2, 380, 330, {{0, rgb(0xFFF6C8, 0.25)}, {1, rgb(0xFFF6C8, 0)}});
    cairo_paint(cr);
    const std::pair<Suit, int> fan[5] = {
        {Suit::Clubs, 12}, {Suit::Diamonds, 11}, {Suit::Spades, 14}, {Suit::Hearts, 13}, {Suit::Spades, 10}};
    for (int i = 0; i < 5; ++i) {
        // Angles run from -0.4 to 0.4 radians with the middle card upright. Later cards overlap
        // earlier ones, so the order of the array is also the stacking order.
        const double angle = (i - 2) * 0.2;
        cairo_save(cr);
        // Cairo applies the latest transform to the coordinates first: a card is raised 250,
        // turned about the origin, then moved to the pivot at (320, 620). The middle card lands at
        // (320, 370) and the first at about (223, 390), which forms the arc.
        cairo_translate(cr, w / 2, 620);
        cairo_rotate(cr, angle);
        cairo_translate(cr, 0, -250);
        miniFace(cr, 0, 0, fan[i].first, fan[i].second, 0, 2.1);
        cairo_restore(cr);
    }
    TextStyle title;
    title.font = Font::SerifBold;
    title.size = 88;
    title.fill = rgb(0xFFE08A);
    title.outline = 2.5;
    title.outlineColour = rgb(0x5A3A00);
    title.shadowOffset = 5;
    drawTextCentred(cr, "Solitaire", w / 2, 100, title);
    TextStyle sub;
    sub.size = 30;
    sub.shadowOffset = 2;
    drawTextCentred(cr, "Seven card games in one", w / 2, 575, sub);
    const double bw = 340, bh = 96, bx = (w - bw) / 2, by = 640;
    drawButtonBody(c, bx, by, bw, bh, 0, Tone::Gold);
    TextStyle b;
    b.size = 40;
    b.fill = rgb(0x4A2C00);
    drawTextCentred(cr, "Tap to Play", w / 2, by + 43, b);
}

void drawAdBar(Canvas& c) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    linearSource(cr, 0, 0, w, 0, {{0, rgb(0x0B2740)}, {0.5, rgb(0x1C4E78)}, {1, rgb(0x0B2740)}});
    cairo_paint(cr);
    for (double x : {1.0, w - 1.0}) {
        cairo_new_path(cr);
        cairo_move_to(cr, x, 0);
        cairo_line_to(cr, x, h);
        setColour(cr, rgb(0xE8B64A));
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
    }
}

void drawTileBase(Canvas& c) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    c.shadow([&](cairo_t* p) { roundedRect(p, 5, 5, w - 10, h - 10, 20); }, 0, 3, 5, rgb(0x000000, 0.5));
    cairo_new_path(cr);
    roundedRect(cr, 5, 5, w - 10, h - 10, 20);
    fillVertical(cr, 5, h - 5, {{0, rgb(0x1F5A42, 0.92)}, {1, rgb(0x0B2E20, 0.95)}});
    strokeWith(cr, rgb(0xE8B64A, 0.85), 2);
    cairo_new_path(cr);
    // The darker strip has a fixed place meant for a tile 210 high: it ends at 198, leaving 12
    // below to match the 12 at each side.
    roundedRect(cr, 12, 150, w - 24, 48, 12);
    setColour(cr, rgb(0x000000, 0.25));
    cairo_fill(cr);
}

// A catalogue icon: a rounded square of colour with one emblem.
struct AppIcon {
    const char* file;
    Colour top, bottom;
    // Runs inside drawAppIcon's save and clip, so colours and line widths it sets do not leak out.
    // Any save it makes itself must be matched by a restore, or drawAppIcon's own restore would
    // undo the wrong level.
    std::function<void(cairo_t*)> emblem;  // drawn in the 72 x 72 box
};

// Uses the width for both directions, so the canvas must be square.
void drawAppIcon(Canvas& c, const AppIcon& icon) {
    cairo_t* cr = c.cr();
    const double w = c.width();
    c.shadow([&](cairo_t* p) { roundedRect(p, 3, 3, w - 6, w - 6, 16); }, 0, 1.5, 2, rgb(0x000000, 0.45));
    cairo_new_path(cr);
    roundedRect(cr, 3, 3, w - 6, w - 6, 16);
    fillVertical(cr, 3, w - 3, {{0, icon.top}, {1, icon.bottom}});
    cairo_save(cr);
    cairo_clip(cr);
    icon.emblem(cr);
    // The gloss follows the emblem so that it lightens the emblem too, and stays under the clip to
    // keep to the rounded corners. On a 72 box its lower edge runs from about y = 20 at the right
    // to 32 at the left.
    cairo_new_path(cr);
    cairo_move_to(cr, 0, 0);
    cairo_line_to(cr, w, 0);
    cairo_line_to(cr, w, w * 0.28);
    cairo_curve_to(cr, w * 0.6, w * 0.42, w * 0.3, w * 0.46, 0, w * 0.44);
    cairo_close_path(cr);
    setColour(cr, rgb(0xFFFFFF, 0.16));
    cairo_fill(cr);
    cairo_restore(cr);
    cairo_new_path(cr);
    // Half-unit offsets make the 1 wide line cover 3 to 4 exactly, instead of straddling two rows
    // of units.
    roundedRect(cr, 3.5, 3.5, w - 7, w - 7, 15.5);
    setColour(cr, rgb(0xFFFFFF, 0.5));
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
}

void fillCircle(cairo_t* cr, double x, double y, double r, Colour c) {
    cairo_new_path(cr);
    circle(cr, x, y, r);
    setColour(cr, c);
    cairo_fill(cr);
}

std::vector<AppIcon> catalogueIcons() {
    // Captured by value below, because the emblems are called after this function has returned and
    // its locals are gone.
    const Colour white = rgb(0xFFFFFF);
    return {
        {"solitaire.png", rgb(0x3DBA6A), rgb(0x14622F), [](cairo_t* cr) { miniFace(cr, 36, 37, Suit::Spades, 14, -0.12, 0.5); }},
        {"spider.png", rgb(0x9A72DE), rgb(0x3E2475), [](cairo_t* cr) {
             miniFace(cr, 40, 40, Suit::Spades, 13, 0.15, 0.45);
             miniFace(cr, 31, 36, Suit::Spades, 12, -0.15, 0.45);
         }},
        {"freecell.png", rgb(0x4A92E8), rgb(0x173F80), [white](cairo_t* cr) {
             for (int i = 0; i < 4; ++i) {
                 cairo_new_path(cr);
                 roundedRect(cr, 10 + (i % 2) * 27, 10 + (i / 2) * 27, 24, 24, 4);
                 setColour(cr, i == 1 ? white : withAlpha(white, 0.35));
                 cairo_fill(cr);
             }
             // Centres the suit in cell 1, the brighter one at the top right: 10 + 27 + 12 = 49
             // across and 10 + 12 = 22 down.
             drawSuit(cr, Suit::Diamonds, 49, 22, 14);
         }},
        {"pyramid.png", rgb(0xF2B248), rgb(0x9A5410), [](cairo_t* cr) {
             // Subtracting half the row number centres each row on x = 36: row 1 falls at 27.5 and
             // 44.5, row 2 at 19, 36 and 53. The 2.0 matters, as integer division would push row 1
             // to the right.
             for (int row = 0; row < 3; ++row)
                 for (int k = 0; k <= row; ++k) miniBack(cr, 36 + (k - row / 2.0) * 17, 20 + row * 14, 2, 0, 0.24);
         }},
        {"tripeaks.png", rgb(0x2CC2BC), rgb(0x0B5A56), [white](cairo_t* cr) {
             cairo_new_path(cr);
             cairo_move_to(cr, 6, 58);
             cairo_line_to(cr, 18, 26);
             cairo_line_to(cr, 28, 44);
             cairo_line_to(cr, 36, 18);
             cairo_line_to(cr, 46, 44);
             cairo_line_to(cr, 55, 26);
             cairo_line_to(cr, 66, 58);
             cairo_close_path(cr);
             setColour(cr, withAlpha(white, 0.92));
             cairo_fill(cr);
         }},
        {"hearts.png", rgb(0xF0606A), rgb(0x8A1424), [white](cairo_t* cr) { drawSuit(cr, Suit::Hearts, 36, 38, 40, white); }},
        {"mahjong.png", rgb(0x49C29A), rgb(0x11604A), [](cairo_t* cr) {
             cairo_new_path(cr);
             roundedRect(cr, 19, 12, 34, 46, 6);
             setColour(cr, rgb(0xFFFDF3));
             cairo_fill_preserve(cr);
             strokeWith(cr, rgb(0xB9A77A), 2);
             // Pip 0 is the red centre at (36, 35); odd pips go left and even ones right, with 1
             // and 2 above and 3 and 4 below. Pip 1 is thus at (28, 26).
             for (int i = 0; i < 5; ++i)
                 fillCircle(cr, 36 + (i == 0 ? 0 : (i % 2 ? -8 : 8)), 35 + (i == 0 ? 0 : (i < 3 ? -9 : 9)), 4,
                            i == 0 ? rgb(0xD32F2F) : rgb(0x1E6B4F));
         }},
        {"sudoku.png", rgb(0xF5F7FA), rgb(0xBAC8D8), [](cairo_t* cr) {
             cairo_new_path(cr);
             // Four lines each way, at 12, 28, 44 and 60, bound nine cells of 16. The digits below
             // sit on cell centres, which are 20, 36 and 52.
             for (int i = 0; i <= 3; ++i) {
                 cairo_move_to(cr, 12 + i * 16, 12);
                 cairo_line_to(cr, 12 + i * 16, 60);
                 cairo_move_to(cr, 12, 12 + i * 16);
                 cairo_line_to(cr, 60, 12 + i * 16);
             }
             setColour(cr, rgb(0x2A4A6E));
             cairo_set_line_width(cr, 1.6);
             cairo_stroke(cr);
             TextStyle s;
             s.size = 12;
             s.fill = rgb(0x1E5BB0);
             drawTextCentred(cr, "5", 20, 20, s);
             drawTextCentred(cr, "3", 52, 36, s);
             drawTextCentred(cr, "9", 36, 52, s);
         }},
        {"wordsearch.png", rgb(0xFFD54A), rgb(0xD18A10), [](cairo_t* cr) {
             TextStyle s;
             s.size = 13;
             s.fill = rgb(0x5A3A00);
             const char* letters = "WORDABCS";
             // The count must match the string's length. Four letters go to a row, so the first
             // row reads WORD at y = 26, the middle of the pill drawn round it.
             for (int i = 0; i < 8; ++i)
                 drawTextCentred(cr, std::string(1, letters[i]), 16 + (i % 4) * 13.5, 26 + (i / 4) * 20, s);
             cairo_new_path(cr);
             pill(cr, 8, 17, 56, 18);
             setColour(cr, rgb(0xD32F2F, 0.8));
             cairo_set_line_width(cr, 2);
             cairo_stroke(cr);
         }},
        {"chess.png", rgb(0x4A4F5C), rgb(0x16181E), [](cairo_t* cr) {
             for (int i = 0; i < 16; ++i) {
                 // Adding the row number shifts the pattern by one on each row; with i alone, four
                 // squares to a row would give vertical stripes.
                 if ((i + i / 4) % 2) continue;
                 cairo_new_path(cr);
                 cairo_rectangle(cr, 8 + (i % 4) * 14, 8 + (i / 4) * 14, 14, 14);
                 setColour(cr, rgb(0xFFFFFF, 0.14));
                 cairo_fill(cr);
             }
             // A king: crown, head and base.
             cairo_new_path(cr);
             cairo_move_to(cr, 24, 60);
             cairo_line_to(cr, 48, 60);
             cairo_line_to(cr, 44, 50);
             cairo_curve_to(cr, 50, 40, 46, 30, 36, 30);
             cairo_curve_to(cr, 26, 30, 22, 40, 28, 50);
             cairo_close_path(cr);
             // The two bars of the cross overlap, and cairo's default winding rule keeps the
             // overlap filled because both rectangles run the same way. An even-odd rule would
             // punch a hole there.
             cairo_rectangle(cr, 34, 14, 4, 14);
             cairo_rectangle(cr, 30, 18, 12, 4);
             setColour(cr, rgb(0xF4E3B8));
             cairo_fill(cr);
         }},
        {"checkers.png", rgb(0xC8452E), rgb(0x6E1A0E), [](cairo_t* cr) {
             // Each piece is a darker disc with a lighter one 3 higher, so the uncovered crescent
             // reads as its thickness. The red piece comes second and overlaps the black one.
             fillCircle(cr, 28, 44, 15, rgb(0x1C1C1C));
             fillCircle(cr, 28, 41, 15, rgb(0x3A3A3A));
             fillCircle(cr, 45, 32, 15, rgb(0xB01E12));
             fillCircle(cr, 45, 29, 15, rgb(0xF0503C));
             cairo_new_path(cr);
             circle(cr, 45, 29, 10);
             setColour(cr, rgb(0xFFFFFF, 0.35));
             cairo_set_line_width(cr, 1.5);
             cairo_stroke(cr);
         }},
        {"dominoes.png", rgb(0x3A6EA5), rgb(0x12305A), [](cairo_t* cr) {
             cairo_save(cr);
             // Moves the origin to the middle of the icon, so the tile turns about its own centre
             // and the pips can use coordinates either side of zero.
             cairo_translate(cr, 36, 36);
             cairo_rotate(cr, -0.35);
             cairo_new_path(cr);
             roundedRect(cr, -13, -24, 26, 48, 5);
             setColour(cr, rgb(0xFFFDF6));
             cairo_fill(cr);
             cairo_new_path(cr);
             cairo_move_to(cr, -10, 0);
             cairo_line_to(cr, 10, 0);
             setColour(cr, rgb(0x333333));
             cairo_set_line_width(cr, 1.2);
             cairo_stroke(cr);
             // Three pips have negative y, above the dividing line, and four lie below it. Only
             // the first pair names its type: the loop deduces the element type from it, which
             // bare braces could not supply.
             for (auto [x, y] : {std::pair{-6.0, -18.0}, {6.0, -6.0}, {0.0, -12.0}, {-6.0, 6.0}, {6.0, 6.0}, {-6.0, 18.0}, {6.0, 18.0}})
                 fillCircle(cr, x, y, 2.4, rgb(0x222222));
             cairo_restore(cr);
         }},
        {"backgammon.png", rgb(0xA8743E), rgb(0x5A3714), [](cairo_t* cr) {
             // Each triangle is 11.5 wide with its tip halfway along, so neighbours meet at the
             // top edge without a gap; the five span 8 to 65.5.
             for (int i = 0; i < 5; ++i) {
                 cairo_new_path(cr);
                 cairo_move_to(cr, 8 + i * 11.5, 8);
                 cairo_line_to(cr, 19.5 + i * 11.5, 8);
                 cairo_line_to(cr, 13.75 + i * 11.5, 40);
                 cairo_close_path(cr);
                 setColour(cr, i % 2 ? rgb(0xF4E3B8) : rgb(0x7A1E12));
                 cairo_fill(cr);
             }
             fillCircle(cr, 26, 54, 8, rgb(0xFFFFFF));
             fillCircle(cr, 44, 54, 8, rgb(0x1C1C1C));
         }},
        {"ginrummy.png", rgb(0x2E8B57), rgb(0x0E3F26), [](cairo_t* cr) {
             // Ranks 7, 8 and 9 fan out at -0.3, 0 and 0.3 radians, 10 apart.
             for (int i = 0; i < 3; ++i) miniFace(cr, 26 + i * 10, 34, i == 1 ? Suit::Hearts : Suit::Clubs, 7 + i, (i - 1) * 0.3, 0.36);
             TextStyle s;
             s.font = Font::SerifBold;
             s.size = 16;
             s.fill = rgb(0xFFE08A);
             s.outline = 1;
             s.outlineColour = rgb(0x3A2600);
             drawTextCentred(cr, "GIN", 36, 60, s);
         }},
        {"crazyeights.png", rgb(0xFF8A3D), rgb(0xB83E0A), [](cairo_t* cr) { miniFace(cr, 36, 37, Suit::Diamonds, 8, 0.1, 0.5); }},
    };
}

}  // namespace

void addPromotionArt(ArtSet& set) {
    set.picture(ADS, "crossadmain1.png", 640, 800, drawMainPromotion, 2.0);
    set.picture(ADS, "adclose1.png", 80, 80, [](Canvas& c) { drawRoundButton(c, Icon::Cross, Tone::Dark); });
    set.picture(ADS, "adbar1.png", 40, 800, drawAdBar);
    // Each lambda below copies its pointer out of this array, which is a local, and so depends
    // only on the namespace-scope poster. File numbers are i + 1, giving crossad1.png for TRIPEAKS
    // up to crossad4.png for SPIDER.
    const Poster* tiles[4] = {&TRIPEAKS, &PYRAMID, &HEARTS, &SPIDER};
    for (int i = 0; i < 4; ++i)
        set.picture(ADS, "crossad" + std::to_string(i + 1) + ".png", 300, 400,
                    [p = tiles[i]](Canvas& c) { drawPoster(c, *p); }, 2.0);
    // The menu shows its banners at about a third of their size.
    set.picture(ADS, "tripeaksbanner.png", 320, 340, [](Canvas& c) { drawPoster(c, TRIPEAKS); }, 1.0);
    set.picture(ADS, "pyramidbanner.png", 320, 340, [](Canvas& c) { drawPoster(c, PYRAMID); }, 1.0);
    set.picture(ADS, "heartsbanner.png", 320, 340, [](Canvas& c) { drawPoster(c, HEARTS); }, 1.0);

    set.picture(ADS, "games/gamebase.png", 158, 210, drawTileBase);
    // The list is a temporary that lives only as long as the loop, so each lambda copies its whole
    // icon, emblem included; a captured reference would dangle afterwards.
    for (const AppIcon& icon : catalogueIcons())
        set.picture(ADS, std::string("games/") + icon.file, 72, 72, [icon](Canvas& c) { drawAppIcon(c, icon); });
}

}  // namespace artgen
