// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Fuzzes the text operations that take outside input: the platform search, the line query,
// URL escaping, encodings, legacy records, the line, table and template operations, and the
// decoding of fetched UTF-8. The first byte picks the operation, the next few give its
// numbers, the rest is UTF-16 text (two bytes a unit, so lone surrogates occur) or, for the
// decoding, bytes.

#include "QString-KXExtensions.h"
#include "QVariantMap-KXExtensions.h"

#include "platform/LineQuery.h"
#include "platform/StringEncodings.h"
#include "platform/StringSearch.h"
#include "platform/URLEscaping.h"
#include "platform/URLWithString.h"
#include "platform/Utf8Decoder.h"

#include <QStringDecoder>

#include <unicode/unorm2.h>
#include <unicode/ustring.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// A cursor over the fuzz bytes, which it doesn't own. The case functions take it by reference, so
// the numbers read first shift what is read next. An exhausted cursor yields zeros, and so the
// cases need no length checks.
struct Input
{
    const uint8_t* data;
    size_t size;

    uint8_t byte()
    {
        if (size == 0)
            return 0;
        --size;
        return *data++;
    }
    quint16 word() { return quint16(byte() | (byte() << 8)); }
    // Takes the whole rest of the input, so it must be the last read of a case. Numbers needed
    // beside the text have to be read before it.
    QString text()
    {
        QString s;
        s.reserve(qsizetype(size / 2));
        while (size >= 2)
            s.append(QChar(word()));
        // Drops an odd last byte, so that a later byte() gives 0 instead of that leftover.
        size = 0;
        return s;
    }
};

// Aborts in builds with NDEBUG too, where an assert would vanish and the fuzzer would see nothing.
void check(bool condition)
{
    if (!condition)
        std::abort();
}

// Picked by a byte modulo the count, so a new entry changes which encoding a stored input selects.
// The invalid id is in the list so that the handling of an unusable encoding runs as well.
constexpr quint32 encodings[] = {
    platform::CFEncoding::UTF8,        platform::CFEncoding::ASCII,
    platform::CFEncoding::ISOLatin1,   platform::CFEncoding::WindowsLatin1,
    platform::CFEncoding::MacRoman,    platform::CFEncoding::UTF16,
    platform::CFEncoding::UTF32LE,     platform::CFEncoding::ShiftJIS,
    platform::CFEncoding::ISO_2022_JP, platform::CFEncoding::GB_18030_2000,
    platform::CFEncoding::EUC_KR,      platform::CFEncoding::InvalidId,
};

platform::Range someRange(Input& in, qsizetype size)
{
    // Mostly inside the text, sometimes not.
    const qsizetype location = in.byte() % (size + 2);
    // Drawn independently of the location, so the two can overshoot together: with size 10,
    // location 8 and length 5 end at 13, and location 11 starts past the end. Adding 2 also keeps
    // the divisor above zero for an empty text.
    const qsizetype length = in.byte() % (size + 2);
    return {location, length};
}

// Units where canonical equivalence and case folding get interesting.
constexpr char16_t alphabet[] = {
    u'a',   u'e',   u'E',   u's',   u'S',   0x00DF, 0x00E9,           0x00C9, 0x0301,
    0x0323, 0x0307, u'i',   0x0130, u'k',   0x212A, 0x017F,           0x1E9E, 0xFB00,
    u'f',   0x0345, 0x03B1, 0x0391, 0x1FB3, 0x03B9, 0xD83D,           0xDE00, 0x00C5,
    0x212B, 0x1EB9, 0x0308, u'x',   0x1100, 0x1161, 0xAC00,           0x00B5, 0x03BC,
    u'A',   0x0344, 0x1E9B, 0x0F73, 0x0F71, 0x0F72, 0x1D15E & 0xFFFF,
};

