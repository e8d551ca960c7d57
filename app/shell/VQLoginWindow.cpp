// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "shell/VQLoginWindow.h"

#include "render/VQBrowserProfile.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>

namespace {

// A view whose pop-ups (a log-in form opened in a new window) load in itself.
class LoginView : public QWebEngineView
{
public:
    using QWebEngineView::QWebEngineView;

protected:
    // The base class answers null, which would leave the pop-up unopened. Every kind of window
    // request, tab or dialog, is treated alike.
    QWebEngineView* createWindow(QWebEnginePage::WebWindowType) override { return this; }
};

} // namespace

// Builds the controls, then the view on the given profile, then the connections, and loads the
// address last. The profile must not be null and must outlive the window: it is used here for the
// page and again on closing.
VQLoginWindow::VQLoginWindow(VQBrowserProfile* profile, const QString& address, QWidget* parent)
    : QWidget(parent, Qt::Window), m_profile(profile)
{
    setObjectName(QStringLiteral("loginWindow"));
    // The window frees itself on closing, so it has to be created with new, and others should hold
    // it only through a guarded pointer.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(tr("Log In to Site"));
    resize(1000, 760);

    auto* layout = new QVBoxLayout(this);
    auto* explanation =
        new QLabel(tr("Log in to the site here. Vantquill keeps the log-in in a browser profile "
                      "of its own and uses it when it checks the site's pages."),
                   this);
    explanation->setWordWrap(true);
    layout->addWidget(explanation);

    auto* bar = new QHBoxLayout;
    auto* back = new QToolButton(this);
    back->setArrowType(Qt::LeftArrow);
    back->setToolTip(tr("Back"));
    back->setAccessibleName(tr("Back"));
    auto* forward = new QToolButton(this);
    forward->setArrowType(Qt::RightArrow);
    forward->setToolTip(tr("Forward"));
    forward->setAccessibleName(tr("Forward"));
    auto* reload = new QPushButton(tr("&Reload"), this);
    reload->setAutoDefault(false);
    m_address = new QLineEdit(this);
    m_address->setObjectName(QStringLiteral("loginAddress"));
    // Shows where the view is and cannot be typed into; its text follows the view through
    // redirects and links.
    m_address->setReadOnly(true);
    m_address->setAccessibleName(tr("Address"));
    m_done = new QPushButton(tr("&Done"), this);
    m_done->setObjectName(QStringLiteral("loginDone"));
    bar->addWidget(back);
    bar->addWidget(forward);
    bar->addWidget(reload);
    bar->addWidget(m_address, 1);
    bar->addWidget(m_done);
    layout->addLayout(bar);

    m_view = new LoginView(this);
    m_view->setObjectName(QStringLiteral("loginView"));
    // The page belongs to the view, which goes before the profile.
    m_view->setPage(new QWebEnginePage(profile->profile(), m_view));
    layout->addWidget(m_view, 1);

    // The buttons are connected only now because the view they act on is created after them.
    connect(back, &QToolButton::clicked, m_view, &QWebEngineView::back);
    connect(forward, &QToolButton::clicked, m_view, &QWebEngineView::forward);
    connect(reload, &QPushButton::clicked, m_view, &QWebEngineView::reload);
    connect(m_done, &QPushButton::clicked, this, &QWidget::close);
    // toDisplayString() leaves out a password contained in the address, so it does not appear on
    // screen.
    connect(m_view, &QWebEngineView::urlChanged, this,
            [this](const QUrl& url) { m_address->setText(url.toDisplayString()); });
    connect(m_view, &QWebEngineView::titleChanged, this, [this](const QString& title) {
        // The title is the site's own text and may be of any length; a title of 500 characters is
        // cut to its first 200.
        setWindowTitle(tr("Log In to Site: %1").arg(title.left(200)));
    });

    // An address that strict parsing rejects has no scheme, so it fails the test below like any
    // other scheme, and the window opens without a page. Loading comes after the connections so
    // that the first address and title are seen as well.
    const QUrl url(address.trimmed(), QUrl::StrictMode);
    if (url.scheme() == u"http" || url.scheme() == u"https")
        m_view->load(url);
}

VQLoginWindow::~VQLoginWindow() = default;

// The Done button, the window's own close button and VQLoginCommands all end up here, since each
// of them closes the window. The files are restricted before the base class accepts the event,
// after which the window is deleted.
void VQLoginWindow::closeEvent(QCloseEvent* event)
{
    // What the site stored is its owner's only from now on.
    m_profile->restrictFiles();
    QWidget::closeEvent(event);
}
