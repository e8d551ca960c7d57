// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "platform/PropertyListBinaryReader.h"

#include "platform/PropertyListCommon.h"

#include <QStringList>
#include <QtEndian>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace platform::plist {

namespace {

// Binary reading. Every offset, count and reference is checked against the file before it
// is used; objects are visited with an explicit stack and each is converted once, so shared
// objects stay shared and cycles are found.

class BinaryReader
{
public:
    // Borrows the bytes and the limits without copying either, so both must outlive the reader.
    // The sizes and tables stay empty until read() has checked the trailer.
    BinaryReader(const QByteArray& data, const PropertyListLimits& limits)
        : m_data(reinterpret_cast<const uchar*>(data.constData())), m_size(quint64(data.size())),
          m_limits(limits)
    {}

    QVariant read(QString* error);

private:
    // An object goes from Unseen to Done directly if it is a leaf, or through Open while its
    // container is on the stack. Meeting an Open object again means that it contains itself.
    enum class State : quint8
    {
        Unseen,
        Open,
        Done
    };

    // One container under construction. It replaces a recursive call: next records how far the
    // references have been worked through, so the loop in read() can leave the frame for a child
    // and resume it later.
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

    // Keeps the first failure, the one nearest the cause, and returns false so that callers can
    // fail and return in one statement.
    bool fail(const QString& what)
    {
        if (m_failure.isEmpty())
            m_failure = QStringLiteral("binary property list: %1").arg(what);
        return false;
    }

    // Assembles a big-endian number, so the bytes 01 02 give 258. It checks no bounds: the caller
    // must have verified the range, and more than 8 bytes would push the high ones out.
    quint64 readUInt(quint64 at, unsigned bytes) const
    {
        quint64 value = 0;
        for (unsigned i = 0; i < bytes; ++i)
            value = (value << 8) | m_data[at + i];
        return value;
    }

    // Tests a range against the object area, which ends where the offset table starts. Subtracting
    // on the right avoids computing at + bytes, which could wrap around for a huge length and
    // appear to fit.
    bool fits(quint64 at, quint64 bytes) const
    {
        return at <= m_objectsEnd && bytes <= m_objectsEnd - at;
    }

    bool objectOffset(quint64 object, quint64* offset);
    bool readLength(quint64 at, unsigned info, quint64* length, quint64* bodyAt);
    bool readRef(quint64 at, quint64* object);
    bool readLeaf(quint64 object, quint64 offset, uchar marker, QVariant* value);
    // Types 0xB and 0xC are opened like the array type 0xA and become lists; only 0xD becomes a
    // map.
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
    // This vector and the two after it are indexed by object number and sized together in read().
    // An entry here is meaningful once its state is Done.
    std::vector<QVariant> m_values;
    std::vector<State> m_states;
    std::vector<qint64> m_expanded;
    QString m_failure;
};

// The table lookup needs no bounds check of its own, because read() has verified that the entries
// of all m_objectCount objects lie before the trailer. The offset found there is untrusted and
// must fall between the magic and the offset table.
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

// A low nibble of 0 to 14 is the length itself; 15 says that an integer object with the length
// follows. For 5F 10 14 the second marker announces one byte, so the length is 20 and the body
// starts at at + 3.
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

// The position is not checked here, since openContainer() has verified the whole reference array.
// The number read is checked, because it will index the per-object tables.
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
            // A 16-byte negative number has its high half filled with ones, so it is refused here
            // as well.
            if (high != 0)
                return fail(QStringLiteral("integer out of range"));
            *value = low > quint64(std::numeric_limits<qlonglong>::max())
                         ? QVariant(qulonglong(low))
                         : QVariant(qlonglong(low));
            return true;
        }
        // A single byte FF gives 255, while eight bytes of FF give -1 through the conversion to
        // qlonglong.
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
            // The bits are assembled as an integer and then copied into the float, which gives the
            // right value on either host byte order and avoids an unaligned read.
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
        // For type 0x6 the length counts UTF-16 units of two bytes. The division comes first
        // because length * unit could wrap: a length of 2^63 would become 0 bytes and pass fits().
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
        // The nibble holds the byte count minus one, so marker 0x81 is followed by two bytes.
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