// Makes the key under which two stretches count as equal. With both flags, É (U+00C9) decomposes
// to E and U+0301, then folds to e and U+0301, the same key that é gives. With neither flag the
// text comes back unchanged.
QString fold(QStringView text, bool normalize, bool caseInsensitive)
{
    const UNormalizer2* nfd = nullptr;
    UErrorCode status = U_ZERO_ERROR;
    nfd = unorm2_getNFDInstance(&status);
    std::u16string a(text.utf16(), size_t(text.size()));
    auto run = [&](auto&& f) {
        // Room for the growth of one pass: a unit can decompose into as many as four, so ten units
        // get 48. Too small a buffer would make ICU report an error and stop the run at the check
        // below.
        std::u16string out(a.size() * 4 + 8, u'\0');
        UErrorCode st = U_ZERO_ERROR;
        const int32_t n = f(out.data(), int32_t(out.size()), &st);
        check(U_SUCCESS(st));
        out.resize(size_t(n));
        // The next pass reads what this one left. The output goes to its own buffer first because
        // the normalizer can't write over its source.
        a = out;
    };
    if (normalize)
        run([&](UChar* d, int32_t c, UErrorCode* st) {
            return unorm2_normalize(nfd, a.data(), int32_t(a.size()), d, c, st);
        });
    if (caseInsensitive) {
        run([&](UChar* d, int32_t c, UErrorCode* st) {
            return u_strFoldCase(d, c, a.data(), int32_t(a.size()), U_FOLD_CASE_DEFAULT, st);
        });
        // Folding can leave text that is no longer in decomposed form, so it is normalized once
        // more before keys are compared.
        if (normalize)
            run([&](UChar* d, int32_t c, UErrorCode* st) {
                return unorm2_normalize(nfd, a.data(), int32_t(a.size()), d, c, st);
            });
    }
    return QString(reinterpret_cast<const QChar*>(a.data()), qsizetype(a.size()));
}

// The search done the slow way: every pair of chunk starts, each stretch folded on its own.
platform::Range referenceSearch(const QString& haystack, const QString& needle, unsigned options)
{
    const bool literal = options & platform::LiteralSearch;
    const bool caseInsensitive = options & platform::CaseInsensitiveSearch;
    if (needle.isEmpty())
        return {};
    // Exact search compares plain units and ignores chunks, so here a lone surrogate in the needle
    // may match half of a pair in the haystack.
    if (literal && !caseInsensitive) {
        const bool backwards = options & platform::BackwardsSearch;
        // Last place where the needle still fits: 3 for five units and a needle of two. It is
        // negative when the needle is longer than the haystack, and the test below then keeps
        // sliced() within the text.
        const qsizetype last = haystack.size() - needle.size();
        qsizetype at = -1;
        if (last >= 0) {
            if (options & platform::AnchoredSearch)
                at = QStringView(haystack).sliced(backwards ? last : 0, needle.size()) == needle
                         ? (backwards ? last : 0)
                         : -1;
            else
                at = backwards ? haystack.lastIndexOf(needle, last) : haystack.indexOf(needle);
        }
        return at < 0 ? platform::Range{} : platform::Range{at, needle.size()};
    }
    UErrorCode status = U_ZERO_ERROR;
    const UNormalizer2* nfd = unorm2_getNFDInstance(&status);
    QList<qsizetype> starts;
    // Runs up to and including the size, because the end of the text must be in the list for the
    // last stretch to end there. An empty haystack gives the single entry 0 and therefore no pair.
    for (qsizetype i = 0; i <= haystack.size(); ++i) {
        bool start = true;
        if (i > 0 && i < haystack.size()) {
            if (haystack[i].isLowSurrogate() && haystack[i - 1].isHighSurrogate())
                start = false;
            else if (!literal) {
                char32_t c = haystack[i].unicode();
                if (haystack[i].isHighSurrogate() && i + 1 < haystack.size() &&
                    haystack[i + 1].isLowSurrogate())
                    c = QChar::surrogateToUcs4(haystack[i], haystack[i + 1]);
                // A character that can combine with the one before it stays in that chunk. For e,
                // U+0301, x the starts are 0, 2 and 3, so a search for a bare e can't match the
                // first half of an accented one. Below U+0300 nothing combines backwards, which
                // saves the lookup.
                start = c < 0x300 || unorm2_hasBoundaryBefore(nfd, UChar32(c));
            }
        }
        if (start)
            starts.append(i);
    }
    const QString key = fold(needle, !literal, caseInsensitive);
    platform::Range best;
    for (qsizetype a = 0; a < starts.size(); ++a) {
        for (qsizetype b = a + 1; b < starts.size(); ++b) {
            const qsizetype p = starts[a];
            const qsizetype q = starts[b];
            if (fold(QStringView(haystack).sliced(p, q - p), !literal, caseInsensitive) != key)
                continue;
            // A match that misses the anchor doesn't end the inner loop, since a later end may
            // still reach the end of the haystack.
            if ((options & platform::AnchoredSearch) &&
                ((options & platform::BackwardsSearch) ? q != haystack.size() : p != 0))
                continue;
            // Starts are tried in ascending order, so a forward search keeps its first match while
            // a backwards one lets later starts replace it.
            if (!best.found() || (options & platform::BackwardsSearch))
                best = {p, q - p};
            break;
        }
    }
    return best;
}

