// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "platform/StringSearch.h"

#include <unicode/uchar.h>
#include <unicode/unorm2.h>
#include <unicode/ustring.h>

#if defined(__SSE2__) && !defined(VQ_PORTABLE)
#include <emmintrin.h>
#include <immintrin.h>
#define VQ_STRING_SEARCH_SSE2 1
#endif

#include <algorithm>
#include <atomic>
#include <bit>
#include <bitset>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace platform {
namespace {

// How both texts are brought to their comparison form.
struct Mode
{
    bool normalize = false; // canonical decomposition (NFD)
    bool fold = false;      // full case folding
};

// A run of combining marks longer than this is cut into pieces: real text never has one,
// and canonical reordering of an endless run would cost quadratic time.
constexpr qsizetype MaxChunk = 256;

const UNormalizer2* nfd()
{
    static const UNormalizer2* const instance = [] {
        UErrorCode status = U_ZERO_ERROR;
        const UNormalizer2* n = unorm2_getNFDInstance(&status);
        return U_SUCCESS(status) ? n : nullptr;
    }();
    return instance;
}

// Code point at i of s[0, n); a lone surrogate stands for itself.
char32_t codePointAt(const char16_t* s, qsizetype n, qsizetype i, qsizetype* units)
{
    const char16_t c = s[i];
    if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(s[i + 1])) {
        *units = 2;
        return QChar::surrogateToUcs4(c, s[i + 1]);
    }
    *units = 1;
    return c;
}

// Runs an ICU function of the (dest, capacity, status) form into out; false on failure.
template <typename F> bool runIcu(std::u16string& out, qsizetype hint, F&& f)
{
    out.resize(static_cast<size_t>(hint));
    UErrorCode status = U_ZERO_ERROR;
    int32_t n = f(out.data(), static_cast<int32_t>(out.size()), &status);
    if (status == U_BUFFER_OVERFLOW_ERROR && n > 0) {
        out.resize(static_cast<size_t>(n));
        status = U_ZERO_ERROR;
        n = f(out.data(), n, &status);
    }
    if (U_FAILURE(status) || n < 0) {
        out.clear();
        return false;
    }
    out.resize(static_cast<size_t>(n));
    return true;
}

bool allInert(const char16_t* s, qsizetype n, const UNormalizer2* norm)
{
    for (qsizetype i = 0, units = 0; i < n; i += units) {
        if (!unorm2_isInert(norm, static_cast<UChar32>(codePointAt(s, n, i, &units))))
            return false;
    }
    return true;
}

bool changesWhenFolded(const char16_t* s, qsizetype n)
{
    for (qsizetype i = 0, units = 0; i < n; i += units) {
        if (u_hasBinaryProperty(static_cast<UChar32>(codePointAt(s, n, i, &units)),
                                UCHAR_CHANGES_WHEN_CASEFOLDED))
            return true;
    }
    return false;
}

struct Scratch
{
    std::u16string a, b;
};

// Appends the comparison form of one chunk (a starter and its combining marks, or one code
// point when not normalising) to out.
void appendChunk(const char16_t* s, qsizetype n, Mode mode, std::u16string& out, Scratch& sc)
{
    if (n == 1 && s[0] < 0xC0) {
        // No decomposition below U+00C0, and simple folding is full folding there.
        char16_t c = s[0];
        if (mode.fold) {
            if (c >= u'A' && c <= u'Z')
                c = static_cast<char16_t>(c + 32);
            else if (c == 0xB5)
                c = 0x3BC; // micro sign folds to Greek mu
        }
        out.push_back(c);
        return;
    }
    const UNormalizer2* norm = mode.normalize ? nfd() : nullptr;
    const char16_t* cur = s;
    qsizetype len = n;
    auto normalizeInto = [&](std::u16string& dest) {
        if (allInert(cur, len, norm))
            return;
        if (runIcu(dest, len * 3 + 4, [&](UChar* d, int32_t cap, UErrorCode* st) {
                return unorm2_normalize(norm, cur, static_cast<int32_t>(len), d, cap, st);
            })) {
            cur = dest.data();
            len = static_cast<qsizetype>(dest.size());
        }
    };
    if (norm)
        normalizeInto(sc.a);
    if (mode.fold && (!norm || changesWhenFolded(cur, len))) {
        if (runIcu(sc.b, len * 3 + 4, [&](UChar* d, int32_t cap, UErrorCode* st) {
                return u_strFoldCase(d, cap, cur, static_cast<int32_t>(len), U_FOLD_CASE_DEFAULT,
                                     st);
            })) {
            cur = sc.b.data();
            len = static_cast<qsizetype>(sc.b.size());
            if (norm)
                normalizeInto(sc.a);
        }
    }
    out.append(cur, static_cast<size_t>(len));
}

