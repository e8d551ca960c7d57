// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "platform/PageScanner.h"

#include "platform/HugePageAdvice.h"

#include <unicode/uchar.h>
#include <unicode/unorm2.h>
#include <unicode/ustring.h>

#if defined(__SSE2__) && !defined(VQ_PORTABLE)
#include <emmintrin.h>
#define VQ_PAGE_SCANNER_SSE2 1
#endif

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>

namespace platform {
namespace {

// Index units: no ASCII needle holds either.
constexpr char16_t Sentinel = 0xFFFF; // a unit that takes part in no ASCII match
constexpr char16_t Several = 0xFFFE;  // a character whose folded form is several ASCII letters

const UNormalizer2* nfd()
{
    static const UNormalizer2* const instance = [] {
        UErrorCode status = U_ZERO_ERROR;
        const UNormalizer2* n = unorm2_getNFDInstance(&status);
        return U_SUCCESS(status) ? n : nullptr;
    }();
    return instance;
}

std::u16string normalized(const std::u16string& in)
{
    UChar out[32];
    UErrorCode status = U_ZERO_ERROR;
    const int32_t n = unorm2_normalize(nfd(), reinterpret_cast<const UChar*>(in.data()),
                                       int32_t(in.size()), out, 32, &status);
    if (U_FAILURE(status))
        return in;
    return std::u16string(reinterpret_cast<const char16_t*>(out), size_t(n));
}

std::u16string caseFolded(const std::u16string& in)
{
    UChar out[32];
    UErrorCode status = U_ZERO_ERROR;
    const int32_t n = u_strFoldCase(out, 32, reinterpret_cast<const UChar*>(in.data()),
                                    int32_t(in.size()), U_FOLD_CASE_DEFAULT, &status);
    if (U_FAILURE(status))
        return in;
    return std::u16string(reinterpret_cast<const char16_t*>(out), size_t(n));
}

bool allAscii(const std::u16string& s)
{
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char16_t c) { return c < 0x80; });
}

// The comparison forms of one BMP unit taken as a character of its own, as the platform search
// makes them: decomposed (exact) and decomposed, folded and decomposed again (ignoring case).
std::u16string exactForm(char16_t unit)
{
    return normalized(std::u16string(1, unit));
}
std::u16string foldedForm(char16_t unit)
{
    return normalized(caseFolded(exactForm(unit)));
}

bool hasDecomposition(char16_t unit)
{
    UChar form[32];
    UErrorCode status = U_ZERO_ERROR;
    return unorm2_getDecomposition(nfd(), unit, form, 32, &status) >= 0 || U_FAILURE(status);
}

// Whether c is one of the CJK ideographs U+4E00..U+9FFF, all assigned, none of which combines,
// decomposes, folds, or is a blank or a digit: their facts are known without asking ICU, and a
// page of Chinese text touches many blocks of them.
bool isOrdinaryIdeograph(char16_t c)
{
    return c >= 0x4E00 && c <= 0x9FFF;
}

// Of the units that keep a text from being plain (isAsciiSearchPlain): one that folds to one
// ASCII unit or is half a surrogate pair (KindSpecial), a mark (KindMark), one that folds to
// several (KindSeveral); the others stand for no ASCII unit like plain ones. And a unit that
// stands for no ASCII unit whatever follows it and is no digit or blank (KindShadow).
constexpr std::uint8_t KindSpecial = 1;
constexpr std::uint8_t KindMark = 2;
constexpr std::uint8_t KindShadow = 4;
constexpr std::uint8_t KindSeveral = 8;

// Per BMP unit: its index unit, its exact ASCII form (0 when it has none of one unit) and
// whether it continues the character before it (a combining mark). Worked out 256 units at a
// time on first use, from any thread.
class UnitFacts
{
public:
    UnitFacts() {}
    char16_t indexUnit(char16_t c) const { return page(c).index[c & 0xFF]; }
    char16_t exact(char16_t c) const { return page(c).exact[c & 0xFF]; }
    bool continues(char16_t c) const { return page(c).continues[c & 0xFF]; }
    bool space(char16_t c) const { return page(c).space[c & 0xFF]; }
    bool digit(char16_t c) const { return page(c).digit[c & 0xFF]; }

    struct Page
    {
        char16_t index[256];
        char16_t exact[256];
        bool continues[256];
        bool space[256];        // Unicode White_Space
        bool digit[256];        // Unicode Nd
        std::uint8_t kind[256]; // KindSpecial, KindMark, KindShadow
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

private:
    void build(unsigned index) const
    {
        Page& page = pages_[index];
        for (unsigned low = 0; low < 256; ++low) {
            const char16_t c = char16_t(index << 8 | low);
            page.index[low] = Sentinel;
            page.exact[low] = 0;
            page.continues[low] = false;
            page.space[low] = QChar::isSpace(char32_t(c));
            page.digit[low] = QChar::isDigit(char32_t(c));
            if (c < 0x80) {
                page.index[low] = (c >= u'A' && c <= u'Z') ? char16_t(c + 32) : c;
                page.exact[low] = c;
                continue;
            }
            if (QChar::isSurrogate(c) || !nfd() || isOrdinaryIdeograph(c))
                continue;
            if (c >= 0x300 && !unorm2_hasBoundaryBefore(nfd(), c)) {
                // A mark: its forms are never ASCII.
                page.continues[low] = true;
                continue;
            }
            // Most characters neither decompose nor change when folded: both forms are the
            // character itself, which is not ASCII.
            if (!hasDecomposition(c) && !u_hasBinaryProperty(c, UCHAR_CHANGES_WHEN_CASEFOLDED))
                continue;
            const std::u16string folded = foldedForm(c);
            if (allAscii(folded))
                page.index[low] = folded.size() == 1 ? folded[0] : Several;
            // No BMP unit decomposes to several ASCII units, so one unit is all there is.
            const std::u16string exact = exactForm(c);
            if (allAscii(exact) && exact.size() == 1)
                page.exact[low] = exact[0];
        }
        for (unsigned low = 0; low < 256; ++low) {
            const char16_t c = char16_t(index << 8 | low);
            std::uint8_t kind = 0;
            // Plain as isAsciiSearchPlain says, asked only when the unit decomposes or folds
            // (it answers as the facts above do for the others).
            bool plain = true;
            if (c >= 0x80) {
                if (QChar::isSurrogate(c) || page.continues[low])
                    plain = false;
                else if (!nfd() || (!isOrdinaryIdeograph(c) &&
                                    (hasDecomposition(c) ||
                                     u_hasBinaryProperty(c, UCHAR_CHANGES_WHEN_CASEFOLDED))))
                    plain = isAsciiSearchPlain(QStringView(&c, 1));
            }
            if (!plain) {
                if (page.continues[low])
                    kind = KindMark;
                else if (QChar::isSurrogate(c) || page.index[low] < 0x80)
                    kind = KindSpecial;
                else if (page.index[low] == Several)
                    kind = KindSeveral;
            }
            if (c >= 0x80 && !QChar::isSurrogate(c) && page.index[low] == Sentinel &&
                !page.space[low] && !page.digit[low])
                kind |= KindShadow;
            page.kind[low] = kind;
        }
    }

    // A page is written once, under buildMutex_, before its flag is set; read after it.
    mutable std::mutex buildMutex_;
    mutable std::atomic<bool> ready_[256] = {};
    mutable Page pages_[256];
};

const UnitFacts& facts()
{
    static const UnitFacts instance;
    return instance;
}

// Whether the character at j of s[0, n) continues the one before it.
bool continuesAt(const char16_t* s, qsizetype n, qsizetype j)
{
    if (j >= n)
        return false;
    const char16_t c = s[j];
    if (c < 0x300)
        return false;
    if (!QChar::isSurrogate(c))
        return facts().continues(c);
    if (QChar::isHighSurrogate(c) && j + 1 < n && QChar::isLowSurrogate(s[j + 1]))
        return nfd() && !unorm2_hasBoundaryBefore(nfd(), QChar::surrogateToUcs4(c, s[j + 1]));
    return false; // a lone surrogate stands for itself
}

// The facts of the units of one text, looked up a page at a time (texts keep to a few pages).
class FactsCursor
{
public:
    inline __attribute__((always_inline)) const UnitFacts::Page& of(char16_t c)
    {
        if ((c >> 8) != m_high) {
            m_high = c >> 8;
            m_page = &m_facts.page(c);
        }
        return *m_page;
    }

private:
    const UnitFacts& m_facts = facts();
    unsigned m_high = 0x100;
    const UnitFacts::Page* m_page = nullptr;
};

// The index unit of s[i] in s[0, n): a unit stands for its folded form only when it is a
// character of its own (nothing combines with it), so it depends on s[i, i + 3) alone.
char16_t indexUnitAt(const char16_t* s, qsizetype n, qsizetype i)
{
    const char16_t c = s[i];
    const char16_t unit =
        c < 0x80 ? ((c >= u'A' && c <= u'Z') ? char16_t(c + 32) : c) : facts().indexUnit(c);
    if (unit != Sentinel && continuesAt(s, n, i + 1))
        return Sentinel;
    return unit;
}

// indexUnitAt, with the facts of the unit and of the one after it looked up through cursors.
// Always inlined into the loops that index a whole text unit by unit: called, it cost more
// than the look-ups.
inline __attribute__((always_inline)) char16_t
indexUnitAt(const char16_t* s, qsizetype n, qsizetype i, FactsCursor& cursor, FactsCursor& next)
{
    const char16_t c = s[i];
    const char16_t unit =
        c < 0x80 ? ((c >= u'A' && c <= u'Z') ? char16_t(c + 32) : c) : cursor.of(c).index[c & 0xFF];
    if (unit == Sentinel || i + 1 >= n || s[i + 1] < 0x300)
        return unit;
    const char16_t d = s[i + 1];
    if (!QChar::isSurrogate(d))
        return next.of(d).continues[d & 0xFF] ? Sentinel : unit;
    return continuesAt(s, n, i + 1) ? Sentinel : unit;
}

// The place of c in units, or -1: units are the few that fold to several letters, looked up
// for every such unit of a page, so the loop is written out where it is used.
inline __attribute__((always_inline)) qsizetype placeOf(const std::u16string& units, char16_t c)
{
    const char16_t* u = units.data();
    const qsizetype k = qsizetype(units.size());
    for (qsizetype j = 0; j < k; ++j)
        if (u[j] == c)
            return j;
    return -1;
}

// Writes the index units of s[from, to) (of the text s[0, n)) to out[0, to - from); when several
// is given, the units that stand for several letters are added to it, each once, in the order
// met.
void indexInto(const char16_t* s, qsizetype n, char16_t* out, qsizetype from, qsizetype to,
               std::u16string* several = nullptr)
{
    auto note = [&](qsizetype i) {
        if (several && out[i - from] == Several && placeOf(*several, s[i]) < 0)
            several->push_back(s[i]);
    };
    FactsCursor cursor;
    FactsCursor next;
    qsizetype i = from;
#ifdef VQ_PAGE_SCANNER_SSE2
    // Eight ASCII units that no mark follows are their own lower-cased forms.
    const __m128i high = _mm_set1_epi16(short(0xFF80));
    const __m128i zero = _mm_setzero_si128();
    const __m128i beforeA = _mm_set1_epi16(u'A' - 1);
    const __m128i afterZ = _mm_set1_epi16(u'Z' + 1);
    const __m128i caseBit = _mm_set1_epi16(0x20);
    while (i + 8 <= to) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
        if (_mm_movemask_epi8(_mm_cmpeq_epi16(_mm_and_si128(v, high), zero)) == 0xFFFF &&
            (i + 8 >= n || s[i + 8] < 0x300)) {
            const __m128i upper =
                _mm_and_si128(_mm_cmpgt_epi16(v, beforeA), _mm_cmplt_epi16(v, afterZ));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + (i - from)),
                             _mm_add_epi16(v, _mm_and_si128(upper, caseBit)));
            i += 8;
            continue;
        }
        for (const qsizetype end = i + 8; i < end; ++i) {
            out[i - from] = indexUnitAt(s, n, i, cursor, next);
            note(i);
        }
    }
