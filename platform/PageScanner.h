// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: LGPL-2.1-or-later

#pragma once

#include "platform/PlatformExport.h"
#include "platform/StringSearch.h"

#include <QString>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace platform {

// A needle with its search options (DefaultSearch or CaseInsensitiveSearch).
struct Needle
{
    QString text;
    unsigned options = DefaultSearch;
};

// A text made ready for many searches of ASCII markers, ignoring case or not, with the answers
// of rangeOfString (canonical equivalence, full case folding) at the cost of a unit search.
//
// The text is folded once into an index of the same length: each character that is one unit
// and whose comparison form is ASCII stands there as its folded form, every other unit as a
// unit that no ASCII marker holds. A text in which nothing but ASCII can match ASCII
// (isAsciiSearchPlain) needs no index and is searched as it is. Texts made of pieces of an
// indexed text (append) carry their index along instead of folding again.
//
// A text with few units that may change where an ASCII marker matches keeps only their places
// (sparse): the index then differs from the text's own lower-cased ASCII at those places and
// just before them alone, and an index unit there is worked out from the text when a search
// needs it.
//
// Not safe for use from two threads at once (a second index, for letters that fold to several
// letters, is made on first need).
class VQ_PLATFORM_EXPORT PageText
{
public:
    PageText() = default;
    explicit PageText(QString text);

    const QString& text() const { return m_text; }
    qsizetype size() const { return m_text.size(); }

    // The first occurrence of needle (options: DefaultSearch or CaseInsensitiveSearch) inside
    // [from, to), with that stretch searched as if it stood alone: the answer of
    // rangeOfString(text(), needle, options, {from, to - from}).
    Range find(const QString& needle, unsigned options, qsizetype from, qsizetype to) const;
    Range find(const QString& needle, unsigned options, qsizetype from = 0) const
    {
        return find(needle, options, from, size());
    }
    // The occurrence of needle that starts at at (AnchoredSearch), searching to the end.
    Range matchAt(const QString& needle, unsigned options, qsizetype at) const;
    bool contains(const QString& needle, unsigned options) const
    {
        return needle.isEmpty() || find(needle, options).found();
    }
    // The place in needles of the first one the text contains, or -1; needles that share an
    // opening are looked for together, in one pass over the text.
    qsizetype firstContained(std::span<const Needle> needles) const;

    // Appends the units [from, to) of source with their index.
    void append(const PageText& source, qsizetype from, qsizetype to)
    {
        // Filters keep many short pieces of plain pages: a piece that cannot split a surrogate
        // pair is plain and needs nothing but its units.
        if (m_plain && source.m_plain && !m_text.isEmpty() && 0 <= from && from < to &&
            to <= source.size()) {
            const QChar* s = source.m_text.constData();
            if (!s[from].isLowSurrogate() && !s[to - 1].isHighSurrogate()) {
                m_expanded.ready = false;
                m_text.append(s + from, to - from);
                return;
            }
        }
        appendPiece(source, from, to);
    }
    void reserve(qsizetype size);
    // Empties the text, keeping the room it had.
    void clear();
    // Keeps the first size units.
    void truncate(qsizetype size);

    // Makes the text, in its own room, what appending the pieces given to keep to an empty
    // text would make: each piece starts at or after the end of the one before, and goes where
    // the ones before it end. Until finishKeeping the units from the end of the last piece on
    // stay as they were (the text keeps its size), so a scanner may go on reading there; a
    // search for a marker that is spelt through letters folding to several letters
    // (searchesFoldedForms) reads the whole text and must not run meanwhile.
    void startKeeping();
    void keep(qsizetype from, qsizetype to);
    void finishKeeping();
    // Whether a search for needle ignoring case looks at letters that fold to several letters
    // ("ss" in a text holding "ß").
    bool searchesFoldedForms(const QString& needle) const
    {
        return needsExpansions(needle, CaseInsensitiveSearch);
    }

private:
    friend class PageScanner;

    // A window of the index with the folded forms of the units that fold to several letters
    // put in: the units [from, to) of the text, expanded, with a record of each form (where
    // its unit stands and where it starts, relative to the window). Searches move it forward
    // as they go, so a page is expanded a window at a time in room that is reused. Made on
    // first need; a copy of the text starts without it.
    struct Expanded
    {
        struct Form
        {
            std::int32_t source;   // the unit, from from on
            std::int32_t expanded; // where its form starts in units
            std::int32_t length;
        };
        std::u16string units;    // room for the expanded units, length of them used
        std::vector<Form> forms; // room for a record per unit, formCount of them used
        size_t formCount = 0;
        std::u16string formUnits;              // the units met that stand for several letters
        std::vector<std::uint64_t> formHeads;  // the first four units of their forms
        std::vector<std::int32_t> formLengths; // the lengths of their forms
        std::vector<std::u16string> formTails; // and the units after the first four
        qsizetype from = 0;
        qsizetype to = 0;
        qsizetype length = 0;
        size_t sourceCursor = 0;   // the forms before the last unit looked up
        size_t expandedCursor = 0; // the forms that end at or before the last place looked up
        bool ready = false;

