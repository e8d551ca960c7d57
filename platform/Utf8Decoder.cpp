// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "platform/Utf8Decoder.h"

#include <QStringDecoder>

#include <algorithm>
#include <atomic>
#include <bit>
#include <iterator>
#include <memory>
#include <optional>

#if defined(__SSE2__) && !defined(VQ_PORTABLE)
#include <immintrin.h>
#define VQ_UTF8_DECODER_SSE2 1
#endif

namespace platform {

namespace {

// Qt's decoder turns each byte that does not start a well-formed sequence into one U+FFFD and
// takes continuation bytes only as parts of well-formed sequences, so it stands at a sequence's
// start at every byte that is no continuation byte: the bytes from an invalid one up to such a
// byte decode alone as they do within the whole. Qt decodes at least this many of them, so
// that a text full of invalid bytes costs few calls.
constexpr qsizetype kSlowStretch = 64;

inline bool isContinuation(uchar b)
{
    return (b & 0xC0) == 0x80;
}

struct Cursor
{
    qsizetype in = 0;
    qsizetype out = 0;
};

#ifdef VQ_UTF8_DECODER_SSE2
// -1: as the processor allows; 0 or 1: the narrow or the wide vector code, for the tests.
std::atomic<int> g_forcedWidth{-1};

bool useWide()
{
    static const bool has = __builtin_cpu_supports("avx2");
    const int forced = g_forcedWidth.load(std::memory_order_relaxed);
    return forced < 0 ? has : forced == 1 && has;
}
#endif

#define VQ_UTF8_INLINE inline __attribute__((always_inline))

// One well-formed sequence at i, if one starts there.
VQ_UTF8_INLINE bool decodeOne(const uchar* s, qsizetype n, qsizetype& i, char16_t*& o)
{
    const uchar b = s[i];
    if (b < 0x80) {
        *o++ = b;
        ++i;
        return true;
    }
    if (b < 0xE0) {
        if (b < 0xC2 || i + 1 >= n || !isContinuation(s[i + 1]))
            return false;
        *o++ = char16_t(((b & 0x1F) << 6) | (s[i + 1] & 0x3F));
        i += 2;
        return true;
    }
    if (b < 0xF0) {
        if (i + 2 >= n || !isContinuation(s[i + 1]) || !isContinuation(s[i + 2]))
            return false;
        const char16_t u =
            char16_t(((b & 0x0F) << 12) | ((s[i + 1] & 0x3F) << 6) | (s[i + 2] & 0x3F));
        if (u < 0x800 || (u & 0xF800) == 0xD800)
            return false;
        *o++ = u;
        i += 3;
        return true;
    }
    if (b > 0xF4 || i + 3 >= n || !isContinuation(s[i + 1]) || !isContinuation(s[i + 2]) ||
        !isContinuation(s[i + 3]))
        return false;
    const char32_t u = (char32_t(b & 0x07) << 18) | (char32_t(s[i + 1] & 0x3F) << 12) |
                       (char32_t(s[i + 2] & 0x3F) << 6) | char32_t(s[i + 3] & 0x3F);
    if (u < 0x10000 || u > 0x10FFFF)
        return false;
    o[0] = QChar::highSurrogate(u);
    o[1] = QChar::lowSurrogate(u);
    o += 2;
    i += 4;
    return true;
}

// Whether a two-byte sequence follows the one at i, so that a run of them is likely.
VQ_UTF8_INLINE bool twoByteRunAhead(const uchar* s, qsizetype n, qsizetype i)
{
    return s[i] >= 0xC2 && s[i] < 0xE0 && i + 2 < n && (s[i + 2] & 0xE0) == 0xC0;
}

// The block steps below each take a vector of bytes at i (it fits before n) and decode the
// well-formed sequences of their kind from its start: all of them, and on while whole
// vectors are, or those before the first that is not. Units stored past the cursor are
// written over by what follows: a store never reaches past the unit of the last byte read,
// and the room holds a unit per byte.

#ifdef VQ_UTF8_DECODER_SSE2
VQ_UTF8_INLINE void asciiBlocks16(const uchar* s, qsizetype n, qsizetype& i, char16_t*& o)
{
    const __m128i zero = _mm_setzero_si128();
    while (i + 16 <= n) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
        const unsigned high = unsigned(_mm_movemask_epi8(v));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(o), _mm_unpacklo_epi8(v, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(o + 8), _mm_unpackhi_epi8(v, zero));
        if (high != 0) {
            const int run = std::countr_zero(high);
            i += run;
            o += run;
            return;
        }
        i += 16;
        o += 16;
    }
}

// Two-byte sequences (Greek, Cyrillic, Arabic, Hebrew), one to a 16-bit lane.
VQ_UTF8_INLINE void twoByteBlocks16(const uchar* s, qsizetype n, qsizetype& i, char16_t*& o)
{
    while (i + 16 <= n) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
        const __m128i shape = _mm_cmpeq_epi16(_mm_and_si128(v, _mm_set1_epi16(short(0xC0E0))),
                                              _mm_set1_epi16(short(0x80C0)));
        const __m128i unit =
            _mm_or_si128(_mm_slli_epi16(_mm_and_si128(v, _mm_set1_epi16(0x1F)), 6),
                         _mm_and_si128(_mm_srli_epi16(v, 8), _mm_set1_epi16(0x3F)));
        const __m128i ok = _mm_and_si128(shape, _mm_cmpgt_epi16(unit, _mm_set1_epi16(0x7F)));
        const unsigned good = unsigned(_mm_movemask_epi8(ok));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(o), unit);
        if (good != 0xFFFF) {
            const int run = std::countr_one(good) / 2;
            i += 2 * run;
            o += run;
            return;
        }
        i += 16;
        o += 8;
    }
}

