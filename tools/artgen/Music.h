#pragma once
// The background music: a calm 30 second loop (electric piano, pad, bass and a
// bell melody over eight bars in F major) that repeats without a seam.
#include <vector>

namespace artgen {

constexpr double MUSIC_SECONDS = 30.0;

// Interleaved stereo samples of exactly one loop at 44.1 kHz.
std::vector<float> composeMusicLoop();

}  // namespace artgen