// Per BMP unit facts, so that the common characters skip ICU. Worked out a block of 256
// units at a time, on first use, from any thread.
class UnitTables
{
public:
    explicit UnitTables(bool withFolding) : withFolding_(withFolding) {}

    bool inert(char16_t c) const { return page(c).inert[c & 0xFF]; }
    // Begins a chunk.
    bool boundaryBefore(char16_t c) const { return page(c).boundaryBefore[c & 0xFF]; }
    // The full folding when it is one inert unit, else 0.
    char16_t folded(char16_t c) const { return page(c).folded[c & 0xFF]; }

private:
    struct Page
    {
        std::bitset<256> inert;
        std::bitset<256> boundaryBefore;
        char16_t folded[256] = {};
    };

    const Page& page(char16_t c) const
    {
        const unsigned index = c >> 8;
        if (!ready_[index].load(std::memory_order_acquire)) {
            const std::lock_guard<std::mutex> lock(buildMutex_);
            if (!ready_[index].load(std::memory_order_relaxed)) {
                build(index);
                ready_[index].store(true, std::memory_order_release);
            }
        }
        return pages_[index];
    }

    void build(unsigned index) const
    {
        const UNormalizer2* norm = nfd();
        Page& page = pages_[index];
        for (unsigned low = 0; low < 256; ++low) {
            const char16_t c = char16_t(index << 8 | low);
            if (QChar::isSurrogate(c) || !norm)
                continue;
            page.inert[low] = unorm2_isInert(norm, c);
            page.boundaryBefore[low] = unorm2_hasBoundaryBefore(norm, c);
            if (withFolding_ && page.inert[low]) {
                const UChar unit = c;
                UChar out[4];
                UErrorCode status = U_ZERO_ERROR;
                const int32_t n = u_strFoldCase(out, 4, &unit, 1, U_FOLD_CASE_DEFAULT, &status);
                if (U_SUCCESS(status) && n == 1 && !QChar::isSurrogate(out[0]) &&
                    unorm2_isInert(norm, out[0]))
                    page.folded[low] = out[0];
            }
        }
    }

    const bool withFolding_;
    // A page is written once, under buildMutex_, before its flag is set; read after it.
    mutable std::mutex buildMutex_;
    mutable std::atomic<bool> ready_[256] = {};
    mutable Page pages_[256];
};

const UnitTables& unitTables(bool withFolding)
{
    static const UnitTables plain(false);
    static const UnitTables folding(true);
    return withFolding ? folding : plain;
}

// A text in comparison form, with the way back to the source's code units. Only positions
// where a chunk begins (and the end) map back; a match must begin and end at such positions.
// It may cover only the front of its source, folded so far; that front ends at a chunk start.
struct Folded
{
    std::u16string text;
    std::vector<qsizetype> origin; // source offset of each position, -1 inside a chunk
    qsizetype consumed = 0;        // source units folded so far
    bool identity = true;          // every chunk was one unit in and one unit out