#define VQ_UTF8_AVX2 inline __attribute__((always_inline, target("avx2")))

VQ_UTF8_AVX2 void asciiBlocks32(const uchar* s, qsizetype n, qsizetype& i, char16_t*& o)
{
    while (i + 32 <= n) {
        const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + i));
        const unsigned high = unsigned(_mm256_movemask_epi8(v));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(o),
                            _mm256_cvtepu8_epi16(_mm256_castsi256_si128(v)));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(o + 16),
                            _mm256_cvtepu8_epi16(_mm256_extracti128_si256(v, 1)));
        if (high != 0) {
            const int run = std::countr_zero(high);
            i += run;
            o += run;
            return;
        }
        i += 32;
        o += 32;
    }
}

VQ_UTF8_AVX2 void twoByteBlocks32(const uchar* s, qsizetype n, qsizetype& i, char16_t*& o)
{
    while (i + 32 <= n) {
        const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + i));
        const __m256i shape =
            _mm256_cmpeq_epi16(_mm256_and_si256(v, _mm256_set1_epi16(short(0xC0E0))),
                               _mm256_set1_epi16(short(0x80C0)));
        const __m256i unit =
            _mm256_or_si256(_mm256_slli_epi16(_mm256_and_si256(v, _mm256_set1_epi16(0x1F)), 6),
                            _mm256_and_si256(_mm256_srli_epi16(v, 8), _mm256_set1_epi16(0x3F)));
        const __m256i ok =
            _mm256_and_si256(shape, _mm256_cmpgt_epi16(unit, _mm256_set1_epi16(0x7F)));
        const unsigned good = unsigned(_mm256_movemask_epi8(ok));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(o), unit);
        if (good != 0xFFFFFFFFu) {
            const int run = std::countr_one(good) / 2;
            i += 2 * run;
            o += run;
            return;
        }
        i += 32;
        o += 16;
    }
}

