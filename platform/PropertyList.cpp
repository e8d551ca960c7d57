// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "platform/PropertyList.h"

#include <QBuffer>
#include <QDateTime>
#include <QIODevice>
#include <QStringEncoder>
#include <QStringList>
#include <QTimeZone>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <QtEndian>

#include <cmath>
#include <cstring>
#include <deque>
#include <limits>
#include <optional>
#include <vector>

namespace platform {

namespace {

const char binaryMagic[] = "bplist00";
constexpr int binaryMagicSize = 8;
constexpr int binaryTrailerSize = 32;

// Seconds from the reference date that a QDateTime can stand for without overflowing its
// millisecond count; far beyond any real date.
constexpr double maxDateSeconds = 1e14;

int uidTypeId()
{
    static const int id = qMetaTypeId<PropertyListUid>();
    return id;
}

void setError(QString* error, const QString& text)
{
    if (error)
        *error = text;
}

std::optional<QDateTime> dateFromReferenceSeconds(double seconds)
{
    if (!std::isfinite(seconds) || std::fabs(seconds) > maxDateSeconds)
        return std::nullopt;
    const double msecs = (seconds + double(propertyListReferenceDateOffset)) * 1000.0;
    return QDateTime::fromMSecsSinceEpoch(qint64(std::llround(msecs)), Qt::UTC);
}

double referenceSecondsFromDate(const QDateTime& date)
{
    return double(date.toMSecsSinceEpoch()) / 1000.0 - double(propertyListReferenceDateOffset);
}

// ---------------------------------------------------------------------------------------
// XML reading: two tokenizers (a direct scanner for the common form, QXmlStreamReader for the
// rest) feed one tree builder, which checks the structure and decodes every kind of value.

// A dictionary of the single key "CF$UID" with an integer is how XML spells a UID.
QVariant finishDictionary(QVariantMap&& map)
{
    if (map.size() == 1) {
        const auto it = map.constBegin();
        if (it.key() == QLatin1String("CF$UID")) {
            const QVariant& v = it.value();
            if (v.typeId() == QMetaType::LongLong && v.toLongLong() >= 0)
                return QVariant::fromValue(PropertyListUid{quint64(v.toLongLong())});
            if (v.typeId() == QMetaType::ULongLong)
                return QVariant::fromValue(PropertyListUid{v.toULongLong()});
        }
    }
    return QVariant(std::move(map));
}

std::optional<QVariant> parseXmlInteger(const QString& raw)
{
    QString text = raw.trimmed();
    bool negative = false;
    if (text.startsWith(QLatin1Char('-'))) {
        negative = true;
        text.remove(0, 1);
    } else if (text.startsWith(QLatin1Char('+'))) {
        text.remove(0, 1);
    }
    int base = 10;
    if (text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
        base = 16;
        text.remove(0, 2);
    }
    if (text.isEmpty() || text.startsWith(QLatin1Char('-')) || text.startsWith(QLatin1Char('+')))
        return std::nullopt;
    bool ok = false;
    const qulonglong magnitude = text.toULongLong(&ok, base);
    if (!ok)
        return std::nullopt;
    if (negative) {
        if (magnitude > qulonglong(std::numeric_limits<qlonglong>::max()) + 1)
            return std::nullopt;
        return QVariant(qlonglong(0 - magnitude));
    }
    if (magnitude > qulonglong(std::numeric_limits<qlonglong>::max()))
        return QVariant(magnitude);
    return QVariant(qlonglong(magnitude));
}

std::optional<double> parseXmlReal(const QString& raw)
{
    const QString text = raw.trimmed().toLower();
    if (text == QLatin1String("nan"))
        return std::numeric_limits<double>::quiet_NaN();
    if (text == QLatin1String("inf") || text == QLatin1String("+inf") ||
        text == QLatin1String("infinity") || text == QLatin1String("+infinity"))
        return std::numeric_limits<double>::infinity();
    if (text == QLatin1String("-inf") || text == QLatin1String("-infinity"))
        return -std::numeric_limits<double>::infinity();
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return value;
}

std::optional<QDateTime> parseXmlDate(const QString& raw)
{
    QDateTime date = QDateTime::fromString(raw.trimmed(), Qt::ISODate);
    if (!date.isValid())
        return std::nullopt;
    if (date.timeSpec() == Qt::LocalTime) // no zone given: the format means UTC
        date.setTimeZone(QTimeZone::utc());
    return date.toUTC();
}

std::optional<QByteArray> parseXmlData(const QString& raw)
{
    QByteArray base64;
    base64.reserve(raw.size());
    for (QChar c : raw) {
        if (c.isSpace())
            continue;
        if (c.unicode() > 0x7f)
            return std::nullopt;
        base64.append(char(c.unicode()));
    }
    auto decoded = QByteArray::fromBase64Encoding(base64, QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;
    return decoded.decoded;
}

// Builds the tree from what an XML tokenizer reports: the plist wrapper, containers opening
// and closing, and leaf elements with their text. Open containers are an explicit stack, so
// nesting costs heap, not stack. Each step answers false on a fault and leaves its description
// in fault(); the builder is then done.
class XmlTreeBuilder
{
public:
    enum class Leaf
    {
        Key,
        String,
        Integer,
        Real,
        Date,
        Data,
        True,
        False,
    };

    explicit XmlTreeBuilder(const PropertyListLimits& limits) : m_limits(limits) {}

    bool openPlist()
    {
        if (m_inPlist || m_haveRoot || !m_stack.empty())
            return fail("misplaced <plist>");
        m_inPlist = true;
        return true;
    }

    bool closePlist()
    {
        if (!m_stack.empty())
            return fail("unclosed container");
        if (!m_inPlist)
            return fail("unbalanced </plist>");
        m_inPlist = false;
        m_plistClosed = true;
        return true;
    }

    bool openContainer(bool isDict)
    {
        if (int(m_stack.size()) >= m_limits.maxDepth) {
            m_fault = QStringLiteral("nested deeper than %1").arg(m_limits.maxDepth);
            return false;
        }
        if (!m_stack.empty() && m_stack.back().isDict && !m_stack.back().hasKey)
            return fail("dictionary value without a key");
        m_stack.emplace_back().isDict = isDict;
        return true;
    }

    bool closeContainer(bool isDict)
    {
        if (m_stack.empty() || m_stack.back().isDict != isDict) {
            m_fault = QStringLiteral("unbalanced </%1>").arg(isDict ? u"dict" : u"array");
            return false;
        }
        Frame frame = std::move(m_stack.back());
        m_stack.pop_back();
        if (frame.isDict && frame.hasKey)
            return fail("key without a value");
        return place(frame.isDict ? finishDictionary(std::move(frame.map))
                                  : QVariant(std::move(frame.list)));
    }

    // A leaf element and its text (an empty element has the empty text).
    bool leaf(Leaf kind, QString&& text)
    {
        if (text.isNull()) // an empty element is an empty string, not an absent one
            text = QString(QLatin1String(""));
        switch (kind) {
        case Leaf::Key: {
            if (m_stack.empty() || !m_stack.back().isDict || m_stack.back().hasKey)
                return fail("misplaced <key>");
            Frame& top = m_stack.back();
            top.pendingKey = std::move(text);
            top.hasKey = true;
            return true;
        }
        case Leaf::String:
            return place(QVariant(std::move(text)));
        case Leaf::Integer:
            if (auto value = parseXmlInteger(text))
                return place(std::move(*value));
            return fail("bad <integer>");
        case Leaf::Real:
            if (auto value = parseXmlReal(text))
                return place(QVariant(*value));
            return fail("bad <real>");
        case Leaf::Date:
            if (auto value = parseXmlDate(text))
                return place(QVariant(*value));
            return fail("bad <date>");
        case Leaf::Data:
            if (auto value = parseXmlData(text))
                return place(QVariant(*value));
            return fail("bad <data>");
        case Leaf::True:
            return place(QVariant(true));
        case Leaf::False:
            return place(QVariant(false));
        }
        return fail("unknown element");
    }

    // Whether the document's value is complete: what follows can only be trailing matter.
    bool complete() const { return m_stack.empty() && !m_inPlist && (m_haveRoot || m_plistClosed); }

    // At the end of the input: the tree, or false when something is still open or missing.
    bool finish(QVariant* root)
    {
        if (!m_stack.empty() || m_inPlist)
            return fail("unexpected end of data");
        if (!m_haveRoot)
            return fail("no value");
        *root = std::move(m_root);
        return true;
    }

    const QString& fault() const { return m_fault; }

private:
    struct Frame
    {
        bool isDict = false;
        QVariantList list;
        QVariantMap map;
        QString pendingKey;
        bool hasKey = false;
    };

    bool fail(const char* what)
    {
        m_fault = QString::fromLatin1(what);
        return false;
    }

    // Puts a finished value into the open container, or makes it the root.
    bool place(QVariant&& value)
    {
        if (++m_nodes > m_limits.maxExpandedNodes)
            return fail("too many values");
        if (m_stack.empty()) {
            if (m_haveRoot || m_plistClosed)
                return fail("more than one top-level value");
            m_root = std::move(value);
            m_haveRoot = true;
            return true;
        }
        Frame& top = m_stack.back();
        if (!top.isDict) {
            top.list.append(std::move(value));
            return true;
        }
        if (!top.hasKey)
            return fail("dictionary value without a key");
        top.map.insert(top.pendingKey, std::move(value));
        top.pendingKey.clear();
        top.hasKey = false;
        return true;
    }

    const PropertyListLimits& m_limits;
    std::vector<Frame> m_stack;
    QVariant m_root;
    bool m_haveRoot = false;
    bool m_inPlist = false;
    bool m_plistClosed = false;
    qint64 m_nodes = 0;
    QString m_fault;
};

// The element names of the leaves, in the order of XmlTreeBuilder::Leaf.
constexpr const char* leafNames[] = {"key",  "string", "integer", "real",
                                     "date", "data",   "true",    "false"};

// The leaf of that element name, or nothing.
std::optional<XmlTreeBuilder::Leaf> leafNamed(QByteArrayView name)
{
    for (int i = 0; i < int(std::size(leafNames)); ++i) {
        if (name == leafNames[i])
            return XmlTreeBuilder::Leaf(i);
    }
    return std::nullopt;
}

std::optional<XmlTreeBuilder::Leaf> leafNamed(QStringView name)
{
    for (int i = 0; i < int(std::size(leafNames)); ++i) {
        if (name == QLatin1String(leafNames[i]))
            return XmlTreeBuilder::Leaf(i);
    }
    return std::nullopt;
}

QVariant parseXml(QXmlStreamReader& xml, QString* error, const PropertyListLimits& limits)
{
    XmlTreeBuilder builder(limits);
    QString failure;

    auto fail = [&](const QString& what) {
        if (failure.isEmpty())
            failure =
                QStringLiteral("XML property list: %1 (line %2)").arg(what).arg(xml.lineNumber());
    };
    auto check = [&](bool ok) {
        if (!ok)
            fail(builder.fault());
    };

    while (failure.isEmpty() && !xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        switch (token) {
        case QXmlStreamReader::StartDocument:
        case QXmlStreamReader::EndDocument:
        case QXmlStreamReader::DTD:
        case QXmlStreamReader::Comment:
        case QXmlStreamReader::ProcessingInstruction:
        case QXmlStreamReader::NoToken:
        case QXmlStreamReader::Invalid:
            break;
        case QXmlStreamReader::EntityReference:
            fail(QStringLiteral("unknown entity"));
            break;
        case QXmlStreamReader::Characters:
            if (!xml.isWhitespace())
                fail(QStringLiteral("text outside a value"));
            break;
        case QXmlStreamReader::StartElement: {
            const QStringView name = xml.name();
            if (name == QLatin1String("plist")) {
                check(builder.openPlist());
            } else if (name == QLatin1String("dict") || name == QLatin1String("array")) {
                check(builder.openContainer(name == QLatin1String("dict")));
            } else if (const std::optional<XmlTreeBuilder::Leaf> leaf = leafNamed(name)) {
                QString text = xml.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
                if (!xml.hasError())
                    check(builder.leaf(*leaf, std::move(text)));
            } else {
                fail(QStringLiteral("unknown element <%1>").arg(name.toString()));
            }
            break;
        }
        case QXmlStreamReader::EndElement: {
            const QStringView name = xml.name();
            if (name == QLatin1String("plist"))
                check(builder.closePlist());
            else if (name == QLatin1String("dict") || name == QLatin1String("array"))
                check(builder.closeContainer(name == QLatin1String("dict")));
            break;
        }
        }
    }

    QVariant root;
    if (failure.isEmpty() && xml.hasError())
        failure = QStringLiteral("XML property list: %1 (line %2)")
                      .arg(xml.errorString())
                      .arg(xml.lineNumber());
    if (failure.isEmpty() && !builder.finish(&root))
        failure = QStringLiteral("XML property list: %1").arg(builder.fault());
    if (!failure.isEmpty()) {
        setError(error, failure);
        return {};
    }
    return root;
}

// ---------------------------------------------------------------------------------------
// Fast XML reading for the common form: what our writer and the original platform write
// (UTF-8, the usual declaration and doctype, elements without mixed content, the predefined
// entities and character references). Anything else, and anything wrong, makes it give up;
// the caller then reads the same bytes with QXmlStreamReader, which also words the errors.
// It reads its input in chunks, so a large file needs no copy of its bytes in memory.

class FastXmlReader
{
public:
    FastXmlReader(QIODevice* device, const PropertyListLimits& limits)
        : m_device(device), m_builder(limits)
    {}
    FastXmlReader(const QByteArray& data, const PropertyListLimits& limits)
        : m_buffer(data), m_eof(true), m_builder(limits)
    {}

    // The tree, or nothing when the input is not in the common form (or is not valid).
    std::optional<QVariant> read();

private:
    using Leaf = XmlTreeBuilder::Leaf;

    // Makes at least n bytes available from m_pos; false at the end of the input.
    bool need(qsizetype n)
    {
        while (m_buffer.size() - m_pos < n) {
            if (!refill())
                return false;
        }
        return true;
    }

    bool refill()
    {
        if (m_eof || !m_device)
            return false;
        if (m_pos > 0 && m_pos >= m_buffer.size() / 2) {
            m_buffer.remove(0, m_pos);
            m_scanFrom -= m_pos;
            m_pos = 0;
        }
        const QByteArray chunk = m_device->read(chunkSize);
        if (chunk.isEmpty()) {
            m_eof = true;
            return false;
        }
        m_buffer.append(chunk);
        return true;
    }

    // Offset from m_pos of the next byte c, reading on as needed; -1 when there is none.
    qsizetype find(char c)
    {
        m_scanFrom = m_pos;
        while (true) {
            const qsizetype at = m_buffer.indexOf(c, m_scanFrom);
            if (at >= 0)
                return at - m_pos;
            m_scanFrom = m_buffer.size();
            if (!refill())
                return -1;
        }
    }

    const char* here() const { return m_buffer.constData() + m_pos; }

    bool startsWith(const char* text)
    {
        const qsizetype n = qsizetype(std::strlen(text));
        return need(n) && std::memcmp(here(), text, size_t(n)) == 0;
    }

    static bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n'; }

    // Skips white space; false at the end of the input.
    bool skipSpace()
    {
        while (true) {
            if (!need(1))
                return false;
            if (!isSpace(*here()))
                return true;
            ++m_pos;
        }
    }

    static bool isNameChar(char c)
    {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '_' || c == ':' || c == '.' || c == '-';
    }

    // The tag between m_pos (just past '<') and the '>' at offset end; sets name and whether
    // it closes itself. Attributes are checked and ignored.
    bool parseStartTag(qsizetype end, QByteArrayView* name, bool* selfClosing);
    bool readText(QString* text);
    bool readProlog();

    static constexpr qint64 chunkSize = 1 << 18;

    QIODevice* m_device = nullptr;
    QByteArray m_buffer;
    qsizetype m_pos = 0;
    qsizetype m_scanFrom = 0;
    bool m_eof = false;
    XmlTreeBuilder m_builder;
};

// Decodes the multi-byte UTF-8 sequence at s (available bytes) into *cp and answers its length,
// or 0 when it is malformed, overlong, a surrogate, U+FFFE/U+FFFF or cut short.
int decodeXmlUtf8Sequence(const uchar* s, qsizetype available, uint* cp)
{
    const uchar c = s[0];
    int extra = 0;
    uint value = 0;
    if (c >= 0xC2 && c <= 0xDF) {
        value = c & 0x1F;
        extra = 1;
    } else if (c >= 0xE0 && c <= 0xEF) {
        value = c & 0x0F;
        extra = 2;
    } else if (c >= 0xF0 && c <= 0xF4) {
        value = c & 0x07;
        extra = 3;
    } else {
        return 0;
    }
    if (available <= extra)
        return 0;
    for (int k = 1; k <= extra; ++k) {
        const uchar t = s[k];
        if ((t & 0xC0) != 0x80)
            return 0;
        value = (value << 6) | (t & 0x3F);
    }
    if ((extra == 2 && value < 0x800) || (extra == 3 && (value < 0x10000 || value > 0x10FFFF)))
        return 0;
    if ((value >= 0xD800 && value <= 0xDFFF) || value == 0xFFFE || value == 0xFFFF)
        return 0;
    *cp = value;
    return extra + 1;
}

// Whether bytes are UTF-8 holding only characters XML allows in text.
bool validXmlUtf8(const char* bytes, qsizetype n)
{
    const auto* s = reinterpret_cast<const uchar*>(bytes);
    qsizetype i = 0;
    while (i < n) {
        // Eight plain ASCII characters at a time: no high bit, no byte below 0x20.
        if (n - i >= 8) {
            quint64 word;
            std::memcpy(&word, s + i, 8);
            constexpr quint64 high = 0x8080808080808080ULL;
            if (((word | (word - 0x2020202020202020ULL)) & high) == 0) {
                i += 8;
                continue;
            }
        }
        const uchar c = s[i];
        if (c < 0x80) {
            if (c < 0x20 && c != '\t' && c != '\n')
                return false; // a raw return is normalised by XML readers: leave it to them
            ++i;
            continue;
        }
        uint cp = 0;
        const int length = decodeXmlUtf8Sequence(s + i, n - i, &cp);
        if (length == 0)
            return false;
        i += length;
    }
    return true;
}

bool validXmlChar(uint cp)
{
    return cp == 0x9 || cp == 0xA || cp == 0xD || (cp >= 0x20 && cp <= 0xD7FF) ||
           (cp >= 0xE000 && cp <= 0xFFFD) || (cp >= 0x10000 && cp <= 0x10FFFF);
}

bool FastXmlReader::parseStartTag(qsizetype end, QByteArrayView* name, bool* selfClosing)
{
    const char* s = here();
    qsizetype i = 0;
    while (i < end && isNameChar(s[i]))
        ++i;
    if (i == 0 || !((s[0] >= 'a' && s[0] <= 'z') || (s[0] >= 'A' && s[0] <= 'Z')))
        return false;
    *name = QByteArrayView(s, i);
    qsizetype stop = end;
    *selfClosing = end > 0 && s[end - 1] == '/';
    if (*selfClosing)
        --stop;
    if (!validXmlUtf8(s, end))
        return false;
    // Attributes: name="value" or name='value', each after white space, no entities.
    std::vector<QByteArrayView> seen;
    while (true) {
        const qsizetype before = i;
        while (i < stop && isSpace(s[i]))
            ++i;
        if (i == stop)
            return true;
        if (i == before)
            return false;
        const qsizetype nameFrom = i;
        const char c = s[i];
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'))
            return false;
        // Namespace prefixes are left to the full reader.
        while (i < stop && isNameChar(s[i]) && s[i] != ':')
            ++i;
        if (i == nameFrom)
            return false;
        const QByteArrayView attribute(s + nameFrom, i - nameFrom);
        for (const QByteArrayView& other : seen)
            if (other == attribute)
                return false;
        seen.push_back(attribute);
        while (i < stop && isSpace(s[i]))
            ++i;
        if (i == stop || s[i] != '=')
            return false;
        ++i;
        while (i < stop && isSpace(s[i]))
            ++i;
        if (i == stop || (s[i] != '"' && s[i] != '\''))
            return false;
        const char quote = s[i++];
        while (i < stop && s[i] != quote) {
            if (s[i] == '<' || s[i] == '&')
                return false;
            ++i;
        }
        if (i == stop)
            return false;
        ++i;
    }
}

// Text up to the next '<' (left at m_pos), with entities and character references resolved,
// checked and decoded in one pass.
bool FastXmlReader::readText(QString* text)
{
    const qsizetype end = find('<');
    if (end < 0)
        return false;
    const auto* s = reinterpret_cast<const uchar*>(here());
    // UTF-16 never needs more units than UTF-8 has bytes, nor a reference more than its text.
    QString out(end, Qt::Uninitialized);
    char16_t* o = reinterpret_cast<char16_t*>(out.data());
    constexpr quint64 ones = 0x0101010101010101ULL;
    constexpr quint64 high = 0x8080808080808080ULL;
    auto hasZeroByte = [](quint64 x) { return (x - ones) & ~x & high; };
    qsizetype i = 0;
    while (i < end) {
        // Eight plain characters at a time: ASCII, no control character, '&' or ']'.
        if (end - i >= 8) {
            quint64 w;
            std::memcpy(&w, s + i, 8);
            if (((w | (w - 0x20 * ones)) & high) == 0 && !hasZeroByte(w ^ ('&' * ones)) &&
                !hasZeroByte(w ^ (']' * ones))) {
                for (int k = 0; k < 8; ++k)
                    o[k] = s[i + k];
                o += 8;
                i += 8;
                continue;
            }
        }
        const uchar c = s[i];
        if (c < 0x80) {
            if (c < 0x20 && c != '\t' && c != '\n')
                return false; // a raw return is normalised by XML readers: leave it to them
            if (c == ']' && end - i >= 3 && s[i + 1] == ']' && s[i + 2] == '>')
                return false;
            if (c != '&') {
                *o++ = c;
                ++i;
                continue;
            }
            qsizetype semi = i + 1;
            while (semi < end && semi - i <= 11 && s[semi] != ';')
                ++semi;
            if (semi >= end || s[semi] != ';')
                return false;
            const QByteArrayView ref(reinterpret_cast<const char*>(s) + i + 1, semi - i - 1);
            if (ref == "lt") {
                *o++ = u'<';
            } else if (ref == "gt") {
                *o++ = u'>';
            } else if (ref == "amp") {
                *o++ = u'&';
            } else if (ref == "quot") {
                *o++ = u'"';
            } else if (ref == "apos") {
                *o++ = u'\'';
            } else if (ref.size() >= 2 && ref.front() == '#') {
                const bool hex = ref.at(1) == 'x';
                const QByteArrayView digits = ref.sliced(hex ? 2 : 1);
                if (digits.isEmpty())
                    return false;
                uint cp = 0;
                for (const char d : digits) {
                    int v = -1;
                    if (d >= '0' && d <= '9')
                        v = d - '0';
                    else if (hex && d >= 'a' && d <= 'f')
                        v = d - 'a' + 10;
                    else if (hex && d >= 'A' && d <= 'F')
                        v = d - 'A' + 10;
                    if (v < 0 || cp > 0x10FFFF)
                        return false;
                    cp = cp * (hex ? 16 : 10) + uint(v);
                }
                if (!validXmlChar(cp))
                    return false;
                if (QChar::requiresSurrogates(cp)) {
                    *o++ = QChar::highSurrogate(cp);
                    *o++ = QChar::lowSurrogate(cp);
                } else {
                    *o++ = char16_t(cp);
                }
            } else {
                return false;
            }
            i = semi + 1;
            continue;
        }
        uint cp = 0;
        const int length = decodeXmlUtf8Sequence(s + i, end - i, &cp);
        if (length == 0)
            return false;
        if (cp >= 0x10000) {
            *o++ = QChar::highSurrogate(cp);
            *o++ = QChar::lowSurrogate(cp);
        } else {
            *o++ = char16_t(cp);
        }
        i += length;
    }
    const qsizetype length = o - reinterpret_cast<const char16_t*>(out.constData());
    out.truncate(length);
    // Entities and multi-byte characters leave room unused: give it back for long texts.
    if (end - length > 64)
        out.squeeze();
    *text = std::move(out);
    m_pos += end;
    return true;
}

bool FastXmlReader::readProlog()
{
    static const char* const declarations[] = {
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>",
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>",
        "<?xml version=\"1.0\"?>",
    };
    for (const char* declaration : declarations) {
        if (startsWith(declaration)) {
            m_pos += qsizetype(std::strlen(declaration));
            break;
        }
    }
    if (!skipSpace())
        return false;
    static const char* const doctypes[] = {
        "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
        "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">",
        "<!DOCTYPE plist PUBLIC \"-//Apple Computer//DTD PLIST 1.0//EN\" "
        "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">",
    };
    for (const char* doctype : doctypes) {
        if (startsWith(doctype)) {
            m_pos += qsizetype(std::strlen(doctype));
            break;
        }
    }
    return true;
}

std::optional<QVariant> FastXmlReader::read()
{
    if (!readProlog())
        return std::nullopt;
    bool plistSeen = false;
    while (true) {
        if (!skipSpace())
            break;
        if (*here() != '<')
            return std::nullopt; // text between values: the full reader words the error
        ++m_pos;
        const qsizetype end = find('>');
        if (end < 0)
            return std::nullopt;
        const char first = *here();
        if (first == '!' || first == '?')
            return std::nullopt;
        if (m_builder.complete())
            return std::nullopt;
        if (first == '/') {
            QByteArrayView name(here() + 1, end - 1);
            qsizetype nameEnd = 0;
            while (nameEnd < name.size() && isNameChar(name.at(nameEnd)))
                ++nameEnd;
            for (qsizetype k = nameEnd; k < name.size(); ++k)
                if (!isSpace(name.at(k)))
                    return std::nullopt;
            name = name.first(nameEnd);
            bool ok = false;
            if (name == "plist")
                ok = m_builder.closePlist();
            else if (name == "dict" || name == "array")
                ok = m_builder.closeContainer(name == "dict");
            if (!ok)
                return std::nullopt;
            m_pos += end + 1;
            continue;
        }
        QByteArrayView name;
        bool selfClosing = false;
        if (!parseStartTag(end, &name, &selfClosing))
            return std::nullopt;
        if (name == "plist") {
            // One wrapper with content; anything else is left to the full reader.
            if (selfClosing || plistSeen || !m_builder.openPlist())
                return std::nullopt;
            plistSeen = true;
            m_pos += end + 1;
            continue;
        }
        if (name == "dict" || name == "array") {
            const bool isDict = name == "dict";
            if (!m_builder.openContainer(isDict))
                return std::nullopt;
            if (selfClosing && !m_builder.closeContainer(isDict))
                return std::nullopt;
            m_pos += end + 1;
            continue;
        }
        const std::optional<Leaf> leaf = leafNamed(name);
        if (!leaf)
            return std::nullopt;
        static const char* const closingTags[] = {"</key>",  "</string>", "</integer>", "</real>",
                                                  "</date>", "</data>",   "</true>",    "</false>"};
        const char* closing = closingTags[int(*leaf)];
        m_pos += end + 1;
        QString text;
        if (!selfClosing) {
            if (!readText(&text))
                return std::nullopt;
            if (!startsWith(closing))
                return std::nullopt;
            m_pos += qsizetype(std::strlen(closing));
        }
        if (!m_builder.leaf(*leaf, std::move(text)))
            return std::nullopt;
    }
    if (!m_eof && m_device)
        return std::nullopt;
    QVariant root;
    if (!m_builder.finish(&root))
        return std::nullopt;
    return root;
}

// ---------------------------------------------------------------------------------------
// Binary reading. Every offset, count and reference is checked against the file before it
// is used; objects are visited with an explicit stack and each is converted once, so shared
// objects stay shared and cycles are found.

class BinaryReader
{
public:
    BinaryReader(const QByteArray& data, const PropertyListLimits& limits)
        : m_data(reinterpret_cast<const uchar*>(data.constData())), m_size(quint64(data.size())),
          m_limits(limits)
    {}

    QVariant read(QString* error);

private:
    enum class State : quint8
    {
        Unseen,
        Open,
        Done
    };

    struct Frame
    {
        quint64 object = 0;
        bool isDict = false;
        quint64 count = 0;   // entries (dictionary: pairs)
        quint64 refsAt = 0;  // file position of the first reference
        quint64 next = 0;    // next reference to visit (dictionary: keys, then values)
        qint64 expanded = 1; // nodes of the tree below, this one included
        QVariantList list;
        QStringList keys;
        QVariantMap map;
    };

    bool fail(const QString& what)
    {
        if (m_failure.isEmpty())
            m_failure = QStringLiteral("binary property list: %1").arg(what);
        return false;
    }

    quint64 readUInt(quint64 at, unsigned bytes) const
    {
        quint64 value = 0;
        for (unsigned i = 0; i < bytes; ++i)
            value = (value << 8) | m_data[at + i];
        return value;
    }

    bool fits(quint64 at, quint64 bytes) const
    {
        return at <= m_objectsEnd && bytes <= m_objectsEnd - at;
    }

    bool objectOffset(quint64 object, quint64* offset);
    bool readLength(quint64 at, unsigned info, quint64* length, quint64* bodyAt);
    bool readRef(quint64 at, quint64* object);
    bool readLeaf(quint64 object, quint64 offset, uchar marker, QVariant* value);
    bool isContainerMarker(uchar marker) const
    {
        const unsigned type = marker >> 4;
        return type == 0xA || type == 0xB || type == 0xC || type == 0xD;
    }
    bool openContainer(quint64 object, quint64 offset, uchar marker, Frame* frame);
    // Takes the finished value of a child into the frame.
    bool takeChild(Frame& frame, quint64 child);

    const uchar* m_data;
    quint64 m_size;
    const PropertyListLimits& m_limits;
    unsigned m_offsetSize = 0;
    unsigned m_refSize = 0;
    quint64 m_objectCount = 0;
    quint64 m_offsetTable = 0;
    quint64 m_objectsEnd = 0;
    std::vector<QVariant> m_values;
    std::vector<State> m_states;
    std::vector<qint64> m_expanded;
    QString m_failure;
};

bool BinaryReader::objectOffset(quint64 object, quint64* offset)
{
    if (object >= m_objectCount)
        return fail(QStringLiteral("object reference out of range"));
    const quint64 at = m_offsetTable + object * m_offsetSize;
    const quint64 value = readUInt(at, m_offsetSize);
    if (value < binaryMagicSize || value >= m_objectsEnd)
        return fail(QStringLiteral("object offset outside the object area"));
    *offset = value;
    return true;
}

bool BinaryReader::readLength(quint64 at, unsigned info, quint64* length, quint64* bodyAt)
{
    if (info != 0xF) {
        *length = info;
        *bodyAt = at + 1;
        return true;
    }
    if (!fits(at + 1, 1))
        return fail(QStringLiteral("truncated length"));
    const uchar marker = m_data[at + 1];
    if ((marker >> 4) != 0x1 || (marker & 0xF) > 3)
        return fail(QStringLiteral("bad length marker"));
    const unsigned bytes = 1u << (marker & 0xF);
    if (!fits(at + 2, bytes))
        return fail(QStringLiteral("truncated length"));
    *length = readUInt(at + 2, bytes);
    *bodyAt = at + 2 + bytes;
    return true;
}

bool BinaryReader::readRef(quint64 at, quint64* object)
{
    *object = readUInt(at, m_refSize);
    if (*object >= m_objectCount)
        return fail(QStringLiteral("object reference out of range"));
    return true;
}

bool BinaryReader::readLeaf(quint64 object, quint64 offset, uchar marker, QVariant* value)
{
    Q_UNUSED(object);
    const unsigned type = marker >> 4;
    const unsigned info = marker & 0xF;
    switch (type) {
    case 0x0:
        if (marker == 0x08 || marker == 0x09) {
            *value = QVariant(marker == 0x09);
            return true;
        }
        return fail(QStringLiteral("unsupported object 0x%1").arg(marker, 2, 16, QLatin1Char('0')));
    case 0x1: {
        if (info > 4)
            return fail(QStringLiteral("bad integer size"));
        const unsigned bytes = 1u << info;
        if (!fits(offset + 1, bytes))
            return fail(QStringLiteral("truncated integer"));
        if (bytes == 16) {
            // 128-bit integers hold unsigned 64-bit values in their low half.
            const quint64 high = readUInt(offset + 1, 8);
            const quint64 low = readUInt(offset + 9, 8);
            if (high != 0)
                return fail(QStringLiteral("integer out of range"));
            *value = low > quint64(std::numeric_limits<qlonglong>::max())
                         ? QVariant(qulonglong(low))
                         : QVariant(qlonglong(low));
            return true;
        }
        const quint64 raw = readUInt(offset + 1, bytes);
        // Eight-byte integers are signed; shorter ones are unsigned.
        *value = QVariant(qlonglong(raw));
        return true;
    }
    case 0x2: {
        if (info != 2 && info != 3)
            return fail(QStringLiteral("bad real size"));
        const unsigned bytes = 1u << info;
        if (!fits(offset + 1, bytes))
            return fail(QStringLiteral("truncated real"));
        if (bytes == 4) {
            const quint32 bits = quint32(readUInt(offset + 1, 4));
            float f;
            std::memcpy(&f, &bits, 4);
            *value = QVariant(double(f));
        } else {
            const quint64 bits = readUInt(offset + 1, 8);
            double d;
            std::memcpy(&d, &bits, 8);
            *value = QVariant(d);
        }
        return true;
    }
    case 0x3: {
        if (marker != 0x33 || !fits(offset + 1, 8))
            return fail(QStringLiteral("bad date"));
        const quint64 bits = readUInt(offset + 1, 8);
        double seconds;
        std::memcpy(&seconds, &bits, 8);
        const auto date = dateFromReferenceSeconds(seconds);
        if (!date)
            return fail(QStringLiteral("date out of range"));
        *value = QVariant(*date);
        return true;
    }
    case 0x4:
    case 0x5:
    case 0x6: {
        quint64 length = 0;
        quint64 bodyAt = 0;
        if (!readLength(offset, info, &length, &bodyAt))
            return false;
        const quint64 unit = type == 0x6 ? 2 : 1;
        if (length > (m_objectsEnd / unit) || !fits(bodyAt, length * unit))
            return fail(QStringLiteral("truncated data or string"));
        const char* body = reinterpret_cast<const char*>(m_data + bodyAt);
        if (type == 0x4) {
            *value = QVariant(QByteArray(body, qsizetype(length)));
        } else if (type == 0x5) {
            *value = QVariant(QString::fromLatin1(body, qsizetype(length)));
        } else {
            QString text(qsizetype(length), Qt::Uninitialized);
            qFromBigEndian<char16_t>(body, qsizetype(length), text.data());
            *value = QVariant(std::move(text));
        }
        return true;
    }
    case 0x8: {
        if (info > 7)
            return fail(QStringLiteral("bad UID size"));
        if (!fits(offset + 1, info + 1))
            return fail(QStringLiteral("truncated UID"));
        *value = QVariant::fromValue(PropertyListUid{readUInt(offset + 1, info + 1)});
        return true;
    }
    default:
        return fail(
            QStringLiteral("unknown object type 0x%1").arg(marker, 2, 16, QLatin1Char('0')));
    }
}

bool BinaryReader::openContainer(quint64 object, quint64 offset, uchar marker, Frame* frame)
{
    quint64 length = 0;
    quint64 bodyAt = 0;
    if (!readLength(offset, marker & 0xF, &length, &bodyAt))
        return false;
    frame->object = object;
    frame->isDict = (marker >> 4) == 0xD;
    const quint64 refs = frame->isDict ? 2 : 1;
    if (length > m_objectsEnd / (refs * m_refSize) || !fits(bodyAt, length * refs * m_refSize))
        return fail(QStringLiteral("truncated container"));
    if (qint64(length) > m_limits.maxExpandedNodes)
        return fail(QStringLiteral("container too large"));
    frame->count = length;
    frame->refsAt = bodyAt;
    if (frame->isDict)
        frame->keys.reserve(qsizetype(length));
    else
        frame->list.reserve(qsizetype(length));
    return true;
}

bool BinaryReader::takeChild(Frame& frame, quint64 child)
{
    frame.expanded += m_expanded[child];
    if (frame.expanded > m_limits.maxExpandedNodes)
        return fail(QStringLiteral("the tree would be too large"));
    const QVariant& value = m_values[child];
    if (!frame.isDict) {
        frame.list.append(value);
    } else if (frame.next < frame.count) {
        if (value.typeId() != QMetaType::QString)
            return fail(QStringLiteral("dictionary key is not a string"));
        frame.keys.append(value.toString());
    } else {
        frame.map.insert(frame.keys.at(qsizetype(frame.next - frame.count)), value);
    }
    ++frame.next;
    return true;
}

QVariant BinaryReader::read(QString* error)
{
    auto finish = [&]() -> QVariant {
        setError(error, m_failure);
        return {};
    };
    if (m_size < quint64(binaryMagicSize + 1 + 1 + binaryTrailerSize)) {
        fail(QStringLiteral("too short"));
        return finish();
    }
    const quint64 trailer = m_size - binaryTrailerSize;
    m_offsetSize = m_data[trailer + 6];
    m_refSize = m_data[trailer + 7];
    m_objectCount = readUInt(trailer + 8, 8);
    const quint64 top = readUInt(trailer + 16, 8);
    m_offsetTable = readUInt(trailer + 24, 8);
    auto validSize = [](unsigned s) { return s >= 1 && s <= 8; };
    if (!validSize(m_offsetSize) || !validSize(m_refSize)) {
        fail(QStringLiteral("bad trailer"));
        return finish();
    }
    if (m_objectCount == 0 || top >= m_objectCount || m_offsetTable < binaryMagicSize + 1 ||
        m_offsetTable > trailer || m_objectCount > (trailer - m_offsetTable) / m_offsetSize) {
        fail(QStringLiteral("bad trailer"));
        return finish();
    }
    if (qint64(m_objectCount) > m_limits.maxExpandedNodes) {
        fail(QStringLiteral("too many objects"));
        return finish();
    }
    m_objectsEnd = m_offsetTable;
    m_values.resize(m_objectCount);
    m_states.assign(m_objectCount, State::Unseen);
    m_expanded.assign(m_objectCount, 0);

    // Converts a leaf at once, or pushes a frame for a container. Answers false on failure.
    std::vector<Frame> stack;
    auto visit = [&](quint64 object, bool mustBeString) -> bool {
        if (m_states[object] == State::Done)
            return true;
        if (m_states[object] == State::Open)
            return fail(QStringLiteral("reference cycle"));
        quint64 offset = 0;
        if (!objectOffset(object, &offset))
            return false;
        const uchar marker = m_data[offset];
        if (mustBeString && (marker >> 4) != 0x5 && (marker >> 4) != 0x6)
            return fail(QStringLiteral("dictionary key is not a string"));
        if (!isContainerMarker(marker)) {
            if (!readLeaf(object, offset, marker, &m_values[object]))
                return false;
            m_states[object] = State::Done;
            m_expanded[object] = 1;
            return true;
        }
        if (int(stack.size()) >= m_limits.maxDepth)
            return fail(QStringLiteral("nested deeper than %1").arg(m_limits.maxDepth));
        Frame frame;
        if (!openContainer(object, offset, marker, &frame))
            return false;
        m_states[object] = State::Open;
        stack.push_back(std::move(frame));
        return true;
    };

    if (!visit(top, false))
        return finish();
    while (!stack.empty()) {
        Frame& frame = stack.back();
        const quint64 total = frame.isDict ? frame.count * 2 : frame.count;
        if (frame.next == total) {
            Frame done = std::move(stack.back());
            stack.pop_back();
            m_values[done.object] =
                done.isDict ? QVariant(std::move(done.map)) : QVariant(std::move(done.list));
            m_states[done.object] = State::Done;
            m_expanded[done.object] = done.expanded;
            if (!stack.empty() && !takeChild(stack.back(), done.object))
                return finish();
            continue;
        }
        quint64 child = 0;
        if (!readRef(frame.refsAt + frame.next * m_refSize, &child))
            return finish();
        const bool isKey = frame.isDict && frame.next < frame.count;
        const size_t depthBefore = stack.size();
        if (!visit(child, isKey))
            return finish();
        if (stack.size() == depthBefore && !takeChild(stack.back(), child))
            return finish();
    }
    QVariant result = m_values[top];
    m_values.clear();
    return result;
}

// ---------------------------------------------------------------------------------------
// Writing.

bool isUid(const QVariant& v)
{
    return v.typeId() == uidTypeId();
}

QString unsupportedType(const QVariant& v)
{
    return QStringLiteral("Property list invalid for format (unsupported type %1)")
        .arg(QString::fromLatin1(v.metaType().name() ? v.metaType().name() : "invalid"));
}

// Containers in a uniform form the writers can walk: maps stay maps, hashes become maps,
// string lists become lists.
bool asMap(const QVariant& v, QVariantMap* out)
{
    if (v.typeId() == QMetaType::QVariantMap) {
        *out = *static_cast<const QVariantMap*>(v.constData());
        return true;
    }
    if (v.typeId() == QMetaType::QVariantHash) {
        const QVariantHash& hash = *static_cast<const QVariantHash*>(v.constData());
        out->clear();
        for (auto it = hash.cbegin(); it != hash.cend(); ++it)
            out->insert(it.key(), it.value());
        return true;
    }
    return false;
}

bool asList(const QVariant& v, QVariantList* out)
{
    if (v.typeId() == QMetaType::QVariantList) {
        *out = *static_cast<const QVariantList*>(v.constData());
        return true;
    }
    if (v.typeId() == QMetaType::QStringList) {
        const QStringList& strings = *static_cast<const QStringList*>(v.constData());
        out->clear();
        out->reserve(strings.size());
        for (const QString& s : strings)
            out->append(s);
        return true;
    }
    return false;
}

enum class Scalar
{
    None,
    Bool,
    Signed,
    Unsigned,
    Real,
    String,
    Date,
    Data,
    Uid
};

Scalar scalarKind(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Bool:
        return Scalar::Bool;
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::SChar:
    case QMetaType::Char:
        return Scalar::Signed;
    case QMetaType::UInt:
    case QMetaType::UShort:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
    case QMetaType::UChar:
        return Scalar::Unsigned;
    case QMetaType::Double:
    case QMetaType::Float:
        return Scalar::Real;
    case QMetaType::QString:
        return Scalar::String;
    case QMetaType::QDateTime:
        return v.toDateTime().isValid() ? Scalar::Date : Scalar::None;
    case QMetaType::QByteArray:
        return Scalar::Data;
    default:
        return isUid(v) ? Scalar::Uid : Scalar::None;
    }
}

// Writes the XML form straight into bytes, laid out as QXmlStreamWriter's auto-formatting
// does (tab indentation, one element per line), with the same escaping. Output goes to the
// device in pieces, so a large list needs no second copy of itself in memory.
class XmlWriter
{
public:
    XmlWriter(QIODevice* device, const PropertyListLimits& limits)
        : m_device(device), m_limits(limits)
    {}

