#include "Music.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <thread>

#include "AudioWriters.h"
#include "Draw.h"

namespace artgen {
namespace {

constexpr double BAR = MUSIC_SECONDS / 8;  // 64 beats a minute, four to the bar
constexpr double BEAT = BAR / 4;

double midiFrequency(int note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

// One cycle of a waveform, looked up with linear interpolation.
class Wavetable {
public:
    template <typename F>
    explicit Wavetable(F shape) {
        for (std::size_t i = 0; i <= SIZE; ++i) table_[i] = static_cast<float>(shape(2 * PI * static_cast<double>(i) / SIZE));
    }
    float at(double cycles) const {
        const double f = (cycles - std::floor(cycles)) * SIZE;
        const auto i = static_cast<std::size_t>(f);
        const float frac = static_cast<float>(f - static_cast<double>(i));
        return table_[i] + (table_[i + 1] - table_[i]) * frac;
    }

private:
    static constexpr std::size_t SIZE = 4096;
    std::array<float, SIZE + 1> table_{};
};

const Wavetable& sine() {
    static const Wavetable table([](double x) { return std::sin(x); });
    return table;
}

// A soft, slightly hollow tone for the pad: odd harmonics stronger than even.
const Wavetable& padWave() {
    static const Wavetable table([](double x) {
        return (std::sin(x) + 0.3 * std::sin(2 * x) + 0.22 * std::sin(3 * x) + 0.06 * std::sin(4 * x) +
                0.05 * std::sin(5 * x)) / 1.4;
    });
    return table;
}

enum class Voice { Piano, Pad, Bass, Bell };

struct Note {
    double start;   // seconds from the loop's start
    double length;  // held length; the release rings on after it
    int midi;
    double gain;
    double pan;     // -1 left .. 1 right
    Voice voice;
};

// An exponential decay exp(-t / seconds), stepped once per sample.
class Decay {
public:
    explicit Decay(double seconds) : step_(std::exp(-1.0 / (seconds * SAMPLE_RATE))) {}
    double next() {
        const double v = value_;
        value_ *= step_;
        return v;
    }

private:
    double value_ = 1, step_;
};

// Renders one note into interleaved stereo; envelopes are in seconds.
void renderNote(std::vector<float>& out, const Note& n, double offset) {
    const double f = midiFrequency(n.midi);
    const double release = n.voice == Voice::Pad ? 1.6 : 0;
    const double ring = n.voice == Voice::Pad ? n.length + release : n.voice == Voice::Bass ? 3.2 : 3.6;
    const auto first = static_cast<std::size_t>(std::lround((n.start + offset) * SAMPLE_RATE));
    const auto count = static_cast<std::size_t>(ring * SAMPLE_RATE);
    const double leftGain = n.gain * std::sqrt(0.5 * (1 - n.pan)), rightGain = n.gain * std::sqrt(0.5 * (1 + n.pan));
    const std::size_t frames = out.size() / 2;
    // Attack and decay curves for each voice.
    Decay attack(n.voice == Voice::Piano ? 0.003 : n.voice == Voice::Bell ? 0.02 : 0.012);
    Decay body(n.voice == Voice::Piano ? 1.05 : n.voice == Voice::Bell ? 1.3 : 1.6);
    Decay brightness(n.voice == Voice::Piano ? 0.22 : 0.5);
    for (std::size_t k = 0; k < count && first + k < frames; ++k) {
        const double t = static_cast<double>(k) / SAMPLE_RATE;
        const double rise = 1 - attack.next(), fall = body.next(), bright = brightness.next();
        double l = 0, r = 0;
        switch (n.voice) {
            case Voice::Piano: {
                // Two-operator FM: a bright strike that mellows as it decays.
                const double index = 1.3 * bright + 0.12;
                const double v = rise * fall * sine().at(f * t + index * sine().at(f * t) / (2 * PI));
                l = r = v;
                break;
            }
            case Voice::Bell: {
                const double index = 0.9 * bright;
                const double vibrato = 0.0025 * std::min(1.0, t / 0.6) * sine().at(5.2 * t);
                const double v = rise * fall * sine().at(f * (1 + vibrato) * t + index * sine().at(2 * f * t) / (2 * PI));
                l = r = v;
                break;
            }
            case Voice::Bass: {
                l = r = rise * fall * (sine().at(f * t) + 0.22 * sine().at(2 * f * t));
                break;
            }
            case Voice::Pad: {
                const double swellIn = std::min(1.0, t / 1.1);
                const double fade = t < n.length ? 1.0 : std::max(0.0, 1 - (t - n.length) / release);
                const double env = (0.5 - 0.5 * sine().at(swellIn * 0.5 + 0.25)) * fade * fade;
                const double swell = 1 + 0.12 * sine().at(0.21 * t + n.midi * 0.13);
                // Detuned a little between the ears, for width.
                l = env * swell * padWave().at(f * 0.9985 * t);
                r = env * swell * padWave().at(f * 1.0015 * t + 0.25);
                break;
            }
        }
        out[2 * (first + k)] += static_cast<float>(l * leftGain);
        out[2 * (first + k) + 1] += static_cast<float>(r * rightGain);
    }
}

std::vector<Note> score() {
    // Fmaj7 Em7 Dm7 Cmaj7 Bbmaj7 Am7 Gm7 C7sus4, then round again to Fmaj7.
    const int chords[8][4] = {{53, 57, 60, 64}, {52, 55, 59, 62}, {50, 53, 57, 60}, {48, 52, 55, 59},
                              {50, 53, 57, 58}, {52, 55, 57, 60}, {50, 53, 55, 58}, {53, 55, 58, 60}};
    const int bass[8] = {41, 40, 38, 36, 34, 33, 31, 36};
    // The tune: (beat within the bar, note) per bar.
    const std::vector<std::pair<double, int>> tune[8] = {
        {{0, 72}, {1.5, 69}, {3, 67}}, {{0, 71}, {2, 67}},           {{0, 69}, {1.5, 65}, {3, 72}},
        {{0, 71}, {2, 67}},            {{0, 74}, {1.5, 72}, {3, 69}}, {{0, 72}, {2, 76}},
        {{0, 74}, {1.5, 70}, {3, 69}}, {{0, 67}, {2, 65}, {3, 67}}};
    const int arpeggio[8] = {0, 1, 2, 3, 2, 1, 2, 3};
    std::vector<Note> notes;
    for (int bar = 0; bar < 8; ++bar) {
        const double t0 = bar * BAR;
        for (int i = 0; i < 4; ++i)
            notes.push_back({t0, BAR - 0.2, chords[bar][i], 0.055, (i - 1.5) * 0.35, Voice::Pad});
        notes.push_back({t0, BAR, bass[bar], 0.2, 0, Voice::Bass});
        notes.push_back({t0 + 2 * BEAT + BEAT / 2, BAR, bass[bar] + 12, 0.08, 0, Voice::Bass});
        for (int step = 0; step < 8; ++step) {
            const int note = chords[bar][arpeggio[step]] + 12;
            notes.push_back({t0 + step * BEAT / 2, BEAT, note, step == 0 ? 0.12 : 0.085, step % 2 ? 0.3 : -0.3, Voice::Piano});
        }
        for (const auto& [beat, note] : tune[bar]) notes.push_back({t0 + beat * BEAT, BEAT, note, 0.1, 0.1, Voice::Bell});
    }
    return notes;
}

// A small Schroeder reverb (parallel combs into series all-passes) per channel.
void addReverb(std::vector<float>& stereo) {
    const std::size_t frames = stereo.size() / 2;
    const int combDelays[4] = {1116, 1188, 1277, 1356};
    const int allpassDelays[2] = {556, 441};
    auto channel = [&](int ch) {
        const int spread = ch == 0 ? 0 : 23;
        std::vector<float> wet(frames, 0.0f);
        for (int delay : combDelays) {
            const std::size_t d = static_cast<std::size_t>(delay + spread);
            std::vector<float> line(d, 0.0f);
            float damped = 0;
            for (std::size_t i = 0; i < frames; ++i) {
                const float outSample = line[i % d];
                damped = outSample * 0.7f + damped * 0.3f;
                line[i % d] = stereo[2 * i + static_cast<std::size_t>(ch)] + damped * 0.8f;
                wet[i] += outSample;
            }
        }
        for (int delay : allpassDelays) {
            const std::size_t d = static_cast<std::size_t>(delay + spread);
            std::vector<float> line(d, 0.0f);
            for (std::size_t i = 0; i < frames; ++i) {
                const float buffered = line[i % d];
                const float input = wet[i];
                line[i % d] = input + buffered * 0.5f;
                wet[i] = buffered - input;
            }
        }
        for (std::size_t i = 0; i < frames; ++i) stereo[2 * i + static_cast<std::size_t>(ch)] += wet[i] * 0.06f;
    };
    std::thread right(channel, 1);
    channel(0);
    right.join();
}

}  // namespace

std::vector<float> composeMusicLoop() {
    const auto loopFrames = static_cast<std::size_t>(MUSIC_SECONDS * SAMPLE_RATE);
    // Two passes of the score: the second starts with the tails of the first
    // still ringing, exactly as it does when the loop repeats.
    // The notes are shared among a fixed number of threads, each into its own
    // buffer, and the buffers summed in a fixed order: the same samples on any machine.
    const std::vector<Note> notes = score();
    constexpr std::size_t PARTS = 8;
    std::vector<std::vector<float>> parts(PARTS);
    std::vector<std::thread> threads;
    for (std::size_t p = 0; p < PARTS; ++p)
        threads.emplace_back([&, p] {
            parts[p].assign(loopFrames * 2 * 2, 0.0f);
            for (int pass = 0; pass < 2; ++pass)
                for (std::size_t i = p; i < notes.size(); i += PARTS) renderNote(parts[p], notes[i], pass * MUSIC_SECONDS);
        });
    for (auto& t : threads) t.join();
    std::vector<float> twice(loopFrames * 2 * 2, 0.0f);
    for (const auto& part : parts)
        for (std::size_t i = 0; i < twice.size(); ++i) twice[i] += part[i];
    addReverb(twice);
    std::vector<float> loop(twice.begin() + static_cast<std::ptrdiff_t>(loopFrames * 2), twice.end());
    float peak = 0;
    for (float v : loop) peak = std::max(peak, std::fabs(v));
    const float gain = peak > 0 ? 0.72f / peak : 1.0f;
    for (float& v : loop) v *= gain;
    // A few milliseconds of fade at both ends: a player that cannot join the
    // ends exactly then meets silence on both sides instead of a step.
    const std::size_t fade = SAMPLE_RATE / 100;
    for (std::size_t i = 0; i < fade; ++i) {
        const float g = static_cast<float>(0.5 - 0.5 * std::cos(PI * static_cast<double>(i) / static_cast<double>(fade)));
        for (int ch = 0; ch < 2; ++ch) {
            loop[2 * i + static_cast<std::size_t>(ch)] *= g;
            loop[2 * (loopFrames - 1 - i) + static_cast<std::size_t>(ch)] *= g;
        }
    }
    return loop;
}

}  // namespace artgen