// Three-byte sequences (Devanagari, CJK, most Vietnamese letters), ten at a time: five from
// each of two overlapping 16-byte halves, shuffled one to a 16-bit lane.
VQ_UTF8_AVX2 void threeByteBlocks30(const uchar* s, qsizetype n, qsizetype& i, char16_t*& o)
{
    // Low byte: the last continuation byte, high byte: the first; and the lead byte alone.
    const __m256i tails = _mm256_broadcastsi128_si256(
        _mm_setr_epi8(2, 1, 5, 4, 8, 7, 11, 10, 14, 13, -1, -1, -1, -1, -1, -1));
    const __m256i leads = _mm256_broadcastsi128_si256(
        _mm_setr_epi8(0, -1, 3, -1, 6, -1, 9, -1, 12, -1, -1, -1, -1, -1, -1, -1));
    while (i + 32 <= n) {
        const __m256i v = _mm256_inserti128_si256(
            _mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i))),
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i + 15)), 1);
        const __m256i t = _mm256_shuffle_epi8(v, tails);
        const __m256i l = _mm256_shuffle_epi8(v, leads);
        const __m256i unit = _mm256_or_si256(
            _mm256_or_si256(_mm256_and_si256(t, _mm256_set1_epi16(0x3F)),
                            _mm256_srli_epi16(_mm256_and_si256(t, _mm256_set1_epi16(0x3F00)), 2)),
            _mm256_slli_epi16(l, 12));
        // A lead of three bytes, two continuation bytes, and a unit neither overlong (no bit
        // of 0xF800 set) nor a surrogate.
        const __m256i top = _mm256_and_si256(unit, _mm256_set1_epi16(short(0xF800)));
        const __m256i ok = _mm256_andnot_si256(
            _mm256_or_si256(_mm256_cmpeq_epi16(top, _mm256_setzero_si256()),
                            _mm256_cmpeq_epi16(top, _mm256_set1_epi16(short(0xD800)))),
            _mm256_and_si256(
                _mm256_cmpeq_epi16(_mm256_and_si256(l, _mm256_set1_epi16(0xF0)),
                                   _mm256_set1_epi16(0xE0)),
                _mm256_cmpeq_epi16(_mm256_and_si256(t, _mm256_set1_epi16(short(0xC0C0))),
                                   _mm256_set1_epi16(short(0x8080)))));
        const unsigned good = unsigned(_mm256_movemask_epi8(ok));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(o), _mm256_castsi256_si128(unit));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(o + 5), _mm256_extracti128_si256(unit, 1));
        if ((good & 0x03FF03FFu) == 0x03FF03FFu) {
            i += 30;
            o += 10;
            continue;
        }
        int run = std::countr_one(good & 0x3FFu) / 2;
        if (run == 5)
            run += std::countr_one((good >> 16) & 0x3FFu) / 2;
        i += 3 * run;
        o += run;
        return;
    }
}

// How a 16-byte window decodes whose first twelve bytes start sequences where the bits of the
// index are set: up to eight sequences of one to three bytes, each followed by a known start.
// The shuffles bring each one's last two bytes (the last in the low byte) and, when it has
// three, its lead into a 16-bit lane.
struct MixedShuffle
{
    signed char tails[16];
    signed char leads[16];
};

struct MixedSteps
{
    static constexpr unsigned Count = 1u << 12;
    MixedShuffle shuffles[Count];
    uchar bytes[Count]; // 0: the window's first sequence is not one of these
    uchar units[Count];

    MixedSteps()
    {
        for (unsigned m = 0; m < Count; ++m) {
            MixedShuffle& shuffle = shuffles[m];
            std::fill(std::begin(shuffle.tails), std::end(shuffle.tails), -1);
            std::fill(std::begin(shuffle.leads), std::end(shuffle.leads), -1);
            unsigned at = 0;
            unsigned taken = 0;
            while ((m & 1) && taken < 8) {
                unsigned next = at + 1;
                while (next < 12 && !((m >> next) & 1))
                    ++next;
                if (next >= 12 || next - at > 3)
                    break;
                shuffle.tails[2 * taken] = static_cast<signed char>(next - 1);
                if (next - at >= 2)
                    shuffle.tails[2 * taken + 1] = static_cast<signed char>(next - 2);
                if (next - at == 3)
                    shuffle.leads[2 * taken] = static_cast<signed char>(at);
                ++taken;
                at = next;
            }
            bytes[m] = uchar(at);
            units[m] = uchar(taken);
        }
    }
};