    bool isBoundary(qsizetype p) const
    {
        return identity || p == qsizetype(text.size()) || origin[size_t(p)] >= 0;
    }
    qsizetype sourceOffset(qsizetype p) const
    {
        return identity ? p : p == qsizetype(text.size()) ? consumed : origin[size_t(p)];
    }
};

// Folds src[f.consumed, to) onto f; to must be a chunk start (see isChunkStart).
void fold(QStringView src, qsizetype to, Mode mode, Folded& f)
{
    const char16_t* s = src.utf16();
    const qsizetype n = to;
    const UNormalizer2* norm = mode.normalize ? nfd() : nullptr;
    const UnitTables& tables = unitTables(mode.fold);
    Scratch scratch;
    f.text.reserve(f.text.size() + size_t(n - f.consumed) + 16);
    // Records the chunk [start, end) of the source that became the text from before on.
    auto noteChunk = [&](qsizetype start, qsizetype end, qsizetype before) {
        const qsizetype produced = qsizetype(f.text.size()) - before;
        if (f.identity && (end - start != 1 || produced != 1)) {
            f.identity = false;
            f.origin.reserve(f.text.capacity() + 1);
            for (qsizetype p = 0; p < before; ++p)
                f.origin.push_back(p);
        }
        if (!f.identity) {
            f.origin.push_back(start);
            f.origin.insert(f.origin.end(), size_t(produced - 1), -1);
        }
    };
    qsizetype i = f.consumed;
    while (i < n) {
        // A run of ASCII, each unit a chunk of its own unless a combining mark follows.
        qsizetype run = i;
        while (run < n && s[run] < 0x80 && (run + 1 == n || s[run + 1] < 0x300 || !norm))
            ++run;
        if (run > i) {
            const size_t at = f.text.size();
            f.text.append(s + i, size_t(run - i));
            if (mode.fold) {
                for (size_t k = at; k < f.text.size(); ++k) {
                    if (f.text[k] >= u'A' && f.text[k] <= u'Z')
                        f.text[k] = char16_t(f.text[k] + 32);
                }
            }
            if (!f.identity) {
                for (qsizetype k = i; k < run; ++k)
                    f.origin.push_back(k);
            }
            i = run;
            continue;
        }
        // One unit that is a chunk of its own and maps to one unit: no ICU.
        const char16_t unit = s[i];
        if (!QChar::isSurrogate(unit) && (!norm || tables.inert(unit))) {
            const char16_t next = i + 1 < n ? s[i + 1] : u'\0';
            const bool alone = !norm || i + 1 == n || next < 0x300 ||
                               (!QChar::isSurrogate(next) && tables.boundaryBefore(next));
            const char16_t out = !mode.fold                     ? unit
                                 : unit >= u'A' && unit <= u'Z' ? char16_t(unit + 32)
                                 : unit < 0x80                  ? unit
                                                                : tables.folded(unit);
            if (alone && out != 0) {
                f.text.push_back(out);
                if (!f.identity)
                    f.origin.push_back(i);
                ++i;
                continue;
            }
        }
        // A starter and its combining marks (one code point when not normalising).
        const qsizetype start = i;
        qsizetype units = 0;
        codePointAt(s, n, i, &units);
        i += units;
        while (norm && i < n && i - start < MaxChunk) {
            const char32_t c = codePointAt(s, n, i, &units);
            if (c < 0x300 || unorm2_hasBoundaryBefore(norm, static_cast<UChar32>(c)))
                break;
            i += units;
        }
        const qsizetype before = qsizetype(f.text.size());
        appendChunk(s + start, i - start, mode, f.text, scratch);
        noteChunk(start, i, before);
    }
    f.consumed = n;
}

// True where a chunk of src begins: not inside a surrogate pair, nor (normalising) in front
// of a combining mark.
bool isChunkStart(QStringView src, qsizetype at, Mode mode)
{
    if (at <= 0 || at >= src.size())
        return true;
    if (src[at].isLowSurrogate() && src[at - 1].isHighSurrogate())
        return false;
    if (!mode.normalize)
        return true;
    qsizetype units = 0;
    const char32_t c = codePointAt(src.utf16(), src.size(), at, &units);
    return c < 0x300 || unorm2_hasBoundaryBefore(nfd(), static_cast<UChar32>(c));
}

