// SPDX-FileCopyrightText: 2026 Quillmark
// SPDX-License-Identifier: GPL-3.0-or-later

// Whatever stands where a file of the application folder belongs (a link to a file elsewhere,
// a FIFO, a link to a device, a folder, a link to a folder), reading never blocks nor follows
// the link, writing replaces the entry and never reaches what it points at, and folders that
// are links are neither written into nor emptied: for the unit itself, the file of last checks
// and the change history's files and folder.

#include "engine/VQApplicationFile.h"
#include "engine/VQChangeHistory.h"
#include "engine/VQFileManagement.h"
#include "engine/VQLastChecks.h"
#include "engine/VQWatchersWorker.h"

#include "VQTestMain.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <sys/types.h>

namespace {

// Kinds of entry put where a file belongs.
const char* const regularKind = "regular file";
const char* const linkKind = "link to a file elsewhere";
const char* const fifoKind = "FIFO";
const char* const deviceKind = "link to /dev/zero";
const char* const folderKind = "folder";
const char* const folderLinkKind = "link to a folder elsewhere";

const QByteArray outsideBytes = "not yours\n";

// The entry of the kind at path; files it points at are in outside (a folder of its own).
bool place(const QString& kind, const QString& path, const QString& outside)
{
    const QString target = outside + QStringLiteral("/target");
    if (kind == QLatin1String(regularKind)) {
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write("old") == 3;
    }
    if (kind == QLatin1String(linkKind) || kind == QLatin1String(folderLinkKind)) {
        if (kind == QLatin1String(linkKind)) {
            QFile file(target);
            if (!file.open(QIODevice::WriteOnly) || file.write(outsideBytes) != outsideBytes.size())
                return false;
        } else if (!QDir().mkpath(target)) {
            return false;
        }
        return QFile::link(target, path);
    }
    if (kind == QLatin1String(fifoKind))
        return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
    if (kind == QLatin1String(deviceKind))
        return QFile::link(QStringLiteral("/dev/zero"), path);
    if (kind == QLatin1String(folderKind))
        return QDir().mkpath(path);
    return false;
}

bool isLink(const QString& path)
{
    return QFileInfo(path).isSymLink();
}

mode_t modeOf(const QString& path)
{
    struct stat st = {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode : 0;
}

QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void addKinds(bool withFolderLink = false)
{
    QTest::addColumn<QString>("kind");
    for (const char* kind : {regularKind, linkKind, fifoKind, deviceKind, folderKind})
        QTest::newRow(kind) << QString::fromLatin1(kind);
    if (withFolderLink)
        QTest::newRow(folderLinkKind) << QString::fromLatin1(folderLinkKind);
}

QString appFolder()
{
    return VQFileManagement::createApplicationFolder();
}

VQChangeHistory::Version at(int minute, const QString& text)
{
    return {QDateTime(QDate(2026, 3, 1), QTime(10, minute), Qt::UTC), text};
}

} // namespace

class TestVQApplicationFile : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_outside;