// Made on first use: texts of a single script never need it.
const MixedSteps& mixedSteps()
{
    static const std::unique_ptr<const MixedSteps> steps = std::make_unique<const MixedSteps>();
    return *steps;
}

// One window's sequences, as the table says for where its letters start.
VQ_UTF8_AVX2 void decodeMixedWindow(const MixedSteps& steps, unsigned index, const uchar* from,
                                    char16_t* o)
{
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
    const MixedShuffle& shuffle = steps.shuffles[index];
    const __m128i tails =
        _mm_shuffle_epi8(v, _mm_loadu_si128(reinterpret_cast<const __m128i*>(shuffle.tails)));
    const __m128i lead =
        _mm_shuffle_epi8(v, _mm_loadu_si128(reinterpret_cast<const __m128i*>(shuffle.leads)));
    const __m128i unit =
        _mm_or_si128(_mm_or_si128(_mm_and_si128(tails, _mm_set1_epi16(0x7F)),
                                  _mm_and_si128(_mm_srli_epi16(tails, 2), _mm_set1_epi16(0x0FC0))),
                     _mm_slli_epi16(lead, 12));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(o), unit);
}

// Whether a long run of three-byte letters starts at i, which goes faster its own way.
VQ_UTF8_INLINE bool longThreeByteRunAt(const uchar* s, qsizetype n, qsizetype i)
{
    return i + 32 <= n && (s[i] & 0xF0) == 0xE0 && (s[i + 3] & 0xF0) == 0xE0 &&
           (s[i + 6] & 0xF0) == 0xE0 && (s[i + 9] & 0xF0) == 0xE0 && (s[i + 12] & 0xF0) == 0xE0;
}

// The bytes b with (b & mask) == value.
VQ_UTF8_AVX2 unsigned bytesOf(__m256i v, int mask, int value)
{
    return unsigned(_mm256_movemask_epi8(_mm256_cmpeq_epi8(
        _mm256_and_si256(v, _mm256_set1_epi8(char(mask))), _mm256_set1_epi8(char(value)))));
}

// Letters of one, two and three bytes mixed (Vietnamese, and words between spaces) go a
// 16-byte window at a time: which bytes start a sequence picks the window's shuffle. Here the
// windows of a 32-byte block at a time, the whole block checked at once: every
// lead has its continuation bytes and nothing else does, no lead is of an overlong or a
// four-byte sequence, and no three-byte one is overlong (E0 before 80-9F) or a surrogate (ED
// before A0-BF). Its first thirty bytes are checked, and windows starting in its first
// seventeen are decoded, so that what they take lies in what was checked. Stops at a block of
// ASCII, or at one that does not check out (for the window by window steps to take).
VQ_UTF8_AVX2 void mixedBlocks32(const uchar* s, qsizetype n, qsizetype& i, char16_t*& o)
{
    const MixedSteps& steps = mixedSteps();
    constexpr unsigned checked = (1u << 30) - 1;
    while (i + 32 <= n) {
        const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + i));
        const unsigned high = unsigned(_mm256_movemask_epi8(v));
        if (high == 0)
            return;
        // As signed bytes, leads of two bytes or more are from -64 to -1, of three from -32,
        // of four or more from -16.
        const unsigned leads =
            high & unsigned(_mm256_movemask_epi8(_mm256_cmpgt_epi8(v, _mm256_set1_epi8(-65))));
        const unsigned leads3 =
            high & unsigned(_mm256_movemask_epi8(_mm256_cmpgt_epi8(v, _mm256_set1_epi8(-33))));
        const unsigned leads4 =
            high & unsigned(_mm256_movemask_epi8(_mm256_cmpgt_epi8(v, _mm256_set1_epi8(-17))));
        const unsigned cont = high & ~leads;
        const unsigned wrong = (((leads << 1) | (leads3 << 2)) ^ cont) | leads4 |
                               bytesOf(v, 0xFE, 0xC0) |
                               ((bytesOf(v, 0xFF, 0xE0) << 1) & bytesOf(v, 0xE0, 0x80)) |
                               ((bytesOf(v, 0xFF, 0xED) << 1) & bytesOf(v, 0xE0, 0xA0));
        if ((wrong & checked) != 0)
            return;
        const unsigned starts = ~cont;
        unsigned at = 0;
        unsigned index = 0;
        do {
            index = (starts >> at) & (MixedSteps::Count - 1);
            decodeMixedWindow(steps, index, s + i + at, o);
            o += steps.units[index];
            at += steps.bytes[index];
        } while (at <= 16);
        i += at;
        if (steps.bytes[index] == 9 && steps.units[index] == 3 && longThreeByteRunAt(s, n, i))
            return;
    }
}