bool hasDecomposition(const UNormalizer2* norm, char32_t c)
{
    UChar form[32];
    UErrorCode status = U_ZERO_ERROR;
    return unorm2_getDecomposition(norm, static_cast<UChar32>(c), form, 32, &status) >= 0 ||
           U_FAILURE(status);
}

// Whether a code point can only take part in a match of an ASCII needle as itself: it begins
// a chunk, and none of its comparison forms is ASCII (a form holding any other unit keeps the
// whole chunk out of such a match).
bool isPlainForAscii(char32_t c)
{
    if (c < 0x80)
        return true;
    const UNormalizer2* norm = nfd();
    if (!norm)
        return false;
    // The CJK ideographs U+4E00..U+9FFF, all assigned, neither combine, decompose nor fold:
    // known without asking ICU, for the many blocks of them that a page of Chinese touches.
    if (c >= 0x4E00 && c <= 0x9FFF)
        return true;
    if (!unorm2_hasBoundaryBefore(norm, static_cast<UChar32>(c)))
        return false;
    // Most characters neither decompose nor change when folded: each of their forms is the
    // character itself, which is not ASCII.
    if (!hasDecomposition(norm, c) &&
        !u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_CHANGES_WHEN_CASEFOLDED))
        return true;
    UChar source[2];
    int32_t sourceLength = 0;
    UBool error = false;
    U16_APPEND(source, sourceLength, 2, static_cast<UChar32>(c), error);
    if (error)
        return false;
    auto asciiOrEmpty = [](const std::u16string& form) {
        return std::all_of(form.begin(), form.end(), [](char16_t u) { return u < 0x80; });
    };
    auto normalized = [&](const std::u16string& in, std::u16string& out) {
        return runIcu(out, qsizetype(in.size()) * 3 + 4,
                      [&](UChar* d, int32_t cap, UErrorCode* st) {
                          return unorm2_normalize(norm, in.data(), int32_t(in.size()), d, cap, st);
                      });
    };
    auto folded = [&](const std::u16string& in, std::u16string& out) {
        return runIcu(out, qsizetype(in.size()) * 3 + 4,
                      [&](UChar* d, int32_t cap, UErrorCode* st) {
                          return u_strFoldCase(d, cap, in.data(), int32_t(in.size()),
                                               U_FOLD_CASE_DEFAULT, st);
                      });
    };
    const std::u16string original(reinterpret_cast<const char16_t*>(source), size_t(sourceLength));
    std::u16string decomposed, foldedOriginal, foldedDecomposed, again, againFromOriginal;
    if (!normalized(original, decomposed) || !folded(original, foldedOriginal) ||
        !folded(decomposed, foldedDecomposed) || !normalized(foldedDecomposed, again) ||
        !normalized(foldedOriginal, againFromOriginal))
        return false;
    for (const std::u16string* form :
         {&decomposed, &foldedOriginal, &foldedDecomposed, &again, &againFromOriginal}) {
        if (asciiOrEmpty(*form))
            return false;
    }
    return true;
}

// isPlainForAscii for every BMP unit that is no surrogate, worked out 256 units at a time on
// first use, from any thread.
class PlainUnits
{
public:
    bool plain(char16_t c) const { return page(c)[c & 0xFF]; }

    const std::bitset<256>& page(char16_t c) const
    {
        const unsigned index = c >> 8;
        if (!ready_[index].load(std::memory_order_acquire)) {
            const std::lock_guard<std::mutex> lock(buildMutex_);
            if (!ready_[index].load(std::memory_order_relaxed)) {
                for (unsigned low = 0; low < 256; ++low) {
                    const char16_t unit = char16_t(index << 8 | low);
                    pages_[index][low] = !QChar::isSurrogate(unit) && isPlainForAscii(unit);
                    known_[unit].store(pages_[index][low] ? KnownPlain : KnownNotPlain,
                                       std::memory_order_relaxed);
                }
                ready_[index].store(true, std::memory_order_release);
            }
        }
        return pages_[index];
    }