    bool write(const QVariant& value, QString* error)
    {
        m_out.reserve(flushSize + flushSize / 4);
        m_out.append("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                     "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                     "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
                     "<plist version=\"1.0\">");
        if (!writeValue(value, 0)) {
            setError(error, m_failure);
            return false;
        }
        m_out.append("\n</plist>\n");
        if (!flush()) {
            setError(error, QStringLiteral("could not write the property list"));
            return false;
        }
        return true;
    }

private:
    static constexpr qsizetype flushSize = 1 << 18;

    bool fail(const QString& what)
    {
        if (m_failure.isEmpty())
            m_failure = what;
        return false;
    }

    bool flush()
    {
        if (m_out.isEmpty())
            return !m_writeFailed;
        if (!m_writeFailed && m_device->write(m_out) != m_out.size())
            m_writeFailed = true;
        m_out.resize(0);
        return !m_writeFailed;
    }

    // A new line indented to depth (the plist element is at depth 0).
    void newLine(int depth)
    {
        static const char tabs[] = "\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t";
        constexpr int tabCount = int(sizeof(tabs)) - 1;
        m_out.append('\n');
        for (int left = depth + 1; left > 0; left -= tabCount)
            m_out.append(tabs, std::min(left, tabCount));
    }

    // Text content. Returns go out as character references, since XML readers turn a
    // literal one into a line feed; markup characters as entities. Encoded straight into the
    // buffer a piece at a time (ASCII byte for byte, the rest as UTF-8), since list files are
    // mostly long page texts.
    bool writeEscaped(const QString& text)
    {
        const qsizetype n = text.size();
        const char16_t* s = reinterpret_cast<const char16_t*>(text.constData());
        constexpr qsizetype piece = 1 << 14;
        for (qsizetype start = 0; start < n;) {
            qsizetype end = std::min(n, start + piece);
            // A surrogate pair stays in one piece.
            if (end < n && QChar::isHighSurrogate(s[end - 1]))
                ++end;
            // At most six bytes a unit: an entity ("&quot;") or three UTF-8 bytes (a pair
            // takes four for its two units).
            const qsizetype old = m_out.size();
            m_out.resize(old + (end - start) * 6);
            char* const first = m_out.data();
            char* out = first + old;
            for (qsizetype i = start; i < end; ++i) {
                const char16_t c = s[i];
                if (c < 0x80) {
                    if (c >= 0x3f) {
                        *out++ = char(c);
                        continue;
                    }
                    const char* entity = nullptr;
                    switch (c) {
                    case '<':
                        entity = "&lt;";
                        break;
                    case '>':
                        entity = "&gt;";
                        break;
                    case '&':
                        entity = "&amp;";
                        break;
                    case '"':
                        entity = "&quot;";
                        break;
                    case '\r':
                        entity = "&#13;";
                        break;
                    default:
                        if (c >= 0x20 || c == 0x9 || c == 0xA) {
                            *out++ = char(c);
                            continue;
                        }
                        m_out.resize(out - first);
                        return fail(QStringLiteral("Property list invalid for format (a string "
                                                   "holds a character that XML cannot carry)"));
                    }
                    for (; *entity; ++entity)
                        *out++ = *entity;
                } else if (c < 0x800) {
                    *out++ = char(0xC0 | (c >> 6));
                    *out++ = char(0x80 | (c & 0x3F));
                } else if (c < 0xD800 || (c >= 0xE000 && c <= 0xFFFD)) {
                    *out++ = char(0xE0 | (c >> 12));
                    *out++ = char(0x80 | ((c >> 6) & 0x3F));
                    *out++ = char(0x80 | (c & 0x3F));
                } else if (QChar::isHighSurrogate(c) && i + 1 < n &&
                           QChar::isLowSurrogate(s[i + 1])) {
                    const char32_t code = QChar::surrogateToUcs4(c, s[i + 1]);
                    ++i;
                    *out++ = char(0xF0 | (code >> 18));
                    *out++ = char(0x80 | ((code >> 12) & 0x3F));
                    *out++ = char(0x80 | ((code >> 6) & 0x3F));
                    *out++ = char(0x80 | (code & 0x3F));
                } else {
                    m_out.resize(out - first);
                    return fail(QStringLiteral("Property list invalid for format (a string holds "
                                               "a character that XML cannot carry)"));
                }
            }
            m_out.resize(out - first);
            start = end;
            if (m_out.size() >= flushSize)
                flush();
        }
        return true;
    }

