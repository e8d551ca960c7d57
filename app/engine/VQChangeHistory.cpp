// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "engine/VQChangeHistory.h"

#include "engine/VQApplicationFile.h"
#include "engine/VQFileManagement.h"
#include "engine/VQPreferences.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <algorithm>
#include <limits>
#include <mutex>

namespace {

constexpr quint32 fileMagic = 0x56514831; // "VQH1"
constexpr quint32 fileFormat = 1;
constexpr int mostVersionsRead = 64;
// Records after the versions: a tag, then its bytes. A reader passes over tags it does not know.
constexpr quint32 visibleTextsTag = 1;
constexpr qint64 noTime = std::numeric_limits<qint64>::min();
const QString fileSuffix = QStringLiteral(".history");

std::mutex& historyLock()
{
    static std::mutex lock;
    return lock;
}

// A page's history as it is in its file: texts in UTF-8, oldest first; a visible text is null
// when not known.
struct Stored
{
    QString url;
    QList<qint64> times;
    QList<QByteArray> texts;
    QList<std::optional<QByteArray>> visibleTexts;

    bool hasVisibleTexts() const
    {
        return std::any_of(visibleTexts.begin(), visibleTexts.end(),
                           [](const std::optional<QByteArray>& text) { return text.has_value(); });
    }
    qint64 encodedSize() const
    {
        qint64 size = 4 + 4 + 4 + url.toUtf8().size() + 4;
        for (const QByteArray& text : texts)
            size += 8 + 4 + text.size();
        if (hasVisibleTexts()) {
            size += 4 + 4 + 4;
            for (const std::optional<QByteArray>& text : visibleTexts)
                size += 1 + 4 + (text ? text->size() : 0);
        }
        return size;
    }
    void append(qint64 time, const QByteArray& text, const std::optional<QByteArray>& visibleText)
    {
        times.append(time);
        texts.append(text);
        visibleTexts.append(visibleText);
    }
    void dropOldest()
    {
        times.removeFirst();
        texts.removeFirst();
        visibleTexts.removeFirst();
    }
};

std::optional<QByteArray> utf8OrNull(const QString& text)
{
    if (text.isNull())
        return std::nullopt;
    return text.toUtf8();
}

// The visible texts record: their count, then for each whether it is known and its bytes.
QByteArray encodedVisibleTexts(const Stored& stored)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_6_4);
    out << quint32(stored.visibleTexts.size());
    for (const std::optional<QByteArray>& text : stored.visibleTexts)
        out << quint8(text ? 1 : 0) << text.value_or(QByteArray());
    return bytes;
}

// Reads the record into stored; a record that does not fit the versions read leaves every
// visible text not known.
void decodeVisibleTexts(const QByteArray& bytes, Stored& stored)
{
    QDataStream in(bytes);
    in.setVersion(QDataStream::Qt_6_4);
    quint32 count = 0;
    in >> count;
    if (in.status() != QDataStream::Ok || count != quint32(stored.texts.size()))
        return;
    QList<std::optional<QByteArray>> texts;
    for (quint32 i = 0; i < count; ++i) {
        quint8 known = 0;
        QByteArray text;
        in >> known >> text;
        texts.append(known ? std::optional(text) : std::nullopt);
    }
    if (in.status() == QDataStream::Ok && in.atEnd())
        stored.visibleTexts = texts;
}

std::optional<Stored> readStored(const QString& path, qint64 sizeLimit)
{
    // A FIFO, a device or a link standing there reads as nothing, at once.
    QString error;
    const std::optional<QByteArray> read = VQApplicationFile::readAll(path, sizeLimit, &error);
    if (!read)
        return std::nullopt;
    const QByteArray& bytes = *read;
    QDataStream in(bytes);
    in.setVersion(QDataStream::Qt_6_4);
    quint32 magic = 0;
    quint32 format = 0;
    QByteArray url;
    quint32 count = 0;
    in >> magic >> format >> url >> count;
    if (in.status() != QDataStream::Ok || magic != fileMagic || format != fileFormat ||
        count > mostVersionsRead)
        return std::nullopt;
    Stored stored;
    stored.url = QString::fromUtf8(url);
    for (quint32 i = 0; i < count; ++i) {
        qint64 time = noTime;
        QByteArray text;
        in >> time >> text;
        stored.append(time, text, std::nullopt);
    }
    while (in.status() == QDataStream::Ok && !in.atEnd()) {
        quint32 tag = 0;
        QByteArray record;
        in >> tag >> record;
        if (in.status() == QDataStream::Ok && tag == visibleTextsTag)
            decodeVisibleTexts(record, stored);
    }
    if (in.status() != QDataStream::Ok)
        return std::nullopt;
    return stored;
}

