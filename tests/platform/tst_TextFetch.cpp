#include "platform/TextFetch.h"

#include "TestHttpServer.h"
#include "VQTestMain.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QStandardPaths>

#include <thread>

using platform::FetchLimits;
using platform::fetchText;
using vqtest::HttpResponse;
using vqtest::TestHttpServer;

class TestTextFetch : public QObject
{
    Q_OBJECT

private:
    TestHttpServer m_server;

private slots:
    void cleanup()
    {
        platform::setFetchLimitsForTesting(FetchLimits{});
        m_server.clearRoutes();
        m_server.clearRequests();
    }

    void decodesPages_data()
    {
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("expected");

        QTest::newRow("plain utf-8 page")
            << QByteArray("text/html; charset=utf-8") << QByteArray("<p>Caf\xc3\xa9</p>")
            << QStringLiteral(u"<p>Café</p>");
        QTest::newRow("charset from header")
            << QByteArray("text/html; charset=ISO-8859-2") << QByteArray("<p>\xb1</p>")
            << QStringLiteral(u"<p>ą</p>");
        QTest::newRow("no charset, valid utf-8")
            << QByteArray("text/html") << QByteArray("\xe2\x82\xac 5") << QStringLiteral(u"€ 5");
        QTest::newRow("no charset, not utf-8: windows-1252")
            << QByteArray("text/html") << QByteArray("\x93quoted\x94 \x80")
            << QStringLiteral(u"“quoted” €");
    }

    void decodesPages()
    {
        QFETCH(QByteArray, contentType);
        QFETCH(QByteArray, body);
        QFETCH(QString, expected);
        m_server.setRoute("/page", HttpResponse::html(body, contentType));
        const std::optional<QString> text = fetchText(m_server.url(QStringLiteral("/page")));
        QVERIFY(text.has_value());
        QCOMPARE(*text, expected);
    }

    void errorStatusAnswersAbsent()
    {
        m_server.setRoute("/gone", HttpResponse::error(404));
        QVERIFY(!fetchText(m_server.url(QStringLiteral("/gone"))).has_value());
    }
};

VQ_TEST_MAIN_CORE(TestTextFetch)
#include "tst_TextFetch.moc"