    bool writeTextElement(const char* element, const QString& text, int depth)
    {
        newLine(depth);
        m_out.append('<').append(element).append('>');
        if (!writeEscaped(text))
            return false;
        m_out.append("</").append(element).append('>');
        if (m_out.size() >= flushSize)
            flush();
        return true;
    }

    void writeLatin1Element(const char* element, const QByteArray& text, int depth)
    {
        newLine(depth);
        m_out.append('<').append(element).append('>');
        m_out.append(text);
        m_out.append("</").append(element).append('>');
        if (m_out.size() >= flushSize)
            flush();
    }

    void writeEmptyElement(const char* element, int depth)
    {
        newLine(depth);
        m_out.append('<').append(element).append("/>");
    }

    // Recursion is bounded by limits.maxDepth, checked before each level.
    bool writeValue(const QVariant& value, int depth)
    {
        if (value.typeId() == QMetaType::QVariantMap) {
            return writeMap(*static_cast<const QVariantMap*>(value.constData()), depth);
        }
        if (value.typeId() == QMetaType::QVariantList) {
            return writeList(*static_cast<const QVariantList*>(value.constData()), depth);
        }
        QVariantMap map;
        QVariantList list;
        if (asMap(value, &map))
            return writeMap(map, depth);
        if (asList(value, &list))
            return writeList(list, depth);
        switch (scalarKind(value)) {
        case Scalar::Bool:
            writeEmptyElement(value.toBool() ? "true" : "false", depth);
            return true;
        case Scalar::Signed:
            writeLatin1Element("integer", QByteArray::number(value.toLongLong()), depth);
            return true;
        case Scalar::Unsigned:
            writeLatin1Element("integer", QByteArray::number(value.toULongLong()), depth);
            return true;
        case Scalar::Real: {
            const double d = value.toDouble();
            QByteArray text;
            if (std::isnan(d))
                text = "nan";
            else if (std::isinf(d))
                text = d > 0 ? "+infinity" : "-infinity";
            else if (d == 0 && std::signbit(d))
                text = "-0"; // QString::number drops the sign of a zero
            else
                text = QString::number(d, 'g', QLocale::FloatingPointShortest).toLatin1();
            writeLatin1Element("real", text, depth);
            return true;
        }
        case Scalar::String:
            return writeTextElement("string", *static_cast<const QString*>(value.constData()),
                                    depth);
        case Scalar::Date: {
            const QDateTime date = value.toDateTime().toUTC();
            // The XML form has four-digit years, and its reader takes no others; the binary
            // form holds any date.
            if (date.date().year() < 1 || date.date().year() > 9999)
                return fail(QStringLiteral("Property list invalid for format (a date outside "
                                           "the years 1 to 9999)"));
            writeLatin1Element(
                "date", date.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ssZ")).toUtf8(), depth);
            return true;
        }
        case Scalar::Data:
            writeLatin1Element("data", value.toByteArray().toBase64(), depth);
            return true;
        case Scalar::Uid:
            newLine(depth);
            m_out.append("<dict>");
            newLine(depth + 1);
            m_out.append("<key>CF$UID</key>");
            writeLatin1Element("integer", QByteArray::number(value.value<PropertyListUid>().value),
                               depth + 1);
            newLine(depth);
            m_out.append("</dict>");
            return true;
        case Scalar::None:
            break;
        }
        return fail(unsupportedType(value));
    }

    bool tooDeep(int depth)
    {
        if (depth < m_limits.maxDepth)
            return false;
        fail(QStringLiteral("Property list nested deeper than %1").arg(m_limits.maxDepth));
        return true;
    }

    bool writeMap(const QVariantMap& map, int depth)
    {
        if (tooDeep(depth))
            return false;
        if (map.isEmpty()) {
            writeEmptyElement("dict", depth);
            return true;
        }
        newLine(depth);
        m_out.append("<dict>");
        for (auto it = map.cbegin(); it != map.cend(); ++it) {
            if (!writeTextElement("key", it.key(), depth + 1) || !writeValue(it.value(), depth + 1))
                return false;
        }
        newLine(depth);
        m_out.append("</dict>");
        return true;
    }

    bool writeList(const QVariantList& list, int depth)
    {
        if (tooDeep(depth))
            return false;
        if (list.isEmpty()) {
            writeEmptyElement("array", depth);
            return true;
        }
        newLine(depth);
        m_out.append("<array>");
        for (const QVariant& item : list)
            if (!writeValue(item, depth + 1))
                return false;
        newLine(depth);
        m_out.append("</array>");
        return true;
    }

    QIODevice* m_device;
    const PropertyListLimits& m_limits;
    QByteArray m_out;
    bool m_writeFailed = false;
    QString m_failure;
};

class BinaryWriter
{
public:
    explicit BinaryWriter(const PropertyListLimits& limits) : m_limits(limits) {}

