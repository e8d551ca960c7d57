// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "platform/PropertyListXmlWriter.h"

#include "platform/PropertyListCommon.h"

#include <QIODevice>
#include <QStringEncoder>
#include <QStringList>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace platform::plist {

namespace {

// Writes the XML form straight into bytes, laid out as QXmlStreamWriter's auto-formatting
// does (tab indentation, one element per line), with the same escaping. Output goes to the
// device in pieces, so a large list needs no second copy of itself in memory.
class XmlWriter
{
public:
    // Keeps the device pointer and a reference to the limits, so both must outlive the writer. A
    // recorded failure is not cleared again, which is why writeXml builds a new writer for each
    // document.
    XmlWriter(QIODevice* device, const PropertyListLimits& limits)
        : m_device(device), m_limits(limits)
    {}

    // The walk over the value fills m_out, and the steps that write text hand it to the device
    // once it reaches flushSize. When this returns false the device may already hold the start of
    // a document, so its content must not be taken as complete.
    bool write(const QVariant& value, QString* error)
    {
        // The checks against flushSize come after an append, so the buffer can overshoot it. The
        // extra quarter (262144 + 65536 = 327680 bytes) takes up a moderate overshoot without a
        // new allocation.
        m_out.reserve(flushSize + flushSize / 4);
        // There is no line feed after the plist tag, because each element starts its own line
        // through newLine.
        m_out.append("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                     "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                     "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
                     "<plist version=\"1.0\">");
        if (!writeValue(value, 0)) {
            setError(error, m_failure);
            return false;
        }
        m_out.append("\n</plist>\n");
        // The flushes during the walk ignore their result, so a device error from any earlier
        // piece is reported here.
        if (!flush()) {
            setError(error, QStringLiteral("could not write the property list"));
            return false;
        }
        return true;
    }

private:
    static constexpr qsizetype flushSize = 1 << 18;

    // Returns false so that a caller can end with "return fail(...)". The first message is kept,
    // since it names the cause.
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
        // A short write counts as a failure just like -1. After one failure the later pieces are
        // dropped instead of sent, so the device does not get text with a gap in it.
        if (!m_writeFailed && m_device->write(m_out) != m_out.size())
            m_writeFailed = true;
        // Unlike clear(), resize(0) keeps the allocated memory for the next piece.
        m_out.resize(0);
        return !m_writeFailed;
    }

    // A new line indented to depth (the plist element is at depth 0).
    void newLine(int depth)
    {
        static const char tabs[] = "\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t";
        // Leaves out the terminating zero, which gives 16 tabs. Depth 0 gets one tab; depth 17
        // needs 18, appended as 16 and then 2.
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
        // Working in pieces bounds the room set aside at about 16384 * 6 = 98304 bytes, however
        // long the string is.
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
            // Must be fetched again for each piece, after the resize, because growing the buffer
            // may move it.
            char* const first = m_out.data();
            char* out = first + old;
            for (qsizetype i = start; i < end; ++i) {
                const char16_t c = s[i];
                if (c < 0x80) {
                    // The characters that need an entity or are refused all lie below 0x3f ('>' is
                    // 0x3e), so letters take this short path without the switch.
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
                        // Tab and line feed may stand as they are. The other control characters
                        // that get here cannot appear in XML 1.0, not even as character
                        // references.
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
                    // Skips the low half, which has just been used. For example, D83D DE00 is
                    // U+1F600 and goes out as F0 9F 98 80.
                    ++i;
                    *out++ = char(0xF0 | (code >> 18));
                    *out++ = char(0x80 | ((code >> 12) & 0x3F));
                    *out++ = char(0x80 | ((code >> 6) & 0x3F));
                    *out++ = char(0x80 | (code & 0x3F));
                } else {
                    // Reached by a surrogate without its partner and by U+FFFE and U+FFFF.
                    m_out.resize(out - first);
                    return fail(QStringLiteral("Property list invalid for format (a string holds "
                                               "a character that XML cannot carry)"));
                }
            }
            // Gives back the room that was not used: "abc<" sets aside 24 bytes and keeps 7,
            // "abc&lt;".
            m_out.resize(out - first);
            start = end;
            if (m_out.size() >= flushSize)
                flush();
        }
        return true;
    }

    // Only the text is escaped; the element name goes out as it stands. The text sits directly
    // between the tags, since added white space would become part of the string.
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

    // The text is appended without escaping, so callers must pass only content free of markup
    // characters, such as digits, dates or base64.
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
        // The two exact container types are read in place through constData, which avoids a copy.
        // Other types get their chance through asMap and asList below, and only then count as
        // scalars.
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
            // NaN and the infinities are spelled out by hand. Finite values get the shortest
            // digits that read back as the same double, so 0.1 stays "0.1".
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
            // The cast relies on scalarKind giving String only for a variant that really holds a
            // QString.
            return writeTextElement("string", *static_cast<const QString*>(value.constData()),
                                    depth);
        case Scalar::Date: {
            // The year is checked after the change to UTC, because that is what gets written:
            // 00:30 on 1 January 10000 at +01:00 is still in 9999 and passes.
            const QDateTime date = value.toDateTime().toUTC();
            // The XML form has four-digit years, and its reader takes no others; the binary
            // form holds any date.
            if (date.date().year() < 1 || date.date().year() > 9999)
                return fail(QStringLiteral("Property list invalid for format (a date outside "
                                           "the years 1 to 9999)"));
            // The pattern has no field for fractions of a second, so 12:00:00.750 is written as
            // 12:00:00Z.
            writeLatin1Element(
                "date", date.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ssZ")).toUtf8(), depth);
            return true;
        }
        case Scalar::Data:
            writeLatin1Element("data", value.toByteArray().toBase64(), depth);
            return true;
        case Scalar::Uid:
            // A UID becomes a dictionary with the single key CF$UID and an integer, laid out the
            // way writeMap lays out its entries.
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
        // With maxDepth 2, containers at depths 0 and 1 pass and one at depth 2 is refused.
        // Scalars are not checked.
        if (depth < m_limits.maxDepth)
            return false;
        fail(QStringLiteral("Property list nested deeper than %1").arg(m_limits.maxDepth));
        return true;
    }

    bool writeMap(const QVariantMap& map, int depth)
    {
        // Comes before the test for an empty map, so empty containers count towards the depth as
        // well.
        if (tooDeep(depth))
            return false;
        if (map.isEmpty()) {
            writeEmptyElement("dict", depth);
            return true;
        }
        newLine(depth);
        m_out.append("<dict>");
        // QVariantMap iterates in key order, so the order of the output does not depend on the
        // order of insertion. Key and value are siblings, both one level deeper than the dict.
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
        // The first item that fails ends the walk with the array tag still open; write then gives
        // up on the whole document.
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
    // Empty means that nothing has failed so far, so a message passed to fail must not be empty.
    QString m_failure;
};

} // namespace

bool writeXml(const QVariant& value, QIODevice* device, QString* error,
              const PropertyListLimits& limits)
{
    XmlWriter writer(device, limits);
    return writer.write(value, error);
}

} // namespace platform::plist
