// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "platform/PropertyListXmlReader.h"

#include "platform/PropertyListCommon.h"

#include <QIODevice>
#include <QStringList>
#include <QTimeZone>
#include <QXmlStreamReader>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace platform::plist {

namespace {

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

QVariant parseXmlTokens(QXmlStreamReader& xml, QString* error, const PropertyListLimits& limits)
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

} // namespace

std::optional<QVariant> readCommonXml(const QByteArray& data, const PropertyListLimits& limits)
{
    return FastXmlReader(data, limits).read();
}

std::optional<QVariant> readCommonXml(QIODevice* device, const PropertyListLimits& limits)
{
    return FastXmlReader(device, limits).read();
}

QVariant readXmlWithStreamReader(QXmlStreamReader& xml, QString* error,
                                 const PropertyListLimits& limits)
{
    return parseXmlTokens(xml, error, limits);
}

} // namespace platform::plist