    bool write(const QVariant& value, QByteArray* out, QString* error)
    {
        if (!collect(value, 0)) {
            setError(error, m_failure);
            return false;
        }
        const quint64 count = m_entries.size();
        m_refSize = bytesFor(count - 1);
        out->clear();
        out->append(binaryMagic, binaryMagicSize);
        std::vector<quint64> offsets;
        offsets.reserve(count);
        for (const Entry& entry : m_entries) {
            offsets.push_back(quint64(out->size()));
            writeObject(entry, out);
        }
        const quint64 tableAt = quint64(out->size());
        const unsigned offsetSize = bytesFor(tableAt);
        for (quint64 offset : offsets)
            appendUInt(out, offset, offsetSize);
        char trailer[binaryTrailerSize] = {};
        trailer[6] = char(offsetSize);
        trailer[7] = char(m_refSize);
        qToBigEndian<quint64>(count, trailer + 8);
        qToBigEndian<quint64>(0, trailer + 16);
        qToBigEndian<quint64>(tableAt, trailer + 24);
        out->append(trailer, binaryTrailerSize);
        return true;
    }

private:
    struct Entry
    {
        const QVariant* value = nullptr;
        bool isDict = false;
        bool isArray = false;
        std::vector<quint64> refs; // dictionary: keys, then values
    };