// Checks the container's header and reference array and prepares the frame, without looking at any
// child. A dictionary stores all its key references first and then all its value references, hence
// two per entry.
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
    // Must precede the reserve calls below, so that a count above the limit cannot cause a large
    // allocation.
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

// The child must be Done. Its full node count is added even when the object is shared: an array of
// 1000 references to one array of 1000 strings counts 1 + 1000 * 1001 = 1001001 nodes, however few
// objects the file stores.
bool BinaryReader::takeChild(Frame& frame, quint64 child)
{
    frame.expanded += m_expanded[child];
    if (frame.expanded > m_limits.maxExpandedNodes)
        return fail(QStringLiteral("the tree would be too large"));
    const QVariant& value = m_values[child];
    if (!frame.isDict) {
        frame.list.append(value);
    } else if (frame.next < frame.count) {
        // Needed besides the marker test in visit(), which returns early for objects already
        // converted. An integer first used as an array element and later as a key is caught here.
        if (value.typeId() != QMetaType::QString)
            return fail(QStringLiteral("dictionary key is not a string"));
        frame.keys.append(value.toString());
    } else {
        // Values pair with keys by position: with three entries, next = 4 is the second value and
        // takes key 4 - 3 = 1. A repeated key keeps its last value.
        frame.map.insert(frame.keys.at(qsizetype(frame.next - frame.count)), value);
    }
    ++frame.next;
    return true;
}

// Validates the trailer, sizes the per-object tables, then walks the objects depth first from the
// top one. The helpers rely on the trailer checks, so these must all pass before the first visit.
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
    // Zero would cause a division by zero in the checks that follow, and more than 8 bytes would
    // not fit the 64-bit result of readUInt().
    auto validSize = [](unsigned s) { return s >= 1 && s <= 8; };
    if (!validSize(m_offsetSize) || !validSize(m_refSize)) {
        fail(QStringLiteral("bad trailer"));
        return finish();
    }
    // The order matters: the table is known to start no later than the trailer before the
    // subtraction, which could otherwise wrap. Dividing the remaining space avoids overflow from
    // multiplying an arbitrary object count.
    if (m_objectCount == 0 || top >= m_objectCount || m_offsetTable < binaryMagicSize + 1 ||
        m_offsetTable > trailer || m_objectCount > (trailer - m_offsetTable) / m_offsetSize) {
        fail(QStringLiteral("bad trailer"));
        return finish();
    }
    // Bounds the three tables allocated below, before any of them is sized.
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
        // Counts the containers open at this moment; with a limit of 512, the 513th nested one is
        // refused. Leaves take no stack entry.
        if (int(stack.size()) >= m_limits.maxDepth)
            return fail(QStringLiteral("nested deeper than %1").arg(m_limits.maxDepth));
        Frame frame;
        if (!openContainer(object, offset, marker, &frame))
            return false;
        m_states[object] = State::Open;
        stack.push_back(std::move(frame));
        return true;
    };

    // If the top object is a leaf, the stack stays empty, the loop is skipped and the leaf itself
    // is the result.
    if (!visit(top, false))
        return finish();
    while (!stack.empty()) {
        Frame& frame = stack.back();
        const quint64 total = frame.isDict ? frame.count * 2 : frame.count;
        // An empty container has a total of 0 and finishes on its first turn.
        if (frame.next == total) {
            Frame done = std::move(stack.back());
            stack.pop_back();
            m_values[done.object] =
                done.isDict ? QVariant(std::move(done.map)) : QVariant(std::move(done.list));
            m_states[done.object] = State::Done;
            m_expanded[done.object] = done.expanded;
            // The parent's next still points at this child's reference; takeChild() stores the
            // value and only then advances.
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
        // An unchanged depth means that the child is already Done, as a leaf or a shared object,
        // and can be taken now. A newly opened container is taken when it finishes. The code uses
        // stack.back() because visit() may have grown the vector and invalidated frame.
        if (stack.size() == depthBefore && !takeChild(stack.back(), child))
            return finish();
    }
    QVariant result = m_values[top];
    m_values.clear();
    return result;
}

} // namespace

QVariant readBinary(const QByteArray& data, QString* error, const PropertyListLimits& limits)
{
    BinaryReader reader(data, limits);
    return reader.read(error);
}

} // namespace platform::plist
