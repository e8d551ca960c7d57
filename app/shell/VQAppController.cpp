// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "shell/VQAppController.h"

#include "engine/VQApplicationIdentity.h"
#include "engine/VQCheckReport.h"
#include "engine/VQFileManagement.h"
#include "engine/VQPreferences.h"
#include "engine/VQWatcherSettingsChange.h"
#include "platform/SystemLog.h"
#include "shell/VQApplicationCommands.h"
#include "shell/VQApplicationService.h"
#include "shell/VQChangeNotification.h"
#include "shell/VQDisplayText.h"
#include "shell/VQDockStatusItem.h"
#include "shell/VQLauncherEntry.h"
#include "shell/VQShowChangesWindow.h"
#include "shell/VQStatusLine.h"
#include "shell/VQToolbar.h"
#include "shell/VQUiHandOver.h"
#include "shell/VQWatcherFilter.h"
#include "shell/VQWatcherTable.h"
#include "shell/VQWatcherTableModel.h"
#include "shell/VQWindowState.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDir>
#include <QFile>
#include <QIcon>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPixmap>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QSystemTrayIcon>
#include <QTableView>
#include <QTimer>
#include <QUiLoader>
#include <QUndoStack>
#include <QUrl>

#include <algorithm>
#include <chrono>
#include <limits>

namespace {

// The controller made last. A destructor clears it only if it still points at that controller, so
// an older one going away does not wipe out a newer one.
VQAppController* appControllerInstance = nullptr;

const char* const mainInterfacePath = ":/vantquill/interface/MainWindow.ui";

// Reports the main window's closing to the controller.
class WindowCloseWatcher : public QObject
{
public:
    WindowCloseWatcher(VQAppController* controller, QObject* parent)
        : QObject(parent), m_controller(controller)
    {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Watches for the window's close event and then hands it on to the base class, which does
        // not swallow it: the window still closes in the usual way, whatever windowWillClose()
        // decides about the application.
        if (event->type() == QEvent::Close && watched == m_controller->window() &&
            event->isAccepted())
            m_controller->windowWillClose();
        return QObject::eventFilter(watched, event);
    }

private:
    // A plain pointer is enough, since loadMainInterface() makes the watcher a child of the
    // controller.
    VQAppController* m_controller;
};

// The main interface file's loader, which knows the window's own widget classes.
class MainInterfaceLoader : public QUiLoader
{
public:
    QWidget* createWidget(const QString& className, QWidget* parent, const QString& name) override
    {
        // QUiLoader cannot build this class by itself. The object name has to be set by hand here,
        // because loadMainInterface() finds the status line by its name and gives up without it.
        if (className == QLatin1String("VQStatusLine")) {
            auto* line = new VQStatusLine(parent);
            line->setObjectName(name);
            return line;
        }
        return QUiLoader::createWidget(className, parent, name);
    }
};

} // namespace

VQAppController::VQAppController(std::unique_ptr<VQWatchersWorker> worker, QObject* parent)
    : QObject(parent), m_watchersWorker(std::move(worker))
{
    // The check runner and, further down, the persistence are built on *m_watchersWorker, so the
    // worker must exist before either of them.
    if (!m_watchersWorker)
        m_watchersWorker = std::make_unique<VQWatchersWorker>();
    m_checkRunner = std::make_unique<VQCheckRunner>(*m_watchersWorker);
    connect(m_checkRunner.get(), &VQCheckRunner::cycleStarted, this,
            &VQAppController::checkCycleDidStart);
    connect(m_checkRunner.get(), &VQCheckRunner::checking, this, [this](const QString& title) {
        showStatus(tr("Checking %1").arg(VQDisplayText::elided(title)));
    });
    connect(m_checkRunner.get(), &VQCheckRunner::watcherChanged, this,
            &VQAppController::checkCycleDidChange);
    connect(m_checkRunner.get(), &VQCheckRunner::cycleFinished, this,
            &VQAppController::checkCycleDidFinish);
    m_dockStatusItem = std::make_unique<VQDockStatusItem>();
    m_undoStack = new QUndoStack(this);
    VQListTransfer::Context transfer;
    // The callbacks below hold a QPointer instead of this. When the controller is gone they answer
    // null, -1, false or an empty list, or do nothing, so the helpers must be ready for each of
    // these.
    QPointer<VQAppController> self(this);
    transfer.list = [self] { return self ? self->watchersWorker() : nullptr; };
    transfer.window = [self]() -> QWidget* { return self ? self->window() : nullptr; };
    transfer.showStatus = [self](const QString& text) {
        if (self)
            self->showStatus(text);
    };
    // What an import appended goes by way of watchersWereAdded() to m_watcherCommands. That object
    // is made further down, which is early enough because this callback runs only when something
    // is imported.
    transfer.appended = [self](const VQWatcherListCommand::Placed& placed,
                               const QString& actionName) {
        if (!self)
            return;
        self->watchersWereAdded(placed, actionName);
    };
    m_listTransfer = new VQListTransfer(std::move(transfer), this);
    connect(m_listTransfer, &VQListTransfer::importFinished, this,
            &VQAppController::importFinished);
    VQWatcherCommands::Context commands;
    commands.list = [self] { return self ? self->watchersWorker() : nullptr; };
    commands.window = [self]() -> QWidget* { return self ? self->window() : nullptr; };
    commands.tableView = [self] { return self ? self->watcherTableView() : nullptr; };
    // The same stack goes to VQMainActions in setupCommands(), so the commands and the Undo and
    // Redo items work on one history. It is made before this context is filled.
    commands.undoStack = m_undoStack;
    commands.selectedRow = [self] { return self ? self->selectedRow() : -1; };
    commands.selectedWatchers = [self] {
        return self ? self->selectedWatchers() : QList<VQWatcherPtr>();
    };
    commands.selectRow = [self](int row) {
        if (self)
            self->selectRow(row);
    };
    commands.selectWatchers = [self](const QList<VQWatcherPtr>& watchers) {
        if (self)
            self->selectWatchers(watchers);
    };
    commands.filtered = [self] { return self && self->isFiltered(); };
    commands.checkWatchers = [self](const QList<VQWatcherPtr>& watchers) {
        if (self)
            self->checkWatchers(watchers);
    };
    commands.showStatus = [self](const QString& text) {
        if (self)
            self->showStatus(text);
    };
    commands.reloadData = [self] {
        if (self)
            self->reloadData();
    };
    commands.forgetChangesOfRemovedWatchers = [self] {
        if (self)
            self->forgetChangesOfRemovedWatchers();
    };
    m_watcherCommands = std::make_unique<VQWatcherCommands>(std::move(commands));
    VQApplicationCommands::Context application;
    application.list = [self] { return self ? self->watchersWorker() : nullptr; };
    application.window = [self]() -> QWidget* { return self ? self->window() : nullptr; };
    application.showStatus = [self](const QString& text) {
        if (self)
            self->showStatus(text);
    };
    application.scheduleCheckingTimer = [self] {
        if (self)
            self->scheduleCheckingTimer();
    };
    application.scheduleSave = [self] {
        if (self)
            self->scheduleSave();
    };
    m_applicationCommands = std::make_unique<VQApplicationCommands>(std::move(application));
    m_persistence = std::make_unique<VQListPersistence>(*m_watchersWorker);
    // Whatever changes the list, the saving, the badge and the status line follow.
    VQWatchersWorker* list = m_watchersWorker.get();
    connect(list, &VQWatchersWorker::watchersInserted, this, &VQAppController::listDidChange);
    connect(list, &VQWatchersWorker::watchersRemoved, this, &VQAppController::listDidChange);
    connect(list, &VQWatchersWorker::watcherMoved, this, &VQAppController::listDidChange);
    connect(list, &VQWatchersWorker::watcherChanged, this, &VQAppController::listDidChange);
    connect(m_persistence.get(), &VQListPersistence::saved, this, &VQAppController::listSaved);
    connect(m_persistence.get(), &VQListPersistence::merged, this, &VQAppController::listMerged);
    connect(m_persistence.get(), &VQListPersistence::listSetAside, this,
            &VQAppController::reportListSetAside);
    // Quitting emits aboutToQuit, which awakeFromNib() connects to applicationWillTerminate(). A
    // handler set with setTerminationHandler() replaces this one, and with an empty handler
    // neither closing the window nor Quit ends the application.
    m_terminationHandler = [] { QCoreApplication::quit(); };
    appControllerInstance = this;
}

