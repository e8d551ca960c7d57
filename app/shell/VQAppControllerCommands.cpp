// The commands, their menu rules, the dock menu hook and the system service: operations of
// VQAppController.

#include "shell/VQAppController.h"

#include "shell/VQApplicationService.h"
#include "shell/VQEditWatcherController.h"
#include "shell/VQPreferencesPanel.h"
#include "shell/VQToolbar.h"

#include "platform/URLWithString.h"

#include <QAbstractButton>
#include <QAbstractEventDispatcher>
#include <QAction>
#include <QDesktopServices>
#include <QMainWindow>
#include <QMenu>
#include <QTableView>
#include <QUrl>

namespace {

const QString productWebSite = QStringLiteral("https://www.quillmark.org/vantquill/");

// Menu item tags of the main interface file.
constexpr int TagEditOrDelete = 6002;
constexpr int TagLaunchURL = 6003;
constexpr int TagDeleteOrEdit = 6004;
constexpr int TagCheckNow = 6010;
constexpr int TagShowChanges = 6011;

} // namespace

std::optional<QUrl> VQAppController::browserURLForAddress(const QString& address)
{
    // Parsed as strictly as a URL object would be; only web pages go to the browser, so a
    // dropped "file:" or other line never reaches the desktop's file opener.
    const std::optional<QUrl> url = platform::urlWithString(address);
    if (!url || url->isRelative() || url->host().isEmpty())
        return std::nullopt;
    const QString scheme = url->scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        return std::nullopt;
    return url;
}

bool VQAppController::openPage(const QString& address)
{
    const std::optional<QUrl> url = browserURLForAddress(address);
    return url && QDesktopServices::openUrl(*url);
}

void VQAppController::setupCommands()
{
    const auto connectAction = [this](const char* name,
                                      void (VQAppController::*command)(QObject*)) {
        if (QAction* item = action(QString::fromLatin1(name)))
            connect(item, &QAction::triggered, this,
                    [this, item, command] { (this->*command)(item); });
    };
    connectAction("newWatcherAction", &VQAppController::newWatcherAction);
    connectAction("editWatcherAction", &VQAppController::editWatcherAction);
    connectAction("deleteWatcherAction", &VQAppController::deleteWatcherAction);
    connectAction("launchURLAction", &VQAppController::launchURLAction);
    connectAction("launchAllNewURLsAction", &VQAppController::launchAllNewURLsAction);
    connectAction("clearAllHightlights", &VQAppController::clearAllHightlights);
    connectAction("visitWebSiteAction", &VQAppController::visitWebSiteAction);
    connectAction("displayPreferencesAction", &VQAppController::displayPreferencesAction);
    if (QAbstractButton* button = clearHighlightsButton())
        connect(button, &QAbstractButton::clicked, this,
                [this, button] { clearAllHightlights(button); });

    setupChanges();

    if (VQApplicationService* bus = service())
        connect(bus, &VQApplicationService::addURLsRequested, this,
                [this](const QString& text) { serviceAddURL(text); });

    // Menu items and toolbar items are validated whenever the event loop goes idle, as the
    // platform's menus do, so they follow the selection and the check state.
    if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance())
        connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this,
                &VQAppController::validateUserInterfaceItems);
    connect(this, &VQAppController::currentlyCheckingChanged, this,
            &VQAppController::validateUserInterfaceItems);
}

void VQAppController::validateUserInterfaceItems()
{
    QMainWindow* main = window();
    if (!main)
        return;
    for (QAction* item : main->findChildren<QAction*>()) {
        if (item->property("tag").isValid())
            item->setEnabled(validateMenuItem(item));
    }
    if (auto* bar = main->findChild<VQToolbar*>())
        bar->validateVisibleItems();
}

void VQAppController::newWatcherAction(QObject* sender)
{
    VQWatchersWorker* worker = watchersWorker();
    if (!worker)
        return;
    int count = 0;
    {
        const std::lock_guard guard(worker->lock());
        worker->createNewWatcher();
        count = worker->watchersCount();
    }
    reloadData();
    if (QTableView* table = watcherTableView()) {
        table->clearSelection();
        table->selectRow(count - 1);
    }
    scheduleSave();
    editWatcherAction(sender);
}