void searchCase(Input& in)
{
    const unsigned options = in.byte() & 0xF;
    // The top bit turns on the comparison with the slow search, and the low seven place the cut
    // between needle and haystack.
    const uint8_t split = in.byte();

    // Read before the text, which uses up the input, but turned into a range only once the size of
    // the haystack is known. The second Input below replays them.
    const uint8_t rangeBytes[2] = {in.byte(), in.byte()};
    QString all = in.text();
    if (split & 0x80) {
        // Short texts of interesting units, checked against the slow search.
        all.truncate(40);
        // Mapping onto a small set makes repeated and equivalent characters frequent, so needles
        // are often found. The cut to 40 units above keeps the slow search affordable, as it folds
        // a stretch for each pair of starts.
        for (QChar& c : all)
            c = QChar(alphabet[c.unicode() % std::size(alphabet)]);
    }
    // The front of the text becomes the needle and the rest the haystack. With ten units and split
    // 0x8F, 15 % 11 puts the cut at 4, giving a needle of four and a haystack of six. For a cut
    // beyond 16 the units between are left out.
    const qsizetype cut = all.isEmpty() ? 0 : (split & 0x7F) % (all.size() + 1);
    const QString needle = all.first(qMin<qsizetype>(cut, 16));
    const QString haystack = all.sliced(cut);
    Input r{rangeBytes, 2};
    const platform::Range range = someRange(r, haystack.size());
    const platform::Range found = platform::rangeOfString(haystack, needle, options, range);
    if (found.found()) {
        check(found.length > 0);
        // The range may reach outside the haystack, yet a match must lie within what was asked
        // for.
        check(found.location >= range.location && found.end() <= range.end());
        // An equality, not a bit test: once case is ignored, the matched units may rightly differ
        // from the needle.
        if (options == platform::LiteralSearch)
            check(QStringView(haystack).sliced(found.location, found.length) == needle);
        if (options & platform::AnchoredSearch)
            check((options & platform::BackwardsSearch) ? found.end() == range.end()
                                                        : found.location == range.location);
    } else {
        check(found.length == 0);
    }
    if (split & 0x80) {
        // The slow search knows no range, so the fast one is run again over the whole haystack for
        // this comparison.
        const platform::Range expected = referenceSearch(haystack, needle, options);
        const platform::Range got = platform::rangeOfString(haystack, needle, options);
        if (!(expected == got)) {
            // Printed before the abort, which by itself would not say what differed. The units are
            // in hexadecimal because lone surrogates and combining marks can't be read on a
            // terminal.
            fprintf(stderr, "options %u: expected %lld+%lld, got %lld+%lld\n", options,
                    (long long)expected.location, (long long)expected.length,
                    (long long)got.location, (long long)got.length);
            for (const QString& t : {haystack, needle}) {
                for (const QChar c : t)
                    fprintf(stderr, " %04X", c.unicode());
                fprintf(stderr, " |");
            }
            fprintf(stderr, "\n");
            check(false);
        }
    }
    // Composed and decomposed forms of a text give the same answer (Hangul aside: a
    // precomposed syllable is one chunk, its jamo are several).
    if ((split & 0x80) && !(options & platform::LiteralSearch) &&
        std::none_of(haystack.begin(), haystack.end(), [](QChar c) {
            return (c.unicode() >= 0x1100 && c.unicode() < 0x1200) ||
                   (c.unicode() >= 0xAC00 && c.unicode() <= 0xD7A3);
        })) {
        // Normalized without case folding. Just the fact of a match is compared, because
        // decomposing moves the offsets: é takes one unit, its decomposed form two. Literal
        // searches are left out since they do tell the two forms apart.
        const QString decomposed = fold(haystack, true, false);
        check(platform::rangeOfString(haystack, needle, options).found() ==
              platform::rangeOfString(decomposed, needle, options).found());
    }
    // An anchored match is a match.
    if (platform::rangeOfString(haystack, needle, options | platform::AnchoredSearch).found())
        check(
            platform::rangeOfString(haystack, needle, options & ~unsigned(platform::AnchoredSearch))
                .found());
    // These results are not compared with anything; the calls are made to bring out crashes and
    // sanitizer reports.
    KXExtensions::containsString(haystack, needle, options);
    KXExtensions::stringByRemovingString(haystack, needle);
    KXExtensions::stringByReplacingString(haystack, needle, QStringLiteral("<>"));
}