#endif
    for (; i < to; ++i) {
        out[i - from] = indexUnitAt(s, n, i, cursor, next);
        note(i);
    }
}

bool isSkipped(char16_t c)
{
    if (c < 0x80)
        return c == u' ' || (c >= 0x09 && c <= 0x0d);
    return facts().space(c);
}

bool isDecimalDigit(char16_t c)
{
    if (c < 0x80)
        return c >= u'0' && c <= u'9';
    return facts().digit(c);
}

// The first decimal digit of s[from, n), or n.
qsizetype nextDigit(const char16_t* s, qsizetype n, qsizetype from)
{
    qsizetype i = from;
#ifdef VQ_PAGE_SCANNER_SSE2
    // Blocks of eight ASCII units without a digit are passed whole.
    const __m128i minusOne = _mm_set1_epi16(-1);
    const __m128i nonAscii = _mm_set1_epi16(0x80);
    const __m128i beforeZero = _mm_set1_epi16(0x2F);
    const __m128i afterNine = _mm_set1_epi16(0x3A);
    while (i + 8 <= n) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
        const __m128i ascii =
            _mm_and_si128(_mm_cmpgt_epi16(v, minusOne), _mm_cmplt_epi16(v, nonAscii));
        const __m128i digit =
            _mm_and_si128(_mm_cmpgt_epi16(v, beforeZero), _mm_cmplt_epi16(v, afterNine));
        if (_mm_movemask_epi8(_mm_andnot_si128(digit, ascii)) != 0xFFFF)
            break;
        i += 8;
    }
#endif
    FactsCursor cursor;
    for (; i < n; ++i) {
        const char16_t c = s[i];
        if (c < 0x80 ? (c >= u'0' && c <= u'9') : cursor.of(c).digit[c & 0xFF])
            break;
    }
    return i;
}

// Per BMP unit: DigitFlag when it is a decimal digit (Unicode Nd), BlankFlag when it is a blank
// (White_Space), as the facts of a unit say; made once, at a small cost (64 KiB, no ICU).
constexpr std::uint8_t DigitFlag = 1;
constexpr std::uint8_t BlankFlag = 2;
const std::uint8_t* digitsAndBlanks()
{
    static const std::unique_ptr<std::uint8_t[]> table = [] {
        auto flags = std::make_unique<std::uint8_t[]>(0x10000);
        for (char32_t c = 0; c < 0x10000; ++c)
            flags[c] = std::uint8_t((QChar::isDigit(c) ? DigitFlag : 0) |
                                    (QChar::isSpace(c) ? BlankFlag : 0));
        return flags;
    }();
    return table.get();
}

// The units of s[from, n) without decimal digits and without the blanks at the start and after
// each run of digits, into out (and their index units into outIndex when Indexed): the count
// kept. joins gets the places in out where kept units meet across what went.
// A pass may go a stretch at a time: start is the count kept before from, and state, when
// given, carries whether a step starts at from (blanks are skipped) from one stretch to the
// next.
template <bool Indexed>
qsizetype keepAroundDigits(const char16_t* s, const char16_t* index, qsizetype from, qsizetype n,
                           char16_t* out, char16_t* outIndex, std::vector<qsizetype>& joins,
                           qsizetype start = 0, bool* state = nullptr)
{
    const std::uint8_t* flags = digitsAndBlanks();
    qsizetype i = from;
    qsizetype k = start;
    bool atStart = state ? *state : true; // a step starts here: blanks are skipped
    // Units [i, end) one by one, without branching on what each unit is: each is written, and
    // counted only when kept.
    auto unitByUnit = [&](qsizetype end) {
        for (; i < end; ++i) {
            const char16_t c = s[i];
            unsigned digit = 0;
            unsigned space = 0;
            if (c < 0x80) {
                digit = unsigned(c - u'0') <= 9u;
                space = unsigned(c == u' ' || (c >= 0x09 && c <= 0x0d));
            } else {
                digit = flags[c] & DigitFlag;
                space = flags[c] >> 1;
            }
            const unsigned drop = digit | (unsigned(atStart) & space);
            if constexpr (Indexed) {
                if (atStart && !drop && k > 0)
                    joins.push_back(k);
                outIndex[k] = index[i];
            }
            out[k] = c;
            k += qsizetype(drop ^ 1u);
            atStart = drop != 0;
        }
    };
#ifdef VQ_PAGE_SCANNER_SSE2
    // The kept units [i, i + count) to k, unit by unit: in place, a block store could
    // overwrite units not yet read.
    auto copyUnits = [&](int count) {
        for (int j = 0; j < count; ++j) {
            out[k + j] = s[i + j];
            if constexpr (Indexed)
                outIndex[k + j] = index[i + j];
        }
    };
    // Eight units at a time: one bit per unit for ordinary units (ASCII, or neither digit nor
    // blank), ASCII digit and ASCII blank. A run of kept ordinary units is written with one
    // store (what follows it overwrites the rest).
    const __m128i minusOne = _mm_set1_epi16(-1);
    const __m128i nonAscii = _mm_set1_epi16(0x80);
    const __m128i beforeZero = _mm_set1_epi16(0x2F);
    const __m128i afterNine = _mm_set1_epi16(0x3A);
    const __m128i blank = _mm_set1_epi16(u' ');
    const __m128i beforeTab = _mm_set1_epi16(0x08);
    const __m128i afterReturn = _mm_set1_epi16(0x0E);
    auto bits = [](__m128i mask) {
        return unsigned(_mm_movemask_epi8(_mm_packs_epi16(mask, _mm_setzero_si128()))) & 0xFFu;
    };
    const __m128i high = _mm_set1_epi16(short(0xFF80));
    // Units that are ASCII and no digit: kept as they are, inside a step.
    auto keptAscii = [&](__m128i v) {
        const __m128i ascii = _mm_cmpeq_epi16(_mm_and_si128(v, high), _mm_setzero_si128());
        const __m128i digit =
            _mm_and_si128(_mm_cmpgt_epi16(v, beforeZero), _mm_cmplt_epi16(v, afterNine));
        return _mm_andnot_si128(digit, ascii);
    };
    while (i + 8 <= n) {
        if (!atStart && i + 16 <= n && s[i] < 0x80) {
            // Inside a step, sixteen units a look: the ASCII units up to the first digit or
            // unit of another script are kept, and a digit there ends the step. Short runs
            // between units of other scripts go below.
            const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
            const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i + 8));
            const unsigned kept16 =
                unsigned(_mm_movemask_epi8(_mm_packs_epi16(keptAscii(a), keptAscii(b))));
            const int kept = std::countr_one(kept16 & 0xFFFFu);
            const bool digitNext = kept < 16 && s[i + kept] >= u'0' && s[i + kept] <= u'9';
            if (kept >= 8 || digitNext) {
                if (out != s || i - k >= 16) {
                    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + k), a);
                    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + k + 8), b);
                    if constexpr (Indexed) {
                        _mm_storeu_si128(
                            reinterpret_cast<__m128i*>(outIndex + k),
                            _mm_loadu_si128(reinterpret_cast<const __m128i*>(index + i)));
                        _mm_storeu_si128(
                            reinterpret_cast<__m128i*>(outIndex + k + 8),
                            _mm_loadu_si128(reinterpret_cast<const __m128i*>(index + i + 8)));
                    }
                } else {
                    copyUnits(kept);
                }
                k += kept;
                i += kept;
                if (digitNext) {
                    atStart = true; // the digit goes, and so do the blanks after the run
                    ++i;
                }
                continue;
            }
        }
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
        const unsigned ascii =
            bits(_mm_and_si128(_mm_cmpgt_epi16(v, minusOne), _mm_cmplt_epi16(v, nonAscii)));
        unsigned ordinary = ascii;
        for (unsigned other = ~ascii & 0xFFu; other; other &= other - 1) {
            const int j = std::countr_zero(other);
            if (!flags[s[i + j]])
                ordinary |= 1u << j;
        }
        if (!(ordinary & 1u)) {
            // Digits and blanks of other scripts, up to the next ordinary unit.
            unitByUnit(i + std::countr_zero(ordinary | 0x100u));
            continue;
        }
        const unsigned digit =
            bits(_mm_and_si128(_mm_cmpgt_epi16(v, beforeZero), _mm_cmplt_epi16(v, afterNine)));
        if (atStart) {
            const unsigned space = bits(_mm_or_si128(
                _mm_cmpeq_epi16(v, blank),
                _mm_and_si128(_mm_cmpgt_epi16(v, beforeTab), _mm_cmplt_epi16(v, afterReturn))));
            const int dropped = std::countr_one((digit | space) & 0xFFu);
            if (dropped > 0) {
                i += dropped;
                continue;
            }
            // An ordinary unit, kept: a piece starts here.
            if constexpr (Indexed)
                if (k > 0)
                    joins.push_back(k);
            atStart = false;
        }
        const int kept = std::countr_zero(digit | (~ordinary & 0xFFu) | 0x100u);
        if (out != s || i - k >= 8) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + k), v);
            if constexpr (Indexed)
                _mm_storeu_si128(reinterpret_cast<__m128i*>(outIndex + k),
                                 _mm_loadu_si128(reinterpret_cast<const __m128i*>(index + i)));
        } else {
            // In place and less than a block behind: eight units would overwrite some not yet
            // read.
            copyUnits(kept);
        }
        k += kept;
        i += kept;
        if (kept < 8 && (digit >> kept & 1u)) {
            atStart = true; // the digit goes, and so do the blanks after the run
            ++i;
        }
    }
