// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "shell/VQEditWatcherController.h"

#include "engine/VQLocalFileWatchers.h"
#include "engine/VQPreferences.h"

#include "shell/VQInterfaceFile.h"
#include "shell/VQWatcherOptionsPanel.h"

#include "platform/SystemLog.h"

#include <QBoxLayout>
#include <QCoreApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include <optional>

namespace {

// The application object owns the controller; the QPointer turns null when it is deleted, so no
// dangling pointer is handed out.
QPointer<VQEditWatcherController> sharedEditController;

} // namespace

VQEditWatcherController::VQEditWatcherController(QObject* parent) : QObject(parent) {}

VQEditWatcherController* VQEditWatcherController::sharedInstance()
{
    if (!sharedEditController)
        sharedEditController = new VQEditWatcherController(QCoreApplication::instance());
    return sharedEditController;
}

bool VQEditWatcherController::loadInterface(QWidget* parentWindow)
{
    QWidget* loaded = VQInterfaceFile::load(QStringLiteral("EditWatcher"), parentWindow);
    // A failed load, or a root widget that is no dialog, gives null here and in each lookup below,
    // so the single test further down catches every case.
    auto* dialog = qobject_cast<QDialog*>(loaded);
    auto* url = dialog ? dialog->findChild<QLineEdit*>(QStringLiteral("urlTextField")) : nullptr;
    auto* title =
        dialog ? dialog->findChild<QLineEdit*>(QStringLiteral("titleTextField")) : nullptr;
    auto* ok = dialog ? dialog->findChild<QPushButton*>(QStringLiteral("okButton")) : nullptr;
    auto* cancel =
        dialog ? dialog->findChild<QPushButton*>(QStringLiteral("cancelButton")) : nullptr;
    if (!url || !title || !ok || !cancel) {
        // Members are set only after this test. A failed load leaves m_window null, and the next
        // showing tries again.
        delete loaded;
        return false;
    }
    m_window = dialog;
    m_urlTextField = url;
    m_titleTextField = title;
    m_okButton = ok;
    m_cancelButton = cancel;

    // The watcher's own settings, folded away below the fields and above the buttons.
    m_options = new VQWatcherOptionsPanel(dialog);
    // The panel gets a function and not a value, so it reads the address as it stands in the field
    // at the time it asks.
    m_options->setAddressSource(
        [this] { return m_urlTextField ? m_urlTextField->text() : QString(); });
    // Inserting at count - 1 puts the panel before the layout's last entry, the button row.
    if (auto* layout = qobject_cast<QBoxLayout*>(dialog->layout()))
        layout->insertWidget(layout->count() - 1, m_options);
    QWidget::setTabOrder(title, m_options->disclosureButton());

    dialog->setWindowModality(Qt::WindowModal);
    ok->setDefault(true);
    // editingFinished comes on Return or when the field loses focus, not at each key, so a
    // half-typed address is left alone.
    connect(url, &QLineEdit::editingFinished, this, &VQEditWatcherController::normalizeURL);
    connect(ok, &QPushButton::clicked, this, &VQEditWatcherController::okAction);
    connect(cancel, &QPushButton::clicked, this, &VQEditWatcherController::cancelAction);
    // Escape and the window's close button cancel.
    connect(dialog, &QDialog::rejected, this, [this] { m_didEdit = {}; });
    return true;
}

void VQEditWatcherController::showEditWatcherPanel(QWidget* parentWindow, VQWatcherPtr watcher,
                                                   std::mutex* fieldsLock, DidEdit didEdit)
{
    // An empty locker means no lock. Otherwise each call locks the mutex anew, so the mutex must
    // live as long as the sheet can use it.
    LockFields locker;
    if (fieldsLock)
        locker = [fieldsLock] { return std::unique_lock<std::mutex>(*fieldsLock); };
    showEditWatcherPanel(parentWindow, std::move(watcher), std::move(locker), std::move(didEdit));
}