    bool fail(const QString& what)
    {
        if (m_failure.isEmpty())
            m_failure = what;
        return false;
    }

    static unsigned bytesFor(quint64 value)
    {
        if (value <= 0xFF)
            return 1;
        if (value <= 0xFFFF)
            return 2;
        if (value <= 0xFFFFFFFFull)
            return 4;
        return 8;
    }

    static void appendUInt(QByteArray* out, quint64 value, unsigned bytes)
    {
        for (int shift = int(bytes - 1) * 8; shift >= 0; shift -= 8)
            out->append(char((value >> shift) & 0xFF));
    }

    static void appendMarker(QByteArray* out, unsigned type, quint64 length)
    {
        if (length < 15) {
            out->append(char((type << 4) | unsigned(length)));
            return;
        }
        out->append(char((type << 4) | 0xF));
        const unsigned bytes = bytesFor(length);
        const unsigned power = bytes == 1 ? 0 : bytes == 2 ? 1 : bytes == 4 ? 2 : 3;
        out->append(char(0x10 | power));
        appendUInt(out, length, bytes);
    }

    // Keeps a value alive for the whole write and answers a stable pointer to it.
    const QVariant* keep(QVariant value)
    {
        m_kept.push_back(std::move(value));
        return &m_kept.back();
    }