bool writeStored(const QString& path, const Stored& stored,
                 const std::optional<QDateTime>& modified = std::nullopt)
{
    QByteArray bytes;
    {
        QDataStream out(&bytes, QIODevice::WriteOnly);
        out.setVersion(QDataStream::Qt_6_4);
        out << fileMagic << fileFormat << stored.url.toUtf8() << quint32(stored.texts.size());
        for (qsizetype i = 0; i < stored.texts.size(); ++i)
            out << stored.times[i] << stored.texts[i];
        // Files without visible texts stay as the first format wrote them.
        if (stored.hasVisibleTexts())
            out << visibleTextsTag << encodedVisibleTexts(stored);
    }
    // A new file beside the target, renamed over it: readers see the old file or the new one,
    // and whatever stood at the path (a link too) is replaced, never written through. Not
    // synced to disk: these texts can be lost in a crash without harm (a damaged file reads as
    // nothing), and a sync per changed page made a check of many pages several times slower.
    VQApplicationFile::Writer writer(path);
    QString error;
    if (!writer.open(&error) || writer.file().write(bytes) != bytes.size())
        return false;
    if (modified && !writer.file().setFileTime(*modified, QFileDevice::FileModificationTime))
        return false;
    return writer.commit(false, &error);
}

qint64 timeOf(const QDateTime& time)
{
    return time.isValid() ? time.toMSecsSinceEpoch() : noTime;
}

} // namespace

VQChangeHistory::VQChangeHistory(const QString& folder) : VQChangeHistory(folder, Limits{}) {}

VQChangeHistory::VQChangeHistory(const QString& folder, Limits limits)
    : m_folder(folder), m_limits(limits)
{}

VQChangeHistory VQChangeHistory::inApplicationFolder()
{
    Limits limits;
    limits.versions = VQPreferences::getHistoryVersionsPref();
    return VQChangeHistory(VQFileManagement::pathInApplicationFolderForFile(folderName()), limits);
}

QString VQChangeHistory::identifierForAddress(const QString& url)
{
    return QString::fromLatin1(
        QCryptographicHash::hash(url.toUtf8(), QCryptographicHash::Sha256).toHex().left(32));
}

QString VQChangeHistory::pathFor(const QString& url) const
{
    return QDir(m_folder).filePath(identifierForAddress(url) + fileSuffix);
}

void VQChangeHistory::recordChange(const QString& url, const std::optional<Version>& previous,
                                   const Version& current)
{
    const std::lock_guard guard(historyLock());
    const QString path = pathFor(url);
    Stored stored;
    if (std::optional<Stored> read = readStored(path, m_limits.bytesPerWatcher);
        read && read->url == url)
        stored = *read;
    stored.url = url;

    const auto newestIs = [&stored](const QByteArray& text) {
        return !stored.texts.isEmpty() && stored.texts.last() == text;
    };
    if (previous && !previous->text.isNull() &&
        !(stored.texts.isEmpty() && previous->text.isEmpty())) {
        const QByteArray text = previous->text.toUtf8();
        if (!newestIs(text))
            stored.append(timeOf(previous->time), text, utf8OrNull(previous->visibleText));
        else if (!stored.visibleTexts.last())
            stored.visibleTexts.last() = utf8OrNull(previous->visibleText);
    }
    // A first content has nothing before it worth showing but its visible text, which the
    // next change compares with.
    if (stored.texts.isEmpty() && current.visibleText.isNull())
        return;
    const QByteArray text = current.text.toUtf8();
    if (newestIs(text)) {
        if (!stored.visibleTexts.last() && !current.visibleText.isNull())
            stored.visibleTexts.last() = current.visibleText.toUtf8();
        else
            return;
    } else {
        stored.append(timeOf(current.time), text, utf8OrNull(current.visibleText));
    }

    while (!stored.texts.isEmpty() && (stored.texts.size() > m_limits.versions ||
                                       stored.encodedSize() > m_limits.bytesPerWatcher))
        stored.dropOldest();

    if (stored.texts.isEmpty()) {
        VQApplicationFile::remove(path);
        return;
    }
    // Created for the owner alone; a folder that is a link is not written into.
    if (!VQApplicationFile::ensureFolder(m_folder))
        return;
    const qint64 before = QFileInfo(path).size();
    if (writeStored(path, stored)) {
        if (m_folderBytes >= 0)
            m_folderBytes += stored.encodedSize() - before;
        trimFolder(path);
    }
}