void lineCase(Input& in)
{
    const uint8_t rangeBytes[2] = {in.byte(), in.byte()};
    const QString text = in.text();
    Input r{rangeBytes, 2};
    const platform::LineBounds b = platform::lineBounds(text, someRange(r, text.size()));
    // Must hold for a range outside the text too, so lineBounds has to keep its answers within the
    // text itself.
    check(0 <= b.start && b.start <= b.contentsEnd && b.contentsEnd <= b.end &&
          b.end <= text.size());
    const QStringList lines = KXExtensions::componentsSeparatedByLineSeparators(text);
    qsizetype total = 0;
    for (const QString& line : lines) {
        total += line.size();
        for (const QChar c : line)
            check(!platform::isLineTerminator(c.unicode()));
    }
    // The pieces leave out the terminators, so together they can't be longer than the text.
    check(total <= text.size());
    // An empty text gives no lines at all, while a text of a single terminator must give at least
    // one.
    check(text.isEmpty() == lines.isEmpty());
    KXExtensions::arrayFromTSV(text);
    KXExtensions::removeDashCommentedLines(text);
    KXExtensions::stringByRemovingReturns(text);
    KXExtensions::digitsOnly(text);
    KXExtensions::checksum(text);
}

void templateCase(Input& in)
{
    const unsigned options = in.byte() & 0xF;
    const uint8_t keyCount = in.byte() % 4;
    const uint8_t rangeBytes[2] = {in.byte(), in.byte()};
    QVariantMap substitutions;
    for (uint8_t k = 0; k < keyCount; ++k) {
        // A key has at most three units and may be empty. Its value has at most twice as many: up
        // to six for a key of three, none for an empty key, where the divisor is 1.
        QString key, value;
        for (uint8_t n = in.byte() % 4; n > 0; --n)
            key.append(QChar(in.word()));
        // Values no longer than twice their key keep the growth bounded.
        for (qsizetype n = in.byte() % (2 * key.size() + 1); n > 0; --n)
            value.append(QChar(in.word()));
        // A repeated key replaces the earlier value, so the map can end up smaller than keyCount.
        substitutions.insert(key, value);
    }
    const QString text = in.text();
    Input r{rangeBytes, 2};
    KXExtensions::replaceAllTextFromDictionary(text, substitutions, options,
                                               someRange(r, text.size()));
    KXExtensions::replaceAllTextFromDictionary(text, substitutions, options);
}

void escapingCase(Input& in)
{
    const uint8_t flags = in.byte();
    const quint32 cf = encodings[in.byte() % std::size(encodings)];
    const QString text = in.text();
    // Whichever flags are set, the answer must be printable ASCII without spaces.
    const QString query = KXExtensions::encodeURLString(text, flags & 1, flags & 2, flags & 4);
    for (const QChar c : query)
        check(c.unicode() > 0x20 && c.unicode() < 0x7F);
    const QString url = KXExtensions::encodeURL(text);
    for (const QChar c : url)
        check(c.unicode() > 0x20 && c.unicode() < 0x7F);
    KXExtensions::encodeLegally(text);
    // Cutting by units can split a surrogate pair, which hands a lone half to each of the two
    // strings.
    const QString half = text.first(text.size() / 2);
    platform::addPercentEscapes(text, half, text.sliced(half.size()), cf);
    const QVariantMap form{{half, text.sliced(half.size())}, {QStringLiteral("k"), text}};
    KXExtensions::formatForHTTPUsingEncoding(form, platform::nsEncodingFromCFEncoding(cf));
    // A text may be refused, but a URL that does come back has to be valid.
    if (const auto url = platform::urlWithString(text))
        check(url->isValid());
}

void encodingCase(Input& in)
{
    const quint32 cf = encodings[in.byte() % std::size(encodings)];
    const uint8_t loss = in.byte() & 1;
    const QString text = in.text();
    const auto bytes = platform::externalRepresentation(text, cf, loss);
    // Without permission to lose characters a refusal is a proper answer. With it, an encoding
    // that has a converter must give bytes, even for text it can't represent.
    if (loss && platform::icuConverterName(cf))
        check(bytes.has_value());
}