    // Numbers the objects depth first; a container's children follow it. Recursion is
    // bounded by limits.maxDepth.
    bool collect(const QVariant& value, int depth)
    {
        const quint64 index = m_entries.size();
        m_entries.push_back(Entry{&value, false, false, {}});
        QVariantMap map;
        QVariantList list;
        if (asMap(value, &map) || asList(value, &list)) {
            if (depth >= m_limits.maxDepth)
                return fail(
                    QStringLiteral("Property list nested deeper than %1").arg(m_limits.maxDepth));
            const bool isDict = value.typeId() == QMetaType::QVariantMap ||
                                value.typeId() == QMetaType::QVariantHash;
            // Walk a kept copy so that references into it stay valid.
            const QVariant* kept = keep(isDict ? QVariant(map) : QVariant(list));
            m_entries[index].isDict = isDict;
            m_entries[index].isArray = !isDict;
            std::vector<quint64> refs;
            if (isDict) {
                const QVariantMap& m = *static_cast<const QVariantMap*>(kept->constData());
                std::vector<const QVariant*> values;
                for (auto it = m.cbegin(); it != m.cend(); ++it) {
                    refs.push_back(m_entries.size());
                    m_entries.push_back(Entry{keep(QVariant(it.key())), false, false, {}});
                    values.push_back(&it.value());
                }
                for (const QVariant* v : values) {
                    refs.push_back(m_entries.size());
                    if (!collect(*v, depth + 1))
                        return false;
                }
            } else {
                const QVariantList& l = *static_cast<const QVariantList*>(kept->constData());
                for (const QVariant& v : l) {
                    refs.push_back(m_entries.size());
                    if (!collect(v, depth + 1))
                        return false;
                }
            }
            m_entries[index].refs = std::move(refs);
            return true;
        }
        if (scalarKind(value) == Scalar::None)
            return fail(unsupportedType(value));
        return true;
    }

