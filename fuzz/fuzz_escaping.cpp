// Fuzzes the text operations that take outside input: the platform search, the line query,
// URL escaping, encodings, legacy records, and the line, table and template operations.
// The first byte picks the operation, the next few give its numbers, the rest is UTF-16
// text (two bytes a unit, so lone surrogates occur).

#include "QString-KXExtensions.h"
#include "QVariantMap-KXExtensions.h"

#include "platform/LineQuery.h"
#include "platform/StringEncodings.h"
#include "platform/StringSearch.h"
#include "platform/URLEscaping.h"
#include "platform/URLWithString.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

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
    QString text()
    {
        QString s;
        s.reserve(qsizetype(size / 2));
        while (size >= 2)
            s.append(QChar(word()));
        size = 0;
        return s;
    }
};

void check(bool condition)
{
    if (!condition)
        std::abort();
}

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
    const qsizetype length = in.byte() % (size + 2);
    return {location, length};
}

void searchCase(Input& in)
{
    const unsigned options = in.byte() & 0xF;
    const uint8_t split = in.byte();
    const uint8_t rangeBytes[2] = {in.byte(), in.byte()};
    const QString all = in.text();
    const qsizetype cut = all.isEmpty() ? 0 : split % (all.size() + 1);
    const QString needle = all.first(qMin<qsizetype>(cut, 16));
    const QString haystack = all.sliced(cut);
    Input r{rangeBytes, 2};
    const platform::Range range = someRange(r, haystack.size());
    const platform::Range found = platform::rangeOfString(haystack, needle, options, range);
    if (found.found()) {
        check(found.length > 0);
        check(found.location >= range.location && found.end() <= range.end());
        if (options == platform::LiteralSearch)
            check(QStringView(haystack).sliced(found.location, found.length) == needle);
        if (options & platform::AnchoredSearch)
            check((options & platform::BackwardsSearch) ? found.end() == range.end()
                                                        : found.location == range.location);
    } else {
        check(found.length == 0);
    }
    // An anchored match is a match.
    if (platform::rangeOfString(haystack, needle, options | platform::AnchoredSearch).found())
        check(
            platform::rangeOfString(haystack, needle, options & ~unsigned(platform::AnchoredSearch))
                .found());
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
    check(0 <= b.start && b.start <= b.contentsEnd && b.contentsEnd <= b.end &&
          b.end <= text.size());
    const QStringList lines = KXExtensions::componentsSeparatedByLineSeparators(text);
    qsizetype total = 0;
    for (const QString& line : lines) {
        total += line.size();
        for (const QChar c : line)
            check(!platform::isLineTerminator(c.unicode()));
    }
    check(total <= text.size());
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
        QString key, value;
        for (uint8_t n = in.byte() % 4; n > 0; --n)
            key.append(QChar(in.word()));
        // Values no longer than twice their key keep the growth bounded.
        for (qsizetype n = in.byte() % (2 * key.size() + 1); n > 0; --n)
            value.append(QChar(in.word()));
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
    const QString query = KXExtensions::encodeURLString(text, flags & 1, flags & 2, flags & 4);
    for (const QChar c : query)
        check(c.unicode() > 0x20 && c.unicode() < 0x7F);
    const QString url = KXExtensions::encodeURL(text);
    for (const QChar c : url)
        check(c.unicode() > 0x20 && c.unicode() < 0x7F);
    KXExtensions::encodeLegally(text);
    const QString half = text.first(text.size() / 2);
    platform::addPercentEscapes(text, half, text.sliced(half.size()), cf);
    const QVariantMap form{{half, text.sliced(half.size())}, {QStringLiteral("k"), text}};
    KXExtensions::formatForHTTPUsingEncoding(form, platform::nsEncodingFromCFEncoding(cf));
    if (const auto url = platform::urlWithString(text))
        check(url->isValid());
}

void encodingCase(Input& in)
{
    const quint32 cf = encodings[in.byte() % std::size(encodings)];
    const uint8_t loss = in.byte() & 1;
    const QString text = in.text();
    const auto bytes = platform::externalRepresentation(text, cf, loss);
    if (loss && platform::icuConverterName(cf))
        check(bytes.has_value());
}

void recordCase(Input& in)
{
    const size_t available = in.size;
    platform::Str255 pascal;
    std::memcpy(pascal.bytes, in.data, std::min(available, sizeof pascal.bytes));
    const QString fromPascal = KXExtensions::stringWithPString(pascal);
    platform::HFSUniStr255 record;
    record.length = in.word();
    for (char16_t& unit : record.unicode)
        unit = in.word();
    const QString fromRecord = KXExtensions::stringWithHFSUniStr255(record);
    check(fromRecord.size() <= 255);
    platform::Str255 out;
    KXExtensions::getPString(fromPascal + fromRecord, out);
    check(KXExtensions::stringWithPString(out).toUtf8().size() == out.bytes[0]);
    platform::HFSUniStr255 back;
    KXExtensions::getHFSUniStr255(fromRecord + fromPascal, back);
    check(back.length <= 255);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Input in{data, size};
    switch (in.byte() % 6) {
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
    default:
        recordCase(in);
        break;
    }
    return 0;
}
