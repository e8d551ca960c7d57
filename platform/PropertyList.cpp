// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "platform/PropertyList.h"

#include "platform/PropertyListBinaryReader.h"
#include "platform/PropertyListBinaryWriter.h"
#include "platform/PropertyListCommon.h"
#include "platform/PropertyListXmlReader.h"
#include "platform/PropertyListXmlWriter.h"

#include <QBuffer>
#include <QIODevice>
#include <QXmlStreamReader>

#include <algorithm>

namespace platform {

namespace {

// Routes property lists between QVariant trees and the binary or XML codecs in the plist
// namespace. Reading applies the size cap, tells the form by the leading magic bytes, and for XML
// tries a fast reader first; when that answers nothing, the stream reader goes over the same input
// from its start. The device overload hands binary, sequential and empty input to the byte-array
// overload and parses other input in place. Writing passes the tree to the codec of the requested
// form, and both writing functions share one XML path through a device.
bool looksBinary(const QByteArray& head)
{
    return head.startsWith(QByteArray(plist::binaryMagic, plist::binaryMagicSize));
}

} // namespace

QVariant parsePropertyList(const QByteArray& data, QString* errorDescription,
                           PropertyListFormat* format, const PropertyListLimits& limits)
{
    if (qint64(data.size()) > limits.maxInputBytes) {
        plist::setError(
            errorDescription,
            QStringLiteral("property list larger than %1 bytes").arg(limits.maxInputBytes));
        return {};
    }
    if (data.isEmpty()) {
        plist::setError(errorDescription, QStringLiteral("property list: no data"));
        return {};
    }
    if (looksBinary(data)) {
        if (format)
            *format = PropertyListFormat::Binary;
        return plist::readBinary(data, errorDescription, limits);
    }
    if (format)
        *format = PropertyListFormat::Xml;
    // The fast reader is given no error argument, so an empty answer only means the stream reader
    // must decide; that one supplies the message if the input is bad.
    if (std::optional<QVariant> fast = plist::readCommonXml(data, limits))
        return std::move(*fast);
    QXmlStreamReader xml(data);
    return plist::readXmlWithStreamReader(xml, errorDescription, limits);
}

QVariant parsePropertyList(QIODevice* device, QString* errorDescription, PropertyListFormat* format,
                           const PropertyListLimits& limits)
{
    if (!device || !device->isReadable()) {
        plist::setError(errorDescription, QStringLiteral("property list: cannot read"));
        return {};
    }
    // Only the bytes from the current position onward count against the cap. A sequential device
    // has no usable size, so its check waits until the data has been read.
    if (!device->isSequential() && device->size() - device->pos() > limits.maxInputBytes) {
        plist::setError(
            errorDescription,
            QStringLiteral("property list larger than %1 bytes").arg(limits.maxInputBytes));
        return {};
    }
    const QByteArray head = device->peek(plist::binaryMagicSize);
    // The XML path below may need to seek back for a second pass, which a sequential device cannot
    // do, so such input is held in memory. An empty head goes this way too and gets the "no data"
    // message.
    if (device->isSequential() || looksBinary(head) || head.isEmpty()) {
        // A file's size is known: a buffer of the cap's size would be allocated for nothing.
        const qint64 wanted = device->isSequential() ? limits.maxInputBytes + 1
                                                     : std::min(limits.maxInputBytes + 1,
                                                                device->size() - device->pos());
        // Asking for one byte beyond the cap makes oversized input visible: with a cap of 100, a
        // longer stream yields 101 bytes and the overload below refuses it.
        const QByteArray data = device->read(wanted);
        return parsePropertyList(data, errorDescription, format, limits);
    }
    if (format)
        *format = PropertyListFormat::Xml;
    // The fast reader consumes the device, so the start is kept for the stream reader's second
    // pass.
    const qint64 start = device->pos();
    if (std::optional<QVariant> fast = plist::readCommonXml(device, limits))
        return std::move(*fast);
    if (!device->seek(start)) {
        plist::setError(errorDescription, QStringLiteral("property list: cannot read"));
        return {};
    }
    QXmlStreamReader xml(device);
    return plist::readXmlWithStreamReader(xml, errorDescription, limits);
}

QByteArray serializePropertyList(const QVariant& value, PropertyListFormat format,
                                 QString* errorDescription, const PropertyListLimits& limits)
{
    if (format == PropertyListFormat::Binary) {
        QByteArray out;
        if (!plist::writeBinary(value, &out, errorDescription, limits))
            return {};
        return out;
    }
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    // On failure the buffer may hold the beginning of a list; returning an empty array drops it.
    if (!writePropertyList(value, &buffer, format, errorDescription, limits))
        return {};
    buffer.close();
    return out;
}

bool writePropertyList(const QVariant& value, QIODevice* device, PropertyListFormat format,
                       QString* errorDescription, const PropertyListLimits& limits)
{
    if (!device || !device->isWritable()) {
        plist::setError(errorDescription, QStringLiteral("property list: cannot write"));
        return false;
    }
    // The binary form is built completely in memory first, so a value that cannot be encoded fails
    // before the device has received a byte.
    if (format == PropertyListFormat::Binary) {
        QByteArray out;
        if (!plist::writeBinary(value, &out, errorDescription, limits))
            return false;
        if (device->write(out) != out.size()) {
            plist::setError(errorDescription, QStringLiteral("could not write the property list"));
            return false;
        }
        return true;
    }
    return plist::writeXml(value, device, errorDescription, limits);
}

} // namespace platform