    void writeRefs(const Entry& entry, QByteArray* out) const
    {
        for (quint64 ref : entry.refs)
            appendUInt(out, ref, m_refSize);
    }

    void writeObject(const Entry& entry, QByteArray* out) const
    {
        if (entry.isDict) {
            appendMarker(out, 0xD, entry.refs.size() / 2);
            writeRefs(entry, out);
            return;
        }
        if (entry.isArray) {
            appendMarker(out, 0xA, entry.refs.size());
            writeRefs(entry, out);
            return;
        }
        const QVariant& v = *entry.value;
        switch (scalarKind(v)) {
        case Scalar::Bool:
            out->append(char(v.toBool() ? 0x09 : 0x08));
            break;
        case Scalar::Signed: {
            const qlonglong n = v.toLongLong();
            if (n < 0) {
                out->append(char(0x13));
                appendUInt(out, quint64(n), 8);
            } else {
                writeUnsigned(out, quint64(n));
            }
            break;
        }
        case Scalar::Unsigned:
            writeUnsigned(out, v.toULongLong());
            break;
        case Scalar::Real: {
            const double d = v.toDouble();
            quint64 bits;
            std::memcpy(&bits, &d, 8);
            out->append(char(0x23));
            appendUInt(out, bits, 8);
            break;
        }
        case Scalar::Date: {
            const double d = referenceSecondsFromDate(v.toDateTime());
            quint64 bits;
            std::memcpy(&bits, &d, 8);
            out->append(char(0x33));
            appendUInt(out, bits, 8);
            break;
        }
        case Scalar::Data: {
            const QByteArray data = v.toByteArray();
            appendMarker(out, 0x4, quint64(data.size()));
            out->append(data);
            break;
        }
        case Scalar::String: {
            const QString& s = *static_cast<const QString*>(v.constData());
            bool ascii = true;
            for (QChar c : s)
                if (c.unicode() > 0x7F) {
                    ascii = false;
                    break;
                }
            if (ascii) {
                appendMarker(out, 0x5, quint64(s.size()));
                out->append(s.toLatin1());
            } else {
                appendMarker(out, 0x6, quint64(s.size()));
                const qsizetype at = out->size();
                out->resize(at + s.size() * 2);
                qToBigEndian<char16_t>(s.utf16(), s.size(), out->data() + at);
            }
            break;
        }
        case Scalar::Uid: {
            const quint64 uid = v.value<PropertyListUid>().value;
            const unsigned bytes = bytesFor(uid);
            out->append(char(0x80 | (bytes - 1)));
            appendUInt(out, uid, bytes);
            break;
        }
        case Scalar::None:
            break;
        }
    }