#endif
    unitByUnit(n);
    if (state)
        *state = atStart;
    return k;
}

char16_t asciiLower(char16_t c)
{
    return (c >= u'A' && c <= u'Z') ? char16_t(c + 32) : c;
}

// Where a search looks: one stretch of a text with its index (the text itself when plain).
struct Segment
{
    const char16_t* text = nullptr;
    const char16_t* index = nullptr;
    qsizetype size = 0;
};

// A text in up to three segments, searched as one for an ASCII needle.
class Segments
{
public:
    void add(const char16_t* text, const char16_t* index, qsizetype size)
    {
        if (size > 0)
            m_segments[m_count++] = Segment{text, index, size};
    }

    qsizetype size() const
    {
        qsizetype n = 0;
        for (int k = 0; k < m_count; ++k)
            n += m_segments[k].size;
        return n;
    }

    // The first p >= from where needle matches (exact: case and exact forms must agree too),
    // or -1.
    qsizetype find(QStringView needle, bool exact, bool plain, qsizetype from) const
    {
        const qsizetype m = needle.size();
        qsizetype base = 0;
        for (int k = 0; k < m_count; ++k) {
            const Segment& seg = m_segments[k];
            const qsizetype end = base + seg.size;
            if (from < end) {
                const qsizetype inside = firstInside(seg, base, needle, exact, plain, from);
                // Matches that run into the next segments start at end - m + 1 or later.
                const qsizetype crossFrom = std::max(from, end - m + 1);
                if (inside >= 0 && inside < crossFrom)
                    return inside;
                for (qsizetype p = crossFrom; p < end && (inside < 0 || p < inside); ++p)
                    if (matchesAt(p, needle, exact, plain))
                        return p;
                if (inside >= 0)
                    return inside;
                from = end;
            }
            base = end;
        }
        return -1;
    }

    bool matchesAt(qsizetype p, QStringView needle, bool exact, bool plain) const
    {
        const qsizetype m = needle.size();
        if (p < 0 || p + m > size())
            return false;
        int k = 0;
        qsizetype local = p;
        while (local >= m_segments[k].size)
            local -= m_segments[k++].size;
        for (qsizetype j = 0; j < m; ++j) {
            while (local >= m_segments[k].size) {
                local -= m_segments[k++].size;
            }
            const Segment& seg = m_segments[k];
            if (!unitMatches(seg.text[local], seg.index[local], needle[j].unicode(), exact, plain))
                return false;
            ++local;
        }
        return true;
    }

private:
    static bool unitMatches(char16_t text, char16_t index, char16_t wanted, bool exact, bool plain)
    {
        if (plain)
            return exact ? text == wanted : asciiLower(text) == asciiLower(wanted);
        if (index != asciiLower(wanted))
            return false;
        if (!exact)
            return true;
        return (text < 0x80 ? text : facts().exact(text)) == wanted;
    }

    static qsizetype firstInside(const Segment& seg, qsizetype base, QStringView needle, bool exact,
                                 bool plain, qsizetype from)
    {
        const qsizetype m = needle.size();
        const QStringView searched = QStringView(plain ? seg.text : seg.index, seg.size);
        // The index holds folded forms, so only the text of a plain segment tells case apart.
        const bool ignoreCase = !(plain && exact);
        for (qsizetype p = findAsciiUnits(searched, needle, from - base, ignoreCase); p >= 0;
             p = findAsciiUnits(searched, needle, p + 1, ignoreCase)) {
            if (plain || !exact)
                return base + p;
            bool same = true;
            for (qsizetype j = 0; same && j < m; ++j) {
                const char16_t t = seg.text[p + j];
                same = (t < 0x80 ? t : facts().exact(t)) == needle[j].unicode();
            }
            if (same)
                return base + p;
        }
        return -1;
    }

    Segment m_segments[3];
    int m_count = 0;
};

const char16_t* units(const QString& s)
{
    return reinterpret_cast<const char16_t*>(s.constData());
}

// Sets the index units of the last two units of s[0, n) as they are when follow[0, f) comes
// after them (their index units look two units ahead), unless index is null. Answers a unit
// that now stands for several letters, or 0.
char16_t settleEnd(const char16_t* s, char16_t* index, qsizetype n, const char16_t* follow,
                   qsizetype f)
{
    char16_t several = 0;
    for (qsizetype i = std::max<qsizetype>(0, n - 2); i < n; ++i) {
        char16_t window[3];
        qsizetype w = 0;
        for (qsizetype j = i; j < n && w < 3; ++j)
            window[w++] = s[j];
        for (qsizetype j = 0; j < f && w < 3; ++j)
            window[w++] = follow[j];
        const char16_t unit = indexUnitAt(window, w, 0);
        if (index)
            index[i] = unit;
        if (unit == Several)
            several = s[i];
    }
    return several;
}

// Whether needle matches the index units of s[q, q + m) in the text s[0, n) (exact: their
// exact forms too).
bool matchesIndexAt(const char16_t* s, qsizetype n, qsizetype q, QStringView needle, bool exact)
{
    const qsizetype m = needle.size();
    if (q < 0 || q + m > n)
        return false;
    for (qsizetype j = 0; j < m; ++j) {
        const char16_t wanted = needle[j].unicode();
        if (indexUnitAt(s, n, q + j) != asciiLower(wanted))
            return false;
        const char16_t t = s[q + j];
        if (exact && (t < 0x80 ? t : facts().exact(t)) != wanted)
            return false;
    }
    return true;
}

// The first q >= from with q + m <= limit (limit <= n) where needle matches the index units of
// the text s[0, n), or -1, when those differ from the units' own lower-cased ASCII (or, for
// other units, from a unit no needle holds) only at and just before the places in [special,
// specialEnd), sorted. A stretch whose units and the unit after them are clear of such places
// matches by its units: the text is searched as it is, and only the stretches that touch a
// place are looked at unit by unit.
qsizetype findSparseUnits(const char16_t* s, qsizetype n, qsizetype limit, const qsizetype* special,
                          const qsizetype* specialEnd, QStringView needle, bool exact,
                          qsizetype from)
{
    const qsizetype m = needle.size();
    if (m == 0 || from < 0 || from > limit - m)
        return -1;
    const QStringView text(s, limit);
    const qsizetype* next = std::lower_bound(special, specialEnd, from);
    qsizetype p = findAsciiUnits(text, needle, from, !exact);
    for (;;) {
        if (next == specialEnd || *next > limit)
            return p;
        const qsizetype place = *next;
        if (p >= 0 && p + m < place)
            return p;
        // Away from this place, the unit before it and the next place, index units are the
        // units' own: the first and last units of the needle tell most candidates apart.
        const qsizetype after = next + 1 != specialEnd ? next[1] : limit + 2;
        auto own = [&](qsizetype at, qsizetype j) {
            const char16_t t = s[at];
            const char16_t w = needle[j].unicode();
            return t < 0x80 && (exact ? t == w : asciiLower(t) == asciiLower(w));
        };
        for (qsizetype q = std::max(from, place - m); q <= place && q <= limit - m; ++q) {
            const qsizetype last = q + m - 1;
            if (q < place - 1 && !own(q, 0))
                continue;
            if ((last < place - 1 || (last > place && last < after - 1)) && !own(last, m - 1))
                continue;
            if (matchesIndexAt(s, n, q, needle, exact))
                return q;
        }
        from = place + 1;
        if (from > limit - m)
            return -1;
        while (next != specialEnd && *next < from)
            ++next;
        if (p >= 0 && p < from)
            p = findAsciiUnits(text, needle, from, !exact);
    }
}

// A text with more special units than one in this many (and a few) gets the whole index:
// searches over many places cost more than the index. A text full of them tells so early.
constexpr qsizetype SparseShare = 256;
constexpr qsizetype SparseFew = 8;

