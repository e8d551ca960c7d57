#include "shell/VQAppController.h"

#include "engine/VQCheckCycle.h"
#include "engine/VQPreferences.h"
#include "platform/SystemLog.h"
#include "shell/VQApplicationService.h"
#include "shell/VQDisplayText.h"
#include "shell/VQDockStatusItem.h"
#include "shell/VQLauncherEntry.h"

#include <QAbstractTableModel>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QColor>
#include <QFile>
#include <QIcon>
#include <QLabel>
#include <QLocale>
#include <QMainWindow>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QSystemTrayIcon>
#include <QTableView>
#include <QTimer>
#include <QUiLoader>

#include <algorithm>
#include <chrono>

namespace {

VQAppController* appControllerInstance = nullptr;

const char* const mainInterfacePath = ":/vantquill/interface/MainWindow.ui";

// The table until the table unit installs its own model: row i is watcher i.
class PlainWatcherTableModel : public QAbstractTableModel
{
public:
    PlainWatcherTableModel(VQAppController* controller, QObject* parent)
        : QAbstractTableModel(parent), m_controller(controller)
    {}

    void reloadData()
    {
        beginResetModel();
        endResetModel();
    }

    int rowCount(const QModelIndex& parent) const override
    {
        VQWatchersWorker* worker = m_controller->watchersWorker();
        if (parent.isValid() || !worker)
            return 0;
        const std::lock_guard guard(worker->lock());
        return worker->watchersCount();
    }

    int columnCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : 3; }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
            return {};
        switch (section) {
        case 0:
            return QStringLiteral("ID");
        case 1:
            return QStringLiteral("Page");
        case 2:
            return QStringLiteral("LastUpdate");
        }
        return {};
    }

    QVariant data(const QModelIndex& index, int role) const override
    {
        VQWatchersWorker* worker = m_controller->watchersWorker();
        if (!worker || !index.isValid())
            return {};
        const std::lock_guard guard(worker->lock());
        const VQWatcherPtr watcher = worker->watcherAtIndex(index.row());
        if (!watcher)
            return {};
        const bool updated = watcher->status() == VQWatcher::StatusUpdated;
        if (role == Qt::BackgroundRole && index.column() == 0 && updated)
            return QColor::fromRgbF(0.9f, 0.1f, 0.1f, 1.0f);
        if (role != Qt::DisplayRole)
            return {};
        switch (index.column()) {
        case 0:
            return updated ? QStringLiteral("\u2022%1\u2022").arg(index.row() + 1)
                           : QString::number(index.row() + 1);
        case 1:
            return watcher->title().isEmpty() ? watcher->url() : watcher->title();
        case 2:
            if (!watcher->lastUpdate())
                return QString();
            return QLocale().toString(watcher->lastUpdate()->toLocalTime(), QLocale::ShortFormat);
        }
        return {};
    }

private:
    VQAppController* m_controller;
};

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
        if (event->type() == QEvent::Close && watched == m_controller->window() &&
            event->isAccepted())
            m_controller->windowWillClose();
        return QObject::eventFilter(watched, event);
    }

private:
    VQAppController* m_controller;
};

} // namespace

VQAppController::VQAppController(std::unique_ptr<VQWatchersWorker> worker, QObject* parent)
    : QObject(parent), m_watchersWorker(std::move(worker))
{
    if (!m_watchersWorker)
        m_watchersWorker = std::make_unique<VQWatchersWorker>();
    m_currentlyChecking = false;
    m_dockStatusItem = std::make_unique<VQDockStatusItem>();
    m_saveTimer = new QTimer(this);
    m_saveTimer->setSingleShot(true);
    m_saveTimer->setInterval(2000);
    connect(m_saveTimer, &QTimer::timeout, this, &VQAppController::saveInBackground);
    m_terminationHandler = [] { QCoreApplication::quit(); };
    appControllerInstance = this;
}