        Expanded() = default;
        Expanded(const Expanded&) {}
        Expanded(Expanded&&) = default;
        Expanded& operator=(const Expanded&)
        {
            *this = Expanded();
            return *this;
        }
        Expanded& operator=(Expanded&&) = default;
    };

    void appendPiece(const PageText& source, qsizetype from, qsizetype to);
    // plainUpTo: no unit before it keeps the text from being plain.
    void makeIndexed(qsizetype plainUpTo = 0);
    // The whole index of a sparse text, for the searches that read it unit by unit.
    void makeFull() const;
    // Appends the places of source's special units in [from, to), moved to at, to places.
    static void addSpecials(std::vector<qsizetype>& places, const PageText& source, qsizetype from,
                            qsizetype to, qsizetype at);
    Range findSparse(const QString& needle, bool exact, qsizetype from, qsizetype to) const;
    void noteSeveralAt(qsizetype join, qsizetype end);
    void fixJoin(qsizetype at);
    void expand(qsizetype from, qsizetype least) const;
    qsizetype windowAt(qsizetype from, qsizetype m) const;
    qsizetype expandedExtra(size_t forms) const;
    qsizetype expandedPosition(qsizetype source) const;
    qsizetype sourcePosition(qsizetype expanded, bool& exact) const;
    Range findWithExpansions(const QString& needle, qsizetype from, bool anchored) const;
    Range findFurther(const QString& needle, qsizetype from, qsizetype p) const;
    bool needsExpansions(const QString& needle, unsigned options) const
    {
        if (!(options & CaseInsensitiveSearch) || m_foldsToMany.empty())
            return false;
        // Scanners ask about the same few markers again and again, mostly the very strings.
        for (const NeedleAnswer& known : m_needsExpansions)
            if (known.needle.constData() == needle.constData() &&
                known.needle.size() == needle.size())
                return known.needs;
        return answerNeedsExpansions(needle);
    }
    bool answerNeedsExpansions(const QString& needle) const;
    void noteFoldsToMany(char16_t unit);

    QString m_text;
    bool m_plain = true;
    // Sparse: not plain, and m_index is empty; m_specials holds, in order, the places of (at
    // least) every unit that may change where an ASCII marker matches: units that fold to one
    // ASCII unit, surrogates that are no plain pair, and marks but for those after units that
    // stand for no ASCII unit and are no digits or blanks. Both may turn into the whole index
    // on a search's first need of it.
    mutable bool m_sparse = false;
    mutable std::vector<qsizetype> m_specials;
    mutable std::u16string m_index; // empty while m_plain or m_sparse
    std::u16string m_foldsToMany;   // units present that fold to several ASCII letters ("ß")
    std::vector<std::u16string> m_foldsToManyForms; // their folded forms
    struct NeedleAnswer
    {
        QString needle;
        bool needs;
    };
    mutable std::vector<NeedleAnswer> m_needsExpansions;
    mutable Expanded m_expanded;
    // While keeping pieces: the units kept, where the last piece ended, whether a piece split
    // a surrogate pair of a plain text, and the units found standing for several letters.
    qsizetype m_kept = 0;
    qsizetype m_keptEnd = 0;
    bool m_keptSplit = false;
    std::u16string m_keptFoldsToMany;
    std::vector<qsizetype> m_keptSpecials; // the places of the special units kept, when sparse
};

// The scanner of a PageText: before each step it skips blanks, tabs and line breaks (Unicode
// White_Space), and a position from which only such units remain counts as the end. Markers
// are found as PageText::find finds them, ignoring case; a step that takes nothing leaves the
// position where it was. cut removes a stretch of the text while scanning goes on.
//
// Scanning stays linear when a cut is followed by a return to an earlier position: what the
// scanner learnt about the unchanged text before the cut (where a marker does not begin, where
// whitespace runs) is kept.
class VQ_PLATFORM_EXPORT PageScanner
{
public:
    explicit PageScanner(const PageText& text);

