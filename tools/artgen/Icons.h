#pragma once
// Line icons for the buttons, drawn in one colour into a square of `size`
// points centred on (cx, cy).
#include <cairo.h>

#include "Colour.h"

namespace artgen {

enum class Icon {
    Undo, Pause, Help, Sound, SoundOff, Music, MusicOff, Settings, Share, Left, Right, Check, Cross,
    Refresh, Menu, Home, Play, Plus, Shield, Exit, Trophy, Lock, Cards
};

void drawIcon(cairo_t* cr, Icon icon, double cx, double cy, double size, Colour colour);

}  // namespace artgen