VQAppController::~VQAppController()
{
    applicationWillTerminate();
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
    QUiLoader loader;
    std::unique_ptr<QWidget> loaded(loader.load(&file));
    auto* window = qobject_cast<QMainWindow*>(loaded.get());
    if (!window) {
        platform::systemLog(
            QStringLiteral("Failed to load MainWindow.ui: %1").arg(loader.errorString()));
        return false;
    }
    loaded.release();
    m_window.reset(window);
    m_watcherTableView = window->findChild<QTableView*>(QStringLiteral("watcherTableView"));
    m_clearHighlightsButton =
        window->findChild<QAbstractButton*>(QStringLiteral("clearHighlightsButton"));
    m_statusTextField = window->findChild<QLabel*>(QStringLiteral("statusTextField"));
    m_statusProgressIndicator =
        window->findChild<QProgressBar*>(QStringLiteral("statusProgressIndicator"));
    if (!m_watcherTableView || !m_clearHighlightsButton || !m_statusTextField ||
        !m_statusProgressIndicator) {
        platform::systemLog(QStringLiteral("Failed to load MainWindow.ui: a field is missing"));
        m_window.reset();
        return false;
    }
    // The line shows titles from pages and other programs: never as markup.
    VQDisplayText::makePlain(m_statusTextField);
    window->installEventFilter(new WindowCloseWatcher(this, this));

    auto* model = new PlainWatcherTableModel(this, this);
    setWatcherTableModel(model, [model] { model->reloadData(); });

    if (QAction* checkNow = action(QStringLiteral("checkNowAction")))
        connect(checkNow, &QAction::triggered, this,
                [this, checkNow] { checkNowAction(checkNow); });
    if (QAction* closeWindow = action(QStringLiteral("closeWindowAction")))
        connect(closeWindow, &QAction::triggered, window, &QWidget::close);
    if (QAction* quit = action(QStringLiteral("quitAction")))
        connect(quit, &QAction::triggered, window, &QWidget::close);

    awakeFromNib();
    return true;
}

QAction* VQAppController::action(const QString& objectName) const
{
    return m_window ? m_window->findChild<QAction*>(objectName) : nullptr;
}

void VQAppController::awakeFromNib()
{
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
    }
    // -- table, commands, service: begin --
    setupCommands();
    // -- end --

    // The progress indicator: hidden while stopped.
    if (m_statusProgressIndicator) {
        m_statusProgressIndicator->setRange(0, 1);
        m_statusProgressIndicator->setVisible(false);
    }

    showStatus(tr("Idle"));

    // Table and toolbar.
    // -- table, toolbar: begin --
    setupTable();
    setupToolbar();
    // -- end --

    // The composed icon goes to the window, the tray and the launcher entry.
    VQDockStatusItem::setPresenter([this](const QImage& icon, std::optional<int> count) {
        presentApplicationIcon(icon, count);
    });
    if (QSystemTrayIcon::isSystemTrayAvailable()) {
        m_trayIcon = new QSystemTrayIcon(QApplication::windowIcon(), this);
        m_trayIcon->setToolTip(QStringLiteral("Vantquill"));
        connect(m_trayIcon, &QSystemTrayIcon::activated, this, &VQAppController::activateWindow);
        m_trayIcon->show();
    }

    // The status line once a minute.
    m_statusTimer = new QTimer(this);
    m_statusTimer->setInterval(60000);
    m_statusTimer->setTimerType(Qt::CoarseTimer);
    connect(m_statusTimer, &QTimer::timeout, this, &VQAppController::updateStatusText);
    m_statusTimer->start();

    // No check at launch: the first automatic one comes one period from now.
    scheduleCheckingTimer();
}

void VQAppController::windowWillClose()
{
    if (m_terminationHandler)
        m_terminationHandler();
}

void VQAppController::applicationWillTerminate()
{
    if (m_cancel) {
        {
            const std::lock_guard guard(m_handOverMutex);
            m_cancel->store(true);
        }
        m_handOverDone.notify_all();
    }
    if (m_checkThread.joinable())
        m_checkThread.join();
    if (m_saveTimer)
        m_saveTimer->stop();
    // A save in progress finishes first; the list's own save at its end comes after it.
    if (m_saveThread.joinable())
        m_saveThread.join();
    if (m_watchersWorker) {
        // Its destruction writes the list file; the table shows nothing afterwards.
        m_watchersWorker.reset();
        if (m_reloadTable)
            m_reloadTable();
    }
}

void VQAppController::checkNowAction(QObject*)
{
    if (!m_watchersWorker)
        return;
    bool idle = false;
    if (!m_currentlyChecking.compare_exchange_strong(idle, true))
        return;
    // A finished cycle's thread has cleared the flag as its last step; collect it.
    if (m_checkThread.joinable())
        m_checkThread.join();
    m_cancel = std::make_shared<std::atomic_bool>(false);
    m_checkThread = std::thread([this] { checkThread(); });
}