    qsizetype position() const { return m_position; }
    void setPosition(qsizetype position) { m_position = position; }
    qsizetype size() const
    {
        return m_cut ? m_head.size() + (m_base.size() - m_tailFrom) : m_base.size();
    }
    bool atEnd() { return skipFrom(m_position) >= size(); }

    // Takes the units up to the next marker, or to the end: the range taken, or absent when
    // it would be empty.
    std::optional<Range> scanUpTo(const QString& marker)
    {
        const qsizetype s = skipFrom(m_position);
        qsizetype shift = 0;
        if (!searchesDirectlyFrom(marker, s, shift))
            return scanUpToFrom(marker, s);
        const qsizetype n = m_base.size();
        const qsizetype from = s + shift;
        if (from >= n)
            return std::nullopt;
        const qsizetype at = findAsciiUnits(QStringView(searchedUnits(), n), marker, from, true);
        const qsizetype stop = (at < 0 ? n : at) - shift;
        if (stop <= s)
            return std::nullopt;
        m_position = stop;
        return Range{s, stop - s};
    }
    // Steps over the marker when it stands at the (skipped) position.
    bool scanString(const QString& marker)
    {
        const qsizetype s = skipFrom(m_position);
        qsizetype shift = 0;
        if (!searchesDirectlyFrom(marker, s, shift))
            return scanStringFrom(marker, s);
        const qsizetype m = marker.size();
        if (s + shift + m > m_base.size())
            return false;
        const char16_t* searched = searchedUnits() + s + shift;
        const char16_t* wanted = reinterpret_cast<const char16_t*>(marker.constData());
        for (qsizetype k = 0; k < m; ++k)
            if (asciiLower(searched[k]) != asciiLower(wanted[k]))
                return false;
        m_position = s + m;
        return true;
    }
    // Takes the units up to the next decimal digit (Unicode Nd, per unit), or to the end.
    std::optional<Range> scanUpToDecimalDigit()
    {
        const qsizetype s = skipFrom(m_position);
        const qsizetype p = nextDigitFrom(s);
        if (p == s)
            return std::nullopt;
        m_position = p;
        return Range{s, p - s};
    }
    // Steps over a run of decimal digits.
    bool scanDecimalDigits()
    {
        const qsizetype s = skipFrom(m_position);
        const qsizetype p = digitsEndFrom(s);
        if (p == s)
            return false;
        m_position = p;
        return true;
    }

    // Appends to kept what scanUpToDecimalDigit takes when it and scanDecimalDigits run by
    // turns until the end, in one pass; the position is then the end. kept may be the text
    // scanned, which then becomes what is kept (in place, without new room, when its units
    // are not shared); the scanner is then done.
    void takeAllAroundDecimalDigits(PageText& kept);

    // Whether the units of range, taken as a text of their own, hold marker ignoring case.
    bool holds(Range range, const QString& marker)
    {
        // Plain units are the same on their own: no unit of an index looks past the range.
        qsizetype shift = 0;
        if (!m_base.m_plain || !searchesDirectlyFrom(marker, range.location, shift))
            return holdsFrom(range, marker);
        return findAsciiUnits(QStringView(baseUnits(), range.end() + shift), marker,
                              range.location + shift, true) >= 0;
    }
    // The units of range.
    QString piece(Range range) const;

    // Removes the units [from, to); positions from to on move back by to - from.
    void cut(qsizetype from, qsizetype to);
    // The text as it stands after the cuts.
    PageText text() const;
    // The units of text(), without its index, taking the room the scanner kept for them: the
    // scanner then scans the text it was made on again, from its start.
    QString takeUnits();

private:
    struct NoMarkerBefore
    {
        QString marker;
        qsizetype from;
        qsizetype to;
    };
    struct Blank
    {
        qsizetype from;
        qsizetype to;
    };

