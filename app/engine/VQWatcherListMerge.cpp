// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "engine/VQWatcherListMerge.h"

#include "platform/KeyedArchive.h"

#include <QSet>

namespace {

// The keyed archive layout both directions rely on: the top map names the root objects, the object
// table is one flat list, and records point at each other by index into it. Those indexes depend
// on what else was archived, so fields cannot be compared until the references are replaced by
// what they point to.
const QString listKey = QStringLiteral("list");
const QString classKey = QStringLiteral("$class");
const QString objectsKey = QStringLiteral("$objects");
const QString topKey = QStringLiteral("$top");
// Marks a value the archive holds by reference, so that it can be written back the same way.
const QString referenceKey = QStringLiteral("$ref");
// Used for encoding, for the class record of a rebuilt watcher and, through its first name, for
// decoding, so the three have to agree.
const QStringList watcherClasses = {QStringLiteral("VQWatcher"), QStringLiteral("NSObject")};
// Our own archiver nests records only a few levels deep.
constexpr int maxResolveDepth = 32;

// The id is assigned when the type is registered at run time, so it is looked up once and kept.
int uidType()
{
    static const int id = qMetaTypeId<platform::PropertyListUid>();
    return id;
}

// Replaces each index into the object table with a one-entry map holding the object itself,
// recursively. With "abc" at index 5, a reference to 5 becomes {"$ref": "abc"}, which equals the
// same text archived at index 9 in another list.
QVariant resolve(const QVariant& value, const QVariantList& objects, int depth)
{
    // Depth grows with each container and each reference. Past 32 the value becomes invalid, which
    // also ends a chain of references that leads back to itself.
    if (depth > maxResolveDepth)
        return {};
    if (value.typeId() == uidType()) {
        const quint64 index = value.value<platform::PropertyListUid>().value;
        // Index 0 is the table's "$null" entry. It stays a bare reference, which remains right
        // after rebuilding because the new table also starts with "$null". An index beyond the
        // table has nothing to expand and stays as it is too.
        if (index == 0 || index >= quint64(objects.size()))
            return value;
        return QVariantMap{
            {referenceKey, resolve(objects.at(qsizetype(index)), objects, depth + 1)}};
    }
    if (value.typeId() == QMetaType::QVariantMap) {
        QVariantMap map = value.toMap();
        for (auto it = map.begin(); it != map.end(); ++it)
            *it = resolve(*it, objects, depth + 1);
        return map;
    }
    if (value.typeId() == QMetaType::QVariantList) {
        QVariantList list = value.toList();
        for (QVariant& element : list)
            element = resolve(element, objects, depth + 1);
        return list;
    }
    return value;
}

// The inverse of resolve(): each "$ref" map becomes an entry appended to the object table and a
// reference to it. Equal objects are not shared; each reference gets its own entry.
QVariant unresolve(const QVariant& value, QVariantList& objects, int depth)
{
    if (depth > maxResolveDepth)
        return {};
    if (value.typeId() == QMetaType::QVariantMap) {
        QVariantMap map = value.toMap();
        if (map.size() == 1 && map.contains(referenceKey)) {
            // The inner value goes first, since it may append objects of its own; only after the
            // append below is the last index this object's.
            QVariant object = unresolve(map.value(referenceKey), objects, depth + 1);
            objects.append(std::move(object));
            return QVariant::fromValue(platform::PropertyListUid{quint64(objects.size() - 1)});
        }
        for (auto it = map.begin(); it != map.end(); ++it)
            *it = unresolve(*it, objects, depth + 1);
        return map;
    }
    if (value.typeId() == QMetaType::QVariantList || value.typeId() == QMetaType::QStringList) {
        QVariantList list = value.toList();
        for (QVariant& element : list)
            element = unresolve(element, objects, depth + 1);
        return list;
    }
    return value;
}

QVariant uid(qsizetype index)
{
    return QVariant::fromValue(platform::PropertyListUid{quint64(index)});
}

// As a parsed archive holds it: the class chain as a plain array.
QVariantMap classRecord(const QStringList& classes)
{
    QVariantList chain;
    for (const QString& name : classes)
        chain.append(name);
    return {{QStringLiteral("$classname"), classes.first()}, {QStringLiteral("$classes"), chain}};
}

// Every field the record codes, absent and empty strings apart: watchers identical here code
// identically, so the coded comparison is needed only where something differs.
bool identical(const VQWatcher& a, const VQWatcher& b)
{
    auto same = [](const QString& x, const QString& y) {
        return x.isNull() == y.isNull() && x == y;
    };
    return a.identifier() == b.identifier() && a.status() == b.status() && a.isNew() == b.isNew() &&
           a.lastUpdate() == b.lastUpdate() && a.lastCheck() == b.lastCheck() &&
           same(a.url(), b.url()) && same(a.title(), b.title()) &&
           same(a.lastContent(), b.lastContent()) && a.contentDigest() == b.contentDigest() &&
           a.settings() == b.settings() && same(a.contentBasis(), b.contentBasis()) &&
           a.validatedAddress() == b.validatedAddress() && a.validators() == b.validators();
}

// An invalid value stands for an absent field, so absent equals absent but never a field that is
// present.
bool sameValue(const QVariant& a, const QVariant& b)
{
    return a.isValid() == b.isValid() && (!a.isValid() || a == b);
}

} // namespace