VQAppController::~VQAppController()
{
    // After a normal quit this runs for the second time, having come first from aboutToQuit. The
    // worker is already released then, but terminate() and end() are called again and must bear
    // it.
    applicationWillTerminate();
    // The service may outlive this controller.
    if (m_service)
        m_service->setAddHandler({});
    // The presenter is set for the whole class and its function captures this, as the add handler
    // does; both are taken back before the object goes. The configure handler may stay, since it
    // checks a QPointer.
    VQDockStatusItem::setPresenter({});
    if (appControllerInstance == this)
        appControllerInstance = nullptr;
}

VQAppController* VQAppController::appController()
{
    return appControllerInstance;
}

bool VQAppController::loadMainInterface()
{
    QFile file(QString::fromLatin1(mainInterfacePath));
    if (!file.open(QIODevice::ReadOnly)) {
        platform::systemLog(QStringLiteral("Failed to load MainWindow.ui"));
        return false;
    }
    MainInterfaceLoader loader;
    // Holds the loaded widget until its type is known: a root that is not a QMainWindow is deleted
    // on return. A failed load gives null, which qobject_cast passes on as null, so both cases end
    // in the same message.
    std::unique_ptr<QWidget> loaded(loader.load(&file));
    auto* window = qobject_cast<QMainWindow*>(loaded.get());
    if (!window) {
        platform::systemLog(
            QStringLiteral("Failed to load MainWindow.ui: %1").arg(loader.errorString()));
        return false;
    }
    // Ownership moves to m_window here; without the release both pointers would delete the window.
    loaded.release();
    m_window.reset(window);
    m_watcherTableView = window->findChild<QTableView*>(QStringLiteral("watcherTableView"));
    m_clearHighlightsButton =
        window->findChild<QAbstractButton*>(QStringLiteral("clearHighlightsButton"));
    m_statusTextField = window->findChild<QLabel*>(QStringLiteral("statusTextField"));
    m_statusProgressIndicator =
        window->findChild<QProgressBar*>(QStringLiteral("statusProgressIndicator"));
    // All four widgets are required. If one is missing, the half-built window is deleted again and
    // the caller sees false with no window left behind.
    if (!m_watcherTableView || !m_clearHighlightsButton || !m_statusTextField ||
        !m_statusProgressIndicator) {
        platform::systemLog(QStringLiteral("Failed to load MainWindow.ui: a field is missing"));
        m_window.reset();
        return false;
    }
    // The line shows titles from pages and other programs: never as markup.
    VQDisplayText::makePlain(m_statusTextField);
    window->installEventFilter(new WindowCloseWatcher(this, this));

    // Connected here and therefore not listed in connectMenuItems() in setupCommands(): an action
    // connected in both places would run its command twice for one click.
    if (QAction* checkNow = action(QStringLiteral("checkNowAction")))
        connect(checkNow, &QAction::triggered, this,
                [this, checkNow] { checkNowAction(checkNow); });
    // Goes through QWidget::close(), so the menu item and the window's own close button both reach
    // windowWillClose() by way of the close watcher.
    if (QAction* closeWindow = action(QStringLiteral("closeWindowAction")))
        connect(closeWindow, &QAction::triggered, window, &QWidget::close);
    if (QAction* quit = action(QStringLiteral("quitAction")))
        connect(quit, &QAction::triggered, this, [this, quit] { quitAction(quit); });

    awakeFromNib();
    // The window as the user left it, once the toolbar and the table are in place.
    VQWindowState::restore(*window, m_watcherTableView);
    // Slots run in the order they were connected. awakeFromNib() connected
    // applicationWillTerminate() before this, so at quitting the window's state is saved when the
    // list is already released, and saving it must not need the list.
    connect(qApp, &QCoreApplication::aboutToQuit, this, &VQAppController::saveWindowState);
    return true;
}

// Null as long as no window is loaded, or when the window has no action of that name; callers test
// for it.
QAction* VQAppController::action(const QString& objectName) const
{
    return m_window ? m_window->findChild<QAction*>(objectName) : nullptr;
}

void VQAppController::awakeFromNib()
{
    // A second pass would connect every signal twice and make a second tray icon, status timer and
    // set of actions.
    if (m_awake)
        return;
    m_awake = true;

    // Start-up, in this order. Termination saves the list.
    connect(qApp, &QCoreApplication::aboutToQuit, this, &VQAppController::applicationWillTerminate);

    // Settings written by older versions.
    VQPreferences::checkVersionAndPref();

    // The service on the session bus.
    if (m_service) {
        connect(m_service, &VQApplicationService::activateRequested, this,
                &VQAppController::activateWindow);
        connect(m_service, &VQApplicationService::checkNowRequested, this,
                [this] { checkNowAction(m_service); });
        connect(m_service, &VQApplicationService::showChangesRequested, this,
                &VQAppController::showChangesOfPage);
        // Makes the slot for each of the two requests, which differ only in everyWatcher. The slot
        // copies the D-Bus call into the report, because the answer goes out when the check
        // reports and not when the slot returns.
        const auto answerWhenChecked = [this](bool everyWatcher) {
            return [this, everyWatcher](const QDBusMessage& call) {
                QPointer<VQAppController> self(this);
                checkNowAndReport(
                    [self, call](const CheckResult& result) {
                        QString lines;
                        // Without a controller or a list the lines stay empty, but the call is
                        // answered all the same, so the caller is not left waiting. Titles and
                        // addresses are read under the list's lock, as a check changes watchers
                        // under it.
                        if (VQWatchersWorker* worker = self ? self->watchersWorker() : nullptr) {
                            const std::lock_guard guard(worker->lock());
                            for (const VQWatcherPtr& watcher : result.changed)
                                lines +=
                                    VQCheckReport::changedLine(watcher->title(), watcher->url());
                        }
                        VQApplicationService::answerCheck(call, lines, result.failures,
                                                          result.completed);
                    },
                    everyWatcher);
            };
        };
        connect(m_service, &VQApplicationService::checkAndReportRequested, this,
                answerWhenChecked(false));
        connect(m_service, &VQApplicationService::checkAllAndReportRequested, this,
                answerWhenChecked(true));
        QPointer<VQAppController> self(this);
        // An empty string as the answer means success and any other text is the reason for
        // refusal, as in configureWatcher(). The closing text covers the time after the controller
        // is gone.
        m_service->setConfigureHandler(
            [self](const QString& index, const QString& change, QString* summary) {
                return self ? self->configureWatcher(index, change, summary)
                            : tr("the window is closing");
            });
    }
    // Makes m_actions, which setupToolbar() below needs, and so has to come first. The table does
    // not exist yet at this point, so the state callbacks set there must cope with a missing
    // model.
    setupCommands();

    // The progress indicator: hidden while stopped.
    if (m_statusProgressIndicator) {
        m_statusProgressIndicator->setRange(0, 1);
        m_statusProgressIndicator->setVisible(false);
    }

    showStatus(tr("Idle"));

    // The table comes before the filter, which is built on the same view and whose changes call
    // for the actions to be validated again.
    setupTable();
    setupToolbar();
    setupFilter();

    // The composed icon goes to the window, the tray and the launcher entry.
    VQDockStatusItem::setPresenter([this](const QImage& icon, std::optional<int> count) {
        presentApplicationIcon(icon, count);
    });
    // Comes after the presenter is set. Until the tray icon exists, presentApplicationIcon()
    // simply passes it over, and the tray icon starts with whatever window icon is set by then.
    setupTray();

    // The status line once a minute.
    m_statusTimer = new QTimer(this);
    m_statusTimer->setInterval(60000);
    m_statusTimer->setTimerType(Qt::CoarseTimer);
    connect(m_statusTimer, &QTimer::timeout, this, &VQAppController::updateStatusText);
    m_statusTimer->start();

    // No check at launch: the first automatic one comes one period from now.
    scheduleCheckingTimer();

    // Last, so that its status text replaces the Idle shown above.
    tellOfAnUnreadableList();
}

