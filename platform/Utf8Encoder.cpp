// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "platform/Utf8Encoder.h"

#include <QChar>

#include <bit>

#if defined(__SSE2__) && !defined(VQ_PORTABLE)
#include <emmintrin.h>
// Turns UTF-16 units into UTF-8 bytes in one pass, with s and i reading and o writing. Each turn
// of the outer loop looks at the unit at i and takes the branch for its length: ASCII, two bytes,
// three bytes or a surrogate pair. With SSE2, runs of ASCII are narrowed in blocks before single
// units are taken again. A surrogate without its partner ends the call with -1.
#define VQ_UTF8_ENCODER_SSE2 1
#endif

namespace platform {

qsizetype Utf8Encoder::encode(QStringView text, char* out)
{
    const char16_t* s = text.utf16();
    const qsizetype n = text.size();
    unsigned char* o = reinterpret_cast<unsigned char*>(out);
    qsizetype i = 0;
    while (i < n) {
        const char16_t c = s[i];
        if (c < 0x80) {
#ifdef VQ_UTF8_ENCODER_SSE2
            // A lone ASCII unit between others goes on its own. A run goes eight units at a
            // time, sixteen after two whole blocks; at the block where it ends, the block's ASCII
            // opening is written with the block. The bytes stored past it are written over by
            // what follows (the room left holds three bytes for each unit left).
            if (i + 1 < n && s[i + 1] < 0x80) {
                // A unit ANDed with 0xFF80 is zero exactly when it is below 0x80.
                const __m128i high = _mm_set1_epi16(short(0xFF80));
                int fullBlocks = 0;
                while (i + 8 <= n && s[i] < 0x80) {
                    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
                    const unsigned ascii = unsigned(_mm_movemask_epi8(
                        _mm_cmpeq_epi16(_mm_and_si128(v, high), _mm_setzero_si128())));
                    _mm_storel_epi64(reinterpret_cast<__m128i*>(o), _mm_packus_epi16(v, v));
                    if (ascii != 0xFFFF) {
                        // The mask has two bits per unit, first unit lowest. With a non-ASCII
                        // fourth unit among ASCII ones it is 0xFF3F: six trailing ones, so opening
                        // is 3.
                        const int opening = std::countr_one(ascii) / 2;
                        o += opening;
                        i += opening;
                        break;
                    }
                    o += 8;
                    i += 8;
                    if (++fullBlocks < 2)
                        continue;
                    while (i + 16 <= n) {
                        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
                        const __m128i b =
                            _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i + 8));
                        // One test covers sixteen units; on a break the eight-unit loop finds
                        // where the run ends.
                        if (_mm_movemask_epi8(_mm_cmpeq_epi16(
                                _mm_and_si128(_mm_or_si128(a, b), high), _mm_setzero_si128())) !=
                            0xFFFF)
                            break;
                        _mm_storeu_si128(reinterpret_cast<__m128i*>(o), _mm_packus_epi16(a, b));
                        o += 16;
                        i += 16;
                    }
                }
                // The unit now at i may not be ASCII, and the line below would cut it to one byte.
                if (i >= n || s[i] >= 0x80)
                    continue;
            }
#endif
            *o++ = static_cast<unsigned char>(s[i++]);
            continue;
        }
        if (c < 0x800) {
            o[0] = static_cast<unsigned char>(0xC0 | (c >> 6));
            o[1] = static_cast<unsigned char>(0x80 | (c & 0x3F));
            o += 2;
            ++i;
            continue;
        }
        if (!QChar::isSurrogate(c)) {
            o[0] = static_cast<unsigned char>(0xE0 | (c >> 12));
            o[1] = static_cast<unsigned char>(0x80 | ((c >> 6) & 0x3F));
            o[2] = static_cast<unsigned char>(0x80 | (c & 0x3F));
            o += 3;
            ++i;
            continue;
        }
        // Fails on a low surrogate first, a high one at the end or one without a low one after it;
        // the length test must precede the read.
        if (!QChar::isHighSurrogate(c) || i + 1 >= n || !QChar::isLowSurrogate(s[i + 1]))
            return -1;
        // D83D DE00 gives U+1F600, written as F0 9F 98 80.
        const char32_t u = QChar::surrogateToUcs4(c, s[i + 1]);
        o[0] = static_cast<unsigned char>(0xF0 | (u >> 18));
        o[1] = static_cast<unsigned char>(0x80 | ((u >> 12) & 0x3F));
        o[2] = static_cast<unsigned char>(0x80 | ((u >> 6) & 0x3F));
        o[3] = static_cast<unsigned char>(0x80 | (u & 0x3F));
        o += 4;
        i += 2;
    }
    return qsizetype(o - reinterpret_cast<unsigned char*>(out));
}

} // namespace platform