    static void writeUnsigned(QByteArray* out, quint64 n)
    {
        if (n > quint64(std::numeric_limits<qlonglong>::max())) {
            out->append(char(0x14));
            appendUInt(out, 0, 8);
            appendUInt(out, n, 8);
            return;
        }
        const unsigned bytes = bytesFor(n);
        const unsigned power = bytes == 1 ? 0 : bytes == 2 ? 1 : bytes == 4 ? 2 : 3;
        out->append(char(0x10 | power));
        appendUInt(out, n, bytes);
    }

    const PropertyListLimits& m_limits;
    std::vector<Entry> m_entries;
    std::deque<QVariant> m_kept;
    unsigned m_refSize = 1;
    QString m_failure;
};

bool looksBinary(const QByteArray& head)
{
    return head.startsWith(QByteArray(binaryMagic, binaryMagicSize));
}

QVariant parseBinary(const QByteArray& data, QString* error, const PropertyListLimits& limits)
{
    BinaryReader reader(data, limits);
    return reader.read(error);
}

} // namespace

QVariant parsePropertyList(const QByteArray& data, QString* errorDescription,
                           PropertyListFormat* format, const PropertyListLimits& limits)
{
    if (qint64(data.size()) > limits.maxInputBytes) {
        setError(errorDescription,
                 QStringLiteral("property list larger than %1 bytes").arg(limits.maxInputBytes));
        return {};
    }
    if (data.isEmpty()) {
        setError(errorDescription, QStringLiteral("property list: no data"));
        return {};
    }
    if (looksBinary(data)) {
        if (format)
            *format = PropertyListFormat::Binary;
        return parseBinary(data, errorDescription, limits);
    }
    if (format)
        *format = PropertyListFormat::Xml;
    if (std::optional<QVariant> fast = FastXmlReader(data, limits).read())
        return std::move(*fast);
    QXmlStreamReader xml(data);
    return parseXml(xml, errorDescription, limits);
}

QVariant parsePropertyList(QIODevice* device, QString* errorDescription, PropertyListFormat* format,
                           const PropertyListLimits& limits)
{
    if (!device || !device->isReadable()) {
        setError(errorDescription, QStringLiteral("property list: cannot read"));
        return {};
    }
    if (!device->isSequential() && device->size() - device->pos() > limits.maxInputBytes) {
        setError(errorDescription,
                 QStringLiteral("property list larger than %1 bytes").arg(limits.maxInputBytes));
        return {};
    }
    const QByteArray head = device->peek(binaryMagicSize);
    if (device->isSequential() || looksBinary(head) || head.isEmpty()) {
        const QByteArray data = device->read(limits.maxInputBytes + 1);
        return parsePropertyList(data, errorDescription, format, limits);
    }
    if (format)
        *format = PropertyListFormat::Xml;
    const qint64 start = device->pos();
    if (std::optional<QVariant> fast = FastXmlReader(device, limits).read())
        return std::move(*fast);
    if (!device->seek(start)) {
        setError(errorDescription, QStringLiteral("property list: cannot read"));
        return {};
    }
    QXmlStreamReader xml(device);
    return parseXml(xml, errorDescription, limits);
}

QByteArray serializePropertyList(const QVariant& value, PropertyListFormat format,
                                 QString* errorDescription, const PropertyListLimits& limits)
{
    if (format == PropertyListFormat::Binary) {
        QByteArray out;
        BinaryWriter writer(limits);
        if (!writer.write(value, &out, errorDescription))
            return {};
        return out;
    }
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    if (!writePropertyList(value, &buffer, format, errorDescription, limits))
        return {};
    buffer.close();
    return out;
}

bool writePropertyList(const QVariant& value, QIODevice* device, PropertyListFormat format,
                       QString* errorDescription, const PropertyListLimits& limits)
{
    if (!device || !device->isWritable()) {
        setError(errorDescription, QStringLiteral("property list: cannot write"));
        return false;
    }
    if (format == PropertyListFormat::Binary) {
        QByteArray out;
        BinaryWriter writer(limits);
        if (!writer.write(value, &out, errorDescription))
            return false;
        if (device->write(out) != out.size()) {
            setError(errorDescription, QStringLiteral("could not write the property list"));
            return false;
        }
        return true;
    }
    XmlWriter writer(device, limits);
    return writer.write(value, errorDescription);
}

} // namespace platform