    // Whether c is known to be plain: its page has been worked out and says so. No page is
    // looked up, so a block of units is tested unit by unit at the cost of a load each.
    bool knownPlain(char16_t c) const
    {
        return known_[c].load(std::memory_order_relaxed) == KnownPlain;
    }

private:
    static constexpr std::uint8_t KnownPlain = 1;
    static constexpr std::uint8_t KnownNotPlain = 2;
    // A page is written once, under buildMutex_, before its flag is set; read after it. Each
    // unit's entry of known_ is written once too, and means what it says on its own.
    mutable std::mutex buildMutex_;
    mutable std::atomic<bool> ready_[256] = {};
    mutable std::bitset<256> pages_[256];
    mutable std::atomic<std::uint8_t> known_[0x10000] = {};
};

const PlainUnits& plainUnits()
{
    static const PlainUnits instance;
    return instance;
}

bool isAsciiLetter(char16_t c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

// A unit u equals needle unit c when (u | asciiMask(c)) == (c | asciiMask(c)).
unsigned asciiMask(char16_t c, bool caseInsensitive)
{
    return caseInsensitive && isAsciiLetter(c) ? 0x20u : 0u;
}

// Whether the units of needle between its first and last equal those at candidate. Always
// inlined: called out of line from the AVX2 loop, it let the compiler leave that loop without
// clearing the wide registers, which slowed every SSE instruction after it.
inline __attribute__((always_inline)) bool asciiMiddleMatches(const char16_t* candidate,
                                                              const char16_t* needle, qsizetype m,
                                                              bool caseInsensitive)
{
    for (qsizetype k = 1; k + 1 < m; ++k) {
        const unsigned cm = asciiMask(needle[k], caseInsensitive);
        if ((candidate[k] | cm) != (needle[k] | cm))
            return false;
    }
    return true;
}

// The masks and values that a candidate's first and last units meet. Everything a search
// needs goes by value in registers, so that no local of a short search lives in memory: a
// value stored in parts and read back whole (a 16-bit spill read for a broadcast, a struct
// put together on the stack) stalls every call.
struct AsciiKey
{
    unsigned firstMask;
    unsigned firstValue;
    unsigned lastMask;
    unsigned lastValue;
};

inline __attribute__((always_inline)) AsciiKey asciiKeyOf(const char16_t* needle, qsizetype m,
                                                          bool caseInsensitive)
{
    AsciiKey key;
    key.firstMask = asciiMask(needle[0], caseInsensitive);
    key.firstValue = needle[0] | key.firstMask;
    key.lastMask = asciiMask(needle[m - 1], caseInsensitive);
    key.lastValue = needle[m - 1] | key.lastMask;
    return key;
}

#ifdef VQ_STRING_SEARCH_SSE2
bool hasAvx2()
{
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}

struct Candidates
{
    qsizetype found; // the first start whose candidate matches, or -1
    qsizetype next;  // where the blocks ended
};

// Candidates by their first and last unit, sixteen starts at a time, from p while a block of
// sixteen starts fits before lastStart.
__attribute__((target("avx2"))) Candidates findCandidatesAvx2(const char16_t* s, qsizetype p,
                                                              qsizetype lastStart,
                                                              const char16_t* t, qsizetype m,
                                                              bool caseInsensitive)
{
    const AsciiKey key = asciiKeyOf(t, m, caseInsensitive);
    const __m256i fm = _mm256_set1_epi16(short(key.firstMask));
    const __m256i fv = _mm256_set1_epi16(short(key.firstValue));
    const __m256i lm = _mm256_set1_epi16(short(key.lastMask));
    const __m256i lv = _mm256_set1_epi16(short(key.lastValue));
    for (; p + 15 <= lastStart; p += 16) {
        const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + p));
        const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + p + m - 1));
        const __m256i eq = _mm256_and_si256(_mm256_cmpeq_epi16(_mm256_or_si256(a, fm), fv),
                                            _mm256_cmpeq_epi16(_mm256_or_si256(b, lm), lv));
        unsigned bits = unsigned(_mm256_movemask_epi8(eq));
        // Most blocks hold no candidate: that path is the straight one.
        if (__builtin_expect(bits == 0, 1))
            continue;
        while (bits) {
            const qsizetype k = qsizetype(__builtin_ctz(bits)) >> 1;
            if (asciiMiddleMatches(s + p + k, t, m, caseInsensitive))
                return {p + k, p};
            bits &= bits - 1;
            bits &= bits - 1;
        }
    }
    return {-1, p};
}
#endif

} // namespace