// Appends to places the places of the units of s[from, n) that may change where an ASCII
// marker matches (a surrogate pair's at its first unit), while they are few: false when there
// are more. The units that stand for several letters go to several, each once, in the order
// met.
bool specialPlaces(const char16_t* s, qsizetype n, qsizetype from, std::vector<qsizetype>& places,
                   std::u16string& several)
{
    const UnitFacts& all = facts();
    unsigned pageHigh = 0x100;
    const UnitFacts::Page* page = nullptr;
    auto kindOf = [&](char16_t c) -> unsigned {
        if (c < 0x80)
            return 0;
        if ((c >> 8) != pageHigh) {
            pageHigh = c >> 8;
            page = &all.page(c);
        }
        return page->kind[c & 0xFF];
    };
    unsigned previous = from > 0 ? kindOf(s[from - 1]) : 0; // the kind of the unit before i
    qsizetype severalCount = 0;
    auto add = [&](qsizetype at) {
        if (qsizetype(places.size()) >= SparseFew + at / SparseShare)
            return false;
        places.push_back(at);
        return true;
    };
    qsizetype i = from;
    while (i < n) {
#ifdef VQ_PAGE_SCANNER_SSE2
        if (i + 8 <= n) {
            // Eight units at a time: ASCII, or of the page at hand and none of them special
            // (their kinds side by side, a byte each).
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
            const __m128i ascii = _mm_cmpeq_epi16(_mm_and_si128(v, _mm_set1_epi16(short(0xFF80))),
                                                  _mm_setzero_si128());
            const unsigned other =
                ~unsigned(_mm_movemask_epi8(_mm_packs_epi16(ascii, _mm_setzero_si128()))) & 0xFFu;
            if (other == 0) {
                previous = 0;
                i += 8;
                continue;
            }
            const __m128i samePage =
                _mm_cmpeq_epi16(_mm_srli_epi16(v, 8), _mm_set1_epi16(short(pageHigh)));
            const unsigned same =
                unsigned(_mm_movemask_epi8(_mm_packs_epi16(samePage, _mm_setzero_si128()))) & 0xFFu;
            if (page && (other & ~same) == 0) {
                std::uint64_t kinds = 0;
                for (int j = 0; j < 8; ++j)
                    kinds |= (std::uint64_t(page->kind[s[i + j] & 0xFF]) &
                              (0 - std::uint64_t((other >> j) & 1u)))
                             << (8 * j);
                constexpr std::uint64_t Bytes = 0x0101010101010101ull;
                // A mark is special unless the unit before it is a shadow.
                const std::uint64_t shadowBefore =
                    ((kinds & (Bytes * KindShadow)) << 7) | ((previous & KindShadow) ? 0x02u : 0u);
                const std::uint64_t special = (kinds & (Bytes * (KindSpecial | KindSeveral))) |
                                              (kinds & (Bytes * KindMark) & ~shadowBefore);
                if (special == 0) {
                    previous = unsigned(kinds >> 56);
                    i += 8;
                    continue;
                }
            }
        }
#endif
        for (const qsizetype end = std::min(n, i + 8); i < end; ++i) {
            const char16_t c = s[i];
            const unsigned kind = kindOf(c);
            const unsigned before = previous;
            previous = kind;
            if (!(kind & (KindSpecial | KindMark | KindSeveral)))
                continue;
            if (kind & KindSeveral) {
                // Many of them make searches through folded forms likely, which read the
                // whole index.
                if (++severalCount >= SparseFew + i / SparseShare)
                    return false;
                if (placeOf(several, c) < 0 && indexUnitAt(s, n, i) == Several)
                    several.push_back(c);
                continue;
            }
            if (kind & KindMark) {
                // A mark after a unit that stands for no ASCII unit whatever follows it
                // changes no index unit (a mark's own is none either). That unit stays before
                // it, being no digit or blank, which go when digits are dropped; a piece that
                // starts with the mark is looked at where it goes.
                if (before & KindShadow)
                    continue;
            } else if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(s[i + 1])) {
                const bool plain = isAsciiSearchPlain(QStringView(s + i, 2));
                ++i;
                previous = 0;
                if (plain)
                    continue;
                if (!add(i - 1))
                    return false;
                continue;
            }
            if (!add(i))
                return false;
        }
    }
    return true;
}

} // namespace

// ---------------------------------------------------------------------------------------------

PageText::PageText(QString text) : m_text(std::move(text))
{
    const qsizetype first = firstNotAsciiSearchPlain(m_text, 0);
    if (first < m_text.size())
        makeIndexed(first);
}

void PageText::makeIndexed(qsizetype plainUpTo)
{
    if (!m_plain)
        return;
    m_plain = false;
    const qsizetype n = m_text.size();
    m_index.clear();
    m_specials.clear();
    // The places of the special units, while they are few.
    std::u16string severalFound;
    m_sparse = specialPlaces(units(m_text), n, plainUpTo, m_specials, severalFound);
    m_foldsToMany.clear();
    m_foldsToManyForms.clear();
    m_needsExpansions.clear();
    m_expanded.ready = false;
    if (m_sparse) {
        // Noted in the order met, as below.
        for (const char16_t c : severalFound)
            noteFoldsToMany(c);
        return;
    }
    m_specials.clear();
    m_index.reserve(size_t(n));
    adviseHugePages(m_index.data(), n * qsizetype(sizeof(char16_t)));
    // A piece at a time through a small buffer, so that the large one is written once, not
    // first filled with zeros.
    std::u16string several;
    constexpr qsizetype PieceUnits = 4096;
    char16_t piece[PieceUnits];
    for (qsizetype at = 0; at < n; at += PieceUnits) {
        const qsizetype end = std::min(n, at + PieceUnits);
        indexInto(units(m_text), n, piece, at, end, &several);
        m_index.append(piece, size_t(end - at));
    }
    for (const char16_t c : several)
        noteFoldsToMany(c);
}

void PageText::makeFull() const
{
    if (!m_sparse)
        return;
    const qsizetype n = m_text.size();
    m_index.clear();
    m_index.reserve(size_t(n));
    adviseHugePages(m_index.data(), n * qsizetype(sizeof(char16_t)));
    constexpr qsizetype PieceUnits = 4096;
    char16_t piece[PieceUnits];
    for (qsizetype at = 0; at < n; at += PieceUnits) {
        const qsizetype end = std::min(n, at + PieceUnits);
        indexInto(units(m_text), n, piece, at, end);
        m_index.append(piece, size_t(end - at));
    }
    m_sparse = false;
    m_specials.clear();
}

void PageText::addSpecials(std::vector<qsizetype>& places, const PageText& source, qsizetype from,
                           qsizetype to, qsizetype at)
{
    auto add = [&](qsizetype place) {
        if (places.empty() || places.back() < place)
            places.push_back(place);
    };
    // A piece that splits a surrogate pair leaves half of it alone, and a mark that starts it
    // follows another unit now.
    const char16_t* s = units(source.m_text);
    if (QChar::isLowSurrogate(s[from]) || (s[from] >= 0x300 && facts().continues(s[from])))
        add(at);
    if (source.m_sparse) {
        const std::vector<qsizetype>& sp = source.m_specials;
        for (auto it = std::lower_bound(sp.begin(), sp.end(), from); it != sp.end() && *it < to;
             ++it)
            add(*it - from + at);
    }
    if (QChar::isHighSurrogate(s[to - 1]))
        add(at + (to - from) - 1);
}

void PageText::noteSeveralAt(qsizetype join, qsizetype end)
{
    // As fixJoin notes them, without an index to write.
    const char16_t* s = units(m_text);
    for (char16_t c : {settleEnd(s, nullptr, join, s + join, end - join),
                       settleEnd(s, nullptr, end, nullptr, 0)})
        if (c)
            noteFoldsToMany(c);
}

Range PageText::findSparse(const QString& needle, bool exact, qsizetype from, qsizetype to) const
{
    const qsizetype at =
        findSparseUnits(units(m_text), to, to, m_specials.data(),
                        m_specials.data() + m_specials.size(), needle, exact, from);
    return at < 0 ? Range{} : Range{at, needle.size()};
}

void PageText::clear()
{
    m_text.resize(0);
    m_plain = true;
    m_sparse = false;
    m_specials.clear();
    m_index.clear();
    m_foldsToMany.clear();
    m_foldsToManyForms.clear();
    m_needsExpansions.clear();
    m_expanded.ready = false;
}

void PageText::reserve(qsizetype size)
{
    m_text.reserve(size);
    adviseHugePages(m_text.constData(), m_text.capacity() * qsizetype(sizeof(QChar)));
    if (!m_plain && !m_sparse) {
        m_index.reserve(size_t(size));
        adviseHugePages(m_index.data(), qsizetype(m_index.capacity() * sizeof(char16_t)));
    }
}

void PageText::fixJoin(qsizetype at)
{
    // The two units before at look ahead into what follows them; so do the last two.
    const char16_t* s = units(m_text);
    const qsizetype n = m_text.size();
    for (char16_t c : {settleEnd(s, m_index.data(), at, s + at, n - at),
                       settleEnd(s, m_index.data(), n, nullptr, 0)})
        if (c)
            noteFoldsToMany(c);
}

void PageText::appendPiece(const PageText& source, qsizetype from, qsizetype to)
{
    from = std::clamp<qsizetype>(from, 0, source.size());
    to = std::clamp<qsizetype>(to, from, source.size());
    if (from == to)
        return;
    if (m_text.isEmpty()) {
        m_plain = true;
        m_sparse = false;
        m_specials.clear();
        m_index.clear();
        m_foldsToMany.clear();
        m_foldsToManyForms.clear();
        m_needsExpansions.clear();
        if (!source.m_plain) {
            m_plain = false;
            m_sparse = source.m_sparse;
        }
    }
    m_expanded.ready = false;
    const qsizetype at = m_text.size();
    if (m_sparse && !source.m_plain && !source.m_sparse)
        makeFull(); // a whole index to append to
    m_text.append(QStringView(source.m_text).sliced(from, to - from));
    if (m_plain && source.m_plain) {
        // A piece of a plain text is plain unless it splits a surrogate pair.
        const QString& s = source.m_text;
        const bool split =
            (s[from].isLowSurrogate() && from > 0 && s[from - 1].isHighSurrogate()) ||
            (s[to - 1].isHighSurrogate() && to < s.size() && s[to].isLowSurrogate());
        if (split)
            makeIndexed();
        return;
    }
    if (m_plain) {
        // The units before the piece are plain but for the one just before, which the piece may
        // complete.
        makeIndexed(std::max<qsizetype>(0, at - 1));
        return;
    }
    if (m_sparse) {
        addSpecials(m_specials, source, from, to, at);
        if (!source.m_plain)
            for (char16_t c : source.m_foldsToMany)
                noteFoldsToMany(c);
        noteSeveralAt(at, m_text.size());
        return;
    }
    if (source.m_plain || source.m_sparse) {
        m_index.resize(size_t(m_text.size()));
        indexInto(units(m_text), m_text.size(), m_index.data() + at, at, m_text.size());
        for (char16_t c : source.m_foldsToMany)
            noteFoldsToMany(c);
    } else {
        m_index.append(source.m_index, size_t(from), size_t(to - from));
        for (char16_t c : source.m_foldsToMany)
            noteFoldsToMany(c);
    }
    fixJoin(at);
}