void recordCase(Input& in)
{
    const size_t available = in.size;
    platform::Str255 pascal;
    // Copying doesn't move the cursor, so the record below is filled from the same bytes again.
    std::memcpy(pascal.bytes, in.data, std::min(available, sizeof pascal.bytes));
    const QString fromPascal = KXExtensions::stringWithPString(pascal);
    platform::HFSUniStr255 record;
    // Can be as high as 65535 although the text must have at most 255 units, so the reader has to
    // limit the length itself.
    record.length = in.word();
    for (char16_t& unit : record.unicode)
        unit = in.word();
    const QString fromRecord = KXExtensions::stringWithHFSUniStr255(record);
    check(fromRecord.size() <= 255);
    platform::Str255 out;
    KXExtensions::getPString(fromPascal + fromRecord, out);
    // The count byte must equal the UTF-8 size of the text read back, so shortening to fit has to
    // fall between characters.
    check(KXExtensions::stringWithPString(out).toUtf8().size() == out.bytes[0]);
    platform::HFSUniStr255 back;
    // The two texts together can be longer than a record holds, which exercises the shortening
    // here too.
    KXExtensions::getHFSUniStr255(fromRecord + fromPascal, back);
    check(back.length <= 255);
}

// Pieces that make long well-formed runs of each length likely, with the malformed ones
// among them: cut sequences, surrogates, overlongs, stray leads and continuations.
const char* const utf8Pieces[] = {
    "a",
    " ",
    "<p>",
    "\xc3\xa9",
    "\xd0\xb6",
    "\xd8\xb9",
    "\xe0\xa4\xa8",
    "\xe4\xb8\xad",
    "\xe1\xbb\x87",
    "\xf0\x9f\x98\x80",
    "\xf4\x8f\xbf\xbf",
    "\xef\xbb\xbf",
    "\x80",
    "\xbf",
    "\xc0",
    "\xc1\xbf",
    "\xe0\x80",
    "\xe4\xb8",
    "\xed\xa0\x80",
    "\xf0\x8f\xbf\xbf",
    "\xf4\x90\x80\x80",
    "\xf5",
    "\xff",
    "\xf0\x9f\x98",
};

// The fast decoder of fetched text against a stateless QStringDecoder, at each vector width:
// the rest of the input as bytes, or (odd flags) as indices of pieces of UTF-8.
void decodingCase(Input& in)
{
    QByteArray bytes;
    if (in.byte() & 1) {
        while (in.size > 0)
            bytes += utf8Pieces[in.byte() % std::size(utf8Pieces)];
    } else {
        bytes = QByteArray(reinterpret_cast<const char*>(in.data), qsizetype(in.size));
    }
    // Stateless, so a sequence cut off at the end is an error at once and isn't held back for a
    // next call.
    QStringDecoder qt(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
    // Storing the result as a QString is what runs the conversion, so hasError() has its final
    // value when it is read below.
    const QString expected = qt.decode(bytes);
    // Exactly the size of the input and of the room, so that a read or write past either shows.
    std::vector<char> source(bytes.cbegin(), bytes.cend());
    for (const int width : {0, 1}) {
        // Set before each decoding, since decode() itself is not told a width.
        platform::internal::forceUtf8DecoderWidthForTesting(width);
        // One unit per byte is enough: sequences of one to three bytes give one unit, and four
        // bytes give a surrogate pair.
        std::vector<char16_t> out(source.size());
        bool invalid = false;
        const qsizetype written = platform::Utf8Decoder::decode(
            QByteArrayView(source.data(), qsizetype(source.size())), out.data(), &invalid);
        check(QStringView(out.data(), written) == expected);
        check(invalid == qt.hasError());
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Input in{data, size};
    // Remainder 5 has no label of its own and goes to the records by the default. A first byte of
    // 13 leaves 6, the decoding. An empty input reads as 0 and searches empty texts.
    switch (in.byte() % 7) {
    case 0:
        searchCase(in);
        break;
    case 1:
        lineCase(in);
        break;
    case 2:
        templateCase(in);
        break;
    case 3:
        escapingCase(in);
        break;
    case 4:
        encodingCase(in);
        break;
    case 6:
        decodingCase(in);
        break;
    default:
        recordCase(in);
        break;
    }
    return 0;
}