void VQAppController::editWatcherAction(QObject*)
{
    VQWatchersWorker* worker = watchersWorker();
    const qint32 row = selectedRow();
    if (!worker || row < 0)
        return;
    VQWatcherPtr watcher;
    {
        const std::lock_guard guard(worker->lock());
        watcher = worker->watcherAtIndex(row);
    }
    if (!watcher)
        return;
    // The list may be gone (termination) before the sheet is; then nothing else runs.
    auto lockFields = [this] {
        VQWatchersWorker* list = watchersWorker();
        return list ? std::unique_lock<std::mutex>(list->lock()) : std::unique_lock<std::mutex>();
    };
    auto didEdit = [this] {
        reloadData();
        scheduleSave();
    };
    VQEditWatcherController::sharedInstance()->showEditWatcherPanel(window(), watcher, lockFields,
                                                                    didEdit);
}

void VQAppController::deleteWatcherAction(QObject*)
{
    VQWatchersWorker* worker = watchersWorker();
    const qint32 row = selectedRow();
    if (!worker || row < 0)
        return;
    qint32 count = 0;
    {
        const std::lock_guard guard(worker->lock());
        worker->removeWorkerAtIndex(row);
        count = worker->watchersCount();
    }
    reloadData();
    // The row that took the removed one's place is selected, as it was before the removal.
    if (QTableView* table = watcherTableView(); table && row < count)
        table->selectRow(row);
    updateDockStatus();
    scheduleSave();
    forgetChangesOfRemovedWatchers();
}

void VQAppController::launchURLAction(QObject*)
{
    VQWatchersWorker* worker = watchersWorker();
    const qint32 row = selectedRow();
    if (!worker || row < 0)
        return;
    QString address;
    bool changed = false;
    {
        const std::lock_guard guard(worker->lock());
        const VQWatcherPtr watcher = worker->watcherAtIndex(row);
        if (!watcher)
            return;
        address = watcher->url();
        changed = watcher->status() != VQWatcher::StatusSeen;
        watcher->setStatus(VQWatcher::StatusSeen);
    }
    openPage(address);
    updateDockStatus();
    reloadData();
    if (changed)
        scheduleSave();
}

void VQAppController::launchAllNewURLsAction(QObject*)
{
    VQWatchersWorker* worker = watchersWorker();
    if (!worker)
        return;
    bool changed = false;
    for (qint32 i = 0;; ++i) {
        QString address;
        {
            const std::lock_guard guard(worker->lock());
            if (i >= worker->watchersCount())
                break;
            const VQWatcherPtr watcher = worker->watcherAtIndex(i);
            if (!watcher || watcher->status() == VQWatcher::StatusSeen)
                continue;
            address = watcher->url();
            watcher->setStatus(VQWatcher::StatusSeen);
            changed = true;
        }
        openPage(address);
    }
    updateDockStatus();
    reloadData();
    if (changed)
        scheduleSave();
}

void VQAppController::clearAllHightlights(QObject*)
{
    VQWatchersWorker* worker = watchersWorker();
    if (!worker)
        return;
    bool changed = false;
    {
        const std::lock_guard guard(worker->lock());
        const qint32 count = worker->watchersCount();
        for (qint32 i = 0; i < count; ++i) {
            const VQWatcherPtr watcher = worker->watcherAtIndex(i);
            if (watcher && watcher->status() != VQWatcher::StatusSeen) {
                watcher->setStatus(VQWatcher::StatusSeen);
                changed = true;
            }
        }
    }
    reloadData();
    updateDockStatus();
    if (changed)
        scheduleSave();
}

void VQAppController::visitWebSiteAction(QObject*)
{
    openPage(productWebSite);
}

void VQAppController::displayPreferencesAction(QObject*)
{
    VQPreferencesPanel::sharedInstance()->showPreferencesPanel(window(),
                                                               [this] { scheduleCheckingTimer(); });
}

bool VQAppController::validateMenuItem(const QAction* item) const
{
    if (!item)
        return true;
    const bool rowSelected = selectedRow() >= 0;
    const bool checking = currentlyChecking();
    switch (item->property("tag").toInt()) {
    case TagEditOrDelete:
    case TagDeleteOrEdit:
        return rowSelected && !checking;
    case TagLaunchURL:
    case TagShowChanges:
        return rowSelected;
    case TagCheckNow:
        return !checking;
    default:
        return true;
    }
}

QMenu* VQAppController::applicationDockMenu() const
{
    return nullptr;
}

int VQAppController::serviceAddURL(const QString& text)
{
    VQWatchersWorker* worker = watchersWorker();
    if (!worker)
        return 0;
    int added = 0;
    {
        const std::lock_guard guard(worker->lock());
        added = worker->addWatchersFromServiceText(text);
    }
    reloadData();
    if (added > 0)
        scheduleSave();
    return added;
}