void PageText::startKeeping()
{
    m_text.detach();
    m_kept = 0;
    m_keptEnd = 0;
    m_keptSplit = false;
    m_keptFoldsToMany.clear();
    m_keptSpecials.clear();
}

void PageText::keep(qsizetype from, qsizetype to)
{
    const qsizetype n = m_text.size();
    from = std::clamp<qsizetype>(from, m_keptEnd, n);
    to = std::clamp<qsizetype>(to, from, n);
    if (from == to)
        return;
    char16_t* t = reinterpret_cast<char16_t*>(m_text.data());
    const qsizetype at = m_kept;
    // A piece of a plain text is plain unless it splits a surrogate pair. The units around
    // the piece are as they were: what has been written over lies before at, and the units
    // before at stand where they were unless at lies before from.
    if (m_plain)
        m_keptSplit =
            m_keptSplit ||
            (QChar::isLowSurrogate(t[from]) && from > 0 && QChar::isHighSurrogate(t[from - 1])) ||
            (QChar::isHighSurrogate(t[to - 1]) && to < n && QChar::isLowSurrogate(t[to]));
    // The places move with the piece (before its units do: they are read where they were).
    if (m_sparse)
        addSpecials(m_keptSpecials, *this, from, to, at);
    std::memmove(t + at, t + from, size_t(to - from) * sizeof(char16_t));
    m_kept += to - from;
    m_keptEnd = to;
    if (m_plain)
        return;
    if (m_sparse) {
        if (at == 0)
            return;
        const char16_t* s = units(m_text);
        for (char16_t c : {settleEnd(s, nullptr, at, s + at, m_kept - at),
                           settleEnd(s, nullptr, m_kept, nullptr, 0)})
            if (c)
                m_keptFoldsToMany.push_back(c);
        return;
    }
    std::memmove(m_index.data() + at, m_index.data() + from, size_t(to - from) * sizeof(char16_t));
    if (at == 0)
        return;
    // As fixJoin, but the units now standing for several letters are noted when the pieces
    // are all in: until then searches run over the rest of the text as it was.
    const char16_t* s = units(m_text);
    for (char16_t c : {settleEnd(s, m_index.data(), at, s + at, m_kept - at),
                       settleEnd(s, m_index.data(), m_kept, nullptr, 0)})
        if (c)
            m_keptFoldsToMany.push_back(c);
}

void PageText::finishKeeping()
{
    if (m_kept == 0) {
        clear();
        return;
    }
    m_text.truncate(m_kept);
    m_expanded.ready = false;
    if (m_plain) {
        if (m_keptSplit)
            makeIndexed();
        return;
    }
    if (m_sparse)
        m_specials.swap(m_keptSpecials);
    else
        m_index.resize(size_t(m_kept));
    for (char16_t c : m_keptFoldsToMany)
        noteFoldsToMany(c);
}

void PageText::truncate(qsizetype size)
{
    if (size >= m_text.size())
        return;
    m_text.truncate(std::max<qsizetype>(0, size));
    m_expanded.ready = false;
    if (m_plain) {
        // Cutting a surrogate pair leaves half of it alone.
        if (!m_text.isEmpty() && m_text.back().isHighSurrogate())
            makeIndexed();
        return;
    }
    if (m_sparse) {
        const qsizetype n = m_text.size();
        while (!m_specials.empty() && m_specials.back() >= n)
            m_specials.pop_back();
        if (n > 0 && QChar::isHighSurrogate(units(m_text)[n - 1]) &&
            (m_specials.empty() || m_specials.back() < n - 1))
            m_specials.push_back(n - 1);
    } else {
        m_index.resize(size_t(m_text.size()));
    }
    if (const char16_t c = settleEnd(units(m_text), m_sparse ? nullptr : m_index.data(),
                                     m_text.size(), nullptr, 0))
        noteFoldsToMany(c);
}

bool PageText::answerNeedsExpansions(const QString& needle) const
{
    // Only a needle that holds such a character's folded form can match it.
    for (NeedleAnswer& known : m_needsExpansions)
        if (known.needle == needle) {
            known.needle = needle; // asked again, this string is found at once
            return known.needs;
        }
    bool needs = false;
    for (const std::u16string& form : m_foldsToManyForms)
        needs = needs || QStringView(needle).contains(
                             QStringView(form.data(), qsizetype(form.size())), Qt::CaseInsensitive);
    if (m_needsExpansions.size() == 4)
        m_needsExpansions.erase(m_needsExpansions.begin());
    m_needsExpansions.push_back({needle, needs});
    return needs;
}

void PageText::noteFoldsToMany(char16_t unit)
{
    if (m_foldsToMany.find(unit) != std::u16string::npos)
        return;
    m_foldsToMany.push_back(unit);
    m_foldsToManyForms.push_back(foldedForm(unit));
    m_needsExpansions.clear();
}

namespace {

// The units of the text a window of the expanded index takes at least; a search that finds
// nothing there moves on by windows of this size.
#ifdef VQ_EXPANDED_WINDOW_UNITS
constexpr qsizetype WindowUnits = VQ_EXPANDED_WINDOW_UNITS;
#else
constexpr qsizetype WindowUnits = 4096;
#endif

// The first place in index[from, to) that holds a unit standing for several letters, or to;
// the units before it are copied to out. Up to eight units past those copied may be written.
inline __attribute__((always_inline)) qsizetype
copyUpToSeveral(const char16_t* index, qsizetype from, qsizetype to, char16_t* out)
{
    qsizetype i = from;
#ifdef VQ_PAGE_SCANNER_SSE2
    const __m128i several = _mm_set1_epi16(short(Several));
    while (i + 8 <= to) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(index + i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + (i - from)), v);
        const unsigned bits = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi16(v, several)));
        if (bits)
            return i + (std::countr_zero(bits) >> 1);
        i += 8;
    }
#endif
    for (; i < to && index[i] != Several; ++i)
        out[i - from] = index[i];
    return i;
}

// Whether the expanded units s[0, m) are needle ignoring case (the units are folded, so only
// the needle's letters need lowering).
inline __attribute__((always_inline)) bool expandedMatch(const char16_t* s, const char16_t* needle,
                                                         qsizetype m)
{
#ifdef VQ_PAGE_SCANNER_SSE2
    if (m >= 8) {
        const __m128i beforeA = _mm_set1_epi16(u'A' - 1);
        const __m128i afterZ = _mm_set1_epi16(u'Z' + 1);
        const __m128i caseBit = _mm_set1_epi16(0x20);
        // Eight units at a time, the last eight overlapping the ones before.
        auto same = [&](qsizetype at) {
            const __m128i t = _mm_loadu_si128(reinterpret_cast<const __m128i*>(needle + at));
            const __m128i upper =
                _mm_and_si128(_mm_cmpgt_epi16(t, beforeA), _mm_cmplt_epi16(t, afterZ));
            const __m128i lower = _mm_add_epi16(t, _mm_and_si128(upper, caseBit));
            const __m128i u = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + at));
            return _mm_movemask_epi8(_mm_cmpeq_epi16(u, lower)) == 0xFFFF;
        };
        for (qsizetype at = 0; at + 8 < m; at += 8)
            if (!same(at))
                return false;
        return same(m - 8);
    }
#endif
    for (qsizetype k = 0; k < m; ++k)
        if (s[k] != asciiLower(needle[k]))
            return false;
    return true;
}

} // namespace

void PageText::expand(qsizetype from, qsizetype least) const
{
    // Room for four units per unit and one block's stores past the end: forms are written
    // four units at a time and longer ones are rare (their room is made when met).
    constexpr qsizetype Head = 4;
    Expanded& e = m_expanded;
    const char16_t* index = m_index.data();
    const char16_t* text = units(m_text);
    const qsizetype to = std::min(size(), from + std::max(WindowUnits, least));
    size_t room = size_t(to - from) * Head + 8;
    if (e.units.size() < room)
        e.units.resize(std::max(room, 2 * e.units.size()));
    room = e.units.size();
    if (e.forms.size() < size_t(to - from))
        e.forms.resize(std::max(size_t(to - from), 2 * e.forms.size()));
    char16_t* out = e.units.data();
    Expanded::Form* records = e.forms.data();
    size_t count = 0;
    // The form of the last unit met: runs of one unit are common where many fold to several
    // letters.
    char16_t lastUnit = 0;
    qsizetype lastForm = -1;
    std::uint64_t head = 0;
    std::int32_t length = 0;
    qsizetype at = 0; // where the form of unit i starts
    qsizetype i = from;
    for (;;) {
        const qsizetype next = copyUpToSeveral(index, i, to, out + at);
        at += next - i;
        i = next;
        if (i == to)
            break;
        const char16_t c = text[i];
        if (c != lastUnit || lastForm < 0) {
            lastForm = placeOf(e.formUnits, c);
            if (lastForm < 0) {
                const std::u16string form = foldedForm(c);
                std::uint64_t packed = 0;
                std::memcpy(&packed, form.data(),
                            size_t(std::min<qsizetype>(Head, qsizetype(form.size()))) *
                                sizeof(char16_t));
                lastForm = qsizetype(e.formUnits.size());
                e.formUnits.push_back(c);
                e.formHeads.push_back(packed);
                e.formLengths.push_back(std::int32_t(form.size()));
                e.formTails.push_back(form.size() > size_t(Head) ? form.substr(size_t(Head))
                                                                 : std::u16string());
            }
            lastUnit = c;
            head = e.formHeads[size_t(lastForm)];
            length = e.formLengths[size_t(lastForm)];
        }
        std::memcpy(out + at, &head, sizeof head);
        if (length > Head) {
            const std::u16string& tail = e.formTails[size_t(lastForm)];
            const size_t needed = size_t(at + length) + size_t(to - i - 1) * Head + 8;
            if (needed > room) {
                e.units.resize(std::max(needed, 2 * room));
                room = e.units.size();
                out = e.units.data();
            }
            std::copy(tail.begin(), tail.end(), out + at + Head);
        }
        records[count++] = {std::int32_t(i - from), std::int32_t(at), length};
        at += length;
        ++i;
    }
    e.formCount = count;
    e.from = from;
    e.to = to;
    e.length = at;
    e.sourceCursor = 0;
    e.expandedCursor = 0;
    e.ready = true;
}

