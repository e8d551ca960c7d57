// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "QDir-KXExtensions.h"

#include "VQTestMain.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Checks the path helpers on a real file system: following symbolic links, building paths in the
// user's library folder and making a private temporary folder. initTestCase() fills one temporary
// folder with files, folders and links, among them chains, loops and links to nothing, by way of
// makeLink(), which fails the test when a link cannot be made. The resolve rows then name those
// entries, and an empty expected target stands for a path that the helpers must leave as it is.
void makeLink(const QString& target, const QString& link)
{
    QVERIFY2(QFile::link(target, link), qPrintable(link));
}

} // namespace

class TestDirExtensions : public QObject
{
    Q_OBJECT

private:
    // Shared by the tests and deleted with its contents when the test object goes; initTestCase()
    // must have filled it first.
    QTemporaryDir m_dir;
    QString at(const QString& name) const { return m_dir.filePath(name); }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QFile file(at(QStringLiteral("file.txt")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(QDir(m_dir.path()).mkdir(QStringLiteral("folder")));
        QVERIFY(QDir(m_dir.path()).mkdir(QStringLiteral("sub")));
        makeLink(at(QStringLiteral("file.txt")), at(QStringLiteral("to-file")));
        // A relative target counts from the folder that holds the link, not from the current
        // folder.
        makeLink(QStringLiteral("folder"), at(QStringLiteral("to-folder-relative")));
        makeLink(QStringLiteral("to-file"), at(QStringLiteral("chain-2")));
        makeLink(at(QStringLiteral("chain-2")), at(QStringLiteral("chain-3")));
        // This one leads from sub up to chain-3, then through chain-2 and to-file to file.txt, so
        // relative and absolute steps are mixed.
        makeLink(QStringLiteral("../chain-3"), at(QStringLiteral("sub/up-into-chain")));
        makeLink(at(QStringLiteral("missing")), at(QStringLiteral("dangling")));
        makeLink(QStringLiteral("to-dangling"), at(QStringLiteral("chain-to-dangling")));
        makeLink(at(QStringLiteral("dangling")), at(QStringLiteral("to-dangling")));
        // Neither loop ever reaches a file, so a resolver has to give up rather than follow it for
        // good.
        makeLink(QStringLiteral("loop-b"), at(QStringLiteral("loop-a")));
        makeLink(QStringLiteral("loop-a"), at(QStringLiteral("loop-b")));
        makeLink(QStringLiteral("self"), at(QStringLiteral("self")));
    }

    void resolve_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("target"); // empty: not an alias
        QTest::newRow("ordinary file") << "file.txt"
                                       << "";
        QTest::newRow("folder") << "folder"
                                << "";
        QTest::newRow("nothing there") << "missing"
                                       << "";
        QTest::newRow("link to a file") << "to-file"
                                        << "file.txt";
        QTest::newRow("relative link to a folder") << "to-folder-relative"
                                                   << "folder";
        QTest::newRow("chain of three") << "chain-3"
                                        << "file.txt";
        QTest::newRow("relative link into a chain") << "sub/up-into-chain"
                                                    << "file.txt";
        QTest::newRow("dangling link") << "dangling"
                                       << "";
        QTest::newRow("chain ending in nothing") << "chain-to-dangling"
                                                 << "";
        QTest::newRow("loop of two") << "loop-a"
                                     << "";
        QTest::newRow("link to itself") << "self"
                                        << "";
    }

    void resolve()
    {
        QFETCH(QString, path);
        QFETCH(QString, target);
        const QString full = at(path);
        // For a path that leads nowhere or is no link, the three calls agree: no resolved path, no
        // alias, and the path itself handed back unchanged.
        if (target.isEmpty()) {
            QVERIFY(KXExtensions::pathResolved(full).isNull());
            QVERIFY(!KXExtensions::isAliasPath(full));
            QCOMPARE(KXExtensions::resolveAliasPath(full), full);
        } else {
            QCOMPARE(KXExtensions::pathResolved(full), QDir::cleanPath(at(target)));
            QVERIFY(KXExtensions::isAliasPath(full));
            QCOMPARE(KXExtensions::resolveAliasPath(full), QDir::cleanPath(at(target)));
        }
    }