void VQEditWatcherController::showEditWatcherPanel(QWidget* parentWindow, VQWatcherPtr watcher,
                                                   LockFields fieldsLock, DidEdit didEdit)
{
    // Replaced before the interface is loaded, so watcher() answers the new one even when loading
    // fails. A second call while the sheet is open drops the earlier callback uncalled.
    m_watcher = std::move(watcher);
    m_lockFields = std::move(fieldsLock);
    m_didEdit = std::move(didEdit);
    if (!m_window && !loadInterface(parentWindow)) {
        platform::systemLog(QStringLiteral("Failed to load EditWatcher.nib"));
        return;
    }
    // The flags are passed along because setParent() without them would turn the dialog into an
    // embedded child widget.
    if (parentWindow && m_window->parentWidget() != parentWindow)
        m_window->setParent(parentWindow, m_window->windowFlags());

    QString url;
    QString title;
    VQWatcherSettings settings;
    if (m_watcher) {
        // The fields are copied under the lock, which is released before any widget is touched.
        const std::unique_lock<std::mutex> guard = lockFields();
        url = m_watcher->url();
        title = m_watcher->title();
        settings = m_watcher->settings();
    }
    if (m_options) {
        m_options->setSettings(settings);
        // Open when the watcher has settings of its own, so that they are seen.
        m_options->setExpanded(!settings.isDefault());
    }
    m_urlTextField->setText(url);
    m_titleTextField->setText(title);
    // A field limited to 100 units shows only the first 100 of a 150-unit address. Reading the
    // text back below records what it really kept, so okAction() can tell an untouched field from
    // an edited one.
    m_wholeUrl = url;
    m_wholeTitle = title;
    m_shownUrl = m_urlTextField->text();
    m_shownTitle = m_titleTextField->text();
    m_urlTextField->setFocus();

    // open() returns at once; the outcome arrives through the button and rejected signals.
    m_window->open();
    m_window->raise();
    m_window->activateWindow();
}

void VQEditWatcherController::normalizeURL()
{
    if (!m_urlTextField || !m_titleTextField)
        return;
    const QString address = m_urlTextField->text();
    if (m_titleTextField->text().isEmpty())
        m_titleTextField->setText(address);
    if (!address.contains(QStringLiteral("://")))
        m_urlTextField->setText(QStringLiteral("http://") + address);
}

void VQEditWatcherController::okAction()
{
    if (!m_urlTextField || !m_titleTextField)
        return;
    QString address = m_urlTextField->text();
    QString title = m_titleTextField->text();
    // A value longer than a field holds comes back whole unless the user changed it.
    if (address == m_shownUrl && m_wholeUrl.size() > m_shownUrl.size())
        address = m_wholeUrl;
    if (title == m_shownTitle && m_wholeTitle.size() > m_shownTitle.size())
        title = m_wholeTitle;
    // Stays empty without an options panel, and the watcher's settings are then left alone.
    std::optional<VQWatcherSettings> settings;
    if (m_options) {
        settings = m_options->settings();
        // Checked before anything is written, so the early return leaves the watcher, the callback
        // and the open sheet as they were.
        const QString problem = settings->problem();
        m_options->showProblem(problem);
        if (!problem.isEmpty())
            return;
    }
    if (m_watcher) {
        const int preference = VQPreferences::getCheckingMechanismPref();
        // One lock spans all the writes, so other holders of it never see a new address with an
        // old title. It is released before didEdit runs, which may therefore take the same lock.
        const std::unique_lock<std::mutex> guard = lockFields();
        m_watcher->setUrl(address);
        m_watcher->setTitle(title.isEmpty() ? address : title);
        // A file: address typed here is one the user chose: checks may read that file.
        VQLocalFileWatchers::approve(m_watcher->identifier(), m_watcher->url());
        if (settings && *settings != m_watcher->settings()) {
            // The kept text was reduced with the settings before: the next check starts anew.
            m_watcher->noteContentBasis(preference);
            m_watcher->setSettings(*settings);
        }
    }
    // Taken out of the member first, so the callback runs after the sheet has closed and may show
    // it again with a new callback. A moved-from std::function has no defined content, hence the
    // explicit reset.
    DidEdit didEdit = std::move(m_didEdit);
    m_didEdit = {};
    endSheet();
    if (didEdit)
        didEdit();
}

std::unique_lock<std::mutex> VQEditWatcherController::lockFields() const
{
    // An empty unique_lock owns no mutex, so callers can hold the result in either case.
    return m_lockFields ? m_lockFields() : std::unique_lock<std::mutex>();
}

void VQEditWatcherController::cancelAction()
{
    // Cleared here as well as on rejected, because reject() is not called when the sheet is not
    // visible.
    m_didEdit = {};
    if (m_window && m_window->isVisible())
        m_window->reject();
}

void VQEditWatcherController::endSheet()
{
    // done(Accepted) does not emit rejected, so closing after OK does not count as a cancel.
    if (m_window && m_window->isVisible())
        m_window->done(QDialog::Accepted);
}