// The mixed windows one at a time, each checked as the blocks are: near the end, and where a
// block does not check out. Stops at a window of ASCII, or at one that does not check out (for
// the single steps to take).
VQ_UTF8_AVX2 void mixedBlocks16(const uchar* s, qsizetype n, qsizetype& i, char16_t*& o)
{
    const MixedSteps& steps = mixedSteps();
    while (i + 16 <= n) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
        const unsigned high = unsigned(_mm_movemask_epi8(v));
        if (high == 0)
            return;
        const unsigned leads =
            high & unsigned(_mm_movemask_epi8(_mm_cmpgt_epi8(v, _mm_set1_epi8(-65))));
        const unsigned cont = high & ~leads;
        const unsigned index = ~cont & (MixedSteps::Count - 1);
        const unsigned taken = steps.bytes[index];
        if (taken == 0)
            return;
        const unsigned leads3 =
            high & unsigned(_mm_movemask_epi8(_mm_cmpgt_epi8(v, _mm_set1_epi8(-33))));
        const unsigned wrongLeads =
            high & unsigned(_mm_movemask_epi8(
                       _mm_or_si128(_mm_cmpgt_epi8(v, _mm_set1_epi8(-17)),
                                    _mm_cmpeq_epi8(_mm_and_si128(v, _mm_set1_epi8(char(0xFE))),
                                                   _mm_set1_epi8(char(0xC0))))));
        const unsigned window = (1u << taken) - 1;
        const unsigned expected = (leads << 1) | (leads3 << 2);
        // Each byte against the one before it: E0 before 80-9F, ED before A0-BF.
        const __m128i before = _mm_slli_si128(v, 1);
        const __m128i wrongPairs =
            _mm_or_si128(_mm_and_si128(_mm_cmpeq_epi8(before, _mm_set1_epi8(char(0xE0))),
                                       _mm_cmpeq_epi8(_mm_and_si128(v, _mm_set1_epi8(char(0xE0))),
                                                      _mm_set1_epi8(char(0x80)))),
                         _mm_and_si128(_mm_cmpeq_epi8(before, _mm_set1_epi8(char(0xED))),
                                       _mm_cmpeq_epi8(_mm_and_si128(v, _mm_set1_epi8(char(0xE0))),
                                                      _mm_set1_epi8(char(0xA0)))));
        if ((((expected ^ cont) & (window | (1u << taken))) |
             ((wrongLeads | unsigned(_mm_movemask_epi8(wrongPairs))) & window)) != 0)
            return;
        decodeMixedWindow(steps, index, s + i, o);
        i += taken;
        o += steps.units[index];
        if (taken == 9 && steps.units[index] == 3 && longThreeByteRunAt(s, n, i))
            return;
    }
}