inline __attribute__((always_inline)) qsizetype PageText::expandedExtra(size_t forms) const
{
    // The units that the first forms of the window add to it.
    if (forms == 0)
        return 0;
    const Expanded::Form& f = m_expanded.forms[forms - 1];
    return qsizetype(f.expanded) + f.length - f.source - 1;
}

inline __attribute__((always_inline)) qsizetype PageText::expandedPosition(qsizetype source) const
{
    // From the forms before the last unit looked up: searches move forward.
    Expanded& e = m_expanded;
    const std::int32_t s = std::int32_t(source - e.from);
    const Expanded::Form* f = e.forms.data();
    const size_t count = e.formCount;
    size_t k = e.sourceCursor;
    while (k < count && f[k].source < s)
        ++k;
    while (k > 0 && f[k - 1].source >= s)
        --k;
    e.sourceCursor = k;
    return s + expandedExtra(k);
}

inline __attribute__((always_inline)) qsizetype PageText::sourcePosition(qsizetype expanded,
                                                                         bool& exact) const
{
    // The first unit whose form starts at or after the place in the window, and whether it
    // starts there: a match starts and ends between characters, never inside a folded form.
    Expanded& e = m_expanded;
    const Expanded::Form* f = e.forms.data();
    const size_t count = e.formCount;
    size_t k = e.expandedCursor;
    while (k < count && f[k].expanded + f[k].length <= expanded)
        ++k;
    while (k > 0 && f[k - 1].expanded + f[k - 1].length > expanded)
        --k;
    e.expandedCursor = k;
    if (k < count && f[k].expanded <= expanded) {
        exact = f[k].expanded == expanded;
        return e.from + f[k].source + (exact ? 0 : 1);
    }
    exact = true;
    return e.from + expanded - expandedExtra(k);
}

inline __attribute__((always_inline)) qsizetype PageText::windowAt(qsizetype from,
                                                                   qsizetype m) const
{
    // The window holds from and, unless it reaches the end, a match that starts there: the
    // place of from in it. Room for a match starting anywhere in a form of its first unit.
    Expanded& e = m_expanded;
    if (e.ready && e.from <= from && from <= e.to) {
        const qsizetype p = expandedPosition(from);
        if (e.to == size() || p + m <= e.length)
            return p;
    }
    expand(from, m + 4);
    return 0;
}

Range PageText::findWithExpansions(const QString& needle, qsizetype from, bool anchored) const
{
    // Scanning steps mostly find their marker where they start: that case is the short one.
    const qsizetype m = needle.size();
    const Expanded& e = m_expanded;
    const qsizetype p = windowAt(from, m);
    if (p + m <= e.length && expandedMatch(e.units.data() + p, units(needle), m)) {
        bool exact = false;
        const qsizetype end = sourcePosition(p + m, exact);
        if (exact)
            return {from, end - from};
    }
    if (anchored)
        return {};
    return findFurther(needle, from, p);
}

Range PageText::findFurther(const QString& needle, qsizetype from, qsizetype p) const
{
    const qsizetype n = size();
    const qsizetype m = needle.size();
    Expanded& e = m_expanded;
    bool exact = false;
    // The longest stretch of the needle made of units that no form holds stands in the index
    // as it is wherever the needle matches: stretches of the text without it are passed
    // without expanding them.
    std::uint64_t inForms[2] = {};
    for (const std::u16string& form : m_foldsToManyForms)
        for (const char16_t c : form)
            if (c < 0x80)
                inForms[c >> 6] |= std::uint64_t(1) << (c & 63);
    qsizetype plainFrom = 0;
    qsizetype plainLength = 0;
    for (qsizetype k = 0, run = 0; k < m; ++k) {
        const char16_t c = asciiLower(needle[k].unicode());
        run = (inForms[c >> 6] >> (c & 63)) & 1 ? 0 : run + 1;
        if (run > plainLength) {
            plainLength = run;
            plainFrom = k + 1 - run;
        }
    }
    const QStringView plain = QStringView(needle).sliced(plainFrom, plainLength);
    for (qsizetype start = from;;) {
        if (!plain.isEmpty()) {
            const qsizetype at = findAsciiUnits(QStringView(m_index.data(), n), plain, start, true);
            if (at < 0)
                return {};
            // Each unit stands for one unit or more: the match starts plainFrom units or
            // more before the stretch.
            start = std::max(start, at - plainFrom);
            p = windowAt(start, m);
        }
        const QStringView window(e.units.data(), e.length);
        for (qsizetype at = findAsciiUnits(window, needle, p, true); at >= 0;
             at = findAsciiUnits(window, needle, at + 1, true)) {
            const qsizetype first = sourcePosition(at, exact);
            if (!exact)
                continue;
            const qsizetype end = sourcePosition(at + m, exact);
            if (exact)
                return {first, end - first};
        }
        if (e.to == n)
            return {};
        // Matches starting from length - m + 1 on are not looked at yet: the next window
        // begins with the first unit whose form starts there or later.
        start = sourcePosition(e.length - m + 1, exact);
        p = windowAt(start, m);
    }
}

Range PageText::find(const QString& needle, unsigned options, qsizetype from, qsizetype to) const
{
    const qsizetype n = m_text.size();
    if (needle.isEmpty() || from < 0 || to > n || from > to)
        return {};
    if ((options & ~unsigned(CaseInsensitiveSearch)) != 0 || !isAsciiNeedle(needle))
        return rangeOfString(m_text, needle, options, {from, to - from});
    if (needsExpansions(needle, options)) {
        if (to == n) {
            makeFull();
            return findWithExpansions(needle, from, false);
        }
        return rangeOfString(m_text, needle, options, {from, to - from});
    }
    const bool exact = !(options & CaseInsensitiveSearch);
    if (m_sparse) {
        // The stretch ends at to: as below, when its last units stand for several letters.
        const qsizetype keep = std::max<qsizetype>(0, to - 2);
        if (to < n && !exact && settleEnd(units(m_text) + keep, nullptr, to - keep, nullptr, 0))
            return rangeOfString(m_text, needle, options, {from, to - from});
        return findSparse(needle, exact, from, to);
    }
    Segments segments;
    char16_t lastUnits[2];
    if (m_plain) {
        segments.add(units(m_text), units(m_text), to);
    } else if (to == n) {
        segments.add(units(m_text), m_index.data(), to);
    } else {
        // The stretch ends at to: its last two units look ahead no further.
        const qsizetype keep = std::max<qsizetype>(0, to - 2);
        for (qsizetype i = keep; i < to; ++i)
            lastUnits[i - keep] = m_index[size_t(i)];
        const char16_t several = settleEnd(units(m_text) + keep, lastUnits, to - keep, nullptr, 0);
        if (several && (options & CaseInsensitiveSearch))
            return rangeOfString(m_text, needle, options, {from, to - from});
        segments.add(units(m_text), m_index.data(), keep);
        segments.add(units(m_text) + keep, lastUnits, to - keep);
    }
    const qsizetype at = segments.find(needle, exact, m_plain, from);
    return at < 0 ? Range{} : Range{at, needle.size()};
}

Range PageText::matchAt(const QString& needle, unsigned options, qsizetype at) const
{
    const qsizetype n = m_text.size();
    if (needle.isEmpty() || at < 0 || at > n)
        return {};
    if ((options & ~unsigned(CaseInsensitiveSearch)) != 0 || !isAsciiNeedle(needle))
        return rangeOfString(m_text, needle, options | AnchoredSearch, {at, n - at});
    if (needsExpansions(needle, options)) {
        makeFull();
        return findWithExpansions(needle, at, true);
    }
    if (m_sparse)
        return matchesIndexAt(units(m_text), n, at, needle, !(options & CaseInsensitiveSearch))
                   ? Range{at, needle.size()}
                   : Range{};
    Segments segments;
    segments.add(units(m_text), m_plain ? units(m_text) : m_index.data(), n);
    const bool exact = !(options & CaseInsensitiveSearch);
    return segments.matchesAt(at, needle, exact, m_plain) ? Range{at, needle.size()} : Range{};
}

qsizetype PageText::firstContained(std::span<const Needle> needles) const
{
    // Needles that the index (or the plain text) answers unit for unit can only occur where
    // their common opening does, ignoring case.
    qsizetype opening = needles.empty() ? 0 : needles.front().text.size();
    bool together = needles.size() > 1 && needles.size() <= 64;
    for (const Needle& needle : needles) {
        if (!together)
            break;
        together = isAsciiNeedle(needle.text) &&
                   (needle.options & ~unsigned(CaseInsensitiveSearch)) == 0 &&
                   !needsExpansions(needle.text, needle.options);
        const QString& first = needles.front().text;
        qsizetype k = 0;
        while (k < opening && k < needle.text.size() &&
               asciiLower(needle.text[k].unicode()) == asciiLower(first[k].unicode()))
            ++k;
        opening = k;
    }
    const QString common = together ? needles.front().text.first(opening) : QString();
    if (common.isEmpty() || needsExpansions(common, CaseInsensitiveSearch)) {
        for (size_t i = 0; i < needles.size(); ++i)
            if (contains(needles[i].text, needles[i].options))
                return qsizetype(i);
        return -1;
    }
    size_t firstHeld = needles.size();
    for (Range r = find(common, CaseInsensitiveSearch); r.found() && firstHeld > 0;
         r = find(common, CaseInsensitiveSearch, r.location + 1)) {
        for (size_t i = 0; i < firstHeld; ++i)
            if (matchAt(needles[i].text, needles[i].options, r.location).found()) {
                firstHeld = i;
                break;
            }
    }
    return firstHeld == needles.size() ? -1 : qsizetype(firstHeld);
}

