// The game tables: felt, the score bar, the round table buttons, score
// bubbles, the stock badge, the hint hand, the star and the splash screen.
#include <string>

#include "ArtSet.h"
#include "Buttons.h"
#include "CardFace.h"
#include "Draw.h"
#include "Felt.h"
#include "Text.h"

namespace artgen {
namespace {

constexpr Colour GOLD = rgb(0xE8B64A);

// A dark glass panel with a gold edge, used behind the time, moves and score.
void drawGlassPill(Canvas& canvas) {
    cairo_t* cr = canvas.cr();
    const double w = canvas.width(), h = canvas.height();
    cairo_new_path(cr);
    // The inset of 2 leaves room for the outer half of the 1.4 wide edge.
    pill(cr, 2, 2, w - 4, h - 4);
    fillVertical(cr, 2, h - 2, {{0, rgb(0x06251A, 0.78)}, {1, rgb(0x0B3A28, 0.7)}});
    strokeWith(cr, withAlpha(GOLD, 0.75), 1.4);
    cairo_new_path(cr);
    // A faint highlight over the upper half: on a 54 high panel it runs from 4.5 to 24.75.
    pill(cr, 5, 4.5, w - 10, (h - 9) * 0.45);
    setColour(cr, rgb(0xFFFFFF, 0.07));
    cairo_fill(cr);
}

void drawScoreBar(Canvas& canvas) {
    cairo_t* cr = canvas.cr();
    const double w = canvas.width(), h = canvas.height();
    // The shape starts 20 above the canvas, so its upper corners of radius 18 are cut off and only
    // the lower two look round. On a 64 high bar it ends at 58, leaving space for the shadow.
    canvas.shadow([&](cairo_t* p) { roundedRect(p, 6, -20, w - 12, h - 6 + 20, 18); }, 0, 2, 4, rgb(0x000000, 0.45));
    cairo_new_path(cr);
    roundedRect(cr, 6, -20, w - 12, h - 6 + 20, 18);
    fillVertical(cr, 0, h, {{0, rgb(0x0A3324, 0.92)}, {1, rgb(0x124A34, 0.88)}});
    cairo_new_path(cr);
    // Gold rule along the lower edge.
    cairo_move_to(cr, 24, h - 7.5);
    // The rule stops 24 from each side, where the rounded corners begin (6 + 18).
    cairo_line_to(cr, w - 24, h - 7.5);
    setColour(cr, withAlpha(GOLD, 0.8));
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
}

void drawScoreBubble(Canvas& canvas, int points) {
    cairo_t* cr = canvas.cr();
    const double w = canvas.width(), h = canvas.height();
    // Zero would take the loss look; addTableArt passes only nonzero points.
    const bool gain = points > 0;
    canvas.shadow([&](cairo_t* p) { pill(p, 1.5, 1.5, w - 3, h - 3.5); }, 0, 0.8, 1.2, rgb(0x000000, 0.45));
    cairo_new_path(cr);
    pill(cr, 1.5, 1.5, w - 3, h - 3.5);
    fillVertical(cr, 1.5, h - 2, gain ? Stops{{0, rgb(0x6EE07F)}, {1, rgb(0x1F9A3A)}} : Stops{{0, rgb(0xFF7B6E)}, {1, rgb(0xC62828)}});
    strokeWith(cr, rgb(0xFFFFFF, 0.9), 1.0);
    TextStyle style;
    style.size = 15;
    style.outline = 0.9;
    style.outlineColour = gain ? rgb(0x0E5A20) : rgb(0x7A1010);
    // The bytes are the UTF-8 minus sign (U+2212). The number is negated first, so -15 gives one
    // sign and "15", without a hyphen from to_string.
    const std::string text = (gain ? "+" : "\xE2\x88\x92") + std::to_string(gain ? points : -points);
    // The width limit shrinks longer labels to fit; on a 44 wide bubble it is 36.
    drawTextCentred(cr, text, w / 2, h / 2 - 0.5, style, w - 8);
}

void drawHintHand(Canvas& canvas) {
    cairo_t* cr = canvas.cr();
    const double w = canvas.width(), h = canvas.height();
    // Drawn pointing up, then turned so the finger points down at a card.
    const PathBuilder hand = [w, h](cairo_t* p) {
        // Moving to the far corner and turning by half a circle maps (x, y) to (w - x, h - y). On
        // the 70 by 90 canvas the finger, y 4 to 52, lands at 86 down to 38. Restoring keeps the
        // path, so the caller paints it with its own transform.
        cairo_save(p);
        cairo_translate(p, w, h);
        cairo_rotate(p, PI);
        roundedRect(p, 28, 4, 13, 48, 6.5);
        roundedRect(p, 19, 38, 39, 40, 12);
        roundedRect(p, 40, 39, 17, 11, 5.5);
        roundedRect(p, 40, 49, 19, 11, 5.5);
        roundedRect(p, 40, 59, 17, 11, 5.5);
        cairo_restore(p);
    };
    const PathBuilder thumb = [w, h](cairo_t* p) {
        cairo_save(p);
        cairo_translate(p, w, h);
        cairo_rotate(p, PI);
        // The thumb is placed in the same turned frame, then tilted about its own joint at (22,
        // 56).
        cairo_translate(p, 22, 56);
        cairo_rotate(p, -0.6);
        roundedRect(p, -12, -5.5, 22, 11, 5.5);
        cairo_restore(p);
    };
    canvas.shadow(hand, 2, 3, 3, rgb(0x000000, 0.4));
    for (const PathBuilder* part : {&thumb, &hand}) {
        cairo_new_path(cr);
        (*part)(cr);
        setColour(cr, rgb(0xFFFFFF));
        cairo_fill(cr);
    }
    // Outlines: each part stroked, then the fill again inside so inner seams stay thin.
    for (const PathBuilder* part : {&thumb, &hand}) {
        cairo_new_path(cr);
        (*part)(cr);
        setColour(cr, rgb(0x2B2F36));
        cairo_set_line_width(cr, 2.2);
        cairo_stroke(cr);
    }
    // Only the hand is filled again. This hides the inner half of its outline, the seams between
    // the fingers and the part of the thumb's outline under the palm; the visible thumb keeps its
    // full line.
    cairo_new_path(cr);
    hand(cr);
    setColour(cr, rgb(0xFFFFFF));
    cairo_fill(cr);
    // Finger lines over the folded fingers.
    cairo_save(cr);
    // The same turn as in the path builders, now kept on the context, so the finger lines and cuff
    // can use the hand's coordinates.
    cairo_translate(cr, w, h);
    cairo_rotate(cr, PI);
    cairo_new_path(cr);
    // Each line sits in the middle of an overlap between two fingers: one ends at 50 where the
    // next begins at 49, hence 49.5.
    for (double y : {49.5, 59.5}) {
        cairo_move_to(cr, 44, y);
        cairo_curve_to(cr, 48, y + 0.8, 52, y + 0.8, 55, y);
    }
    setColour(cr, rgb(0x2B2F36));
    cairo_set_line_width(cr, 1.4);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
    // Cuff.
    cairo_new_path(cr);
    // Starts at 76, above the palm's edge at 78, so it covers the wrist outline. The gradient
    // turns with the frame: its light end is next to the hand, its dark end near the top of the
    // picture.
    roundedRect(cr, 21, 76, 35, 11, 3);
    fillVertical(cr, 76, 87, {{0, rgb(0x4C9BE8)}, {1, rgb(0x1F5FB0)}});
    strokeWith(cr, rgb(0x2B2F36), 1.6);
    cairo_restore(cr);
}

void drawGoldStar(Canvas& canvas) {
    cairo_t* cr = canvas.cr();
    const double w = canvas.width(), h = canvas.height();
    const double cx = w / 2, cy = h / 2 + 1, r = w * 0.47;
    // With no offset, the pale shadow spreads evenly and reads as a glow.
    canvas.shadow([&](cairo_t* p) { star(p, cx, cy, r, r * 0.45, 5); }, 0, 0, 2.5, rgb(0xFFF1A8, 0.9));
    cairo_new_path(cr);
    star(cr, cx, cy, r, r * 0.45, 5);
    // The gradient runs over the full circle around the star, from cy - r to cy + r.
    linearSource(cr, 0, cy - r, 0, cy + r, {{0, rgb(0xFFF3B0)}, {0.5, rgb(0xFFC928)}, {1, rgb(0xE08A00)}});
    cairo_fill_preserve(cr);
    strokeWith(cr, rgb(0xB86A00), 0.8);
    cairo_new_path(cr);
    // A smaller star of nearly the same proportions serves as a soft highlight.
    star(cr, cx, cy, r * 0.55, r * 0.25, 5);
    setColour(cr, rgb(0xFFFFFF, 0.35));
    cairo_fill(cr);
}

void drawBadge(Canvas& canvas) {
    cairo_t* cr = canvas.cr();
    const double w = canvas.width();
    cairo_new_path(cr);
    // Uses the width for both axes, so the canvas must be square. At 20 wide the radius is 9.2,
    // and the 1.3 stroke brings it to 9.85, just inside the edge.
    circle(cr, w / 2, w / 2, w / 2 - 0.8);
    // The gradient's centre lies up and left of the middle, which makes the disc look domed.
    radialSource(cr, w * 0.4, w * 0.35, w * 0.6, {{0, rgb(0xFF6B5E)}, {1, rgb(0xD32F2F)}});
    cairo_fill_preserve(cr);
    strokeWith(cr, rgb(0xFFFFFF), 1.3);
}

void drawExtraCardButton(Canvas& canvas) {
    // No icon is passed, because the card and marks drawn below take its place.
    drawRoundButton(canvas, std::nullopt, Tone::Green);
    cairo_t* cr = canvas.cr();
    const double w = canvas.width();
    // A card with "+1" and a small play mark: one more card for watching a video.
    cairo_save(cr);
    cairo_translate(cr, w / 2 - 9, w / 2 - 14);
    // Scales the card to 18 by 25; the move before it centres the card across and sets it slightly
    // above the middle.
    cairo_scale(cr, 18 / CARD_W, 25 / CARD_H);
    drawCardBody(cr);
    cairo_restore(cr);
    TextStyle style;
    style.size = 11;
    style.fill = rgb(0x1F7A36);
    drawTextCentred(cr, "+1", w / 2, w / 2 - 3, style);
    drawIcon(cr, Icon::Play, w / 2 + 10, w / 2 + 9, 12, rgb(0xFFFFFF));
}

// A fan of five cards for the splash screen.
void drawCardFan(cairo_t* cr, double cx, double cy, double scale) {
    const std::pair<Suit, int> cards[5] = {
        {Suit::Clubs, 12}, {Suit::Diamonds, 11}, {Suit::Spades, 14}, {Suit::Hearts, 13}, {Suit::Spades, 10}};
    // Painted left to right, so each card overlaps the one before it.
    for (int i = 0; i < 5; ++i) {
        cairo_save(cr);
        // Turned about a point well below the cards, like a hand held open.
        cairo_translate(cr, cx, cy + 190 * scale);
        cairo_rotate(cr, (i - 2) * 0.17);
        // Puts the card's centre 190 * scale above the pivot, so the middle card (i = 2, no turn)
        // is centred exactly on (cx, cy). The outer cards are turned by 0.34 radians either way.
        cairo_translate(cr, -CARD_W / 2 * scale, -190 * scale - CARD_H / 2 * scale);
        cairo_scale(cr, scale, scale);
        drawCardFace(cr, cards[i].first, cards[i].second);
        cairo_restore(cr);
    }
}

void drawSplash(Canvas& canvas) {
    // The felt goes first, as the background for everything painted after it.
    drawFelt(canvas, rgb(0x2F9455), rgb(0x0A3D20), 11, false);
    cairo_t* cr = canvas.cr();
    const double w = canvas.width();
    // Soft light behind the fan.
    cairo_new_path(cr);
    radialSource(cr, w / 2, 380, 380, {{0, rgb(0xFFF6C8, 0.22)}, {1, rgb(0xFFF6C8, 0)}});
    // Painting the whole canvas leaves no visible edge, since the gradient is fully transparent
    // from its radius outwards.
    cairo_paint(cr);
    // One broad soft shadow serves the whole fan, so it must be painted before the cards.
    canvas.shadow([&](cairo_t* p) { roundedRect(p, w / 2 - 230, 310, 460, 200, 70); }, 0, 16, 30, rgb(0x000000, 0.25));
    drawCardFan(cr, w / 2, 392, 2.1);
    TextStyle title;
    title.font = Font::SerifBold;
    title.size = 104;
    title.fill = rgb(0xFFE08A);
    title.outline = 3;
    title.outlineColour = rgb(0x5A3A00);
    title.shadowOffset = 6;
    title.shadowColour = rgb(0x000000, 0.45);
    drawTextCentred(cr, "Solitaire", w / 2, 118, title);
    TextStyle sub;
    sub.size = 26;
    sub.fill = rgb(0xFFFFFF, 0.92);
    sub.shadowOffset = 2;
    // The escapes are the UTF-8 middle dot. The space after each one also ends the hex escape;
    // without it the F of "FreeCell" would be read as another hex digit.
    drawTextCentred(cr, "Klondike \xC2\xB7 Vegas \xC2\xB7 FreeCell \xC2\xB7 Spider \xC2\xB7 Pyramid \xC2\xB7 TriPeaks \xC2\xB7 Hearts",
                    w / 2, 208, sub);
}

void drawLoadingFrame(Canvas& canvas, int frame) {
    cairo_t* cr = canvas.cr();
    const double w = canvas.width();
    const Suit suits[4] = {Suit::Spades, Suit::Hearts, Suit::Clubs, Suit::Diamonds};
    for (int i = 0; i < 4; ++i) {
        // Exactly one suit is lit for frames 0 to 3; a value outside that range would light none.
        const bool lit = i == frame;
        // Spaces the four discs 48 apart around the middle: 67, 115, 163 and 211 on the 278 wide
        // picture.
        const double cx = w / 2 + (i - 1.5) * 48, cy = 22;
        const double r = lit ? 19 : 15;
        canvas.shadow([&](cairo_t* p) { circle(p, cx, cy, r); }, 0, 1.5, 2, rgb(0x000000, 0.35));
        cairo_new_path(cr);
        circle(cr, cx, cy, r);
        setColour(cr, lit ? rgb(0xFFFFFF) : rgb(0xFFFFFF, 0.55));
        cairo_fill_preserve(cr);
        strokeWith(cr, lit ? rgb(0xE8B64A) : rgb(0xFFFFFF, 0.3), lit ? 2 : 1);
        drawSuit(cr, suits[i], cx, cy, lit ? 20 : 15, lit ? suitColour(suits[i]) : withAlpha(suitColour(suits[i]), 0.55));
    }
    TextStyle style;
    style.size = 17;
    style.shadowOffset = 1.2;
    // Frame 0 gives one dot and frame 3 gives four.
    const std::string dots(static_cast<std::size_t>(frame % 4 + 1), '.');
    // Left-aligned at a fixed x, so the word stays still while the dots grow.
    drawText(cr, "Loading" + dots, w / 2 - 36, 63, Align::Left, style);
}

}  // namespace

void addTableArt(ArtSet& set) {
    set.jpeg(GFX, "landscapebg.jpg", 1280, 800, [](Canvas& c) { drawFelt(c); }, 1.0);
    set.picture(GFX, "loadingbg.png", 1280, 800, drawSplash, 1.0);
    // File names count from one: frame 0 becomes loading1.png. The lambda copies `frame`, which
    // changes as the loop goes on.
    for (int frame = 0; frame < 4; ++frame)
        set.picture(GFX, "loading" + std::to_string(frame + 1) + ".png", 278, 70,
                    [frame](Canvas& c) { drawLoadingFrame(c, frame); });

    set.picture(GFX, "scorebordbg.png", 1200, 64, drawScoreBar);
    // One function draws both panels, since it takes its measures from the canvas.
    set.picture(GFX, "timepoint.png", 320, 54, drawGlassPill);
    set.picture(GFX, "movescore.png", 220, 54, drawGlassPill);

    set.picture(GFX, "pausegame.png", 110, 110, [](Canvas& c) { drawRoundButton(c, Icon::Pause, Tone::Light); });
    set.picture(GFX, "undo.png", 110, 110, [](Canvas& c) { drawRoundButton(c, Icon::Undo, Tone::Light); });
    set.picture(GFX, "help1.png", 110, 110, [](Canvas& c) { drawRoundButton(c, Icon::Help, Tone::Light); });
    set.picture(GFX, "help.png", 60, 60, [](Canvas& c) { drawRoundButton(c, Icon::Help, Tone::Light); });

    // Each value gives a pair of pictures; the negated points select the red loss bubble.
    for (int points : {5, 10, 15, 75}) {
        set.picture(GFX, "plus" + std::to_string(points) + ".png", 44, 26,
                    [points](Canvas& c) { drawScoreBubble(c, points); });
        set.picture(GFX, "minus" + std::to_string(points) + ".png", 44, 26,
                    [points](Canvas& c) { drawScoreBubble(c, -points); });
    }
    set.picture(GFX, "chatnoti.png", 20, 20, drawBadge);
    set.picture(GFX, "addbutton.png", 60, 60, drawExtraCardButton);
    set.picture(GFX, "handland.png", 70, 90, drawHintHand);
    set.picture(GFX, "star.png", 40, 40, drawGoldStar);
}

}  // namespace artgen
