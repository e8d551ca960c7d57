// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Image lookups by name in a class's bundle, against real files in a temporary folder.

#include "QImage-KXExtensions.h"

#include "platform/Bundle.h"
#include "platform/NamedImages.h"

#include "VQTestMain.h"

#include <QTemporaryDir>

namespace {

// Checks that an image is looked up by name first among the images already registered and then as
// a file in a bundle, and that a loaded image is registered in turn. initTestCase() writes small
// pictures of different sizes into a temporary folder that acts as the bundle, so the size alone
// tells which one was found. Registered names are not cleared between tests here, so each test
// that registers one uses a name of its own.
class BundleOwner // a class whose library registers a bundle
{};
// Gets a bundle of its own in the test, so that the lookup by image class can be told apart from
// the default one.
class ImageSubclass : public QImage
{};

QImage filled(int width, int height, QColor colour)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

} // namespace

class TestQImageKXExtensions : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QVERIFY(filled(7, 5, Qt::red).save(m_dir.filePath(QStringLiteral("Pebble.png"))));
        QVERIFY(filled(3, 3, Qt::blue).save(m_dir.filePath(QStringLiteral("Shared.png"))));
        QVERIFY(filled(4, 2, Qt::green).save(m_dir.filePath(QStringLiteral("Thin.png"))));
        QVERIFY(filled(2, 2, Qt::cyan).save(m_dir.filePath(QStringLiteral("Sub.png"))));
        QFile broken(m_dir.filePath(QStringLiteral("Broken.png")));
        QVERIFY(broken.open(QIODevice::WriteOnly));
        broken.write("not an image");
    }

    void loadsFromTheBundleAndRegistersTheName()
    {
        const platform::Bundle bundle(m_dir.path());
        QVERIFY(!platform::namedImage(QStringLiteral("Pebble")));
        const std::optional<QImage> image =
            KXExtensions::imageNamed(QStringLiteral("Pebble"), bundle);
        QVERIFY(image);
        QCOMPARE(image->size(), QSize(7, 5));
        const std::optional<QImage> registered = platform::namedImage(QStringLiteral("Pebble"));
        QVERIFY(registered);
        // The second lookup answers the registered image, not a new load.
        QVERIFY(QFile::remove(m_dir.filePath(QStringLiteral("Pebble.png"))));
        const std::optional<QImage> again =
            KXExtensions::imageNamed(QStringLiteral("Pebble"), bundle);
        QVERIFY(again);
        // Equal cache keys mean the same shared pixel data, which a second decoding of the file
        // would not give.
        QCOMPARE(again->cacheKey(), registered->cacheKey());
    }

    void namedImageWinsOverTheBundle()
    {
        platform::setNamedImage(QStringLiteral("Shared"), filled(9, 9, Qt::black));
        const std::optional<QImage> image =
            KXExtensions::imageNamed(QStringLiteral("Shared"), platform::Bundle(m_dir.path()));
        QVERIFY(image);
        // 9 by 9 is the registered image; the file in the bundle is 3 by 3.
        QCOMPARE(image->size(), QSize(9, 9));
    }

    void namedImageWithoutWidthIsReloaded()
    {
        // A null image has width 0 and counts as not registered, so the 4 by 2 file is loaded and
        // takes its place under the name.
        platform::setNamedImage(QStringLiteral("Thin"), QImage());
        const std::optional<QImage> image =
            KXExtensions::imageNamed(QStringLiteral("Thin"), platform::Bundle(m_dir.path()));
        QVERIFY(image);
        QCOMPARE(image->size(), QSize(4, 2));
        QCOMPARE(platform::namedImage(QStringLiteral("Thin"))->size(), QSize(4, 2));
    }

    void missingOrUnreadableAnswersNothing_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("no such file") << QStringLiteral("Nowhere");
        QTest::newRow("not an image") << QStringLiteral("Broken");
        QTest::newRow("empty name") << QString();
        QTest::newRow("outside the bundle") << QStringLiteral("../Pebble");
    }

    void missingOrUnreadableAnswersNothing()
    {
        QFETCH(QString, name);
        QVERIFY(!KXExtensions::imageNamed(name, platform::Bundle(m_dir.path())));
        // A failed lookup must leave no entry behind that a later lookup would find.
        QVERIFY(!platform::namedImage(name));
    }

    void findsTheBundleOfAClass()
    {
        // Without a registered bundle the class finds nothing, even though Sub.png exists, so this
        // check has to come before the registration.
        QVERIFY(!KXExtensions::imageNamedInBundleForClass<BundleOwner>(QStringLiteral("Sub")));
        platform::Bundle::registerBundleForClass<BundleOwner>(platform::Bundle(m_dir.path()));
        const std::optional<QImage> image =
            KXExtensions::imageNamedInBundleForClass<BundleOwner>(QStringLiteral("Sub"));
        QVERIFY(image);
        QCOMPARE(image->size(), QSize(2, 2));
    }

    void imageClassLooksInItsOwnBundle()
    {
        QTemporaryDir other;
        QVERIFY(filled(6, 6, Qt::magenta).save(other.filePath(QStringLiteral("OnlyHere.png"))));
        platform::Bundle::registerBundleForClass<ImageSubclass>(platform::Bundle(other.path()));
        // The file lies only in the subclass's bundle, so the default template argument must not
        // find it.
        QVERIFY(!KXExtensions::imageInClassBundleNamed<>(QStringLiteral("OnlyHere")));
        const std::optional<QImage> image =
            KXExtensions::imageInClassBundleNamed<ImageSubclass>(QStringLiteral("OnlyHere"));
        QVERIFY(image);
        QCOMPARE(image->size(), QSize(6, 6));
    }

    void normalizeSizeMakesPointsPixels()
    {
        QImage image = filled(200, 100, Qt::gray);
        image.setDevicePixelRatio(2.0);
        QCOMPARE(image.deviceIndependentSize(), QSizeF(100, 50));
        // The call works in place and hands back the same object; with ratio 2, 200 pixels are 100
        // points wide, and afterwards they count as 200.
        QImage& same = KXExtensions::normalizeSize(image);
        QCOMPARE(&same, &image);
        QCOMPARE(image.deviceIndependentSize(), QSizeF(200, 100));
        QImage null;
        QVERIFY(KXExtensions::normalizeSize(null).isNull());
    }

private:
    // Pebble.png is gone after the first lookup test, so no later test may count on it.
    QTemporaryDir m_dir;
};

VQ_TEST_MAIN_WIDGETS(TestQImageKXExtensions)
#include "tst_QImage-KXExtensions.moc"