bool isAsciiNeedle(QStringView needle)
{
    if (needle.isEmpty())
        return false;
    for (const QChar c : needle)
        if (c.unicode() >= 0x80)
            return false;
    return true;
}

bool isAsciiSearchPlain(QStringView text)
{
    return firstNotAsciiSearchPlain(text, 0) == text.size();
}

qsizetype firstNotAsciiSearchPlain(QStringView text, qsizetype from)
{
    const char16_t* s = text.utf16();
    const qsizetype n = text.size();
    const PlainUnits& units = plainUnits();
    unsigned pageHigh = 0x100;
    const std::bitset<256>* page = nullptr;
#ifdef VQ_STRING_SEARCH_SSE2
    const __m128i high = _mm_set1_epi16(short(0xFF80));
    const __m128i zero = _mm_setzero_si128();
#endif
    qsizetype i = std::max<qsizetype>(0, from);
    while (i < n) {
        // Whole blocks of ASCII at a time, then the next block unit by unit.
#ifdef VQ_STRING_SEARCH_SSE2
        // Units of other scripts already known to be plain go along with the block.
        while (i + 8 <= n) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
            const __m128i ascii = _mm_cmpeq_epi16(_mm_and_si128(v, high), zero);
            unsigned other = ~unsigned(_mm_movemask_epi8(_mm_packs_epi16(ascii, zero))) & 0xFFu;
            bool known = true;
            for (; other && known; other &= other - 1)
                known = units.knownPlain(s[i + std::countr_zero(other)]);
            if (!known)
                break;
            i += 8;
        }
#else
        while (i + 8 <= n && std::all_of(s + i, s + i + 8, [](char16_t c) { return c < 0x80; }))
            i += 8;
#endif
        const qsizetype end = std::min(n, i + 8);
        for (; i < end; ++i) {
            const char16_t c = s[i];
            if (c < 0x80)
                continue;
            if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(s[i + 1])) {
                if (!isPlainForAscii(QChar::surrogateToUcs4(c, s[i + 1])))
                    return i;
                ++i;
                continue;
            }
            if (QChar::isSurrogate(c))
                return i;
            // Texts keep to a few pages of units: the page is looked up when it changes.
            if ((c >> 8) != pageHigh) {
                pageHigh = c >> 8;
                page = &units.page(c);
            }
            if (!(*page)[c & 0xFF])
                return i;
        }
    }
    return n;
}