// ---------------------------------------------------------------------------------------------

PageScanner::PageScanner(const PageText& text) : m_base(text) {}

PageScanner::MarkerFacts& PageScanner::learnFacts(const QString& marker) const
{
    MarkerFacts& facts = m_markers[m_markersLearnt++ % std::size(m_markers)];
    facts.marker = marker;
    facts.units = facts.marker.constData();
    facts.found = Range{};
    facts.ascii = isAsciiMarker(marker);
    facts.folds =
        !m_base.m_foldsToMany.empty() && m_base.needsExpansions(marker, CaseInsensitiveSearch);
    return facts;
}

char16_t PageScanner::unitAt(qsizetype at) const
{
    if (!m_cut)
        return m_base.m_text[at].unicode();
    const qsizetype h = m_head.size();
    return at < h ? m_head.m_text[at].unicode() : m_base.m_text[at - h + m_tailFrom].unicode();
}

qsizetype PageScanner::skipAfterCut(qsizetype at)
{
    const qsizetype n = size();
    if (!m_cut) {
        const char16_t* s = units(m_base.m_text);
        while (at < n && isSkipped(s[at]))
            ++at;
        return at;
    }
    const qsizetype start = at;
    for (const Blank& blank : m_blanks)
        if (blank.from <= at && at <= blank.to) {
            at = blank.to;
            break;
        }
    while (at < n && isSkipped(unitAt(at)))
        ++at;
    // Runs worth remembering: after a cut, scanning may come back over them.
    if (at - start > 8) {
        if (m_blanks.size() == 4)
            m_blanks.erase(m_blanks.begin());
        m_blanks.push_back({start, at});
    }
    return at;
}

qsizetype PageScanner::nextDigitAfterCut(qsizetype at) const
{
    const qsizetype n = size();
    if (!m_cut)
        return nextDigit(units(m_base.m_text), n, at);
    while (at < n && !isDecimalDigit(unitAt(at)))
        ++at;
    return at;
}

qsizetype PageScanner::digitsEndAfterCut(qsizetype at) const
{
    const qsizetype n = size();
    while (at < n && isDecimalDigit(unitAt(at)))
        ++at;
    return at;
}

Range PageScanner::findInSegments(const QString& marker, qsizetype from, bool anchored) const
{
    const qsizetype n = size();
    if (!m_cut)
        return anchored ? m_base.matchAt(marker, CaseInsensitiveSearch, from)
                        : m_base.find(marker, CaseInsensitiveSearch, from, n);
    const unsigned options = CaseInsensitiveSearch | (anchored ? AnchoredSearch : 0u);
    // A head that had to be indexed over a plain rest (a cut through a surrogate pair) is
    // searched as one text.
    const bool mixed = m_head.size() > 0 && m_head.m_plain != m_base.m_plain;
    const bool direct =
        isAsciiNeedle(marker) && !mixed &&
        (m_base.m_foldsToMany.empty() || !m_base.needsExpansions(marker, options)) &&
        (m_head.m_foldsToMany.empty() || !m_head.needsExpansions(marker, options));
    if (!direct) {
        const PageText whole = text();
        return rangeOfString(whole.m_text, marker, options, {from, n - from});
    }
    const PageText& head = m_head;
    if (m_base.m_sparse && (head.size() == 0 || head.m_sparse))
        return findSparseAcrossCut(marker, from, anchored);
    // The segments read whole indexes.
    m_base.makeFull();
    head.makeFull();
    Segments segments;
    const bool plain = m_base.m_plain && (!m_cut || head.size() == 0 || head.m_plain);
    auto add = [&](const PageText& t, qsizetype start) {
        const char16_t* s = units(t.m_text) + start;
        segments.add(s, plain ? s : t.m_index.data() + start, t.size() - start);
    };
    if (m_cut)
        add(head, 0);
    add(m_base, m_cut ? m_tailFrom : 0);
    if (anchored)
        return segments.matchesAt(from, marker, false, plain) ? Range{from, marker.size()}
                                                              : Range{};
    const qsizetype at = segments.find(marker, false, plain, from);
    return at < 0 ? Range{} : Range{at, marker.size()};
}

std::optional<Range> PageScanner::findAcrossCut(const QString& marker, qsizetype from,
                                                bool anchored) const
{
    const PageText& head = m_head;
    if (m_base.m_sparse || head.m_sparse || !m_base.m_foldsToMany.empty() ||
        !head.m_foldsToMany.empty() || (head.size() > 0 && head.m_plain != m_base.m_plain))
        return std::nullopt;
    // Plain texts are searched as they are, indexed ones in their index (a head over an
    // indexed rest is indexed, its last units settled against the rest).
    const bool plain = m_base.m_plain;
    const char16_t* h = plain ? units(head.m_text) : head.m_index.data();
    const qsizetype hn = head.size();
    const char16_t* t = plain ? units(m_base.m_text) : m_base.m_index.data();
    const qsizetype tn = m_base.size();
    const qsizetype n = hn + (tn - m_tailFrom);
    const qsizetype m = marker.size();
    const char16_t* wanted = units(marker);
    auto matchesAt = [&](qsizetype p) {
        if (p < 0 || p + m > n)
            return false;
        for (qsizetype k = 0; k < m; ++k) {
            const qsizetype q = p + k;
            const char16_t u = q < hn ? h[q] : t[q - hn + m_tailFrom];
            if ((plain ? asciiLower(u) : u) != asciiLower(wanted[k]))
                return false;
        }
        return true;
    };
    if (anchored)
        return matchesAt(from) ? Range{from, m} : Range{};
    if (from < hn) {
        const qsizetype at = findAsciiUnits(QStringView(h, hn), marker, from, true);
        if (at >= 0)
            return Range{at, m};
        // Matches that run from the head into the rest.
        for (qsizetype p = std::max(from, hn - m + 1); p < hn; ++p)
            if (matchesAt(p))
                return Range{p, m};
        from = hn;
    }
    const qsizetype at = findAsciiUnits(QStringView(t, tn), marker, from - hn + m_tailFrom, true);
    return at < 0 ? Range{} : Range{at - m_tailFrom + hn, m};
}

Range PageScanner::findSparseAcrossCut(const QString& marker, qsizetype from, bool anchored) const
{
    const PageText& head = m_head;
    const qsizetype h = head.size();
    const qsizetype n = size();
    const qsizetype m = marker.size();
    // The marker at p of the text as it stands, with the two units after it that the index
    // units of its last units look at.
    auto matchesAt = [&](qsizetype p) {
        if (p < 0 || p + m > n)
            return false;
        std::u16string window;
        const qsizetype w = std::min(n, p + m + 2) - p;
        for (qsizetype k = 0; k < w; ++k)
            window.push_back(unitAt(p + k));
        return matchesIndexAt(window.data(), w, 0, marker, false);
    };
    if (anchored)
        return matchesAt(from) ? Range{from, m} : Range{};
    if (from < h) {
        // In the head, up to its last two units, whose index units look into the rest.
        const std::vector<qsizetype>& sp = head.m_specials;
        const qsizetype at = findSparseUnits(units(head.m_text), h, h - 2, sp.data(),
                                             sp.data() + sp.size(), marker, false, from);
        if (at >= 0)
            return Range{at, m};
        for (qsizetype p = std::max(from, h - 1 - m); p < h; ++p)
            if (matchesAt(p))
                return Range{p, m};
        from = h;
    }
    const std::vector<qsizetype>& sp = m_base.m_specials;
    const qsizetype at =
        findSparseUnits(units(m_base.m_text), m_base.size(), m_base.size(), sp.data(),
                        sp.data() + sp.size(), marker, false, from - h + m_tailFrom);
    return at < 0 ? Range{} : Range{at - m_tailFrom + h, m};
}

Range PageScanner::find(const QString& marker, qsizetype from, bool anchored)
{
    MarkerFacts& facts = factsOf(marker);
    if (!facts.ascii)
        return findInSegments(marker, from, anchored);
    if (!m_cut && !facts.folds) {
        // The common case: one text, each unit of it in the index (or the plain text) on its
        // own (units that fold to several letters stand in the index as a unit no marker
        // holds, and the marker holds none of their forms).
        const qsizetype n = m_base.size();
        if (m_base.m_sparse) {
            if (anchored)
                return matchesIndexAt(units(m_base.m_text), n, from, marker, false)
                           ? Range{from, marker.size()}
                           : Range{};
            return m_base.findSparse(marker, false, from, n);
        }
        const char16_t* searched = m_base.m_plain ? units(m_base.m_text) : m_base.m_index.data();
        if (!anchored) {
            const qsizetype at = findAsciiUnits(QStringView(searched, n), marker, from, true);
            return at < 0 ? Range{} : Range{at, marker.size()};
        }
        const qsizetype m = marker.size();
        if (from + m > n)
            return {};
        for (qsizetype k = 0; k < m; ++k)
            if (asciiLower(searched[from + k]) != asciiLower(marker[k].unicode()))
                return {};
        return {from, m};
    }
    if (!m_cut) {
        // One text, and the marker is spelt through letters that its units fold to several
        // of: the search of the folded forms, without the steps that lead there.
        if (from > m_base.size())
            return {};
        // Anchored where the last search found it, the marker matches as found then.
        if (anchored && facts.found.found() && facts.found.location == from)
            return facts.found;
        m_base.makeFull();
        const Range found = m_base.findWithExpansions(marker, from, anchored);
        if (!anchored)
            facts.found = found;
        return found;
    }
    if (anchored) {
        const std::optional<Range> quick = findAcrossCut(marker, from, true);
        return quick ? *quick : findInSegments(marker, from, true);
    }
    // What earlier searches found out: no occurrence begins in [from, to).
    const qsizetype start = from;
    for (const NoMarkerBefore& known : m_noMarker)
        if (known.from <= from && from < known.to && sameMarker(known.marker, marker))
            from = known.to;
    const std::optional<Range> quick = findAcrossCut(marker, from, false);
    const Range r = quick ? *quick : findInSegments(marker, from, false);
    const qsizetype to = r.found() ? r.location : size();
    // Short stretches cost less to search again than to remember.
    if (to - start < 64)
        return r;
    auto same = std::find_if(m_noMarker.begin(), m_noMarker.end(), [&](const NoMarkerBefore& k) {
        return sameMarker(k.marker, marker) && k.from <= start && start <= k.to;
    });
    if (same != m_noMarker.end()) {
        same->to = std::max(same->to, to);
    } else {
        if (m_noMarker.size() == 8)
            m_noMarker.erase(m_noMarker.begin());
        m_noMarker.push_back({marker, start, to});
    }
    return r;
}