    // The steps run often on short stretches: ASCII is looked at here, the rest out of line.
    static bool isAsciiBlank(char16_t c) { return c == u' ' || (c >= 0x09 && c <= 0x0d); }
    static bool isAsciiDigit(char16_t c) { return c >= u'0' && c <= u'9'; }
    static char16_t asciiLower(char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c; }
    // isAsciiNeedle, here where every step asks it.
    static bool isAsciiMarker(const QString& marker)
    {
        if (marker.isEmpty())
            return false;
        char16_t any = 0;
        for (const QChar c : marker)
            any |= c.unicode();
        return any < 0x80;
    }
    // What a marker is: ASCII, and spelt through letters that units of the text given fold to
    // several of. Steps take the same few markers again and again, each time the very string,
    // so the last two are known by their units' address (a string held here keeps its units).
    // The text's forms do not change while it is scanned.
    struct MarkerFacts
    {
        QString marker;
        const QChar* units = nullptr; // marker's
        bool ascii = false;
        bool folds = false;
        // The last match found by a search through folded forms that was not anchored: a step
        // that finds the marker where it stands is mostly followed by one that takes it.
        Range found;
    };
    MarkerFacts& factsOf(const QString& marker) const
    {
        const QChar* units = marker.constData();
        for (MarkerFacts& facts : m_markers)
            if (facts.units == units && facts.marker.size() == marker.size())
                return facts;
        return learnFacts(marker);
    }
    MarkerFacts& learnFacts(const QString& marker) const;
    // Whether a search for marker from position s can run unit for unit over the text given
    // or its index: the marker is ASCII and spelt through no letters that a unit of the text
    // folds to several of, and s lies after the last cut (the rest of the text is the end of
    // the one given, its index as it was). Position p then stands at searchedUnits()[p + shift].
    bool searchesDirectlyFrom(const QString& marker, qsizetype s, qsizetype& shift) const
    {
        if (m_base.m_sparse)
            return false;
        const MarkerFacts& facts = factsOf(marker);
        if (!facts.ascii || facts.folds)
            return false;
        if (m_cut) {
            if (s < m_head.size())
                return false;
            shift = m_tailFrom - m_head.size();
        }
        return true;
    }
    const char16_t* searchedUnits() const
    {
        return m_base.m_plain ? baseUnits() : m_base.m_index.data();
    }
    const char16_t* baseUnits() const
    {
        return reinterpret_cast<const char16_t*>(m_base.m_text.constData());
    }
    qsizetype skipFrom(qsizetype at)
    {
        if (m_cut) {
            // A unit that is not blank ends the skip at once (remembered runs are blanks).
            const qsizetype h = m_head.size();
            if (at >= h && at < size()) {
                const char16_t c = baseUnits()[at - h + m_tailFrom];
                if (c < 0x80 && !isAsciiBlank(c))
                    return at;
            }
            return skipAfterCut(at);
        }
        const char16_t* s = baseUnits();
        const qsizetype n = m_base.size();
        while (at < n && s[at] < 0x80 && isAsciiBlank(s[at]))
            ++at;
        return at < n && s[at] >= 0x80 ? skipAfterCut(at) : at;
    }
    qsizetype nextDigitFrom(qsizetype at) const
    {
        if (m_cut)
            return nextDigitAfterCut(at);
        const char16_t* s = baseUnits();
        const qsizetype n = m_base.size();
        for (const qsizetype end = std::min(n, at + 16); at < end; ++at)
            if (s[at] >= 0x80 || isAsciiDigit(s[at]))
                break;
        return at < n && !isAsciiDigit(s[at]) ? nextDigitAfterCut(at) : at;
    }
    qsizetype digitsEndFrom(qsizetype at) const
    {
        if (m_cut)
            return digitsEndAfterCut(at);
        const char16_t* s = baseUnits();
        const qsizetype n = m_base.size();
        while (at < n && isAsciiDigit(s[at]))
            ++at;
        return at < n && s[at] >= 0x80 ? digitsEndAfterCut(at) : at;
    }
    std::optional<Range> scanUpToFrom(const QString& marker, qsizetype s);
    bool scanStringFrom(const QString& marker, qsizetype s);
    bool holdsFrom(Range range, const QString& marker);
    qsizetype skipAfterCut(qsizetype at);
    qsizetype nextDigitAfterCut(qsizetype at) const;
    qsizetype digitsEndAfterCut(qsizetype at) const;
    char16_t unitAt(qsizetype at) const;
    Range find(const QString& marker, qsizetype from, bool anchored);
    Range findInSegments(const QString& marker, qsizetype from, bool anchored) const;
    std::optional<Range> findAcrossCut(const QString& marker, qsizetype from, bool anchored) const;
    Range findSparseAcrossCut(const QString& marker, qsizetype from, bool anchored) const;
    static bool sameMarker(const QString& a, const QString& b)
    {
        return (a.constData() == b.constData() && a.size() == b.size()) || a == b;
    }
    void forgetFrom(qsizetype at);

    const PageText& m_base;
    // After the first cut the text is m_head followed by m_base from m_tailFrom on.
    bool m_cut = false;
    PageText m_head;
    qsizetype m_tailFrom = 0;
    qsizetype m_position = 0;
    std::vector<NoMarkerBefore> m_noMarker;
    std::vector<Blank> m_blanks;
    mutable MarkerFacts m_markers[2];
    mutable unsigned m_markersLearnt = 0;
};

} // namespace platform
