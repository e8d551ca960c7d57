// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "render/VQRenderedPage.h"

#include "render/VQRequestFilter.h"

#include <QCoreApplication>
#include <QPointer>
#include <QUrl>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineSettings>

namespace {

// A page of its own only for what QWebEnginePage leaves to subclasses: no pop-ups, no
// dialogs, no console output, no navigation beyond http and https.
class OffscreenPage : public QWebEnginePage
{
public:
    using QWebEnginePage::QWebEnginePage;

protected:
    // Null tells the engine that no page will host the new window, so window.open() and links with
    // a target of _blank lead nowhere.
    QWebEnginePage* createWindow(WebWindowType) override { return nullptr; }
    bool acceptNavigationRequest(const QUrl& url, NavigationType, bool) override
    {
        return url.scheme() == u"http" || url.scheme() == u"https";
    }
    void javaScriptAlert(const QUrl&, const QString&) override {}
    // The page's script gets the answer it would get from a user who pressed Cancel, so it runs on
    // instead of waiting.
    bool javaScriptConfirm(const QUrl&, const QString&) override { return false; }
    bool javaScriptPrompt(const QUrl&, const QString&, const QString&, QString*) override
    {
        return false;
    }
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString&, int,
                                  const QString&) override
    {}
};

} // namespace

VQRenderedPage::VQRenderedPage(QWebEngineProfile* profile, std::chrono::milliseconds deadline,
                               std::chrono::milliseconds quietPeriod, QObject* parent)
    : QObject(parent), m_deadline(deadline)
{
    // Restarting a running QTimer begins its interval again: with a quiet period of 500 ms,
    // requests at 0 and 300 ms move the end to 800 ms. Before the load has succeeded, requests do
    // not start the timer; onLoadingChanged() does that.
    m_filter = std::make_unique<VQRequestFilter>([this] {
        if (m_loaded && !m_takingDocument)
            m_quietTimer.start();
    });
    m_page = std::make_unique<OffscreenPage>(profile);
    m_page->setUrlRequestInterceptor(m_filter.get());
    m_page->setAudioMuted(true);
    QWebEngineSettings* settings = m_page->settings();
    settings->setAttribute(QWebEngineSettings::JavascriptEnabled, true);
    settings->setAttribute(QWebEngineSettings::AutoLoadImages, false);
    settings->setAttribute(QWebEngineSettings::AutoLoadIconsForPage, false);
    settings->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    settings->setAttribute(QWebEngineSettings::JavascriptCanAccessClipboard, false);
    settings->setAttribute(QWebEngineSettings::PluginsEnabled, false);
    settings->setAttribute(QWebEngineSettings::PdfViewerEnabled, false);
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    settings->setAttribute(QWebEngineSettings::ErrorPageEnabled, false);
    settings->setAttribute(QWebEngineSettings::WebGLEnabled, false);
    settings->setAttribute(QWebEngineSettings::Accelerated2dCanvasEnabled, false);
    settings->setAttribute(QWebEngineSettings::ScreenCaptureEnabled, false);
    settings->setAttribute(QWebEngineSettings::PlaybackRequiresUserGesture, true);
    settings->setAttribute(QWebEngineSettings::DnsPrefetchEnabled, false);

    m_deadlineTimer.setSingleShot(true);
    m_quietTimer.setSingleShot(true);
    // Set once here, so that each later start() without an argument runs for the quiet period.
    m_quietTimer.setInterval(quietPeriod);
    connect(&m_quietTimer, &QTimer::timeout, this, &VQRenderedPage::takeDocument);
    connect(&m_deadlineTimer, &QTimer::timeout, this, [this] {
        if (m_loaded) {
            // Loaded, but its scripts keep asking: the document as it is now.
            takeDocument();
            return;
        }
        // A deadline of 1500 ms reads as 1.5 s.
        fail(platform::FetchFailure::Kind::RenderFailed,
             QCoreApplication::translate("VQRenderedPage", "the page was still loading after %1 s")
                 .arg(double(m_deadline.count()) / 1000.0));
    });
    connect(m_page.get(), &QWebEnginePage::loadingChanged, this, &VQRenderedPage::onLoadingChanged);
    connect(m_page.get(), &QWebEnginePage::renderProcessTerminated, this,
            [this](QWebEnginePage::RenderProcessTerminationStatus, int exitCode) {
                // fail() does not look at m_takingDocument, so a process that ends while toHtml()
                // is still owed an answer ends the load as well.
                fail(platform::FetchFailure::Kind::RenderFailed,
                     QCoreApplication::translate("VQRenderedPage",
                                                 "the web engine's page process ended (%1)")
                         .arg(exitCode));
            });
}

