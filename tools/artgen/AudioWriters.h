#pragma once
// Sound files from float samples in -1..1: 16-bit PCM WAV for the short
// effects, MP3 (through LAME, with the gapless-playback header) for the music.
#include <string>
#include <vector>

namespace artgen {

constexpr int SAMPLE_RATE = 44100;

bool writeWav(const std::string& path, const std::vector<float>& mono, std::string* error);
// `stereo` holds interleaved left/right samples.
bool writeMp3(const std::string& path, const std::vector<float>& stereo, std::string* error);

}  // namespace artgen