void VQAppController::checkThread()
{
    postToUi([this] {
        Q_EMIT currentlyCheckingChanged(true);
        Q_EMIT checkCycleStarted();
        startProgressIndicator();
    });

    VQCheckCycle::Callbacks callbacks;
    callbacks.willCheck = [this](const QString& title) {
        postToUiAndWait(
            [this, title] { showStatus(tr("Checking %1").arg(VQDisplayText::elided(title))); });
    };
    callbacks.didChange = [this](const VQWatcherPtr&) {
        postToUi([this] {
            updateDockStatus();
            requestAttention();
            if (m_watcherTableView)
                m_watcherTableView->clearSelection();
            reloadData();
        });
    };
    const int changes = VQCheckCycle::run(*m_watchersWorker, callbacks, m_cancel);

    postToUi([this, changes] {
        reloadData();
        stopProgressIndicator();
        showStatus(QStringLiteral(" "));
        showStatus(tr("Idle"));
        if (changes > 0)
            scheduleSave();
        Q_EMIT currentlyCheckingChanged(false);
        Q_EMIT checkCycleFinished(changes);
    });
    m_currentlyChecking = false;
}

void VQAppController::postToUi(std::function<void()> effect)
{
    // The effects wait in a queue of our own, so their order and their hand-over between
    // the threads rest on one mutex; the queued call only says that something waits.
    QEvent* waiting = nullptr;
    {
        const std::lock_guard guard(m_effectsMutex);
        m_effects.push_back(std::move(effect));
        waiting = new QEvent(effectsWaitingEvent());
    }
    QCoreApplication::postEvent(this, waiting);
}

QEvent::Type VQAppController::effectsWaitingEvent()
{
    static const auto type = QEvent::Type(QEvent::registerEventType());
    return type;
}

bool VQAppController::event(QEvent* event)
{
    {
        // Pairs with the event's construction under the same mutex, so that the event
        // object's hand-over between the threads rests on a lock that race checkers see.
        const std::lock_guard guard(m_effectsMutex);
    }
    if (event->type() == effectsWaitingEvent()) {
        runPostedEffects();
        return true;
    }
    return QObject::event(event);
}

void VQAppController::runPostedEffects()
{
    for (;;) {
        std::function<void()> effect;
        {
            const std::lock_guard guard(m_effectsMutex);
            if (m_effects.empty())
                return;
            effect = std::move(m_effects.front());
            m_effects.pop_front();
        }
        effect();
    }
}

void VQAppController::postToUiAndWait(std::function<void()> effect)
{
    // Not BlockingQueuedConnection: termination waits for this thread on the UI thread, so
    // the wait has to end when the cycle is cancelled as well.
    auto ran = std::make_shared<bool>(false);
    const platform::CancelFlag cancel = m_cancel;
    postToUi([this, effect = std::move(effect), ran] {
        effect();
        {
            const std::lock_guard guard(m_handOverMutex);
            *ran = true;
        }
        m_handOverDone.notify_all();
    });
    std::unique_lock lock(m_handOverMutex);
    m_handOverDone.wait(lock, [&] { return *ran || (cancel && cancel->load()); });
}

void VQAppController::showStatus(const QString& text)
{
    if (m_statusTextField) {
        m_statusTextField->setText(VQDisplayText::elided(text));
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
        m_checkingTimer->stop();
        m_checkingTimer->deleteLater();
        m_checkingTimer = nullptr;
    }
    const qint64 periodSeconds = qint64(VQPreferences::getCheckingFrequencyPref()) * 60;
    m_checkingTimer = new QTimer(this);
    m_checkingTimer->setTimerType(Qt::CoarseTimer);
    // A period that is not positive (only a damaged store holds one) would fire without
    // pause; keep a minute then.
    const std::chrono::seconds period(std::max<qint64>(periodSeconds, 60));
    m_checkingTimer->setInterval(period);
    connect(m_checkingTimer, &QTimer::timeout, this, [this, period] {
        m_nextCheck = std::chrono::steady_clock::now() + period;
        checkNowAction(m_checkingTimer);
    });
    m_checkingTimer->start();
    m_nextCheck = std::chrono::steady_clock::now() + period;
}

