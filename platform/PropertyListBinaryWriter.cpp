// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "platform/PropertyListBinaryWriter.h"

#include "platform/PropertyListCommon.h"

#include <QStringList>
#include <QtEndian>

#include <cmath>
#include <cstring>
#include <deque>
#include <limits>
#include <vector>

namespace platform::plist {

namespace {

// Turns a QVariant tree into the binary "bplist00" form in two passes. The first walks the tree,
// numbers the values and records which numbers a container refers to; the second writes the
// objects in that order and notes where each starts. Two passes are needed because the width of a
// reference depends on the total count of objects. The offset table and trailer come last. The
// object list is not reset, so one instance serves one write, and the limits must outlive it.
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
        // The highest index decides the width, so 256 objects still fit one-byte references and
        // 257 need two. The subtraction cannot wrap, since collecting adds at least the root.
        m_refSize = bytesFor(count - 1);
        out->clear();
        out->append(binaryMagic, binaryMagicSize);
        std::vector<quint64> offsets;
        offsets.reserve(count);
        for (const Entry& entry : m_entries) {
            offsets.push_back(quint64(out->size()));
            writeObject(entry, out);
            // Nothing larger than its reader accepts is built: the memory stays bounded too.
            if (out->size() > m_limits.maxInputBytes) {
                out->clear();
                setError(error, QStringLiteral("Property list larger than %1 bytes")
                                    .arg(m_limits.maxInputBytes));
                return false;
            }
        }
        const quint64 tableAt = quint64(out->size());
        // The table starts after the last object, so a width that holds its position holds each
        // offset too.
        const unsigned offsetSize = bytesFor(tableAt);
        for (quint64 offset : offsets)
            appendUInt(out, offset, offsetSize);
        // Zeroing leaves the unused leading bytes defined. The root index is 0 because collect()
        // adds a value before its children.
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
    // One object to be written. With both flags false it is a scalar read through value; a
    // container is written from refs alone.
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

    // Only powers of two come back, because integer markers store the width as an exponent: 70000
    // takes four bytes, not three.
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
        // Most significant byte first: 300 in two bytes gives 0x01 0x2C. The shift is signed so
        // that the loop can end by dropping below zero.
        for (int shift = int(bytes - 1) * 8; shift >= 0; shift -= 8)
            out->append(char((value >> shift) & 0xFF));
    }

    // Lengths up to 14 sit in the low half of the marker byte. From 15 on that half is 0xF and an
    // integer object with the length follows, so 300 bytes of data start 0x4F 0x11 0x01 0x2C.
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
        // A deque does not move its elements when it grows at the end, as a vector may, so
        // pointers handed out earlier stay valid.
        m_kept.push_back(std::move(value));
        return &m_kept.back();
    }

    // Numbers the objects depth first; a container's children follow it. Recursion is
    // bounded by limits.maxDepth.
    bool collect(const QVariant& value, int depth)
    {
        // Nested calls grow m_entries and may move it, so the entry is found again by index, not
        // through a reference.
        const quint64 index = m_entries.size();
        m_entries.push_back(Entry{&value, false, false, {}});
        QVariantMap map;
        QVariantList list;
        if (asMap(value, &map) || asList(value, &list)) {
            // The root sits at depth 0, so a limit of 1 allows a root array of scalars but no
            // container inside it.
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
                // A dictionary's keys are numbered before its values. If a root dictionary has two
                // keys and its first value is an array of two scalars, the keys get 1 and 2, the
                // array 3, its items 4 and 5, the second value 6, and refs becomes 1, 2, 3, 6.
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
        // Refusing here lets writeObject() rely on each scalar having a known kind.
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
            // Negative numbers take the full eight bytes in two's complement, since the format
            // reads shorter integers as unsigned.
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
                // The length counts UTF-16 units, not bytes, so a single U+00E9 is written 0x61
                // 0x00 0xE9, and a character beyond U+FFFF counts as two.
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
            // The low half of the marker is the byte count less one, not an exponent: 300 becomes
            // 0x81 0x01 0x2C.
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
        // Eight-byte integers are read as signed, so a value above the signed maximum gets sixteen
        // bytes with a zero upper half.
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

} // namespace

bool writeBinary(const QVariant& value, QByteArray* out, QString* error,
                 const PropertyListLimits& limits)
{
    BinaryWriter writer(limits);
    return writer.write(value, out, error);
}

} // namespace platform::plist