// Codes the whole list into one archive, then follows the references from the top map to the array
// and from there to each record. The results are in list order, and merge() counts on that when it
// uses a watcher's position to find its fields.
QList<VQWatcherListMerge::CodedFields>
VQWatcherListMerge::codedFields(const QList<VQWatcher>& watchers)
{
    platform::KeyedArchiver archiver;
    archiver.encodeObjectArray(listKey, watchers.size(), watcherClasses,
                               [&](qsizetype i) { watchers.at(i).encodeWithCoder(archiver); });
    const QVariantMap root = archiver.finishEncoding().toMap();
    const QVariantList objects = root.value(objectsKey).toList();
    const quint64 arrayIndex =
        root.value(topKey).toMap().value(listKey).value<platform::PropertyListUid>().value;
    const QVariantList elements =
        objects.value(qsizetype(arrayIndex)).toMap().value(QStringLiteral("NS.objects")).toList();

    QList<CodedFields> result;
    result.reserve(elements.size());
    for (const QVariant& element : elements) {
        QVariantMap record =
            objects.value(qsizetype(element.value<platform::PropertyListUid>().value)).toMap();
        // The class reference is no watcher field; watcherFromCodedFields() adds it again.
        record.remove(classKey);
        for (auto it = record.begin(); it != record.end(); ++it)
            *it = resolve(*it, objects, 0);
        result.append(std::move(record));
    }
    return result;
}

// Builds a one-watcher archive by hand and decodes it, so the merged fields take the same path as
// those of a loaded record. For fields without references the table is "$null" at 0, the watcher
// class at 1, the record at 2, the array class at 3 and the array at 4, where the top map points.
VQWatcher VQWatcherListMerge::watcherFromCodedFields(const CodedFields& fields,
                                                     const QString& identifier)
{
    QVariantList objects{QStringLiteral("$null")};
    QVariantMap record;
    for (auto it = fields.constBegin(); it != fields.constEnd(); ++it)
        record.insert(it.key(), unresolve(it.value(), objects, 0));
    objects.append(classRecord(watcherClasses));
    record.insert(classKey, uid(objects.size() - 1));
    objects.append(record);
    const qsizetype recordIndex = objects.size() - 1;
    objects.append(classRecord(
        {QStringLiteral("NSMutableArray"), QStringLiteral("NSArray"), QStringLiteral("NSObject")}));
    const qsizetype arrayClass = objects.size() - 1;
    objects.append(QVariantMap{{QStringLiteral("NS.objects"), QVariantList{uid(recordIndex)}},
                               {classKey, uid(arrayClass)}});
    const qsizetype arrayIndex = objects.size() - 1;

    QVariantMap archive;
    archive.insert(QStringLiteral("$archiver"), QStringLiteral("NSKeyedArchiver"));
    archive.insert(QStringLiteral("$version"), qlonglong(100000));
    archive.insert(topKey, QVariantMap{{listKey, uid(arrayIndex)}});
    archive.insert(objectsKey, objects);

    // Stays blank apart from the identifier when the tree cannot be opened or no record is
    // decoded.
    VQWatcher watcher = VQWatcher::blank();
    platform::KeyedUnarchiver unarchiver;
    if (unarchiver.openTree(archive))
        unarchiver.decodeObjectArray(listKey, watcherClasses.first(),
                                     [&] { watcher = VQWatcher::initWithCoder(unarchiver); });
    // Set after decoding, which replaces the whole watcher, so that the result answers to the
    // identifier merge() matched it by.
    watcher.setIdentifier(identifier);
    return watcher;
}

// Order counts: the same watchers in another sequence are a different list.
bool VQWatcherListMerge::sameList(const QList<VQWatcher>& a, const QList<VQWatcher>& b)
{
    if (a.size() != b.size())
        return false;
    bool allIdentical = true;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (a.at(i).identifier() != b.at(i).identifier())
            return false;
        // Once one pair differs the costly comparison is settled on, but the loop goes on because
        // a later identifier can still decide the answer cheaply.
        allIdentical = allIdentical && identical(a.at(i), b.at(i));
    }
    return allIdentical || codedFields(a) == codedFields(b);
}