QString VQAppController::statusTextForRemainingSeconds(qint64 seconds)
{
    if (seconds < 120)
        return tr("Idle. Next check in about one minute");
    if (seconds < 7200)
        return tr("Idle. Next check in about %1 minutes").arg(seconds / 60);
    return tr("Idle. Next check in about %1 hours").arg(seconds / 3600);
}

void VQAppController::updateStatusText()
{
    if (m_currentlyChecking)
        return;
    qint64 seconds = 0;
    if (m_remainingTimeSource)
        seconds = m_remainingTimeSource();
    else if (m_checkingTimer && m_checkingTimer->isActive())
        seconds = std::chrono::duration_cast<std::chrono::seconds>(m_nextCheck -
                                                                   std::chrono::steady_clock::now())
                      .count();
    showStatus(statusTextForRemainingSeconds(seconds));
}

void VQAppController::updateDockStatus()
{
    int count = 0;
    if (m_watchersWorker) {
        const std::lock_guard guard(m_watchersWorker->lock());
        const qint32 total = m_watchersWorker->watchersCount();
        for (qint32 i = 0; i < total; ++i) {
            const VQWatcherPtr watcher = m_watchersWorker->watcherAtIndex(i);
            if (watcher && watcher->status() != VQWatcher::StatusSeen)
                ++count;
        }
    }
    if (count > 0 && VQPreferences::getIconBadgingPref() != 0) {
        m_dockStatusItem->show();
        m_dockStatusItem->setCount(std::uint32_t(count));
    } else {
        m_dockStatusItem->hide();
        m_dockStatusItem->setNoCount();
    }
    Q_EMIT dockStatusUpdated(count);
}

void VQAppController::requestAttention()
{
    const int animation = VQPreferences::getIconAnimationPref();
    if (animation != 1 && animation != 2)
        return;
    // Informational: a short request that ends by itself; critical: until activated.
    if (m_window)
        QApplication::alert(m_window.get(), animation == 1 ? 1000 : 0);
    Q_EMIT attentionRequested(animation);
}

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
    m_window->setWindowState((m_window->windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
}

void VQAppController::scheduleSave()
{
    if (m_watchersWorker && !m_saveTimer->isActive())
        m_saveTimer->start();
}

bool VQAppController::saveNow()
{
    m_saveTimer->stop();
    if (!m_watchersWorker)
        return false;
    const bool ok = m_watchersWorker->save();
    Q_EMIT listSaved(ok);
    return ok;
}

void VQAppController::saveInBackground()
{
    if (!m_watchersWorker)
        return;
    if (m_saving) {
        // Changes made during this save go out with the next one.
        m_saveAgain = true;
        return;
    }
    if (m_saveThread.joinable())
        m_saveThread.join();
    m_saving = true;
    // Writing a long list takes a while; the list's lock is held only to copy it, so the
    // window and the check cycle go on meanwhile.
    VQWatchersWorker* worker = m_watchersWorker.get();
    m_saveThread = std::thread([this, worker] {
        const bool ok = worker->save();
        postToUi([this, ok] {
            m_saving = false;
            Q_EMIT listSaved(ok);
            if (m_saveAgain) {
                m_saveAgain = false;
                scheduleSave();
            }
        });
    });
}

void VQAppController::reloadData()
{
    if (m_reloadTable)
        m_reloadTable();
}

void VQAppController::setRemainingTimeSource(std::function<qint64()> source)
{
    m_remainingTimeSource = std::move(source);
}

void VQAppController::setTerminationHandler(std::function<void()> handler)
{
    m_terminationHandler = std::move(handler);
}

void VQAppController::setWatcherTableModel(QAbstractItemModel* model, std::function<void()> reload)
{
    m_tableModel = model;
    m_reloadTable = std::move(reload);
    if (m_watcherTableView)
        m_watcherTableView->setModel(model);
}

void VQAppController::setSaveDelay(int milliseconds)
{
    m_saveTimer->setInterval(milliseconds);
}

void VQAppController::waitForCheckCycleThread()
{
    // The cycle waits for the UI thread to show its status, so serve the queue meanwhile.
    while (m_currentlyChecking)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    if (m_checkThread.joinable())
        m_checkThread.join();
    QCoreApplication::processEvents();
}