__attribute__((target("avx2"))) void decodeWellFormedWide(const uchar* s, qsizetype n,
                                                          char16_t* out, Cursor& c)
{
    qsizetype i = c.in;
    char16_t* o = out + c.out;
    while (i < n) {
        const uchar b = s[i];
        const qsizetype start = i;
        if (i + 32 <= n) {
            if (b < 0x80) {
                if (s[i + 1] < 0x80)
                    asciiBlocks32(s, n, i, o);
            } else if (twoByteRunAhead(s, n, i)) {
                twoByteBlocks32(s, n, i, o);
            } else if ((b & 0xF0) == 0xE0 && (s[i + 3] & 0xF0) == 0xE0 &&
                       (s[i + 6] & 0xF0) == 0xE0) {
                threeByteBlocks30(s, n, i, o);
            }
            if (i == start && b < 0xF0) {
                mixedBlocks32(s, n, i, o);
                if (i == start)
                    mixedBlocks16(s, n, i, o);
            }
        } else if (i + 16 <= n) {
            if (b < 0x80)
                asciiBlocks16(s, n, i, o);
            else if (twoByteRunAhead(s, n, i))
                twoByteBlocks16(s, n, i, o);
            if (i == start && b < 0xF0)
                mixedBlocks16(s, n, i, o);
        }
        if (i == start && !decodeOne(s, n, i, o))
            break;
    }
    c.in = i;
    c.out = o - out;
}
#endif

// Decodes from c the well-formed sequences and stops at the end or at the first byte that
// does not start one.
void decodeWellFormedNarrow(const uchar* s, qsizetype n, char16_t* out, Cursor& c)
{
    qsizetype i = c.in;
    char16_t* o = out + c.out;
    while (i < n) {
#ifdef VQ_UTF8_DECODER_SSE2
        const qsizetype start = i;
        if (i + 16 <= n) {
            if (s[i] < 0x80)
                asciiBlocks16(s, n, i, o);
            else if (twoByteRunAhead(s, n, i))
                twoByteBlocks16(s, n, i, o);
        }
        if (i != start)
            continue;
#endif
        if (!decodeOne(s, n, i, o))
            break;
    }
    c.in = i;
    c.out = o - out;
}

} // namespace

qsizetype Utf8Decoder::decode(QByteArrayView bytes, char16_t* out, bool* invalid)
{
    const uchar* s = reinterpret_cast<const uchar*>(bytes.data());
    const qsizetype n = bytes.size();
    Cursor c;
    // The stateless decoder drops a byte order mark at the start, and only there.
    if (n >= 3 && s[0] == 0xEF && s[1] == 0xBB && s[2] == 0xBF)
        c.in = 3;
#ifdef VQ_UTF8_DECODER_SSE2
    const auto wellFormed = useWide() ? &decodeWellFormedWide : &decodeWellFormedNarrow;
#else
    const auto wellFormed = &decodeWellFormedNarrow;
#endif
    std::optional<QStringDecoder> slow;
    for (;;) {
        wellFormed(s, n, out, c);
        if (c.in >= n)
            break;
        qsizetype end = std::min(n, c.in + kSlowStretch);
        while (end < n && isContinuation(s[end]))
            ++end;
        if (!slow)
            slow.emplace(QStringDecoder::Utf8, QStringConverter::Flag::Stateless |
                                                   QStringConverter::Flag::ConvertInitialBom);
        QChar* const from = reinterpret_cast<QChar*>(out + c.out);
        const QChar* const to = slow->appendToBuffer(from, QByteArrayView(s + c.in, end - c.in));
        c.out += to - from;
        c.in = end;
    }
    if (invalid)
        *invalid = slow && slow->hasError();
    return c.out;
}

namespace internal {

void forceUtf8DecoderWidthForTesting(int width)
{
#ifdef VQ_UTF8_DECODER_SSE2
    g_forcedWidth.store(width, std::memory_order_relaxed);
#else
    Q_UNUSED(width);
#endif
}

} // namespace internal

} // namespace platform