void VQAppController::tellOfAnUnreadableList()
{
    VQWatchersWorker* worker = watchersWorker();
    if (!worker || worker->loadResult() != VQWatchersWorker::LoadResult::Unreadable || !m_window)
        return;
    const QString list = QDir::toNativeSeparators(
        VQFileManagement::pathInApplicationFolderForFile(VQWatchersWorker::fileName()));
    const QString movedTo = QDir::toNativeSeparators(worker->unreadableMovedTo());
    const QString reason = worker->unreadableReason();
    QString status;
    QString details;
    // An empty path means that the file could not be moved aside. The two texts must stay apart,
    // because the user has to know whether new changes will be saved: yes after a move, no when
    // the old file is left in place.
    if (!movedTo.isEmpty()) {
        status = tr("The watcher list could not be read; it was moved to %1").arg(movedTo);
        details = tr("%1 could not be read (%2). It was moved to %3 as it was, and the list "
                     "started afresh.")
                      .arg(list, reason, movedTo);
    } else {
        status = tr("The watcher list could not be read; it is left as it is");
        details = tr("%1 could not be read (%2), nor moved aside. It is left as it is and will "
                     "not be overwritten: changes to the list are not saved.")
                      .arg(list, reason);
    }
    showStatus(status);
    // Not modal to the application: the window stays usable behind the message.
    auto* box =
        new QMessageBox(QMessageBox::Warning, tr("Watcher List Unreadable"),
                        tr("The watcher list could not be read."), QMessageBox::Ok, m_window.get());
    box->setObjectName(QStringLiteral("unreadableListMessage"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    // Paths and the reader's message come from outside.
    box->setInformativeText(details);
    VQDisplayText::makePlain(box);
    // Once the window is up, so that the message stands above it.
    QTimer::singleShot(0, box, [box] { box->open(); });
}

void VQAppController::saveWindowState() const
{
    if (m_window)
        VQWindowState::save(*m_window, m_watcherTableView);
}

void VQAppController::windowWillClose()
{
    // Saved before the decision below, so that a window closed to the tray has its position stored
    // too and not only one whose closing ends the application.
    saveWindowState();
    // The window is hidden; the timers and the tray icon go on.
    if (keepsRunningInTray())
        return;
    // Qt does not quit by itself when the last window closes, since setupTray() turns that off;
    // without this call the process would go on with neither a window nor a tray icon.
    if (m_terminationHandler)
        m_terminationHandler();
}

void VQAppController::applicationWillTerminate()
{
    // Quitting never waits long for another program's lock: a save waiting for it now ends
    // soon, and the last save below sets the list aside instead.
    if (m_watchersWorker)
        m_persistence->shortenLockWait();
    // Checks end before the last save, so that it holds what they found, and before the worker
    // they run on is released below. The order of these steps must stay.
    m_checkRunner->terminate();
    // The last save, after the one in progress.
    m_persistence->end();
    // Guards against the second run from the destructor. The persistence has had its last save by
    // now, so nothing later needs the list.
    if (m_watchersWorker) {
        // The table shows nothing afterwards.
        m_watchersWorker.reset();
        // The model asks for the list afresh and finds none. reloadData() compares the badge only
        // while there is a worker, so the badge is left as it was.
        reloadData();
    }
}

void VQAppController::reportListSetAside(const QString& path, const QString& why)
{
    // Uses the session bus directly, since a window or a status line would vanish with the process
    // before anyone could read it. Without a bus the user gets no message here.
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    QDBusMessage notify = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.Notifications"),
        QStringLiteral("/org/freedesktop/Notifications"),
        QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("Notify"));
    const QString body =
        tr("Your watchers could not be saved in the list (%1). They were written to %2.")
            .arg(why, path);
    QVariantMap hints;
    hints.insert(QStringLiteral("desktop-entry"),
                 QString::fromLatin1(VQApplicationIdentity::desktopEntry));
    // Critical: it stays until the user has read it.
    hints.insert(QStringLiteral("urgency"), QVariant::fromValue(uchar(2)));
    // The service expects exact D-Bus types in this order: string, uint32, three strings, a string
    // list, a map and int32. Hence the casts, and the uchar for the urgency. The uint 0 replaces
    // no earlier notification, and the int 0 sets no time at which it would expire.
    notify.setArguments({QString::fromLatin1(VQApplicationIdentity::application), uint(0),
                         QStringLiteral("vantquill"), tr("Watchers saved beside the list"), body,
                         QStringList(), hints, int(0)});
    // The process ends next: the call is waited for, briefly.
    bus.call(notify, QDBus::Block, 1000);
}

QString VQAppController::configureWatcher(const QString& indexText, const QString& changeText,
                                          QString* summary)
{
    // Parsed before the list is touched, so a malformed change is refused without taking the lock.
    // The returned text is the reason for a refusal; an empty one means that the change was made.
    QString error;
    const std::optional<VQWatcherSettingsChange> change =
        VQWatcherSettingsChange::fromText(changeText, &error);
    if (!change)
        return error;
    VQWatchersWorker* worker = watchersWorker();
    if (!worker)
        return tr("the window is closing");
    // toInt() gives 0 for a text that is no number. Without ok in the test below, an index of abc
    // would change watcher 0. Indexes start at 0: with three watchers, 0 to 2 are taken and 3 and
    // -1 are refused.
    bool ok = false;
    const qint32 index = indexText.toInt(&ok);
    VQWatcherPtr watcher;
    {
        // One lock covers both the lookup and the change, so the index cannot come to mean another
        // watcher in between, and no check writes to the watcher at the same time.
        const std::lock_guard guard(worker->lock());
        watcher = ok && index >= 0 && index < worker->watchersCount()
                      ? worker->watcherAtIndex(index)
                      : nullptr;
        // Only the first 20 characters of what the caller sent are repeated in the answer.
        if (!watcher)
            return tr("there is no watcher %1 (see --list)").arg(indexText.left(20));
        error = change->applyTo(*watcher, VQPreferences::getCheckingMechanismPref());
        if (!error.isEmpty())
            return error;
        if (summary)
            *summary = watcher->settings().summary();
    }
    // Announced only after the lock is released, because listeners take it themselves:
    // listDidChange() counts the updated watchers under it. An error returns earlier, so a refused
    // change is not announced.
    worker->announceChanged(watcher);
    return {};
}

void VQAppController::checkNowAction(QObject*)
{
    m_checkRunner->checkNow();
}

void VQAppController::checkNowAndReport(CheckReport report, bool everyWatcher)
{
    m_checkRunner->checkNowAndReport(std::move(report), everyWatcher);
}

void VQAppController::checkWatchers(const QList<VQWatcherPtr>& watchers)
{
    m_checkRunner->checkWatchers(watchers);
}

void VQAppController::stopCheckingAction(QObject*)
{
    m_checkRunner->stop();
}

void VQAppController::checkCycleDidStart()
{
    if (m_changes)
        m_changes->cycleStarted();
    // This switches off the tray's Check Now and has the menu and undo actions validated again;
    // checkCycleDidFinish() sends the counterpart with false.
    Q_EMIT currentlyCheckingChanged(true);
    Q_EMIT checkCycleStarted();
    startProgressIndicator();
}

void VQAppController::checkCycleDidChange(const VQWatcherPtr& watcher)
{
    if (m_changes)
        m_changes->watcherChanged(watcher);
    // The check changed the watcher's fields under the list's lock: its row is redrawn (the
    // selection and the scroll position stay) and the badge counts it.
    if (m_watchersWorker) {
        // announceChanged() runs listDidChange() before it returns, and the flag keeps that from
        // scheduling a save for each changed watcher. checkCycleDidFinish() schedules a single one
        // for the whole cycle.
        m_announcingCheck = true;
        m_watchersWorker->announceChanged(watcher);
        m_announcingCheck = false;
    }
    requestAttention();
}

void VQAppController::checkCycleDidFinish(const QList<VQWatcherPtr>& changed, int failures,
                                          bool wholeList)
{
    // A check of a few watchers says how those went, until the next one.
    m_failuresInLastCycle = failures;
    // Also brings the badge up to date when the count has changed, and it comes before the idle
    // line is written anew.
    reloadData();
    stopProgressIndicator();
    showStatus(QStringLiteral(" "));
    showIdleStatus(tr("Idle"));
    // The checks' times and outcomes go out with the next save (at the latest when the
    // application ends); a cycle without change leaves the list file and the badge alone.
    if (!changed.isEmpty()) {
        scheduleSave();
        revealFirstChangedRow(changed);
    }
    // The desktop hears of what a cycle over the whole list found.
    if (wholeList && m_changes)
        m_changes->notifyChangesOfCycle();
    // Sent after the table, the status line and the progress bar are back to idle, so receivers
    // see the finished state.
    Q_EMIT currentlyCheckingChanged(false);
    Q_EMIT checkCycleFinished(int(changed.size()));
}

// Scrolls only if no updated row is in sight, so the table does not jump away from something the
// user can already see. Row numbers are gathered under the lock and the view is asked after it is
// released.
void VQAppController::revealFirstChangedRow(const QList<VQWatcherPtr>& changed)
{
    QTableView* table = m_watcherTableView;
    VQWatchersWorker* worker = m_watchersWorker.get();
    if (!table || !worker || !table->model())
        return;
    // Rows marked updated, and the first row changed by this cycle.
    QList<int> updatedRows;
    int firstChanged = -1;
    {
        const std::lock_guard guard(worker->lock());
        const qint32 count = worker->watchersCount();
        for (qint32 i = 0; i < count; ++i) {
            const VQWatcherPtr watcher = worker->watcherAtIndex(i);
            if (!watcher || watcher->status() != VQWatcher::StatusUpdated)
                continue;
            updatedRows.append(i);
            // A watcher this cycle changed but which is no longer marked updated was skipped
            // above, so the view is never moved to a row without a mark.
            if (firstChanged < 0 && changed.contains(watcher))
                firstChanged = i;
        }
    }
    if (firstChanged < 0)
        return;
    // Say rows 0 to 15 are in view, rows 2 and 40 are marked and only 40 changed in this cycle:
    // row 2 is in sight and the table stays. Were 40 the only marked row, the table would scroll
    // to it. A row hidden by the filter has an empty rectangle and does not count as in sight.
    const QRect shown = table->viewport()->rect();
    for (int row : updatedRows)
        if (shown.intersects(table->visualRect(table->model()->index(row, 0))))
            return;
    table->scrollTo(table->model()->index(firstChanged, 0), QAbstractItemView::EnsureVisible);
}

void VQAppController::showStatus(const QString& text)
{
    if (m_statusTextField) {
        // Only the text on screen is shortened. The signal at the end carries the full text, and
        // it is sent even when there is no status field.
        const QString shown = VQDisplayText::elided(text);
        if (auto* line = qobject_cast<VQStatusLine*>(m_statusTextField))
            line->showText(shown);
        else
            m_statusTextField->setText(shown);
        // At once: the text must be on screen before the next fetch starts.
        if (m_statusTextField->isVisible())
            m_statusTextField->repaint();
    }
    Q_EMIT statusTextChanged(text);
}

void VQAppController::startProgressIndicator()
{
    if (!m_statusProgressIndicator)
        return;
    // A range from 0 to 0 makes QProgressBar show a busy animation without a percentage, as the
    // length of a cycle is not measured here.
    m_statusProgressIndicator->setRange(0, 0);
    m_statusProgressIndicator->setVisible(true);
}

void VQAppController::stopProgressIndicator()
{
    if (!m_statusProgressIndicator)
        return;
    // A determinate, hidden bar runs no animation.
    m_statusProgressIndicator->setVisible(false);
    m_statusProgressIndicator->setRange(0, 1);
}

void VQAppController::scheduleCheckingTimer()
{
    if (m_checkingTimer) {
        // Stopped at once but deleted later, since this may be called while the old timer's own
        // timeout is still being handled; deleting it there would pull the sender away from under
        // Qt.
        m_checkingTimer->stop();
        m_checkingTimer->deleteLater();
        m_checkingTimer = nullptr;
    }
    m_checkingTimer = new QTimer(this);
    m_checkingTimer->setTimerType(Qt::CoarseTimer);
    // Within a minute and a week: a store may hold any number, and QTimer keeps its interval
    // in int milliseconds, where 35,792 minutes would wrap to a negative period.
    const std::chrono::seconds period = VQPreferences::checkingPeriod();
    m_checkingTimer->setInterval(std::chrono::duration_cast<std::chrono::milliseconds>(period));
    // The period is captured by value, so a changed preference takes effect only through a new
    // call, which makes a new timer. The next time is set before the check starts, so the
    // countdown does not depend on how long the check takes.
    connect(m_checkingTimer, &QTimer::timeout, this, [this, period] {
        m_nextCheck = std::chrono::steady_clock::now() + period;
        checkNowAction(m_checkingTimer);
    });
    m_checkingTimer->start();
    // The steady clock keeps the countdown right when the system's time of day is set forward or
    // back.
    m_nextCheck = std::chrono::steady_clock::now() + period;
}

// Minutes and hours are rounded down: 120 s gives 2 minutes, 7199 s gives 119 minutes, and both
// 7200 s and 10799 s give 2 hours. Everything below 120 s reads as about one minute, including 0
// and a negative rest when the timer is late.
QString VQAppController::statusTextForRemainingSeconds(qint64 seconds)
{
    if (seconds < 120)
        return tr("Idle. Next check in about one minute");
    if (seconds < 7200)
        return tr("Idle. Next check in about %n minutes", nullptr, int(seconds / 60));
    // A timer that far off fits an int's hours many times over.
    return tr("Idle. Next check in about %n hours", nullptr,
              int(std::min<qint64>(seconds / 3600, std::numeric_limits<int>::max())));
}

QString VQAppController::statusTextWithCounts(const QString& text, int changed, int fresh,
                                              int failures)
{
    // The parts are joined with full stops. With Idle, a counts text C and two failures, the first
    // step makes "Idle. C" and statusTextWithFailures() adds its sentence, "Idle. C. 2 check(s)
    // failed in the last cycle." before translation. Without failures the result is "Idle. C." and
    // with neither it is plain Idle.
    const QString counts = VQChangeNotification::countsText(changed, fresh);
    if (counts.isEmpty())
        return statusTextWithFailures(text, failures);
    if (failures > 0)
        return statusTextWithFailures(tr("%1. %2").arg(text, counts), failures);
    return tr("%1. %2.").arg(text, counts);
}

QString VQAppController::statusTextWithFailures(const QString& text, int failures)
{
    if (failures <= 0)
        return text;
    return tr("%1. %n check(s) failed in the last cycle.", nullptr, failures).arg(text);
}

void VQAppController::updateStatusText()
{
    // During a cycle the line belongs to the titles being checked, and this minute timer must not
    // write over them.
    if (currentlyChecking())
        return;
    // Stays 0 if there is neither a source nor a running timer, which reads as about one minute.
    qint64 seconds = 0;
    if (m_remainingTimeSource)
        seconds = m_remainingTimeSource();
    else if (m_checkingTimer && m_checkingTimer->isActive())
        seconds = std::chrono::duration_cast<std::chrono::seconds>(m_nextCheck -
                                                                   std::chrono::steady_clock::now())
                      .count();
    showIdleStatus(statusTextForRemainingSeconds(seconds));
}

void VQAppController::showIdleStatus(const QString& text)
{
    int changed = 0;
    int fresh = 0;
    if (m_watchersWorker) {
        // Held for the counting alone and released before showStatus(), which repaints the line
        // and emits a signal whose receivers may want the lock.
        const std::lock_guard guard(m_watchersWorker->lock());
        const qint32 total = m_watchersWorker->watchersCount();
        for (qint32 i = 0; i < total; ++i) {
            const VQWatcherPtr watcher = m_watchersWorker->watcherAtIndex(i);
            if (!watcher || watcher->status() != VQWatcher::StatusUpdated)
                continue;
            // Each updated watcher is counted once, either as new or as changed.
            ++(watcher->isNew() ? fresh : changed);
        }
    }
    // The text without counts is kept so that refreshIdleStatus() can build the line again with
    // fresh numbers. The full line is kept so that it can tell whether the idle text is still the
    // one on screen.
    m_idleStatusBase = text;
    m_idleStatusShown = statusTextWithCounts(text, changed, fresh, m_failuresInLastCycle);
    showStatus(m_idleStatusShown);
}

void VQAppController::listDidChange()
{
    // The cycle's end saves what a check found; what the list took from its file is saved
    // when something of this run is left unsaved, as the persistence decides.
    if (!m_announcingCheck && !m_persistence->isTakingInFile())
        scheduleSave();
    // Either way the idle line is refreshed once, as updateDockStatus() ends by doing so itself.
    // The icon is composed again only when the number differs.
    if (updatedCount() != m_badgeCount)
        updateDockStatus();
    else
        refreshIdleStatus();
}

int VQAppController::updatedCount() const
{
    int count = 0;
    if (m_watchersWorker) {
        const std::lock_guard guard(m_watchersWorker->lock());
        const qint32 total = m_watchersWorker->watchersCount();
        for (qint32 i = 0; i < total; ++i) {
            const VQWatcherPtr watcher = m_watchersWorker->watcherAtIndex(i);
            // Counts every status but StatusSeen, whereas showIdleStatus() counts StatusUpdated
            // alone. Whoever adds or changes a status has to look at both places.
            if (watcher && watcher->status() != VQWatcher::StatusSeen)
                ++count;
        }
    }
    return count;
}

void VQAppController::updateDockStatus()
{
    const int count = updatedCount();
    // Remembered even if badges are switched off, since listDidChange() and reloadData() compare
    // with it. Left at an old value, it would make every later change of the list come through
    // here again.
    m_badgeCount = count;
    // The preference concerns the badge only: the tray and the signal below get the real count in
    // both cases. The count is above 0 in this branch, so the conversion to unsigned keeps its
    // value.
    if (count > 0 && VQPreferences::getIconBadgingPref() != 0) {
        m_dockStatusItem->show();
        m_dockStatusItem->setCount(std::uint32_t(count));
    } else {
        m_dockStatusItem->hide();
        m_dockStatusItem->setNoCount();
    }
    updateTray(count);
    Q_EMIT dockStatusUpdated(count);
    refreshIdleStatus();
}

// Another message, such as No check failed, must not be replaced just because the list changed,
// hence the comparison with the text on screen. showStatus() writes the shortened form, so the
// remembered line is shortened in the same way before comparing.
void VQAppController::refreshIdleStatus()
{
    // An idle line still on screen counts the updated watchers afresh.
    if (!currentlyChecking() && m_statusTextField && !m_idleStatusShown.isEmpty() &&
        m_statusTextField->text() == VQDisplayText::elided(m_idleStatusShown))
        showIdleStatus(m_idleStatusBase);
}

void VQAppController::requestAttention()
{
    // Values other than 1 and 2 ask for nothing. For these two the signal is sent even without a
    // window to alert.
    const int animation = VQPreferences::getIconAnimationPref();
    if (animation != 1 && animation != 2)
        return;
    // Informational: a short request that ends by itself; critical: until activated.
    if (m_window)
        QApplication::alert(m_window.get(), animation == 1 ? 1000 : 0);
    Q_EMIT attentionRequested(animation);
}

// Called by the presenter whenever the dock status item has composed an icon. No count means no
// badge: the launcher entry is told 0 and not to show it, and the service gets a plain 0.
void VQAppController::presentApplicationIcon(const QImage& icon, std::optional<int> count)
{
    const QIcon composed(QPixmap::fromImage(icon));
    QApplication::setWindowIcon(composed);
    if (m_trayIcon)
        m_trayIcon->setIcon(composed);
    VQLauncherEntry::update(count.value_or(0), count.has_value());
    if (m_service)
        m_service->setBadgeCount(count.value_or(0));
}

void VQAppController::activateWindow()
{
    if (!m_window)
        return;
    // Clears the minimized bit alone, so a window that was maximized or full screen comes back
    // that way. show() is needed as well for a window that was closed to the tray and is hidden.
    m_window->setWindowState((m_window->windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
}

void VQAppController::scheduleSave()
{
    // Requests that come after applicationWillTerminate() has released the list are dropped.
    if (m_watchersWorker)
        m_persistence->scheduleSave();
}

bool VQAppController::saveNow()
{
    return m_persistence->saveNow();
}

void VQAppController::reloadData()
{
    // There is no model before setupTable() has run.
    if (m_tableModel)
        m_tableModel->reloadData();
    // The badge catches up too with what changed without announcement.
    if (m_watchersWorker && updatedCount() != m_badgeCount)
        updateDockStatus();
}

void VQAppController::setRemainingTimeSource(std::function<qint64()> source)
{
    // The function returns seconds and takes precedence over the timer in updateStatusText().
    // Passing an empty one goes back to the timer.
    m_remainingTimeSource = std::move(source);
}

void VQAppController::setTerminationHandler(std::function<void()> handler)
{
    m_terminationHandler = std::move(handler);
}

void VQAppController::setSaveDelay(int milliseconds)
{
    m_persistence->setSaveDelay(milliseconds);
}

void VQAppController::waitForCheckCycleThread()
{
    m_checkRunner->waitForThread();
}

// The system tray: the icon with the badge and the count, its menu, and closing the main
// window while the application keeps checking there.

void VQAppController::setupTray()
{
    // Closing the main window ends the run only when windowWillClose() says so; a hidden
    // window and a preferences panel closed after it must not end it behind the tray's back.
    QGuiApplication::setQuitOnLastWindowClosed(false);

    // The menu is made even where the desktop has no tray, so its actions exist in both cases and
    // updateTray() can switch them.
    m_trayMenu = std::make_unique<QMenu>();
    QAction* show = m_trayMenu->addAction(tr("Show Vantquill"));
    show->setObjectName(QStringLiteral("trayShowAction"));
    connect(show, &QAction::triggered, this, &VQAppController::activateWindow);
    QAction* checkNow = m_trayMenu->addAction(tr("Check Now"));
    checkNow->setObjectName(QStringLiteral("trayCheckNowAction"));
    connect(checkNow, &QAction::triggered, this, [this, checkNow] { checkNowAction(checkNow); });
    // While a cycle runs, Check Now is off, as in the main menu.
    connect(this, &VQAppController::currentlyCheckingChanged, checkNow,
            [checkNow](bool checking) { checkNow->setEnabled(!checking); });
    QAction* openUpdated = m_trayMenu->addAction(tr("Open Updated Pages"));
    openUpdated->setObjectName(QStringLiteral("trayOpenUpdatedAction"));
    // Off until updateTray() is told of at least one updated watcher.
    openUpdated->setEnabled(false);
    connect(openUpdated, &QAction::triggered, this,
            [this, openUpdated] { launchAllNewURLsAction(openUpdated); });
    m_trayMenu->addSeparator();
    QAction* quit = m_trayMenu->addAction(tr("Quit"));
    quit->setObjectName(QStringLiteral("trayQuitAction"));
    connect(quit, &QAction::triggered, this, [this, quit] { quitAction(quit); });

    // m_trayIcon then stays null, keepsRunningInTray() answers false, and closing the window ends
    // the application.
    if (!QSystemTrayIcon::isSystemTrayAvailable())
        return;
    m_trayIcon = new QSystemTrayIcon(QApplication::windowIcon(), this);
    m_trayIcon->setToolTip(trayToolTipForCount(0));
    m_trayIcon->setContextMenu(m_trayMenu.get());
    connect(m_trayIcon, &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason reason) {
                // The context menu opens by itself.
                if (reason != QSystemTrayIcon::Context)
                    activateWindow();
            });
    m_trayIcon->show();
}

void VQAppController::updateTray(int count)
{
    // QMenu::addAction() with a text makes the action a child of the menu, so searching the direct
    // children by name is enough.
    if (m_trayMenu)
        if (auto* openUpdated = m_trayMenu->findChild<QAction*>(
                QStringLiteral("trayOpenUpdatedAction"), Qt::FindDirectChildrenOnly))
            openUpdated->setEnabled(count > 0);
    if (m_trayIcon)
        m_trayIcon->setToolTip(trayToolTipForCount(count));
}

QString VQAppController::trayToolTipForCount(int count)
{
    const QString name = QString::fromLatin1(VQApplicationIdentity::application);
    if (count <= 0)
        return name;
    return tr("%1: %n pages updated", nullptr, count).arg(name);
}

bool VQAppController::keepsRunningInTray() const
{
    // Asked anew at each closing, because the tray may have gone since the start, for instance
    // with the desktop's panel. Hiding the window then would leave the user no icon to bring it
    // back with.
    return VQPreferences::getKeepInTrayPref() != 0 && m_trayIcon && m_trayIcon->isVisible() &&
           QSystemTrayIcon::isSystemTrayAvailable();
}

void VQAppController::quitAction(QObject*)
{
    // Unlike windowWillClose(), this ends the application whatever the tray preference says.
    saveWindowState();
    if (m_terminationHandler)
        m_terminationHandler();
}

// The filter above the table (VQWatcherFilter) and View > Select Failed Checks, which clears
// the filter first when it hides one of the failed rows.

void VQAppController::setupFilter()
{
    QTableView* table = watcherTableView();
    QMainWindow* main = window();
    // Stays null if there is no window or the table has no parent widget; the filter is made all
    // the same and is handed the null.
    QAction* selectFailed = nullptr;
    if (table && main && table->parentWidget()) {
        selectFailed = new QAction(tr("&Select Failed Checks"), main);
        selectFailed->setObjectName(QStringLiteral("selectFailedChecksAction"));
        selectFailed->setStatusTip(tr("Select the watchers whose last check failed"));
        connect(selectFailed, &QAction::triggered, this,
                [this, selectFailed] { selectFailedChecksAction(selectFailed); });
    }
    QPointer<VQAppController> self(this);
    m_filter = new VQWatcherFilter(
        main, table, [self] { return self ? self->watchersWorker() : nullptr; }, selectFailed,
        this);
    // Whether the table is filtered is part of the state that setupCommands() gives the actions,
    // so they are judged again when it changes.
    connect(m_filter, &VQWatcherFilter::changed, this,
            &VQAppController::validateUserInterfaceItems);
}

QString VQAppController::filterText() const
{
    return m_filter ? m_filter->text() : QString();
}

void VQAppController::setFilterText(const QString& text)
{
    if (m_filter)
        m_filter->setText(text);
}

bool VQAppController::isFiltered() const
{
    return m_filter && m_filter->isFiltered();
}

void VQAppController::applyFilter()
{
    if (m_filter)
        m_filter->apply();
}

void VQAppController::selectFailedChecksAction(QObject*)
{
    VQWatchersWorker* worker = watchersWorker();
    if (!worker)
        return;
    QList<VQWatcherPtr> failed;
    bool hiddenByFilter = false;
    {
        // The lock ends with this block. Clearing the filter and selecting come after it, since
        // both may go back to the list.
        const std::lock_guard guard(worker->lock());
        const qint32 count = worker->watchersCount();
        for (qint32 i = 0; i < count; ++i) {
            const VQWatcherPtr watcher = worker->watcherAtIndex(i);
            if (!watcher || !watcher->lastCheck().failed())
                continue;
            failed.append(watcher);
            // The list index serves as the table row, because the filter hides rows without
            // renumbering them.
            if (watcherTableView() && watcherTableView()->isRowHidden(i))
                hiddenByFilter = true;
        }
    }
    if (failed.isEmpty()) {
        showStatus(tr("No check failed"));
        return;
    }
    // Every failed row must be in sight to be selected.
    if (hiddenByFilter)
        setFilterText(QString());
    selectWatchers(failed);
    if (QTableView* table = watcherTableView())
        table->setFocus(Qt::OtherFocusReason);
}

// Import and export (VQListTransfer).

void VQAppController::importListAction(QObject*)
{
    m_listTransfer->importListAction();
}

void VQAppController::exportListAction(QObject*)
{
    m_listTransfer->exportListAction();
}

VQAppController::ListTransfer VQAppController::importList(const QString& path,
                                                          std::optional<VQListFormat> format)
{
    return m_listTransfer->importList(path, format);
}

void VQAppController::importListInBackground(const QString& path,
                                             std::optional<VQListFormat> format, bool showResult)
{
    m_listTransfer->importListInBackground(path, format, showResult);
}

VQAppController::ListTransfer VQAppController::exportList(const QString& path,
                                                          VQListFormat format) const
{
    return m_listTransfer->exportList(path, format);
}

VQAppController::ListTransfer VQAppController::applyImport(const VQListImport::Parsed& parsed)
{
    return m_listTransfer->applyImport(parsed);
}

// What changed (VQChangesPresenter).

void VQAppController::setupChanges()
{
    // Connected here, so showChangesAction is missing from connectMenuItems() in setupCommands()
    // on purpose.
    if (QAction* item = action(QStringLiteral("showChangesAction")))
        connect(item, &QAction::triggered, this, [this, item] { showChangesAction(item); });
    VQChangesPresenter::Context context;
    QPointer<VQAppController> self(this);
    context.list = [self] { return self ? self->watchersWorker() : nullptr; };
    context.window = [self] { return self ? self->window() : nullptr; };
    context.selectRow = [self](int row) {
        if (QTableView* table = self ? self->watcherTableView() : nullptr)
            table->selectRow(row);
    };
    context.activateWindow = [self] {
        if (self)
            self->activateWindow();
    };
    context.showStatus = [self](const QString& text) {
        if (self)
            self->showStatus(text);
    };
    m_changes = new VQChangesPresenter(std::move(context), this);
    VQChangeNotification* notification = m_changes->changeNotification();
    // Set after the presenter is made, because the function needs the notification that the
    // presenter owns, to pass it on as the sender.
    m_changes->setOpenUpdatedPages([self, notification] {
        if (self)
            self->launchAllNewURLsAction(notification);
    });
}

void VQAppController::showChangesAction(QObject*)
{
    // With nothing selected the row is -1 and goes on to the presenter as it is.
    showChangesForRow(selectedRow());
}

void VQAppController::showChangesForRow(qint32 row)
{
    if (m_changes)
        m_changes->showChangesForRow(row);
}

void VQAppController::showChangesOfPage(const QString& url)
{
    // A request from the bus always has a visible effect: without a presenter the window is at
    // least brought to the front.
    if (m_changes)
        m_changes->showChangesOfPage(url);
    else
        activateWindow();
}

VQShowChangesWindow* VQAppController::showChangesWindow() const
{
    return m_changes ? m_changes->showChangesWindow() : nullptr;
}

void VQAppController::forgetChangesOfRemovedWatchers()
{
    if (m_changes)
        m_changes->forgetChangesOfRemovedWatchers();
}

// The table (VQWatcherTable over VQWatcherTableModel, which reads the list).

void VQAppController::setupTable()
{
    QTableView* table = watcherTableView();
    if (!table)
        return;
    QPointer<VQAppController> self(this);
    const auto list = [self] { return self ? self->watchersWorker() : nullptr; };
    // The model reads the list through the callback at each use, so it keeps working when the list
    // is released at the end. Drops go the other way, through tableViewAcceptDrop() to the watcher
    // commands. The plain this is enough there, since the model is a child of the controller.
    m_tableModel = new VQWatcherTableModel(
        VQWatcherTableModel::listSource(
            list,
            [this](const QMimeData* data, int row, VQWatcherTableModel::DropOperation operation) {
                return tableViewAcceptDrop(data, row, int(operation));
            }),
        this);
    // Filled before it follows the list, so that the announcements to come apply to rows the model
    // already has.
    m_tableModel->reloadData();
    // From here on the table follows the list's announcements.
    m_tableModel->followList(watchersWorker());
    m_table = new VQWatcherTable(table, m_tableModel, list, this);
    connect(m_table, &VQWatcherTable::rowMenuRequested, this, &VQAppController::showRowMenu);
    connect(m_table, &VQWatcherTable::activated, this,
            [this, table] { doubleClickOnTable(table); });
    connect(m_table, &VQWatcherTable::selectionChanged, this,
            &VQAppController::validateUserInterfaceItems);
}

qint32 VQAppController::selectedRow() const
{
    return m_table ? m_table->selectedRow() : -1;
}

QList<int> VQAppController::selectedRows() const
{
    return m_table ? m_table->selectedRows() : QList<int>();
}

QList<VQWatcherPtr> VQAppController::selectedWatchers() const
{
    return m_table ? m_table->selectedWatchers() : QList<VQWatcherPtr>();
}

void VQAppController::selectRow(int row)
{
    if (m_table)
        m_table->selectRow(row);
}

void VQAppController::selectWatchers(const QList<VQWatcherPtr>& watchers)
{
    if (m_table)
        m_table->selectWatchers(watchers);
}

int VQAppController::numberOfRowsInTableView() const
{
    VQWatchersWorker* worker = watchersWorker();
    if (!worker)
        return 0;
    // Counts the whole list, including rows that the filter hides.
    const std::lock_guard guard(worker->lock());
    return worker->watchersCount();
}

QMimeData* VQAppController::tableViewWriteRows(const QList<int>& rows) const
{
    return VQWatcherTableModel::writeRowsOf(watchersWorker(), rows);
}

// The commands (VQWatcherCommands, VQApplicationCommands) and the menu items that run them
// (VQMainActions).

void VQAppController::setupCommands()
{
    // Wraps a member function in a callable that takes the sender. This is why the action methods
    // below share one signature, even though they make no use of the argument.
    const auto command = [this](void (VQAppController::*method)(QObject*)) {
        return [this, method](QObject* sender) { (this->*method)(sender); };
    };
    // Callbacks and not values, so each validation sees the selection, the filter and the cycle as
    // they are at that moment.
    VQMainActions::State state;
    state.selectedRows = [this] { return selectedRows(); };
    state.checking = [this] { return currentlyChecking(); };
    state.filtered = [this] { return isFiltered(); };
    // setupCommands() runs before setupTable(), so there may be no model yet, which counts as no
    // rows.
    state.rowCount = [this] { return m_tableModel ? m_tableModel->rowCount() : 0; };
    state.hasList = [this] { return watchersWorker() != nullptr; };
    m_actions = new VQMainActions(window(), m_undoStack, std::move(state), this);
    // Looked up by name, so a name must be spelled here exactly as in the lists below,
    // clearAllHightlights included. A new menu command needs an entry here and one in
    // connectMenuItems(). checkNowAction and showChangesAction stand only here because their menu
    // items are connected elsewhere.
    m_actions->setCommands({
        {QStringLiteral("newWatcherAction"), command(&VQAppController::newWatcherAction)},
        {QStringLiteral("editWatcherAction"), command(&VQAppController::editWatcherAction)},
        {QStringLiteral("deleteWatcherAction"), command(&VQAppController::deleteWatcherAction)},
        {QStringLiteral("launchURLAction"), command(&VQAppController::launchURLAction)},
        {QStringLiteral("launchAllNewURLsAction"),
         command(&VQAppController::launchAllNewURLsAction)},
        {QStringLiteral("clearAllHightlights"), command(&VQAppController::clearAllHightlights)},
        {QStringLiteral("visitWebSiteAction"), command(&VQAppController::visitWebSiteAction)},
        {QStringLiteral("displayPreferencesAction"),
         command(&VQAppController::displayPreferencesAction)},
        {QStringLiteral("moveUpAction"), command(&VQAppController::moveUpAction)},
        {QStringLiteral("moveDownAction"), command(&VQAppController::moveDownAction)},
        {QStringLiteral("checkSelectedAction"), command(&VQAppController::checkSelectedAction)},
        {QStringLiteral("stopCheckingAction"), command(&VQAppController::stopCheckingAction)},
        {QStringLiteral("aboutAction"), command(&VQAppController::aboutAction)},
        {QStringLiteral("aboutQtAction"), command(&VQAppController::aboutQtAction)},
        {QStringLiteral("importListAction"), command(&VQAppController::importListAction)},
        {QStringLiteral("exportListAction"), command(&VQAppController::exportListAction)},
        {QStringLiteral("checkNowAction"), command(&VQAppController::checkNowAction)},
        {QStringLiteral("showChangesAction"), command(&VQAppController::showChangesAction)},
    });
    m_actions->connectMenuItems(
        {QStringLiteral("newWatcherAction"), QStringLiteral("editWatcherAction"),
         QStringLiteral("deleteWatcherAction"), QStringLiteral("launchURLAction"),
         QStringLiteral("launchAllNewURLsAction"), QStringLiteral("clearAllHightlights"),
         QStringLiteral("visitWebSiteAction"), QStringLiteral("displayPreferencesAction"),
         QStringLiteral("moveUpAction"), QStringLiteral("moveDownAction"),
         QStringLiteral("checkSelectedAction"), QStringLiteral("stopCheckingAction"),
         QStringLiteral("aboutAction"), QStringLiteral("aboutQtAction"),
         QStringLiteral("importListAction"), QStringLiteral("exportListAction")});
    if (QAbstractButton* button = clearHighlightsButton())
        connect(button, &QAbstractButton::clicked, this,
                [this, button] { clearAllHightlights(button); });

    setupChanges();

    // The handler captures this, and the destructor therefore takes it back from the service. The
    // controller works without a service, in which case nothing is registered.
    if (VQApplicationService* bus = service())
        bus->setAddHandler([this](const QString& text) {
            VQApplicationService::Addition addition;
            // The refused lines and the reason are written straight into the answer, next to the
            // number of watchers added, so the caller on the bus can be told about both.
            addition.added = serviceAddURL(text, &addition.refused, &addition.refusal);
            return addition;
        });

    // Undo and Redo name the step they take back or do again.
    m_actions->setupUndoRedo();
    // The undo actions are judged again when a cycle starts and when it ends, as the other actions
    // are through the connection further down.
    connect(this, &VQAppController::currentlyCheckingChanged, m_actions,
            &VQMainActions::updateUndoActions);

    // The row menu offers the commands that act on the selected watchers.
    m_actions->setupRowMenu({QStringLiteral("launchURLAction"), QStringLiteral("showChangesAction"),
                             QStringLiteral("editWatcherAction"),
                             QStringLiteral("checkSelectedAction"),
                             QStringLiteral("deleteWatcherAction")});

    m_actions->validateWhenIdle();
    connect(this, &VQAppController::currentlyCheckingChanged, m_actions,
            &VQMainActions::validateUserInterfaceItems);
}

void VQAppController::setupToolbar()
{
    if (m_actions)
        m_actions->setupToolbar();
}

QAction* VQAppController::toolbarItemForItemIdentifier(const QString& identifier,
                                                       bool willBeInserted, QObject* parent)
{
    return m_actions ? m_actions->toolbarItemForItemIdentifier(identifier, willBeInserted, parent)
                     : nullptr;
}

QStringList VQAppController::toolbarDefaultItemIdentifiers()
{
    return VQMainActions::toolbarDefaultItemIdentifiers();
}

QStringList VQAppController::toolbarAllowedItemIdentifiers()
{
    return VQMainActions::toolbarAllowedItemIdentifiers();
}

bool VQAppController::validateToolbarItem(const QString& identifier) const
{
    // Without m_actions there is nothing to judge by and the item counts as enabled;
    // validateMenuItem() answers in the same way.
    return !m_actions || m_actions->validateToolbarItem(identifier);
}

VQToolbar* VQAppController::toolbar() const
{
    return m_actions ? m_actions->toolbar() : nullptr;
}

void VQAppController::updateUndoActions()
{
    if (m_actions)
        m_actions->updateUndoActions();
}

void VQAppController::validateUserInterfaceItems()
{
    if (m_actions)
        m_actions->validateUserInterfaceItems();
}

void VQAppController::newWatcherAction(QObject*)
{
    // This and the commands after it only pass the call on, so that the menu, the toolbar, the
    // tray and the bus all reach the same code. The work belongs in VQWatcherCommands and
    // VQApplicationCommands, which reach back through the contexts filled in the constructor.
    m_watcherCommands->newWatcherAction();
}

void VQAppController::editWatcherAction(QObject*)
{
    m_watcherCommands->editWatcherAction();
}

void VQAppController::deleteWatcherAction(QObject*)
{
    m_watcherCommands->deleteWatcherAction();
}

void VQAppController::moveUpAction(QObject*)
{
    m_watcherCommands->moveUpAction();
}

void VQAppController::moveDownAction(QObject*)
{
    m_watcherCommands->moveDownAction();
}

void VQAppController::checkSelectedAction(QObject*)
{
    m_watcherCommands->checkSelectedAction();
}

void VQAppController::watchersWereAdded(const VQWatcherListCommand::Placed& added,
                                        const QString& actionName)
{
    // For watchers the list already holds, as after an import: this does not insert them again but
    // hands them over with the name for the undo step.
    m_watcherCommands->watchersWereAdded(added, actionName);
}

void VQAppController::launchURLAction(QObject*)
{
    m_watcherCommands->launchURLAction();
}

void VQAppController::launchAllNewURLsAction(QObject*)
{
    m_watcherCommands->launchAllNewURLsAction();
}

void VQAppController::clearAllHightlights(QObject*)
{
    m_watcherCommands->clearAllHightlights();
}

void VQAppController::visitWebSiteAction(QObject*)
{
    m_applicationCommands->visitWebSiteAction();
}

void VQAppController::displayPreferencesAction(QObject*)
{
    m_applicationCommands->displayPreferencesAction();
}

void VQAppController::aboutAction(QObject*)
{
    m_applicationCommands->aboutAction();
}

void VQAppController::aboutQtAction(QObject*)
{
    m_applicationCommands->aboutQtAction();
}

bool VQAppController::validateMenuItem(const QAction* item) const
{
    return !m_actions || m_actions->validateMenuItem(item);
}

QMenu* VQAppController::applicationDockMenu() const
{
    return nullptr;
}

int VQAppController::serviceAddURL(const QString& text, VQAddressLines::Refused* refused,
                                   QString* refusal)
{
    return m_watcherCommands->serviceAddURL(text, refused, refusal);
}

void VQAppController::showRowMenu(const QPoint& position)
{
    if (m_actions)
        m_actions->showRowMenu(watcherTableView(), position);
}

void VQAppController::showRefusedLines(const VQAddressLines::Refused& refused)
{
    m_watcherCommands->showRefusedLines(refused);
}

void VQAppController::doubleClickOnTable(QObject*)
{
    m_watcherCommands->doubleClickOnTable();
}

bool VQAppController::tableViewAcceptDrop(const class QMimeData* data, int row, int)
{
    // The drop operation, which setupTable() passes as an int, is not used: the data and the row
    // alone decide what happens.
    return m_watcherCommands->tableViewAcceptDrop(data, row);
}

std::optional<QUrl> VQAppController::browserURLForAddress(const QString& address)
{
    return VQWatcherCommands::browserURLForAddress(address);
}

bool VQAppController::openPage(const QString& address, QString* reason)
{
    return VQWatcherCommands::openPage(address, reason);
}
