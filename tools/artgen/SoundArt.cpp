// The sounds below "sfx/": the music loop and short effects for the tables
// (a card flipped, a card put down, a deal, a button, a won game, a refused move).
#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "ArtSet.h"
#include "AudioWriters.h"
#include "Draw.h"
#include "Music.h"
#include "Random.h"

namespace artgen {
namespace {

using Samples = std::vector<float>;

// The add functions mix into this buffer and never lengthen it, so the duration chosen here is the
// final length of the effect.
Samples silence(double seconds) { return Samples(static_cast<std::size_t>(seconds * SAMPLE_RATE), 0.0f); }

// A filtered noise burst: the papery snap of a card.
void addSnap(Samples& out, double at, double seconds, double brightness, double gain, unsigned seed) {
    Random random(seed);
    const auto start = static_cast<std::size_t>(at * SAMPLE_RATE);
    const auto count = static_cast<std::size_t>(seconds * SAMPLE_RATE);
    double low = 0, band = 0;
    // `brightness` is the centre frequency in hertz. This filter is only stable while it stays
    // well below the sample rate.
    const double f = 2 * std::sin(PI * brightness / SAMPLE_RATE);
    for (std::size_t i = 0; i < count && start + i < out.size(); ++i) {
        const double t = static_cast<double>(i) / SAMPLE_RATE;
        const double noise = random.range(-1, 1);
        // State-variable filter, band-pass output.
        low += f * band;
        // `low` already holds this sample's value while `band` is still the previous one; the
        // filter depends on this order of updates.
        const double high = noise - low - 0.6 * band;
        band += f * high;
        // The 1.5 ms rise avoids a click at the start. The decay constant is 0.3 of the length, so
        // about 4% of the level is left at the end.
        const double env = (1 - std::exp(-t / 0.0015)) * std::exp(-t / (seconds * 0.3));
        out[start + i] += static_cast<float>(band * env * gain);
    }
}

void addTone(Samples& out, double at, double seconds, double frequency, double decay, double gain) {
    const auto start = static_cast<std::size_t>(at * SAMPLE_RATE);
    const auto count = static_cast<std::size_t>(seconds * SAMPLE_RATE);
    for (std::size_t i = 0; i < count && start + i < out.size(); ++i) {
        const double t = static_cast<double>(i) / SAMPLE_RATE;
        // `decay` is a time constant in seconds, not a length: the tone falls to about 37% after
        // each `decay`.
        const double env = (1 - std::exp(-t / 0.002)) * std::exp(-t / decay);
        out[start + i] += static_cast<float>(gain * env * std::sin(2 * PI * frequency * t));
    }
}

// A bell: a tone with a few inharmonic partials.
void addBell(Samples& out, double at, double frequency, double gain) {
    const double partials[4][2] = {{1, 1}, {2.76, 0.35}, {5.4, 0.15}, {2.0, 0.25}};
    // Higher partials die sooner: the fundamental decays over 0.65 s, the one at 5.4 times its
    // frequency over about 0.24 s.
    for (const auto& p : partials) addTone(out, at, 1.6, frequency * p[0], 0.5 / p[0] + 0.15, gain * p[1]);
}

// Scales the loudest sample to `peakWanted`, so the gains used by the callers only set the balance
// within one effect. An all-zero buffer skips the division.
Samples normalised(Samples s, float peakWanted) {
    float peak = 0;
    for (float v : s) peak = std::max(peak, std::fabs(v));
    if (peak > 0)
        for (float& v : s) v *= peakWanted / peak;
    // End on silence.
    const std::size_t fade = std::min<std::size_t>(s.size(), SAMPLE_RATE / 200);
    // Runs backwards over the last 5 ms: i = 0 multiplies the final sample by 0, and later steps
    // approach 1.
    for (std::size_t i = 0; i < fade; ++i) s[s.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(fade);
    return s;
}

Samples cardFlip() {
    Samples s = silence(0.12);
    addSnap(s, 0, 0.09, 3200, 1.0, 1);
    addSnap(s, 0.012, 0.05, 6500, 0.5, 2);
    return normalised(s, 0.6f);
}

Samples cardPlace() {
    Samples s = silence(0.14);
    addSnap(s, 0, 0.1, 1400, 1.0, 3);
    addTone(s, 0, 0.12, 170, 0.03, 0.35);
    return normalised(s, 0.55f);
}

Samples cardDeal() {
    Samples s = silence(0.55);
    // Seven snaps 65 ms apart, rising from 2800 to 3700 Hz and falling in gain from 1.0 to 0.7.
    // The last ends at 0.46 s, inside the buffer.
    for (int i = 0; i < 7; ++i) addSnap(s, i * 0.065, 0.07, 2800 + i * 150, 1.0 - i * 0.05, 10 + static_cast<unsigned>(i));
    return normalised(s, 0.55f);
}

Samples buttonClick() {
    Samples s = silence(0.08);
    addTone(s, 0, 0.08, 1250, 0.018, 1.0);
    addTone(s, 0, 0.08, 2500, 0.008, 0.3);
    return normalised(s, 0.45f);
}

Samples gameWon() {
    Samples s = silence(2.0);
    const double notes[5] = {523.25, 659.25, 783.99, 1046.5, 1318.5};
    // The last bell starts at 0.44 s and would ring until 2.04 s; the bounds check in addTone cuts
    // it at the buffer's end.
    for (int i = 0; i < 5; ++i) addBell(s, i * 0.11, notes[i], i == 4 ? 1.0 : 0.8);
    return normalised(s, 0.6f);
}

Samples invalidMove() {
    Samples s = silence(0.3);
    addTone(s, 0, 0.15, 330, 0.05, 1.0);
    // Starts before the first tone ends at 0.15 s, so the two overlap.
    addTone(s, 0.09, 0.2, 247, 0.07, 1.0);
    return normalised(s, 0.4f);
}

}  // namespace

void addSoundFiles(ArtSet& set) {
    set.file("sfx/soli.mp3", [](const std::string& path, std::string* error) {
        return writeMp3(path, composeMusicLoop(), error);
    });
    const std::pair<const char*, std::function<Samples()>> effects[] = {
        {"sfx/cardflip.wav", cardFlip},       {"sfx/cardplace.wav", cardPlace}, {"sfx/carddeal.wav", cardDeal},
        {"sfx/buttonclick.wav", buttonClick}, {"sfx/gamewon.wav", gameWon},     {"sfx/invalidmove.wav", invalidMove}};
    // The init-capture copies the function into the lambda, because `effects` is a local array
    // that ends with this call.
    for (const auto& [name, make] : effects)
        set.file(name, [make = make](const std::string& path, std::string* error) { return writeWav(path, make(), error); });
}

}  // namespace artgen