    QString inFolder(const QString& name) const { return m_dir->filePath(name); }

private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        m_outside = m_dir->filePath(QStringLiteral("outside"));
        QVERIFY(QDir().mkpath(m_outside));
    }

    void readsRegularFilesOnly_data() { addKinds(true); }

    void readsRegularFilesOnly()
    {
        QFETCH(QString, kind);
        const QString path = inFolder(QStringLiteral("file"));
        QVERIFY(place(kind, path, m_outside));
        QString error;
        const std::optional<QByteArray> read = VQApplicationFile::readAll(path, 1 << 20, &error);
        QCOMPARE(read.has_value(), kind == QLatin1String(regularKind));
        if (read)
            QCOMPARE(*read, QByteArray("old"));
        else
            QVERIFY(!error.isEmpty());
        // Followed on request only, and then only to a regular file.
        QFile file;
        const bool followed = VQApplicationFile::openForReading(
            path, file, &error, VQApplicationFile::Links::FollowToRegular);
        QCOMPARE(followed, kind == QLatin1String(regularKind) || kind == QLatin1String(linkKind));
    }

    void readingHasABound()
    {
        const QString path = inFolder(QStringLiteral("file"));
        QVERIFY(place(QString::fromLatin1(regularKind), path, m_outside));
        QString error;
        QVERIFY(!VQApplicationFile::readAll(path, 2, &error));
        QVERIFY(error.contains(QLatin1String("larger than 2 bytes")));
        QCOMPARE(VQApplicationFile::readAll(path, 3, &error), std::optional(QByteArray("old")));
    }

    void writingReplacesTheEntry_data() { addKinds(true); }

    void writingReplacesTheEntry()
    {
        QFETCH(QString, kind);
        const QString path = inFolder(QStringLiteral("file"));
        QVERIFY(place(kind, path, m_outside));
        QString error;
        const bool written = VQApplicationFile::writeReplacing(path, "new", true, &error);
        const QString target = m_outside + QStringLiteral("/target");
        if (kind == QLatin1String(folderKind)) {
            // A folder is never replaced by a file.
            QVERIFY(!written);
            QVERIFY(VQApplicationFile::isRealFolder(path));
        } else {
            QVERIFY2(written, qPrintable(error));
            QVERIFY(!isLink(path));
            QCOMPARE(modeOf(path), mode_t(S_IFREG | 0600));
            QCOMPARE(contents(path), QByteArray("new"));
        }
        if (kind == QLatin1String(linkKind))
            QCOMPARE(contents(target), outsideBytes);
        if (kind == QLatin1String(folderLinkKind))
            QVERIFY(QDir(target).isEmpty());
        // Nothing is left beside it.
        QCOMPARE(QDir(m_dir->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size(), 2);
    }

    void removingTakesTheEntryNotItsTarget_data() { addKinds(true); }

    void removingTakesTheEntryNotItsTarget()
    {
        QFETCH(QString, kind);
        const QString path = inFolder(QStringLiteral("file"));
        QVERIFY(place(kind, path, m_outside));
        const bool folder = kind == QLatin1String(folderKind);
        QCOMPARE(VQApplicationFile::remove(path), !folder);
        QCOMPARE(QFileInfo::exists(path), folder);
        if (kind == QLatin1String(linkKind))
            QCOMPARE(contents(m_outside + QStringLiteral("/target")), outsideBytes);
        QVERIFY(VQApplicationFile::remove(inFolder(QStringLiteral("never there"))));
    }

    void foldersAreTheOwnersAndLinksAreNoFolders()
    {
        const QString fresh = inFolder(QStringLiteral("fresh"));
        QVERIFY(VQApplicationFile::ensureFolder(fresh));
        QCOMPARE(modeOf(fresh), mode_t(S_IFDIR | 0700));
        // An existing folder keeps its mode.
        const QString open = inFolder(QStringLiteral("open"));
        QVERIFY(QDir().mkdir(open));
        QVERIFY(::chmod(QFile::encodeName(open).constData(), 0755) == 0);
        QVERIFY(VQApplicationFile::ensureFolder(open));
        QCOMPARE(modeOf(open), mode_t(S_IFDIR | 0755));
        const QString linked = inFolder(QStringLiteral("linked"));
        QVERIFY(QFile::link(open, linked));
        QVERIFY(!VQApplicationFile::ensureFolder(linked));
        QVERIFY(!VQApplicationFile::isRealFolder(linked));
        const QString file = inFolder(QStringLiteral("file"));
        QVERIFY(place(QString::fromLatin1(regularKind), file, m_outside));
        QVERIFY(!VQApplicationFile::ensureFolder(file));
    }

    // The check outcomes beside the list: read without hanging or following, written by
    // replacing, and a fresh reader sees them whatever stood there.
    void lastChecksWhateverStandsThere_data() { addKinds(); }

    void lastChecksWhateverStandsThere()
    {
        QFETCH(QString, kind);
        const QString checks = appFolder() + QLatin1Char('/') + VQLastChecks::fileName();
        QFile::remove(appFolder() + QLatin1Char('/') + VQWatchersWorker::fileName());
        {
            VQWatchersWorker worker;
            QVERIFY(worker.save());
        }
        QVERIFY(place(kind, checks, m_outside));
        VQCheckOutcome outcome;
        outcome.result = VQCheckOutcome::Result::Unchanged;
        outcome.checkedAt = QDateTime::currentDateTimeUtc();
        {
            VQWatchersWorker worker;
            {
                const std::lock_guard guard(worker.lock());
                worker.watcherAtIndex(0)->setLastCheck(outcome);
            }
            QVERIFY(worker.saveIfChanged());
        }
        QCOMPARE(contents(m_outside + QStringLiteral("/target")),
                 kind == QLatin1String(linkKind) ? outsideBytes : QByteArray());
        VQWatchersWorker reader(VQWatchersWorker::Mode::ReadOnly);
        const std::lock_guard guard(reader.lock());
        QCOMPARE(reader.watcherAtIndex(0)->lastCheck().checkedAt, outcome.checkedAt);
        if (kind != QLatin1String(folderKind))
            QVERIFY(!isLink(checks) && modeOf(checks) != mode_t(S_IFIFO | 0600));
        VQApplicationFile::remove(checks);
        QDir(checks).removeRecursively();
    }

    // A page's kept texts: whatever stands in the place of its file reads as nothing at once,
    // and the next change replaces it (a folder stays, and nothing is kept).
    void historyFileWhateverStandsThere_data() { addKinds(); }

    void historyFileWhateverStandsThere()
    {
        QFETCH(QString, kind);
        const QString page = QStringLiteral("https://example.org/a");
        VQChangeHistory history(inFolder(QStringLiteral("History")));
        QVERIFY(VQApplicationFile::ensureFolder(history.folder()));
        const QString path = history.folder() + QLatin1Char('/') +
                             VQChangeHistory::identifierForAddress(page) +
                             QStringLiteral(".history");
        QVERIFY(place(kind, path, m_outside));
        QVERIFY(history.versions(page).isEmpty());
        history.recordChange(page, at(0, QStringLiteral("one")), at(1, QStringLiteral("two")));
        const bool folder = kind == QLatin1String(folderKind);
        QCOMPARE(history.versions(page).size(), folder ? 0 : 2);
        QCOMPARE(isLink(path), false);
        if (kind == QLatin1String(linkKind))
            QCOMPARE(contents(m_outside + QStringLiteral("/target")), outsideBytes);
        history.retainOnly({});
        QCOMPARE(QFileInfo::exists(path), folder);
    }

    // The history's folder as a link to another folder: that folder keeps its mode and its
    // files, and nothing is written into it.
    void historyFolderThatIsALink()
    {
        const QString other = m_outside + QStringLiteral("/other");
        QVERIFY(QDir().mkpath(other));
        QVERIFY(::chmod(QFile::encodeName(other).constData(), 0755) == 0);
        const QString unrelated = other + QStringLiteral("/notes.history");
        QVERIFY(place(QString::fromLatin1(regularKind), unrelated, m_outside));
        const QString folder = inFolder(QStringLiteral("History"));
        QVERIFY(QFile::link(other, folder));
        VQChangeHistory history(folder);
        const QString page = QStringLiteral("https://example.org/a");
        history.recordChange(page, at(0, QStringLiteral("one")), at(1, QStringLiteral("two")));
        QVERIFY(history.versions(page).isEmpty());
        history.retainOnly({});
        history.forget(page);
        QCOMPARE(modeOf(other), mode_t(S_IFDIR | 0755));
        QCOMPARE(QDir(other).entryList(QDir::Files), QStringList{QStringLiteral("notes.history")});
        QCOMPARE(contents(unrelated), QByteArray("old"));
    }
};

VQ_TEST_MAIN_CORE(TestVQApplicationFile)
#include "tst_VQApplicationFile.moc"
