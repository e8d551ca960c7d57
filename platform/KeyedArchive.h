// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: LGPL-2.1-or-later

#pragma once

#include "platform/PlatformExport.h"
#include "platform/PropertyList.h"

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <optional>
#include <vector>

class QIODevice;

namespace platform {

class KeyedArchiver;
class KeyedUnarchiver;

// What an object's encodeWithCoder / initWithCoder is handed. Keyed coders answer
// themselves from keyedArchiver() / keyedUnarchiver(); a sequential coder answers null from
// both, so an object that only knows the keyed form can tell and refuse.
class VQ_PLATFORM_EXPORT Coder
{
public:
    virtual ~Coder();
    virtual KeyedArchiver* keyedArchiver() { return nullptr; }
    virtual KeyedUnarchiver* keyedUnarchiver() { return nullptr; }
    bool allowsKeyedCoding() { return keyedArchiver() || keyedUnarchiver(); }
};

// A sequential (non-keyed) coder. Nothing here writes or reads that form; it exists so that
// objects meet a coder that is not keyed and take their refusal path.
class VQ_PLATFORM_EXPORT SequentialCoder : public Coder
{};

// Writes the keyed-archive property-list form: "$archiver" "NSKeyedArchiver", "$version"
// 100000, "$top" with the top-level values, "$objects" with "$null" at index 0, references
// as UIDs, and one "$class" record ("$classname", "$classes") per class. Strings go into
// "$objects" as plain strings, dates as NSDate records ("NS.time", seconds since 2001-01-01),
// arrays as NSMutableArray records ("NS.objects"), integers inline, absent values as UID 0.
//
// The encode operations write into the record being encoded: the top level at first, an
// element's record while encodeObjectArray() calls back for it.
class VQ_PLATFORM_EXPORT KeyedArchiver : public Coder
{
public:
    KeyedArchiver();
    ~KeyedArchiver() override;
    KeyedArchiver(const KeyedArchiver&) = delete;
    KeyedArchiver& operator=(const KeyedArchiver&) = delete;

    KeyedArchiver* keyedArchiver() override { return this; }

    // A null string is written as the nil reference.
    void encodeString(const QString& value, const QString& key);
    // An absent or invalid date is written as the nil reference.
    void encodeDate(const std::optional<QDateTime>& value, const QString& key);
    void encodeInt32(qint32 value, const QString& key);
    void encodeInt64(qint64 value, const QString& key);
    void encodeDouble(double value, const QString& key);
    void encodeBool(bool value, const QString& key);
    // Writes an array of count records under key. For element i, encodeElement(i) is called
    // with this archiver on a new record of the class chain classes (most derived first, for
    // example {"VQWatcher", "NSObject"}).
    void encodeObjectArray(const QString& key, qsizetype count, const QStringList& classes,
                           const std::function<void(qsizetype index)>& encodeElement);

    // The finished archive as a property-list tree. Ends the encoding.
    QVariant finishEncoding();
    // The finished archive serialised; empty with *error set on failure. Ends the encoding.
    QByteArray encodedData(PropertyListFormat format = PropertyListFormat::Xml,
                           QString* error = nullptr);
    // The finished archive serialised into a device. Ends the encoding.
    bool writeTo(QIODevice* device, PropertyListFormat format = PropertyListFormat::Xml,
                 QString* error = nullptr);

private:
    PropertyListUid addObject(QVariant object);
    PropertyListUid classReference(const QStringList& classes);
    void put(const QString& key, QVariant value);

    QVariantList m_objects;
    std::vector<QVariantMap> m_records; // the top level, then the records being encoded
    QHash<QString, PropertyListUid> m_classes;
    // Long strings already in the objects, by the text they share (its data and length): a
    // text that many records hold is archived once and referenced from each.
    QHash<QPair<const void*, qsizetype>, PropertyListUid> m_sharedStrings;
};

// Reads the keyed-archive form, XML or binary, as the original platform and KeyedArchiver
// write it. Strings may be inline or NSString / NSMutableString records ("NS.string"),
// arrays NSArray or NSMutableArray records, dates NSDate records, integers inline or by
// reference; objects may be shared.
//
// The decode operations read from the record being decoded: the top level at first, an
// element's record while decodeObjectArray() calls back for it. A missing key or the nil
// reference reads as absent (0 for numbers); a value of the wrong kind, or a reference out of
// range, reads as absent too and counts as a problem (problemCount()), so a caller can say
// once that something was skipped.
class VQ_PLATFORM_EXPORT KeyedUnarchiver : public Coder
{
public:
    KeyedUnarchiver();
    ~KeyedUnarchiver() override;
    KeyedUnarchiver(const KeyedUnarchiver&) = delete;
    KeyedUnarchiver& operator=(const KeyedUnarchiver&) = delete;

    KeyedUnarchiver* keyedUnarchiver() override { return this; }

    // Opens archive bytes, a device's content or a parsed tree. Answers false, with one
    // description in *error, when it is no property list or no keyed archive.
    bool open(const QByteArray& data, QString* error = nullptr,
              const PropertyListLimits& limits = {});
    bool open(QIODevice* device, QString* error = nullptr, const PropertyListLimits& limits = {});
    bool openTree(const QVariant& archive, QString* error = nullptr);

    bool containsValueForKey(const QString& key) const;
    QString decodeString(const QString& key);
    std::optional<QDateTime> decodeDate(const QString& key);
    qint32 decodeInt32(const QString& key);
    qint64 decodeInt64(const QString& key);
    bool decodeBool(const QString& key);
    // Reads the array under key. For each element that is a record of className (or of a
    // class derived from it), decodeElement() is called with this unarchiver on that record;
    // other elements are skipped as problems, and so is every reference to a record after the
    // first (each record is decoded once). Answers false when key holds no array (a missing
    // key is no problem; another kind of value is).
    bool decodeObjectArray(const QString& key, const QString& className,
                           const std::function<void()>& decodeElement);

    // Values skipped or read as absent because they had the wrong kind, since open().
    int problemCount() const { return m_problems; }
    // A description of the first of them.
    QString firstProblem() const { return m_firstProblem; }

    // Ends the decoding and lets go of the archive.
    void finishDecoding();

private:
    const QVariant* valueForKey(const QString& key) const;
    // Follows a reference into "$objects"; nullptr for nil. A value that is no reference is
    // answered as it is.
    const QVariant* resolve(const QVariant& value, bool* outOfRange) const;
    const QVariantMap* record(const QVariant& value) const;
    bool isKindOf(const QVariantMap& record, const QString& className) const;
    void problem(const QString& key, const QString& what);
    std::optional<qint64> decodeInteger(const QString& key);

    QVariant m_archive;
    const QVariantList* m_objects = nullptr;
    std::vector<const QVariantMap*> m_records;
    int m_problems = 0;
    QString m_firstProblem;
};

} // namespace platform
