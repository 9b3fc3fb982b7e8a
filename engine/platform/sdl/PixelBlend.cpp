/*
 * Blends rows of straight-alpha pixels over a target and leaves the result opaque. blendOver takes
 * four pixels at a time where SSE2 is compiled in and finishes each row with blendPixel. Both
 * paths round alike, so a pixel's colour does not depend on which of them handled its column.
 */
#include "engine/platform/sdl/PixelBlend.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace eng {
namespace {

// One channel: (s * a + d * (255 - a)) / 255, rounded.
inline uint32_t mix(uint32_t s, uint32_t d, uint32_t a) {
    // Divides by 255 without a division: 128 rounds, and t >> 8 makes up for shifting by 8 (256)
    // instead. For s = 200, d = 100, a = 128, t is 38428; adding 150 gives 38578, and the shift
    // gives 150 (38300 / 255 is 150.2).
    const uint32_t t = s * a + d * (255 - a) + 128;
    return (t + (t >> 8)) >> 8;
}

inline uint32_t blendPixel(uint32_t s, uint32_t d) {
    const uint32_t a = s >> 24;
    if (a == 255) return s | 0xFF000000u;
    if (a == 0) return d | 0xFF000000u;
    const uint32_t r = mix((s >> 16) & 0xFF, (d >> 16) & 0xFF, a);
    const uint32_t g = mix((s >> 8) & 0xFF, (d >> 8) & 0xFF, a);
    const uint32_t b = mix(s & 0xFF, d & 0xFF, a);
    return 0xFF000000u | (r << 16) | (g << 8) | b;
}

#if defined(__SSE2__)
// Four pixels: the same sums as blendPixel, in 16-bit lanes.
inline __m128i blendFour(__m128i s, __m128i d) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i full = _mm_set1_epi16(255), half = _mm_set1_epi16(128);
    auto alphas = [](__m128i pixels16) {
        // Each pixel's alpha (lane 3) into all four of its lanes.
        __m128i a = _mm_shufflelo_epi16(pixels16, 0xFF);
        return _mm_shufflehi_epi16(a, 0xFF);
    };
    auto blendTwo = [&](__m128i s16, __m128i d16) {
        const __m128i a = alphas(s16);
        // The unsigned 16-bit lanes cannot overflow: the two products sum to at most 255 * 255 =
        // 65025, the rounding makes that 65153, and the shifted term adds at most 254.
        __m128i t = _mm_add_epi16(_mm_mullo_epi16(s16, a), _mm_mullo_epi16(d16, _mm_sub_epi16(full, a)));
        t = _mm_add_epi16(t, half);
        return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
    };
    const __m128i low = blendTwo(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero));
    const __m128i high = blendTwo(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero));
    // The alpha lanes were blended like colours, so they are forced to 255 here.
    return _mm_or_si128(_mm_packus_epi16(low, high), _mm_set1_epi32(static_cast<int>(0xFF000000u)));
}
#endif

}  // namespace

void blendOver(const uint32_t* source, int sourcePitch, uint32_t* target, int targetPitch, int width, int height) {
    for (int y = 0; y < height; ++y) {
        const uint32_t* s = source + static_cast<long>(y) * sourcePitch;
        uint32_t* d = target + static_cast<long>(y) * targetPitch;
        int x = 0;
#if defined(__SSE2__)
        for (; x + 4 <= width; x += 4) {
            const __m128i four = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + x));
            const __m128i alpha = _mm_srli_epi32(four, 24);
            // Wholly opaque, the usual case inside a card: a copy.
            if (_mm_movemask_epi8(_mm_cmpeq_epi32(alpha, _mm_set1_epi32(255))) == 0xFFFF) {
                _mm_storeu_si128(reinterpret_cast<__m128i*>(d + x), four);
                continue;
            }
            const __m128i under = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + x));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d + x), blendFour(four, under));
        }
#endif
        // The last width % 4 pixels, or the whole row without SSE2.
        for (; x < width; ++x) d[x] = blendPixel(s[x], d[x]);
    }
}

}  // namespace eng