void PageScanner::forgetFrom(qsizetype at)
{
    // Index units look two units ahead, so a cut changes what matches up to two units before
    // it.
    std::erase_if(m_noMarker, [at](NoMarkerBefore& known) {
        known.to = std::min(known.to, at - known.marker.size() - 2);
        return known.to <= known.from;
    });
    std::erase_if(m_blanks, [at](Blank& blank) {
        blank.to = std::min(blank.to, at);
        return blank.to <= blank.from;
    });
}

std::optional<Range> PageScanner::scanUpToFrom(const QString& marker, qsizetype s)
{
    const qsizetype n = size();
    if (s >= n)
        return std::nullopt;
    const Range r = marker.isEmpty() ? Range{} : find(marker, s, false);
    const qsizetype stop = r.found() ? r.location : n;
    if (stop <= s)
        return std::nullopt;
    m_position = stop;
    return Range{s, stop - s};
}

bool PageScanner::scanStringFrom(const QString& marker, qsizetype s)
{
    if (marker.isEmpty() || s >= size())
        return false;
    const Range r = find(marker, s, true);
    if (!r.found() || r.length == 0)
        return false;
    m_position = r.end();
    return true;
}

void PageScanner::takeAllAroundDecimalDigits(PageText& kept)
{
    const bool inPlace = &kept == &m_base;
    if (inPlace && m_cut) {
        PageText result;
        takeAllAroundDecimalDigits(result);
        kept = std::move(result);
        return;
    }
    if (m_cut || (!inPlace && kept.size() > 0)) {
        const PageText whole = text();
        while (!atEnd()) {
            if (const std::optional<Range> piece = scanUpToDecimalDigit())
                kept.append(whole, piece->location, piece->end());
            scanDecimalDigits();
        }
        return;
    }
    // One pass over the text: digits go, and so do blanks where a step starts (at the start,
    // after digits). Kept units keep their index units but for the last two before each
    // join, which look ahead into what now follows them. In place, each unit is read before
    // anything is written over it (what is kept never lies after where it came from).
    const qsizetype n = m_base.size();
    const bool plain = m_base.m_plain;
    const bool sparse = m_base.m_sparse;
    QString out;
    std::u16string outIndex;
    char16_t* o = nullptr;
    char16_t* oi = nullptr;
    if (inPlace) {
        o = reinterpret_cast<char16_t*>(kept.m_text.data());
        oi = kept.m_index.data();
    } else {
        out = QString(n - m_position, Qt::Uninitialized);
        adviseHugePages(out.constData(), out.size() * qsizetype(sizeof(char16_t)));
        o = reinterpret_cast<char16_t*>(out.data());
        if (!plain && !sparse) {
            outIndex.reserve(size_t(n - m_position));
            adviseHugePages(outIndex.data(), (n - m_position) * qsizetype(sizeof(char16_t)));
            outIndex.resize(size_t(n - m_position));
            oi = outIndex.data();
        }
    }
    const char16_t* s = inPlace ? o : units(m_base.m_text);
    std::vector<qsizetype> joins;
    qsizetype k = 0;
    std::vector<qsizetype> specials;
    if (plain) {
        k = keepAroundDigits<false>(s, nullptr, m_position, n, o, nullptr, joins);
    } else if (sparse) {
        // Stretch by stretch between the special units, each of which is kept or not on its
        // own, so that where it goes is known. No unit comes to stand for several letters:
        // marks, which decide that, all stay.
        const std::vector<qsizetype>& sp = m_base.m_specials;
        bool atStart = true;
        qsizetype i = m_position;
        for (auto it = std::lower_bound(sp.begin(), sp.end(), m_position); it != sp.end(); ++it) {
            k = keepAroundDigits<false>(s, nullptr, i, *it, o, nullptr, joins, k, &atStart);
            const qsizetype before = k;
            k = keepAroundDigits<false>(s, nullptr, *it, *it + 1, o, nullptr, joins, k, &atStart);
            if (k > before)
                specials.push_back(before);
            i = *it + 1;
        }
        k = keepAroundDigits<false>(s, nullptr, i, n, o, nullptr, joins, k, &atStart);
    } else {
        k = keepAroundDigits<true>(s, inPlace ? oi : m_base.m_index.data(), m_position, n, o, oi,
                                   joins);
    }
    m_position = n;
    const std::u16string foldsToMany = m_base.m_foldsToMany;
    if (inPlace) {
        kept.m_text.truncate(k);
    } else {
        out.truncate(k);
        kept.m_text = std::move(out);
    }
    kept.m_plain = plain;
    kept.m_foldsToMany.clear();
    kept.m_foldsToManyForms.clear();
    kept.m_needsExpansions.clear();
    kept.m_expanded.ready = false;
    kept.m_sparse = sparse;
    kept.m_specials = std::move(specials);
    if (plain || sparse) {
        kept.m_index.clear();
        for (char16_t c : foldsToMany)
            kept.noteFoldsToMany(c);
        return;
    }
    if (!inPlace)
        kept.m_index = std::move(outIndex);
    kept.m_index.resize(size_t(k));
    for (char16_t c : foldsToMany)
        kept.noteFoldsToMany(c);
    // The units before each join and at the end look ahead into the kept text now.
    const char16_t* t = units(kept.m_text);
    char16_t* ti = kept.m_index.data();
    auto settle = [&](qsizetype at) {
        for (qsizetype u = std::max<qsizetype>(0, at - 2); u < at; ++u) {
            ti[u] = indexUnitAt(t, k, u);
            if (ti[u] == Several)
                kept.noteFoldsToMany(t[u]);
        }
    };
    for (const qsizetype join : joins)
        settle(join);
    settle(k);
}

QString PageScanner::piece(Range range) const
{
    if (!m_cut)
        return m_base.m_text.mid(range.location, range.length);
    QString result;
    result.reserve(range.length);
    for (qsizetype i = range.location; i < range.end(); ++i)
        result.append(QChar(unitAt(i)));
    return result;
}

bool PageScanner::holdsFrom(Range range, const QString& marker)
{
    if (!m_cut)
        return m_base.find(marker, CaseInsensitiveSearch, range.location, range.end()).found();
    const qsizetype h = m_head.size();
    if (range.location >= h) {
        const qsizetype from = range.location - h + m_tailFrom;
        return m_base.find(marker, CaseInsensitiveSearch, from, from + range.length).found();
    }
    return PageText(piece(range)).find(marker, CaseInsensitiveSearch).found();
}

void PageScanner::cut(qsizetype from, qsizetype to)
{
    const qsizetype n = size();
    from = std::clamp<qsizetype>(from, 0, n);
    to = std::clamp<qsizetype>(to, from, n);
    if (from == to)
        return;
    if (!m_cut) {
        m_cut = true;
        m_head = PageText();
        m_head.m_plain = m_base.m_plain;
        // The head never outgrows the text: room for all of it, taken at once, costs only the
        // pages written, where growing it would copy what it holds each time.
        m_head.m_text.reserve(m_base.size());
        if (!m_base.m_plain && !m_base.m_sparse)
            m_head.m_index.reserve(size_t(m_base.size()));
        m_head.append(m_base, 0, from);
        m_tailFrom = to;
    } else {
        const qsizetype h = m_head.size();
        if (from >= h) {
            m_head.append(m_base, m_tailFrom, m_tailFrom + (from - h));
            m_tailFrom += to - h;
        } else if (to >= h) {
            m_head.truncate(from);
            m_tailFrom += to - h;
        } else {
            PageText head;
            head.append(m_head, 0, from);
            head.append(m_head, to, h);
            m_head = std::move(head);
        }
    }
    if (!m_head.m_plain || !m_base.m_plain) {
        if (m_head.m_plain && m_head.size() > 0)
            m_head.makeIndexed();
        // The head's last units look ahead into the rest of the text.
        if (!m_head.m_plain) {
            const qsizetype rest = m_base.size() - m_tailFrom;
            if (const char16_t c = settleEnd(
                    units(m_head.m_text), m_head.m_sparse ? nullptr : m_head.m_index.data(),
                    m_head.size(), units(m_base.m_text) + m_tailFrom, std::min<qsizetype>(rest, 3)))
                m_head.noteFoldsToMany(c);
        }
    }
    forgetFrom(from);
}

PageText PageScanner::text() const
{
    if (!m_cut)
        return m_base;
    PageText whole = m_head;
    whole.append(m_base, m_tailFrom, m_base.size());
    return whole;
}

QString PageScanner::takeUnits()
{
    if (!m_cut)
        return m_base.text();
    QString whole = std::move(m_head.m_text);
    whole.append(QStringView(m_base.m_text).sliced(m_tailFrom));
    m_head = PageText();
    m_cut = false;
    m_tailFrom = 0;
    m_position = 0;
    m_noMarker.clear();
    m_blanks.clear();
    return whole;
}

} // namespace platform