    void resolveEmptyAndRelative()
    {
        QVERIFY(KXExtensions::pathResolved(QString()).isNull());
        QCOMPARE(KXExtensions::resolveAliasPath(QString()), QString());
        const QString before = QDir::currentPath();
        QVERIFY(QDir::setCurrent(m_dir.path()));
        const QString resolved = KXExtensions::pathResolved(QStringLiteral("chain-3"));
        // The current folder belongs to the whole process, so it is put back before a check can
        // end the function.
        QDir::setCurrent(before);
        QCOMPARE(resolved, QDir::cleanPath(at(QStringLiteral("file.txt"))));
    }

    void userLibraryPath_data()
    {
        QTest::addColumn<QString>("relative");
        QTest::addColumn<QString>("suffix");
        QTest::newRow("one part") << "Preferences"
                                  << "/Preferences";
        QTest::newRow("several parts") << "Quillmark/Watchers"
                                       << "/Quillmark/Watchers";
        QTest::newRow("leading and trailing slash") << "/Preferences/"
                                                    << "/Preferences";
        // Nothing to append gives the folder itself, without a trailing slash.
        QTest::newRow("empty") << ""
                               << "";
    }

    void userLibraryPath()
    {
        QFETCH(QString, relative);
        QFETCH(QString, suffix);
        const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
        QVERIFY(QDir::isAbsolutePath(base));
        const QString path = KXExtensions::pathFromUserLibraryPath(relative);
        QCOMPARE(path, QDir(base).absolutePath() + suffix);
        QVERIFY(!path.contains(QLatin1Char('~')));
    }

    void temporaryDirectory()
    {
        const QString path = KXExtensions::temporaryDirectory();
        QVERIFY(!path.isNull());
        QVERIFY(path.startsWith(QStandardPaths::writableLocation(QStandardPaths::TempLocation)));
        struct stat status;
        // lstat() does not follow links, so a symbolic link to a folder would not pass as one
        // here.
        QCOMPARE(::lstat(QFile::encodeName(path).constData(), &status), 0);
        QVERIFY(S_ISDIR(status.st_mode));
        QCOMPARE(status.st_uid, ::getuid());
        // No bit for group or others may be set: 0700 & 0077 is 0, while 0755 would leave 0055.
        QCOMPARE(status.st_mode & 0077, 0u);
        // Asked again, the same folder.
        QCOMPARE(KXExtensions::temporaryDirectory(), path);
    }

    void temporaryDirectoryRefusesWhatIsInItsPlace_data()
    {
        QTest::addColumn<QString>("occupant");
        QTest::newRow("a file") << "file";
        QTest::newRow("a symbolic link") << "link";
        QTest::newRow("a folder others may write") << "open folder";
    }

    void temporaryDirectoryRefusesWhatIsInItsPlace()
    {
        QFETCH(QString, occupant);
        // A private TMPDIR keeps the shared temporary folder out of the test.
        QTemporaryDir tmp;
        const QByteArray previous = qgetenv("TMPDIR");
        qputenv("TMPDIR", QFile::encodeName(tmp.path()));
        // The name must be the one temporaryDirectory() picks, with the user's id at the end, such
        // as KXTemporaryItems-1000; otherwise the occupant would not be in its way.
        const QString expected =
            tmp.filePath(QStringLiteral("KXTemporaryItems-%1").arg(::getuid()));
        if (occupant == QLatin1String("file")) {
            QFile file(expected);
            QVERIFY(file.open(QIODevice::WriteOnly));
        } else if (occupant == QLatin1String("link")) {
            // The link points to a real folder that belongs to this user and is private, so being
            // a link is the only ground for refusal.
            QVERIFY(QFile::link(m_dir.path(), expected));
        } else {
            QVERIFY(QDir().mkdir(expected));
            // mkdir() is subject to the umask, so chmod() sets the open mode exactly.
            QVERIFY(::chmod(QFile::encodeName(expected).constData(), 0777) == 0);
        }
        const QString path = KXExtensions::temporaryDirectory();
        // Restored ahead of the check, which returns from the function when it fails.
        qputenv("TMPDIR", previous);
        QVERIFY2(path.isNull(), qPrintable(path));
    }
};

VQ_TEST_MAIN_CORE(TestDirExtensions)
#include "tst_QDir-KXExtensions.moc"