VQRenderedPage::~VQRenderedPage()
{
    // The page goes before the filter it points at.
    m_page.reset();
}

void VQRenderedPage::load(const QString& address)
{
    // Strict mode refuses a malformed address instead of repairing it. An address without a
    // scheme, such as example.com, fails the scheme test below.
    const QUrl url(address.trimmed(), QUrl::StrictMode);
    if (!url.isValid() || (url.scheme() != u"http" && url.scheme() != u"https")) {
        // Queued, so that finished never comes before load returns.
        QMetaObject::invokeMethod(
            this, [this] { fail(platform::FetchFailure::Kind::NotWebAddress); },
            Qt::QueuedConnection);
        return;
    }
    // Started once per load and not again in onLoadingChanged(), so the deadline spans every page
    // that scripts move on to.
    m_deadlineTimer.start(m_deadline);
    m_page->load(url);
}

void VQRenderedPage::cancel()
{
    fail(platform::FetchFailure::Kind::Cancelled);
}

void VQRenderedPage::onLoadingChanged(const QWebEngineLoadingInfo& info)
{
    // Once the document is being taken, a new navigation must not reset m_loaded or the timer.
    // After the end, this swallows the stop that finish() itself triggers.
    if (m_finished || m_takingDocument)
        return;
    switch (info.status()) {
    case QWebEngineLoadingInfo::LoadStartedStatus:
        // A script that goes to another page starts over: that page is the one shown.
        m_loaded = false;
        m_quietTimer.stop();
        return;
    case QWebEngineLoadingInfo::LoadSucceededStatus:
        m_loaded = true;
        // Started even if no request follows, so a page without late requests is taken one quiet
        // period after it loaded.
        m_quietTimer.start();
        return;
    case QWebEngineLoadingInfo::LoadStoppedStatus:
        fail(platform::FetchFailure::Kind::RenderFailed,
             QCoreApplication::translate("VQRenderedPage", "the load was stopped"));
        return;
    case QWebEngineLoadingInfo::LoadFailedStatus:
        if (info.errorDomain() == QWebEngineLoadingInfo::HttpStatusCodeDomain) {
            // The detail is the number and its text. Where there is no text for a status,
            // trimmed() drops the space left over, and 404 stands alone.
            const int status = info.errorCode();
            fail(platform::FetchFailure::Kind::HttpStatus,
                 (QString::number(status) + QLatin1Char(' ') + platform::httpStatusText(status))
                     .trimmed(),
                 status);
            return;
        }
        fail(platform::FetchFailure::Kind::RenderFailed,
             info.errorString().isEmpty() ? QString::number(info.errorCode()) : info.errorString());
        return;
    }
}

void VQRenderedPage::takeDocument()
{
    // Both timers lead here, and only the first call asks for the HTML.
    if (m_finished || m_takingDocument)
        return;
    m_takingDocument = true;
    m_quietTimer.stop();
    // toHtml() answers later. By then this object may be deleted or cancelled, so the callback
    // holds a QPointer and checks m_finished too.
    QPointer<VQRenderedPage> self(this);
    m_page->toHtml([self](const QString& html) {
        if (!self || self->m_finished)
            return;
        const qint64 cap = platform::fetchSizeCap();
        // UTF-8 needs at least one byte for each UTF-16 unit, so the first test spares converting
        // a text that is too long anyway. With a cap of 10, six letters ä pass it but make 12
        // bytes and are refused; exactly 10 bytes pass.
        if (html.size() > cap || html.toUtf8().size() > cap) {
            self->fail(platform::FetchFailure::Kind::TooLarge, QString::number(cap));
            return;
        }
        platform::FetchResult result;
        // An empty page is still a document: its text is empty but not null.
        result.text = html.isNull() ? QStringLiteral("") : html;
        self->finish(std::move(result));
    });
}

void VQRenderedPage::fail(platform::FetchFailure::Kind kind, const QString& detail, int httpStatus)
{
    platform::FetchResult result;
    result.failure.kind = kind;
    result.failure.detail = detail;
    result.failure.httpStatus = httpStatus;
    finish(std::move(result));
}

void VQRenderedPage::finish(platform::FetchResult result)
{
    // The first outcome wins. Cancelling, the deadline, a load error and the document may all
    // arrive here, and later ones are dropped.
    if (m_finished)
        return;
    // Set before Stop, so that the load status this causes is ignored.
    m_finished = true;
    m_deadlineTimer.stop();
    m_quietTimer.stop();
    m_page->triggerAction(QWebEnginePage::Stop);
    // Emitted last: when a receiver runs, the timers are stopped and isFinished() is true, and no
    // member is touched afterwards.
    Q_EMIT finished(result);
}