qsizetype findAsciiUnits(QStringView text, QStringView needle, qsizetype from, bool caseInsensitive)
{
    const qsizetype n = text.size();
    const qsizetype m = needle.size();
    if (m == 0 || from < 0 || from > n - m)
        return -1;
    const char16_t* s = text.utf16();
    const char16_t* t = needle.utf16();
    const AsciiKey key = asciiKeyOf(t, m, caseInsensitive);
    const qsizetype lastStart = n - m;
    qsizetype p = from;
#ifdef VQ_STRING_SEARCH_SSE2
    // Candidates by their first and last unit, eight starts at a time.
    const __m128i fm = _mm_set1_epi16(short(key.firstMask));
    const __m128i fv = _mm_set1_epi16(short(key.firstValue));
    const __m128i lm = _mm_set1_epi16(short(key.lastMask));
    const __m128i lv = _mm_set1_epi16(short(key.lastValue));
    auto block = [=](qsizetype at) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + at));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + at + m - 1));
        const __m128i eq = _mm_and_si128(_mm_cmpeq_epi16(_mm_or_si128(a, fm), fv),
                                         _mm_cmpeq_epi16(_mm_or_si128(b, lm), lv));
        unsigned bits = unsigned(_mm_movemask_epi8(eq));
        if (__builtin_expect(bits == 0, 1))
            return qsizetype(-1);
        while (bits) {
            const qsizetype k = qsizetype(__builtin_ctz(bits)) >> 1;
            if (asciiMiddleMatches(s + at + k, t, m, caseInsensitive))
                return at + k;
            bits &= bits - 1;
            bits &= bits - 1;
        }
        return qsizetype(-1);
    };
    // Scanning steps mostly find their needle close by: the first block on its own, then
    // long stretches sixteen starts at a time where the processor can.
    if (p + 7 <= lastStart) {
        if (const qsizetype at = block(p); at >= 0)
            return at;
        p += 8;
    }
    if (lastStart - p >= 64 && hasAvx2()) {
        const Candidates c = findCandidatesAvx2(s, p, lastStart, t, m, caseInsensitive);
        if (c.found >= 0)
            return c.found;
        p = c.next;
    }
    for (; p + 7 <= lastStart; p += 8)
        if (const qsizetype at = block(p); at >= 0)
            return at;
#endif
    for (; p <= lastStart; ++p) {
        if ((s[p] | key.firstMask) == key.firstValue &&
            (s[p + m - 1] | key.lastMask) == key.lastValue &&
            asciiMiddleMatches(s + p, t, m, caseInsensitive))
            return p;
    }
    return -1;
}

