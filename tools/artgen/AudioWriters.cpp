/*
 * Turns float samples into sound files, building the whole file in memory and writing it in one go
 * at the end. Both writers convert samples through toPcm and save through writeBytes, and they
 * report failure by returning false with a reason in the error string, which must not be null.
 */
#include "AudioWriters.h"

#include <lame.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>

namespace artgen {
namespace {

// Low byte first, as WAV requires, whatever the machine's own byte order: 0x1234 is stored as 34
// 12.
void put16(std::string& out, std::uint16_t v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>(v >> 8);
}
void put32(std::string& out, std::uint32_t v) {
    put16(out, static_cast<std::uint16_t>(v & 0xFFFF));
    put16(out, static_cast<std::uint16_t>(v >> 16));
}

// Clamping comes before scaling so that a loud sample flattens at full volume instead of wrapping
// round: 1.5 gives 32767 and -1.5 gives -32767.
std::int16_t toPcm(float v) {
    return static_cast<std::int16_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f));
}

bool writeBytes(const std::string& path, const char* data, std::size_t size, std::string* error) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(data, static_cast<std::streamsize>(size));
    // One check covers both steps, since a stream that failed to open stays failed through the
    // write.
    if (!out) {
        *error = "cannot write " + path;
        return false;
    }
    return true;
}

}  // namespace

bool writeWav(const std::string& path, const std::vector<float>& mono, std::string* error) {
    const auto dataBytes = static_cast<std::uint32_t>(mono.size() * 2);
    std::string out;
    out.reserve(44 + dataBytes);
    out += "RIFF";
    // The RIFF size leaves out its own 8 byte start: the 44 byte header less 8 is 36.
    put32(out, 36 + dataBytes);
    out += "WAVEfmt ";
    put32(out, 16);
    put16(out, 1);  // PCM
    put16(out, 1);  // mono
    put32(out, SAMPLE_RATE);
    // Bytes per second: 44100 samples of 2 bytes make 88200. The next two fields are the bytes per
    // frame and the bits per sample.
    put32(out, SAMPLE_RATE * 2);
    put16(out, 2);
    put16(out, 16);
    out += "data";
    put32(out, dataBytes);
    for (float v : mono) put16(out, static_cast<std::uint16_t>(toPcm(v)));
    return writeBytes(path, out.data(), out.size(), error);
}

bool writeMp3(const std::string& path, const std::vector<float>& stereo, std::string* error) {
    lame_global_flags* lame = lame_init();
    if (!lame) {
        *error = "LAME did not start";
        return false;
    }
    lame_set_in_samplerate(lame, SAMPLE_RATE);
    lame_set_out_samplerate(lame, SAMPLE_RATE);
    lame_set_num_channels(lame, 2);
    lame_set_mode(lame, JOINT_STEREO);
    lame_set_VBR(lame, vbr_default);
    lame_set_VBR_quality(lame, 4.0f);
    lame_set_quality(lame, 5);
    // The Info tag carries the encoder delay and padding, so a gapless decoder
    // joins the end of the loop to its start exactly.
    lame_set_bWriteVbrTag(lame, 1);
    if (lame_init_params(lame) < 0) {
        lame_close(lame);
        *error = "LAME refused the settings";
        return false;
    }
    // Whole left/right pairs only; an odd sample at the end is dropped.
    const std::size_t frames = stereo.size() / 2;
    std::vector<short> left(frames), right(frames);
    for (std::size_t i = 0; i < frames; ++i) {
        left[i] = toPcm(stereo[2 * i]);
        right[i] = toPcm(stereo[2 * i + 1]);
    }
    std::vector<unsigned char> mp3;
    constexpr int CHUNK = 8192;
    // LAME's worst case for one call is 1.25 times the samples plus 7200 bytes, here 10240 + 7200
    // = 17440.
    std::vector<unsigned char> buffer(static_cast<std::size_t>(CHUNK * 5 / 4 + 7200));
    for (std::size_t at = 0; at < frames; at += CHUNK) {
        const int n = static_cast<int>(std::min<std::size_t>(CHUNK, frames - at));
        const int bytes = lame_encode_buffer(lame, left.data() + at, right.data() + at, n, buffer.data(),
                                             static_cast<int>(buffer.size()));
        if (bytes < 0) {
            lame_close(lame);
            *error = "LAME failed to encode";
            return false;
        }
        mp3.insert(mp3.end(), buffer.begin(), buffer.begin() + bytes);
    }
    // LAME holds back samples until it can fill a frame, so without the flush the end of the music
    // would be lost.
    const int tail = lame_encode_flush(lame, buffer.data(), static_cast<int>(buffer.size()));
    if (tail > 0) mp3.insert(mp3.end(), buffer.begin(), buffer.begin() + tail);
    // The first frame was a placeholder for the Info tag; fill it in now.
    std::vector<unsigned char> tag(8192);
    // Fetched after the flush, because the tag describes the finished stream. It overwrites the
    // placeholder's bytes in place, so the file keeps its length.
    const std::size_t tagBytes = lame_get_lametag_frame(lame, tag.data(), tag.size());
    if (tagBytes > 0 && tagBytes <= mp3.size()) std::copy(tag.begin(), tag.begin() + static_cast<std::ptrdiff_t>(tagBytes), mp3.begin());
    lame_close(lame);
    return writeBytes(path, reinterpret_cast<const char*>(mp3.data()), mp3.size(), error);
}

}  // namespace artgen