// A three-way merge by identifier: base is what both sides started from, so a difference from it
// tells which side made a change. Watchers of mine are settled first, then those only theirs has
// are placed among them. An entry's flag is true only when it is mine's own watcher, taken over
// unchanged.
QList<VQWatcherListMerge::Merged>
VQWatcherListMerge::merge(const QList<VQWatcher>& base, const QList<VQWatcher>& mine,
                          const QList<VQWatcher>& theirs,
                          const QHash<QString, QDateTime>& mineChangeTimes,
                          const QDateTime& theirsTime, const QDateTime& now)
{
    const QList<CodedFields> baseFields = codedFields(base);
    const QList<CodedFields> mineFields = codedFields(mine);
    const QList<CodedFields> theirsFields = codedFields(theirs);

    auto index = [](const QList<VQWatcher>& list) {
        QHash<QString, qsizetype> byIdentifier;
        byIdentifier.reserve(list.size());
        for (qsizetype i = 0; i < list.size(); ++i)
            byIdentifier.insert(list.at(i).identifier(), i);
        // When an identifier occurs twice, the later position wins.
        return byIdentifier;
    };
    const QHash<QString, qsizetype> inBase = index(base);
    const QHash<QString, qsizetype> inMine = index(mine);
    const QHash<QString, qsizetype> inTheirs = index(theirs);

    auto fieldsMerged = [&](const QString& identifier, const CodedFields* b, const CodedFields& m,
                            const CodedFields& t) {
        // One time decides for the whole watcher, so all its conflicting fields go to the same
        // side. Without a recorded change time mine counts as changed now, and a tie goes to mine.
        const bool mineIsLater = mineChangeTimes.value(identifier, now) >= theirsTime;
        QSet<QString> keys;
        // There is no base record when both sides added the same identifier; every field that
        // differs is then a conflict.
        for (const CodedFields* side : {b, &m, &t})
            if (side)
                for (auto it = side->constBegin(); it != side->constEnd(); ++it)
                    keys.insert(it.key());
        CodedFields result;
        for (const QString& key : std::as_const(keys)) {
            // The side that still matches the base gives way to the other. Base "A", mine "A",
            // theirs "B" gives "B"; base "A", mine "C", theirs "B" is a conflict that the later
            // side wins.
            const QVariant mv = m.value(key);
            const QVariant tv = t.value(key);
            QVariant chosen;
            if (sameValue(mv, tv))
                chosen = mv;
            else if (b && sameValue(mv, b->value(key)))
                chosen = tv;
            else if (b && sameValue(tv, b->value(key)))
                chosen = mv;
            else
                chosen = mineIsLater ? mv : tv;
            // The chosen side may lack the field, and then the result lacks it too: removing a
            // field merges like any other change.
            if (chosen.isValid())
                result.insert(key, chosen);
        }
        return result;
    };

    // Mine's order first, without what theirs removed and this side left alone.
    QList<Merged> kept;
    kept.reserve(mine.size());
    QSet<QString> present;
    for (qsizetype i = 0; i < mine.size(); ++i) {
        const VQWatcher& m = mine.at(i);
        const auto b = inBase.constFind(m.identifier());
        const auto t = inTheirs.constFind(m.identifier());
        const CodedFields* baseRecord = b == inBase.constEnd() ? nullptr : &baseFields.at(*b);
        if (t == inTheirs.constEnd()) {
            // A removal in theirs holds only while mine equals the base. A watcher changed here,
            // or added here and so unknown to the base, is kept.
            if (baseRecord && *baseRecord == mineFields.at(i))
                continue; // removed there, untouched here
            kept.append({m, true});
        } else {
            const CodedFields fields =
                fieldsMerged(m.identifier(), baseRecord, mineFields.at(i), theirsFields.at(*t));
            // Nothing came from theirs, so the watcher is kept as it is instead of being rebuilt
            // from its coded fields.
            if (fields == mineFields.at(i))
                kept.append({m, true});
            else
                kept.append({watcherFromCodedFields(fields, m.identifier()), false});
        }
        present.insert(m.identifier());
    }

    // Theirs' additions, each after the watcher that precedes it in theirs.
    QList<Merged> atTop;
    QHash<QString, QList<Merged>> after;
    // The last watcher of theirs that is also in the kept list; null until one is met, and
    // additions before that go to the top. Additions never become the anchor, so neighbours stay
    // together in order: mine A, B and theirs A, X, Y, B give A, X, Y, B.
    QString anchor;
    for (qsizetype i = 0; i < theirs.size(); ++i) {
        const VQWatcher& t = theirs.at(i);
        if (present.contains(t.identifier())) {
            anchor = t.identifier();
            continue;
        }
        if (inMine.contains(t.identifier()))
            continue; // removed here because theirs removed it (handled above)
        const auto b = inBase.constFind(t.identifier());
        // A removal here holds only while theirs equals the base; if theirs changed the watcher
        // since, it comes back.
        if (b != inBase.constEnd() && baseFields.at(*b) == theirsFields.at(i))
            continue; // removed here, untouched there
        Merged added{t, false};
        if (anchor.isNull())
            atTop.append(std::move(added));
        else
            after[anchor].append(std::move(added));
    }

    QList<Merged> result;
    result.reserve(kept.size() + atTop.size() + after.size());
    result.append(atTop);
    for (Merged& entry : kept) {
        // Copied before the entry is moved from, since the lookup below still needs it.
        const QString identifier = entry.watcher.identifier();
        result.append(std::move(entry));
        const auto more = after.constFind(identifier);
        if (more != after.constEnd())
            result.append(*more);
    }
    return result;
}