namespace {

// Latin-1 units are their own chunks and map one to one under folding, except "ß".
bool isTrivial(char16_t c, bool caseInsensitive)
{
    return c < 0x100 && !(caseInsensitive && c == 0xDF);
}

bool allTrivial(QStringView s, bool caseInsensitive)
{
    bool trivial = true;
    for (const QChar c : s)
        trivial &= isTrivial(c.unicode(), caseInsensitive);
    return trivial;
}

// Code-unit search with Qt's (simple) folding; -1 when not found.
qsizetype directSearch(QStringView window, QStringView needle, Qt::CaseSensitivity cs,
                       bool backwards, bool anchored)
{
    const qsizetype last = window.size() - needle.size();
    if (last < 0)
        return -1;
    if (anchored) {
        const qsizetype at = backwards ? last : 0;
        return window.mid(at, needle.size()).compare(needle, cs) == 0 ? at : -1;
    }
    return backwards ? window.lastIndexOf(needle, last, cs) : window.indexOf(needle, 0, cs);
}

// The stretch of the window that the direct search's answer depends on: before a forward
// match, behind a backwards one, one unit more for the end of the match.
bool directAnswerHolds(QStringView window, qsizetype at, qsizetype needleSize, bool backwards,
                       bool anchored, bool caseInsensitive)
{
    qsizetype from = 0;
    qsizetype to = window.size();
    if (backwards) {
        if (at >= 0)
            from = at;
        else if (anchored)
            from = qMax<qsizetype>(0, window.size() - needleSize);
    } else {
        if (at >= 0)
            to = qMin(window.size(), at + needleSize + 1);
        else if (anchored)
            to = qMin(window.size(), needleSize + 1);
    }
    return allTrivial(window.sliced(from, to - from), caseInsensitive);
}

Range foldedSearch(QStringView window, qsizetype base, QStringView needle, Mode mode,
                   bool backwards, bool anchored)
{
    Folded n;
    fold(needle, needle.size(), mode, n);
    const QStringView key(n.text);
    if (key.isEmpty())
        return {};
    Folded h;
    auto holds = [&](qsizetype p) { return h.isBoundary(p) && h.isBoundary(p + key.size()); };
    qsizetype at = -1;
    if (backwards) {
        fold(window, window.size(), mode, h);
        const QStringView text(h.text);
        const qsizetype last = text.size() - key.size();
        if (last < 0)
            return {};
        if (anchored) {
            if (text.sliced(last) == key && holds(last))
                at = last;
        } else {
            qsizetype p = text.lastIndexOf(key, last);
            while (p >= 0 && !holds(p))
                p = p == 0 ? -1 : text.lastIndexOf(key, p - 1);
            at = p;
        }
    } else {
        // Fold in growing blocks and stop at the first match, so that a search costs what
        // lies in front of its match (repeated searches stay linear over the text).
        qsizetype block = std::max<qsizetype>(64, 4 * key.size());
        qsizetype searchFrom = 0;
        for (;;) {
            qsizetype end = std::min(window.size(), h.consumed + block);
            while (!isChunkStart(window, end, mode))
                ++end;
            fold(window, end, mode, h);
            const QStringView text(h.text);
            const bool complete = h.consumed == window.size();
            if (anchored) {
                if (text.size() >= key.size() || complete) {
                    if (text.startsWith(key) && holds(0))
                        at = 0;
                    break;
                }
            } else {
                qsizetype p = text.indexOf(key, searchFrom);
                while (p >= 0 && !holds(p))
                    p = text.indexOf(key, p + 1);
                if (p >= 0) {
                    at = p;
                    break;
                }
                if (complete)
                    break;
                searchFrom = std::max(searchFrom, text.size() - key.size() + 1);
            }
            block *= 2;
        }
    }
    if (at < 0)
        return {};
    const qsizetype from = h.sourceOffset(at);
    return {base + from, h.sourceOffset(at + key.size()) - from};
}

} // namespace

Range rangeOfString(const QString& haystack, const QString& needle, unsigned options, Range range)
{
    if (needle.isEmpty() || range.location < 0 || range.location > haystack.size() ||
        range.length < 0 || range.length > haystack.size() - range.location)
        return {};
    const QStringView window = QStringView(haystack).sliced(range.location, range.length);
    const bool caseInsensitive = options & CaseInsensitiveSearch;
    const bool literal = options & LiteralSearch;
    const bool backwards = options & BackwardsSearch;
    const bool anchored = options & AnchoredSearch;

    // An ASCII needle in a text where every unit stands for itself: a plain unit search. Only
    // the text up to the match (and the unit after it, which could be a combining mark) needs
    // to be plain.
    if ((options & ~unsigned(CaseInsensitiveSearch)) == 0 && isAsciiNeedle(needle)) {
        const qsizetype at = findAsciiUnits(window, needle, 0, caseInsensitive);
        const qsizetype checked =
            at < 0 ? window.size() : std::min(window.size(), at + needle.size() + 1);
        if (isAsciiSearchPlain(window.first(checked)))
            return at < 0 ? Range{} : Range{range.location + at, needle.size()};
    }

    if ((literal && !caseInsensitive) || allTrivial(needle, caseInsensitive)) {
        const qsizetype at =
            directSearch(window, needle, caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive,
                         backwards, anchored);
        if ((literal && !caseInsensitive) ||
            directAnswerHolds(window, at, needle.size(), backwards, anchored, caseInsensitive))
            return at < 0 ? Range{} : Range{range.location + at, needle.size()};
    }
    const Mode mode{!literal && nfd() != nullptr, caseInsensitive};
    return foldedSearch(window, range.location, needle, mode, backwards, anchored);
}

Range rangeOfString(const QString& haystack, const QString& needle, unsigned options)
{
    return rangeOfString(haystack, needle, options, Range{0, haystack.size()});
}

} // namespace platform
