// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "platform/KeyedArchive.h"

#include <QBuffer>
#include <QIODevice>
#include <QTimeZone>

#include <cmath>
#include <limits>

namespace platform {

namespace {

// Writes and reads keyed archives as property-list trees: a flat object table whose entries refer
// to each other by index, and a top-level dictionary. Both classes keep a stack of records whose
// last entry is the current one. The array methods push a record around the element callback, so
// the same encode and decode calls work at the top level and inside elements. An archiver serves
// for one archive, because finishEncoding takes away the record that put() writes to. An
// unarchiver needs a successful open first; bad values are then counted by problem() and decoding
// goes on.
const QString archiverKey = QStringLiteral("$archiver");
const QString versionKey = QStringLiteral("$version");
const QString topKey = QStringLiteral("$top");
const QString objectsKey = QStringLiteral("$objects");
const QString classKey = QStringLiteral("$class");
const QString classNameKey = QStringLiteral("$classname");
const QString classesKey = QStringLiteral("$classes");
const QString nullObject = QStringLiteral("$null");
const QString archiverName = QStringLiteral("NSKeyedArchiver");
constexpr qint64 archiveVersion = 100000;

// Beyond this many seconds from 2001 a QDateTime's millisecond count would overflow.
constexpr double maxDateSeconds = 1e14;

// The id of a custom type is only known at run time, so it is looked up once and kept.
int uidTypeId()
{
    static const int id = qMetaTypeId<PropertyListUid>();
    return id;
}

// Nothing is converted: another stored type gives null. The caller must pair T with the matching
// type id, as the cast is unchecked. The result points into the variant and lasts only while that
// variant is neither changed nor destroyed.
template <typename T> const T* as(const QVariant* value, QMetaType::Type type)
{
    if (!value || value->typeId() != type)
        return nullptr;
    return static_cast<const T*>(value->constData());
}

// Booleans do not count as integers here; decodeInteger accepts them by a case of its own.
bool isInteger(const QVariant& v)
{
    return v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::ULongLong ||
           v.typeId() == QMetaType::Int || v.typeId() == QMetaType::UInt;
}

} // namespace

Coder::~Coder() = default;

// ---------------------------------------------------------------------------------------

KeyedArchiver::KeyedArchiver()
{
    // Taking slot 0 for the null marker lets uid 0 mean "no value", so real objects start at 1.
    // The record added next is the top-level dictionary, which stays at the bottom of the stack.
    m_objects.append(nullObject);
    m_records.emplace_back();
}

KeyedArchiver::~KeyedArchiver() = default;

PropertyListUid KeyedArchiver::addObject(QVariant object)
{
    m_objects.append(std::move(object));
    // The uid is the position in the table, so an entry may be replaced in place but must not be
    // moved or removed.
    return PropertyListUid{quint64(m_objects.size() - 1)};
}

// Each class is written once and shared by its objects. Only the first name is the key, so a later
// call with the same name but other superclasses gets the record made first.
PropertyListUid KeyedArchiver::classReference(const QStringList& classes)
{
    const QString name = classes.value(0);
    const auto found = m_classes.constFind(name);
    if (found != m_classes.constEnd())
        return *found;
    QVariantMap record;
    record.insert(classNameKey, name);
    record.insert(classesKey, classes);
    const PropertyListUid uid = addObject(record);
    m_classes.insert(name, uid);
    return uid;
}

void KeyedArchiver::put(const QString& key, QVariant value)
{
    // Writes to the innermost open record. Using a key twice in one record replaces the earlier
    // value.
    m_records.back().insert(key, std::move(value));
}

void KeyedArchiver::encodeString(const QString& value, const QString& key)
{
    // Only a null string becomes uid 0; an empty string that is not null gets an object of its
    // own.
    if (value.isNull()) {
        put(key, QVariant::fromValue(PropertyListUid{0}));
        return;
    }
    // Short strings cost less inline than a look-up; long ones that share their text with one
    // archived before (the same page text in many records) are referenced, not copied.
    constexpr qsizetype sharedFrom = 64;
    if (value.size() < sharedFrom) {
        put(key, QVariant::fromValue(addObject(value)));
        return;
    }
    // The key is the address and length, not the text, so the look-up need not read a long string.
    // Equal text stored at another address is archived again.
    const QPair<const void*, qsizetype> text(value.constData(), value.size());
    const auto found = m_sharedStrings.constFind(text);
    if (found != m_sharedStrings.constEnd()) {
        put(key, QVariant::fromValue(*found));
        return;
    }
    // The objects keep a copy of the string, so its data stays where the key says.
    const PropertyListUid uid = addObject(value);
    m_sharedStrings.insert(text, uid);
    put(key, QVariant::fromValue(uid));
}

void KeyedArchiver::encodeDate(const std::optional<QDateTime>& value, const QString& key)
{
    if (!value || !value->isValid()) {
        put(key, QVariant::fromValue(PropertyListUid{0}));
        return;
    }
    // The archive counts seconds from its reference date instead of 1970, with milliseconds as the
    // fraction: 1500 ms after that date is stored as 1.5.
    const double seconds =
        double(value->toMSecsSinceEpoch()) / 1000.0 - double(propertyListReferenceDateOffset);
    // Reserve the date's slot before its class, as the original archiver numbers them.
    const PropertyListUid uid = addObject(QVariant());
    QVariantMap record;
    record.insert(QStringLiteral("NS.time"), seconds);
    record.insert(classKey, QVariant::fromValue(classReference(
                                {QStringLiteral("NSDate"), QStringLiteral("NSObject")})));
    // The slot is found by index only now, because classReference may have grown the table and
    // moved its entries.
    m_objects[qsizetype(uid.value)] = record;
    put(key, QVariant::fromValue(uid));
}

void KeyedArchiver::encodeInt32(qint32 value, const QString& key)
{
    // Stored at 64-bit width like encodeInt64; decodeInt32 checks the range when reading back.
    put(key, qlonglong(value));
}

void KeyedArchiver::encodeInt64(qint64 value, const QString& key)
{
    put(key, qlonglong(value));
}

void KeyedArchiver::encodeDouble(double value, const QString& key)
{
    put(key, value);
}

void KeyedArchiver::encodeBool(bool value, const QString& key)
{
    put(key, value);
}

// Slots are reserved before their contents exist, so an object comes ahead of those it refers to.
// In a fresh archive, two elements holding only numbers give the array uid 1, the first element 2,
// their class 3, the second element 4 and the array's class 5.
void KeyedArchiver::encodeObjectArray(const QString& key, qsizetype count,
                                      const QStringList& classes,
                                      const std::function<void(qsizetype)>& encodeElement)
{
    const PropertyListUid arrayUid = addObject(QVariant());
    QVariantList references;
    references.reserve(count);
    for (qsizetype i = 0; i < count; ++i) {
        const PropertyListUid elementUid = addObject(QVariant());
        // This fresh record receives what the callback encodes. Nested arrays push further records
        // and remove them again before the callback returns.
        m_records.emplace_back();
        encodeElement(i);
        QVariantMap element = std::move(m_records.back());
        m_records.pop_back();
        // Added after the callback, so the class reference wins over a value the callback may have
        // put under the same key.
        element.insert(classKey, QVariant::fromValue(classReference(classes)));
        m_objects[qsizetype(elementUid.value)] = std::move(element);
        references.append(QVariant::fromValue(elementUid));
    }
    QVariantMap array;
    array.insert(QStringLiteral("NS.objects"), std::move(references));
    // Listing NSArray as a superclass is what lets decodeObjectArray recognise the array.
    array.insert(classKey, QVariant::fromValue(classReference({QStringLiteral("NSMutableArray"),
                                                               QStringLiteral("NSArray"),
                                                               QStringLiteral("NSObject")})));
    m_objects[qsizetype(arrayUid.value)] = std::move(array);
    put(key, QVariant::fromValue(arrayUid));
}

// Empties the archiver, so encodedData and writeTo cannot both deliver the same archive.
QVariant KeyedArchiver::finishEncoding()
{
    QVariantMap archive;
    archive.insert(archiverKey, archiverName);
    archive.insert(versionKey, archiveVersion);
    // After an earlier finish there is no record left, and the archive gets an empty top-level
    // dictionary.
    archive.insert(topKey, m_records.empty() ? QVariantMap() : m_records.front());
    archive.insert(objectsKey, std::move(m_objects));
    m_objects.clear();
    m_records.clear();
    m_classes.clear();
    // The strings those addresses belonged to may go now: none may match a later one.
    m_sharedStrings.clear();
    return archive;
}

QByteArray KeyedArchiver::encodedData(PropertyListFormat format, QString* error)
{
    return serializePropertyList(finishEncoding(), format, error);
}

bool KeyedArchiver::writeTo(QIODevice* device, PropertyListFormat format, QString* error)
{
    return writePropertyList(finishEncoding(), device, format, error);
}

// ---------------------------------------------------------------------------------------

KeyedUnarchiver::KeyedUnarchiver() = default;
KeyedUnarchiver::~KeyedUnarchiver() = default;

bool KeyedUnarchiver::open(const QByteArray& data, QString* error, const PropertyListLimits& limits)
{
    QString parseError;
    const QVariant tree = parsePropertyList(data, &parseError, nullptr, limits);
    // Parsing fails before openTree clears anything, so an archive opened earlier stays open in
    // that case.
    if (!tree.isValid()) {
        if (error)
            *error = parseError;
        return false;
    }
    return openTree(tree, error);
}

bool KeyedUnarchiver::open(QIODevice* device, QString* error, const PropertyListLimits& limits)
{
    QString parseError;
    const QVariant tree = parsePropertyList(device, &parseError, nullptr, limits);
    if (!tree.isValid()) {
        if (error)
            *error = parseError;
        return false;
    }
    return openTree(tree, error);
}

bool KeyedUnarchiver::openTree(const QVariant& archive, QString* error)
{
    // Drops the pointers into the previous tree before that tree is replaced.
    finishDecoding();
    // Clears again, so a refused archive leaves nothing half open. The error pointer may be null.
    auto refuse = [&](const QString& what) {
        if (error)
            *error = QStringLiteral("keyed archive: %1").arg(what);
        finishDecoding();
        return false;
    };
    // The pointers set below lead into this member, not into the argument, and hold until
    // finishDecoding resets it.
    m_archive = archive;
    const QVariantMap* root = as<QVariantMap>(&m_archive, QMetaType::QVariantMap);
    if (!root)
        return refuse(QStringLiteral("the property list is not a dictionary"));
    const auto archiver = root->constFind(archiverKey);
    if (archiver == root->constEnd() || archiver->typeId() != QMetaType::QString ||
        archiver->toString() != archiverName)
        return refuse(QStringLiteral("no NSKeyedArchiver archive"));
    // An integer must be present, but its value is not compared with the version written above.
    const auto version = root->constFind(versionKey);
    if (version == root->constEnd() || !isInteger(*version))
        return refuse(QStringLiteral("no archive version"));
    const auto objects = root->constFind(objectsKey);
    if (objects == root->constEnd() || objects->typeId() != QMetaType::QVariantList)
        return refuse(QStringLiteral("no object table"));
    const auto top = root->constFind(topKey);
    if (top == root->constEnd() || top->typeId() != QMetaType::QVariantMap)
        return refuse(QStringLiteral("no top-level dictionary"));
    m_objects = static_cast<const QVariantList*>(objects->constData());
    m_records.push_back(static_cast<const QVariantMap*>(top->constData()));
    return true;
}

// Also resets the problem count and the first message, so these must be read before decoding is
// finished.
void KeyedUnarchiver::finishDecoding()
{
    m_records.clear();
    m_objects = nullptr;
    m_archive = QVariant();
    m_problems = 0;
    m_firstProblem.clear();
}

void KeyedUnarchiver::problem(const QString& key, const QString& what)
{
    // Only the first message is kept. The count stops at the largest int, since going past it
    // would be undefined behaviour.
    if (m_problems == 0)
        m_firstProblem = QStringLiteral("%1: %2").arg(key, what);
    if (m_problems < std::numeric_limits<int>::max())
        ++m_problems;
}

const QVariant* KeyedUnarchiver::valueForKey(const QString& key) const
{
    // The stack is empty when no archive is open, and keys then simply count as absent.
    if (m_records.empty())
        return nullptr;
    const QVariantMap& record = *m_records.back();
    const auto it = record.constFind(key);
    return it == record.constEnd() ? nullptr : &*it;
}

bool KeyedUnarchiver::containsValueForKey(const QString& key) const
{
    return valueForKey(key) != nullptr;
}

// Separates three cases: a value stored inline is returned itself, uid 0 gives null, and a uid
// past the table gives null with the flag set. With five objects, uid 4 resolves and uid 5 sets
// the flag. Only one step is followed, so references that form a circle cannot loop here.
const QVariant* KeyedUnarchiver::resolve(const QVariant& value, bool* outOfRange) const
{
    *outOfRange = false;
    if (value.typeId() != uidTypeId())
        return &value;
    const quint64 index = value.value<PropertyListUid>().value;
    if (index == 0)
        return nullptr;
    if (!m_objects || index >= quint64(m_objects->size())) {
        *outOfRange = true;
        return nullptr;
    }
    return &m_objects->at(qsizetype(index));
}

const QVariantMap* KeyedUnarchiver::record(const QVariant& value) const
{
    return as<QVariantMap>(&value, QMetaType::QVariantMap);
}

// Matches the object's own class name or one in its class list, so an NSMutableArray that lists
// NSArray passes for NSArray. The class record may be referenced by uid or stored inline.
bool KeyedUnarchiver::isKindOf(const QVariantMap& object, const QString& className) const
{
    const auto it = object.constFind(classKey);
    if (it == object.constEnd())
        return false;
    bool outOfRange = false;
    const QVariantMap* classRecord = record(*it);
    if (it->typeId() == uidTypeId()) {
        const QVariant* resolved = resolve(*it, &outOfRange);
        classRecord = resolved ? record(*resolved) : nullptr;
    }
    if (!classRecord)
        return false;
    const auto name = classRecord->constFind(classNameKey);
    if (name != classRecord->constEnd() && name->typeId() == QMetaType::QString &&
        name->toString() == className)
        return true;
    const auto classes = classRecord->constFind(classesKey);
    if (classes == classRecord->constEnd())
        return false;
    if (const QVariantList* list = as<QVariantList>(&*classes, QMetaType::QVariantList)) {
        for (const QVariant& entry : *list)
            if (entry.typeId() == QMetaType::QString && entry.toString() == className)
                return true;
    }
    return false;
}

// A missing key and a null reference give a null string without a problem being counted. A value
// of the wrong kind gives the same result but is reported, so only the problem count tells them
// apart.
QString KeyedUnarchiver::decodeString(const QString& key)
{
    const QVariant* stored = valueForKey(key);
    if (!stored)
        return {};
    bool outOfRange = false;
    const QVariant* object = resolve(*stored, &outOfRange);
    if (outOfRange) {
        problem(key, QStringLiteral("reference out of range"));
        return {};
    }
    if (!object)
        return {};
    if (object->typeId() == QMetaType::QString)
        return *static_cast<const QString*>(object->constData());
    if (const QVariantMap* r = record(*object); r && isKindOf(*r, QStringLiteral("NSString"))) {
        const auto text = r->constFind(QStringLiteral("NS.string"));
        if (text != r->constEnd()) {
            // A bad inner reference is not reported by itself: the bytes are tried next, and
            // failing that the value counts as "not a string".
            bool textOutOfRange = false;
            const QVariant* value = resolve(*text, &textOutOfRange);
            if (value && value->typeId() == QMetaType::QString)
                return *static_cast<const QString*>(value->constData());
        }
        const auto bytes = r->constFind(QStringLiteral("NS.bytes"));
        if (bytes != r->constEnd() && bytes->typeId() == QMetaType::QByteArray)
            return QString::fromUtf8(bytes->toByteArray());
    }
    problem(key, QStringLiteral("not a string"));
    return {};
}

std::optional<QDateTime> KeyedUnarchiver::decodeDate(const QString& key)
{
    const QVariant* stored = valueForKey(key);
    if (!stored)
        return std::nullopt;
    bool outOfRange = false;
    const QVariant* object = resolve(*stored, &outOfRange);
    if (outOfRange) {
        problem(key, QStringLiteral("reference out of range"));
        return std::nullopt;
    }
    if (!object)
        return std::nullopt;
    if (object->typeId() == QMetaType::QDateTime)
        return object->toDateTime().toUTC();
    if (const QVariantMap* r = record(*object); r && isKindOf(*r, QStringLiteral("NSDate"))) {
        const auto time = r->constFind(QStringLiteral("NS.time"));
        // A whole number of seconds may have been stored as an integer.
        if (time != r->constEnd() && (time->typeId() == QMetaType::Double || isInteger(*time))) {
            const double seconds = time->toDouble();
            // Must come before the rounding: NaN and infinity have no integer value, while the
            // limit of 1e14 seconds is 1e17 ms and fits a qint64.
            if (std::isfinite(seconds) && std::fabs(seconds) <= maxDateSeconds) {
                const double msecs = (seconds + double(propertyListReferenceDateOffset)) * 1000.0;
                // Rounding absorbs the small errors of floating-point seconds: 122.9999 ms becomes
                // 123, where cutting off would lose a millisecond.
                return QDateTime::fromMSecsSinceEpoch(qint64(std::llround(msecs)), Qt::UTC);
            }
        }
    }
    problem(key, QStringLiteral("not a date"));
    return std::nullopt;
}

// An absent result covers missing, null and unusable values alike; just the unusable ones and bad
// references are counted as problems. The callers turn absence into 0 or false.
std::optional<qint64> KeyedUnarchiver::decodeInteger(const QString& key)
{
    const QVariant* stored = valueForKey(key);
    if (!stored)
        return std::nullopt;
    bool outOfRange = false;
    const QVariant* object = resolve(*stored, &outOfRange);
    if (!object) {
        if (outOfRange)
            problem(key, QStringLiteral("reference out of range"));
        return std::nullopt;
    }
    switch (object->typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Int:
        return object->toLongLong();
    case QMetaType::UInt:
        return qint64(object->toUInt());
    case QMetaType::ULongLong:
        break; // above the signed range
    case QMetaType::Bool:
        // encodeBool stores a real boolean, which decodeBool reads through this case.
        return object->toBool() ? 1 : 0;
    case QMetaType::Double: {
        const double d = object->toDouble();
        // The bound lies just under the qint64 limit of about 9.22e18, so the cast cannot
        // overflow. Fractions are cut toward zero: 2.9 gives 2 and -2.9 gives -2.
        if (std::isfinite(d) && std::fabs(d) < 9.2e18)
            return qint64(d);
        break;
    }
    default:
        break;
    }
    problem(key, QStringLiteral("not an integer"));
    return std::nullopt;
}

qint32 KeyedUnarchiver::decodeInt32(const QString& key)
{
    const std::optional<qint64> value = decodeInteger(key);
    if (!value)
        return 0;
    // Too large a value is reported and read as 0 instead of wrapping: 2147483648 does not become
    // a negative number.
    if (*value < std::numeric_limits<qint32>::min() ||
        *value > std::numeric_limits<qint32>::max()) {
        problem(key, QStringLiteral("integer out of range"));
        return 0;
    }
    return qint32(*value);
}

qint64 KeyedUnarchiver::decodeInt64(const QString& key)
{
    return decodeInteger(key).value_or(0);
}

bool KeyedUnarchiver::decodeBool(const QString& key)
{
    // Any integer but 0 is true; a stored 0.5 is first cut to 0 and reads as false.
    return decodeInteger(key).value_or(0) != 0;
}

// Calls decodeElement once for each usable element, in list order. The result is true even if
// elements were skipped, so a caller that needs them all must look at the problem count. A missing
// key gives false silently, a null reference gives false with a problem.
bool KeyedUnarchiver::decodeObjectArray(const QString& key, const QString& className,
                                        const std::function<void()>& decodeElement)
{
    const QVariant* stored = valueForKey(key);
    if (!stored)
        return false;
    bool outOfRange = false;
    const QVariant* object = resolve(*stored, &outOfRange);
    const QVariantList* elements = nullptr;
    if (object) {
        if (const QVariantMap* r = record(*object); r && isKindOf(*r, QStringLiteral("NSArray"))) {
            const auto it = r->constFind(QStringLiteral("NS.objects"));
            if (it != r->constEnd())
                elements = as<QVariantList>(&*it, QMetaType::QVariantList);
        } else {
            // A plain property-list array, as some writers leave it.
            elements = as<QVariantList>(object, QMetaType::QVariantList);
        }
    }
    if (!elements) {
        problem(key, QStringLiteral("not an array"));
        return false;
    }
    // Hold the element list: decoding must not see it change under it.
    const QVariantList held = *elements;
    // Each record is one object: a second reference to it is skipped, so that a small file
    // listing one record a million times cannot stand for a million of them.
    std::vector<bool> decoded(m_objects ? size_t(m_objects->size()) : 0, false);
    for (const QVariant& element : held) {
        if (element.typeId() == uidTypeId()) {
            const quint64 index = element.value<PropertyListUid>().value;
            // Uid 0 and indexes past the table have no mark to set; the check below reports them.
            // The marks belong to this call, so another array may list the same record again.
            if (index != 0 && index < decoded.size()) {
                if (decoded[size_t(index)]) {
                    problem(key, QStringLiteral("the same record is listed more than once"));
                    continue;
                }
                decoded[size_t(index)] = true;
            }
        }
        bool elementOutOfRange = false;
        const QVariant* target = resolve(element, &elementOutOfRange);
        const QVariantMap* r = target ? record(*target) : nullptr;
        if (!r || !isKindOf(*r, className)) {
            problem(key, elementOutOfRange ? QStringLiteral("reference out of range")
                                           : QStringLiteral("element is not a %1").arg(className));
            continue;
        }
        // Makes the element the current record while the callback runs, and the pop returns to the
        // enclosing one. The callback must not open another archive or finish decoding, as both
        // empty this stack and release the tree the record lies in.
        m_records.push_back(r);
        decodeElement();
        m_records.pop_back();
    }
    return true;
}

} // namespace platform
