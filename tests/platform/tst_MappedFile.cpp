// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/MappedFile.h"

#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <unistd.h>

#include <memory>

using platform::MappedFile;

namespace {

// A file's descriptor, closed when it goes.
struct Descriptor
{
    // Negative when opening failed; the destructor then closes nothing.
    int fd = -1;
    explicit Descriptor(int value) : fd(value) {}
    ~Descriptor()
    {
        if (fd >= 0)
            ::close(fd);
    }
    // A copy would close the same descriptor twice, the second time perhaps one that has been
    // reused.
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
};

// Bytes that differ from page to page and from zeros.
QByteArray pattern(qsizetype size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    // Gives letters only, for example 'a' at 0, 'i' at 7 and 'b' at 13, so a zero read back can
    // only come from a lost page.
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = char('a' + (i / 7 + i % 13) % 26);
    return bytes;
}

// Asked at run time, since the page size differs between systems.
qsizetype pageSize()
{
    return qsizetype(::sysconf(_SC_PAGESIZE));
}

} // namespace

// Maps real temporary files and then changes them through the descriptor while the mapping lives.
// Two answers are kept apart: lostBytes() tells that mapped bytes were gone when read,
// fileChanged() that the file is no longer as it was mapped.
class tst_MappedFile : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;

    // A file holding data, open for reading and writing.
    std::unique_ptr<Descriptor> fileWith(const QByteArray& data)
    {
        // Gives each call a path of its own, so no test sees the file of another.
        static int count = 0;
        const QByteArray path =
            m_dir.filePath(QStringLiteral("file-%1").arg(++count)).toLocal8Bit();
        auto file = std::make_unique<Descriptor>(::open(path.constData(), O_RDWR | O_CREAT, 0600));
        // A short write counts as failure. After success the file offset stands at the end of the
        // data, which the test of the grown file depends on.
        if (file->fd < 0 || ::write(file->fd, data.constData(), size_t(data.size())) != data.size())
            return nullptr;
        return file;
    }

private slots:
    void mapsTheFilesBytes_data()
    {
        QTest::addColumn<qsizetype>("size");
        QTest::newRow("one byte") << qsizetype(1);
        QTest::newRow("a byte short of a page") << pageSize() - 1;
        QTest::newRow("a whole page") << pageSize();
        // The last page holds one byte of the file, and the size of bytes() must not be rounded up
        // to whole pages.
        QTest::newRow("a page and a byte") << pageSize() + 1;
        QTest::newRow("a few megabytes") << qsizetype(3 * 1024 * 1024 + 5);
    }

    void mapsTheFilesBytes()
    {
        QFETCH(qsizetype, size);
        const QByteArray data = pattern(size);
        const auto file = fileWith(data);
        QVERIFY(file);
        // Declared after the descriptor, so the mapping is destroyed before the file is closed.
        const MappedFile mapped(file->fd, size);
        QVERIFY(mapped.isMapped());
        QCOMPARE(mapped.bytes(), data);
        QVERIFY(!mapped.lostBytes());
        QVERIFY(!mapped.fileChanged());
    }

    void mapsNothing_data()
    {
        QTest::addColumn<bool>("pipe");
        QTest::addColumn<qint64>("size");
        QTest::newRow("nothing to map") << false << qint64(0);
        QTest::newRow("a size below nothing") << false << qint64(-1);
        QTest::newRow("a pipe") << true << qint64(16);
    }

    void mapsNothing()
    {
        QFETCH(bool, pipe);
        QFETCH(qint64, size);
        int ends[2] = {-1, -1};
        std::unique_ptr<Descriptor> file;
        if (pipe) {
            QCOMPARE(::pipe(ends), 0);
            file = std::make_unique<Descriptor>(ends[0]);
        } else {
            file = fileWith("bytes");
        }
        QVERIFY(file);
        const MappedFile mapped(file->fd, size);
        // The write end has no owner and is closed by hand, before any check below can leave the
        // function.
        if (pipe)
            ::close(ends[1]);
        QVERIFY(!mapped.isMapped());
        QVERIFY(mapped.bytes().isEmpty());
        QVERIFY(!mapped.lostBytes());
    }

    void noDescriptorMapsNothing()
    {
        const MappedFile mapped(-1, 16);
        QVERIFY(!mapped.isMapped());
    }

    void shrunkFileReadsZerosAndTellsSo()
    {
        const qsizetype page = pageSize();
        const QByteArray data = pattern(5 * page);
        const auto file = fileWith(data);
        const auto other = fileWith(data);
        QVERIFY(file && other);
        const MappedFile mapped(file->fd, data.size());
        const MappedFile untouched(other->fd, data.size());
        QVERIFY(mapped.isMapped() && untouched.isMapped());

        // The file keeps a page and a few bytes; the pages after them are gone.
        QCOMPARE(::ftruncate(file->fd, page + 10), 0);
        // Copies every byte, which touches the pages past the new end of the file. Such a read
        // normally raises SIGBUS, so it has to come before lostBytes() is asked.
        const QByteArray seen(mapped.bytes().constData(), data.size());
        QCOMPARE(seen.left(page + 10), data.left(page + 10));
        // Pages 2 to 4 are wholly gone. The rest of page 1 after its first 10 bytes is not
        // compared.
        QCOMPARE(seen.mid(2 * page), QByteArray(3 * page, '\0'));
        QVERIFY(mapped.lostBytes());
        QVERIFY(mapped.fileChanged());
        // Another mapping is not touched by it.
        QCOMPARE(untouched.bytes(), data);
        QVERIFY(!untouched.lostBytes());
        QVERIFY(!untouched.fileChanged());
    }

    void grownFileKeepsItsMappedBytes()
    {
        const QByteArray data = pattern(2 * pageSize());
        const auto file = fileWith(data);
        QVERIFY(file);
        const MappedFile mapped(file->fd, data.size());
        QVERIFY(mapped.isMapped());
        // Lands behind the data, because fileWith() left the offset there.
        QCOMPARE(::write(file->fd, "more", 4), 4);
        QCOMPARE(mapped.bytes(), data);
        QVERIFY(!mapped.lostBytes());
        QVERIFY(mapped.fileChanged());
    }

    void slotIsFreeAgainAfterALoss()
    {
        // Mappings come and go in the same places; a loss is not told of the next one.
        const QByteArray data = pattern(3 * pageSize());
        // Even rounds lose their pages and odd ones read everything, so each loss is followed by a
        // mapping that must start without it.
        for (int round = 0; round < 100; ++round) {
            const auto file = fileWith(data);
            QVERIFY(file);
            const MappedFile mapped(file->fd, data.size());
            QVERIFY(mapped.isMapped());
            QVERIFY(!mapped.lostBytes());
            if (round % 2 == 0) {
                QCOMPARE(::ftruncate(file->fd, 0), 0);
                // The read triggers the loss, and zero is not a byte of the pattern.
                QCOMPARE(mapped.bytes().at(data.size() - 1), '\0');
                QVERIFY(mapped.lostBytes());
            } else {
                QCOMPARE(mapped.bytes(), data);
            }
        }
    }
};

QTEST_APPLESS_MAIN(tst_MappedFile)
#include "tst_MappedFile.moc"