QList<VQChangeHistory::Version> VQChangeHistory::versions(const QString& url) const
{
    const std::lock_guard guard(historyLock());
    QList<Version> result;
    if (!VQApplicationFile::isRealFolder(m_folder))
        return result;
    const std::optional<Stored> stored = readStored(pathFor(url), m_limits.bytesPerWatcher);
    if (!stored || stored->url != url)
        return result;
    for (qsizetype i = 0; i < stored->texts.size(); ++i) {
        QDateTime time;
        if (stored->times[i] != noTime)
            time = QDateTime::fromMSecsSinceEpoch(stored->times[i], Qt::UTC);
        QString visible;
        if (const std::optional<QByteArray>& bytes = stored->visibleTexts[i])
            visible = bytes->isEmpty() ? QString(QLatin1String("")) : QString::fromUtf8(*bytes);
        result.append({time, QString::fromUtf8(stored->texts[i]), visible});
    }
    return result;
}

void VQChangeHistory::forget(const QString& url)
{
    const std::lock_guard guard(historyLock());
    if (VQApplicationFile::isRealFolder(m_folder))
        VQApplicationFile::remove(pathFor(url));
}

void VQChangeHistory::retainOnly(const QStringList& urls)
{
    const std::lock_guard guard(historyLock());
    // Another folder linked in its place is none of ours to empty.
    if (!VQApplicationFile::isRealFolder(m_folder))
        return;
    QSet<QString> kept;
    for (const QString& url : urls)
        kept.insert(identifierForAddress(url) + fileSuffix);
    const QDir dir(m_folder);
    for (const QString& name : dir.entryList({QLatin1Char('*') + fileSuffix}, QDir::Files))
        if (!kept.contains(name))
            VQApplicationFile::remove(dir.filePath(name));
    // Temporary files a crash left behind; a write in progress is younger than this.
    const QDateTime stale = QDateTime::currentDateTimeUtc().addSecs(-600);
    for (const QFileInfo& file :
         dir.entryInfoList({QLatin1Char('*') + fileSuffix + QStringLiteral(".*")}, QDir::Files))
        if (file.lastModified().toUTC() < stale)
            VQApplicationFile::remove(file.absoluteFilePath());
}

// Runs with the lock held. Takes the oldest text of the page changed longest ago until the
// folder fits; the page just written goes last.
void VQChangeHistory::trimFolder(const QString& keptPath)
{
    const QDir dir(m_folder);
    const QString kept = QFileInfo(keptPath).fileName();
    for (;;) {
        if (m_folderBytes >= 0 && m_folderBytes <= m_limits.bytesInTotal)
            return;
        // Unsorted: the folder usually fits, and sorting by time asks for every file's time
        // again and again.
        const QFileInfoList files = dir.entryInfoList(
            {QLatin1Char('*') + fileSuffix}, QDir::Files | QDir::NoSymLinks, QDir::Unsorted);
        qint64 total = 0;
        for (const QFileInfo& file : files)
            total += file.size();
        m_folderBytes = total;
        if (total <= m_limits.bytesInTotal || files.isEmpty())
            return;
        // Counted afresh after this round.
        m_folderBytes = -1;
        // The page changed longest ago, other than the one just written.
        const QFileInfo* victim = nullptr;
        QDateTime victimTime;
        for (const QFileInfo& file : files) {
            if (file.fileName() == kept && files.size() > 1)
                continue;
            const QDateTime time = file.lastModified();
            if (!victim || time < victimTime ||
                (time == victimTime && file.fileName() < victim->fileName())) {
                victim = &file;
                victimTime = time;
            }
        }
        const QString path = victim->absoluteFilePath();
        std::optional<Stored> stored = readStored(path, m_limits.bytesPerWatcher);
        if (stored && stored->texts.size() > 1) {
            stored->dropOldest();
            // Keeps its place in the order: it did not change, it only lost a text.
            if (writeStored(path, *stored, victimTime))
                continue;
        }
        if (!VQApplicationFile::remove(path))
            return;
    }
}
