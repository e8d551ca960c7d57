// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "engine/VQListFormat.h"
#include "engine/VQListImportJob.h"
#include "engine/VQWatchersWorker.h"
#include "shell/VQChangesPresenter.h"
#include "shell/VQCheckRunner.h"
#include "shell/VQListPersistence.h"
#include "shell/VQListTransfer.h"
#include "shell/VQMainActions.h"
#include "shell/VQWatcherCommands.h"
#include "shell/VQWatcherListCommand.h"
#include "shell/VQWatcherTableModel.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

class QAbstractButton;
class QAction;
class QLabel;
class QMainWindow;
class QProgressBar;
class QSystemTrayIcon;
class QTableView;
class QTimer;
class VQApplicationCommands;
class VQApplicationService;
class VQChangeNotification;
class VQShowChangesWindow;
class VQDockStatusItem;

// The application's central object: owns the watcher list and the dock badge, runs the
// start-up sequence, keeps the status timer and the checking timer, answers the service, and
// ends the application when the main window closes (unless it is to keep checking in the
// system tray). It composes the parts that do the rest: VQCheckRunner (the checks and their
// thread), VQListPersistence (saving and merging the list file), VQWatcherTable over
// VQWatcherTableModel (the table), VQMainActions (menu items, toolbar and their enabling),
// VQWatcherFilter, VQListTransfer (import and export), VQChangesPresenter, and the commands:
// VQWatcherCommands (those on the watchers) and VQApplicationCommands (about, preferences).
//
// A change to the list goes to the list (VQWatchersWorker's announcing operations, from the
// commands, the undo commands, a merge or a check's result on the UI thread); the table model,
// the saving, the badge and the status line follow its signals.
//
// Threads and locks: everything here runs on the UI thread; the check cycle runs on the check
// runner's thread (VQCheckRunner), whose effects come back as its signals, in order; the
// "Checking" text is handed over blocking, so it is on screen before the fetch starts.
// Termination during a cycle cancels the fetch, joins the thread and then saves.
class VQAppController : public QObject
{
    Q_OBJECT

public:
    // Creates the list owner (which loads the list file; a worker may be handed in instead),
    // and the hidden dock badge item.
    explicit VQAppController(std::unique_ptr<VQWatchersWorker> worker = nullptr,
                             QObject* parent = nullptr);
    ~VQAppController() override;

    // The controller of the running application (the one constructed last), or null.
    static VQAppController* appController();

    // Loads the main interface file "MainWindow" from the application's resources with this
    // controller as owner, connects the fields and runs awakeFromNib(). Answers false (after
    // a log line) when the file cannot be loaded or lacks a field.
    bool loadMainInterface();
    // The start-up sequence; run once, after the fields are connected.
    void awakeFromNib();

    // The service object on the session bus whose requests the controller answers; set before
    // awakeFromNib(). May stay null (no session bus); it must outlive the controller.
    void setService(VQApplicationService* service) { m_service = service; }
    VQApplicationService* service() const { return m_service; }

    // --- Fields ---
    QMainWindow* window() const { return m_window.get(); }
    QTableView* watcherTableView() const { return m_watcherTableView; }
    QAbstractButton* clearHighlightsButton() const { return m_clearHighlightsButton; }
    QLabel* statusTextField() const { return m_statusTextField; }
    QProgressBar* statusProgressIndicator() const { return m_statusProgressIndicator; }
    // The list; null once termination has destroyed it.
    VQWatchersWorker* watchersWorker() const { return m_watchersWorker.get(); }
    bool currentlyChecking() const { return m_checkRunner->currentlyChecking(); }
    QTimer* checkingTimer() const { return m_checkingTimer; }
    QTimer* statusTimer() const { return m_statusTimer; }
    VQDockStatusItem* dockStatusItem() const { return m_dockStatusItem.get(); }
    // A menu command of the main interface file by its object name (e.g. "checkNowAction").
    QAction* action(const QString& objectName) const;

    // --- Operations ---
    // All on the UI thread. Those that read the list (updateDockStatus, reloadData, saveNow,
    // applicationWillTerminate) take its lock themselves: never call them while holding it.
    // Closing the main window ends the application (its size and place are saved first).
    void windowWillClose();
    // Saves the main window's size and place and the table's column widths in the settings.
    void saveWindowState() const;
    // Stops a running cycle (its fetch aborts), waits for it, then saves the list and
    // destroys its owner. Another program's lock on the list is waited for a moment only:
    // past it the list goes to a dated file beside the list, and a desktop notification (and
    // the log) says where. Later calls do nothing.
    void applicationWillTerminate();
    // How long quitting waits for another program's lock on the list file.
    static constexpr int quitLockWaitMs = VQListPersistence::endLockWaitMs;
    // Checks every watcher on the checking thread, unless a cycle over the whole list runs or
    // waits already (testing and queueing are one atomic step).
    void checkNowAction(QObject* sender = nullptr);
    // What a check found, handed to a CheckReport on the UI thread.
    using CheckResult = VQCheckRunner::Result;
    using CheckReport = VQCheckRunner::Report;
    // Check Now, reporting when that cycle ends; a cycle over the whole list that runs already
    // is the one reported.
    // everyWatcher: paused watchers and those whose own period has not passed too.
    void checkNowAndReport(CheckReport report, bool everyWatcher = false);
    // Changes the own settings of the watcher at index as `vantquill --configure` asks (the
    // text of a VQWatcherSettingsChange) and saves soon; answers why not, or empty and the
    // settings' summary.
    QString configureWatcher(const QString& index, const QString& change, QString* summary);
    // Checks just these watchers soon, on the checking thread: after the running cycle,
    // never beside it. New watchers are checked so.
    void checkWatchers(const QList<VQWatcherPtr>& watchers);
    // Ends the running check once its fetch is cancelled (as quitting does) and drops the
    // checks waiting after it; what was checked stays stored.
    void stopCheckingAction(QObject* sender = nullptr);
    // (Re)starts the repeating checking timer with the frequency preference's period.
    void scheduleCheckingTimer();
    // The status timer's line: how long until the next automatic check (not during a cycle).
    void updateStatusText();
    // Shows the count of updated watchers on the badge, or hides it (badging preference 0).
    // It follows the list by itself, whenever the count changes.
    void updateDockStatus();
    // Saves the list soon (written on a background thread), at most once every few seconds.
    // Every change the list announces is saved so; call it after changing watchers' fields
    // without announcing it.
    void scheduleSave();
    // Saves the list now (a pending scheduled save is dropped). Answers the save's result.
    bool saveNow();
    // Takes in what changed in the list without announcement (under its lock, by its older
    // operations): the table, and the badge when the count of updated watchers changed.
    void reloadData();

    // The status timer's text for s seconds to the next check.
    static QString statusTextForRemainingSeconds(qint64 seconds);
    // A status text with how many checks failed in the last cycle, when any did.
    static QString statusTextWithFailures(const QString& text, int failures);
    // A status text with the counts of updated watchers, the changed and the new apart, when
    // there are any, then the failures as statusTextWithFailures() says them ("Idle. 3 pages
    // changed, 30 new. 2 check(s) failed in the last cycle.").
    static QString statusTextWithCounts(const QString& text, int changed, int fresh, int failures);
    // How many checks failed in the last finished cycle (UI thread).
    int failuresInLastCycle() const { return m_failuresInLastCycle; }
    // Where updateStatusText() learns the seconds to the next check (default: the checking
    // timer). For tests.
    void setRemainingTimeSource(std::function<qint64()> source);
    // What closing the main window does (default: QCoreApplication::quit). For tests.
    void setTerminationHandler(std::function<void()> handler);
    // How long scheduleSave() waits at most, in milliseconds (default 2000).
    void setSaveDelay(int milliseconds);
    // Serves the UI thread's queue until no cycle runs, then collects the thread (tests).
    void waitForCheckCycleThread();

    // ==== Operations of the table, commands, service and toolbar ====
    // Most delegate to the parts named with them.

    // The table (VQWatcherTable): its model reads the list
    // (VQWatcherTableModel::listSource()); the view's set-up, drops and double action. Row i
    // is watcher i; the table keeps no copy.
    void setupTable();
    // The selected row (the first, when several are), or -1.
    qint32 selectedRow() const;
    // Every selected row, top down, and their watchers.
    QList<int> selectedRows() const;
    QList<VQWatcherPtr> selectedWatchers() const;
    // Selects the row (when there is one) / the rows of these watchers, and shows them.
    void selectRow(int row);
    void selectWatchers(const QList<VQWatcherPtr>& watchers);
    int numberOfRowsInTableView() const;
    // Opens or edits the selected watcher, as the double-click preference says.
    void doubleClickOnTable(QObject* sender = nullptr);
    // The row list ("MainTableRowPBoardType", e.g. "1-4-7") and the addresses as plain text,
    // each followed by "\n".
    class QMimeData* tableViewWriteRows(const QList<int>& rows) const;
    // Moves a dragged row before row, or turns the text's web-address lines into watchers at
    // row; saves soon.
    bool tableViewAcceptDrop(const class QMimeData* data, int row, int dropOperation);

    // The filter (VQWatcherFilter): a field above the table ("filterField", View >
    // Filter Rows, Ctrl+F) that shows only the rows whose title or address holds its text,
    // ignoring case; dragging rows to reorder them and Move Up/Down are off while it holds
    // text. View > Select Failed Checks selects the rows whose last check failed (the filter
    // is cleared first when it hides one of them).
    void setupFilter();
    QString filterText() const;
    void setFilterText(const QString& text);
    bool isFiltered() const;
    // Hides the rows the filter leaves out (and drops them from the selection).
    void applyFilter();
    void selectFailedChecksAction(QObject* sender = nullptr);

    // The commands (VQWatcherCommands, VQApplicationCommands), reached through the menu items,
    // the toolbar and their enabling (VQMainActions). Each one that changes the list or a
    // watcher saves soon (scheduleSave).
    void setupCommands();
    void newWatcherAction(QObject* sender = nullptr);
    void editWatcherAction(QObject* sender = nullptr);
    void deleteWatcherAction(QObject* sender = nullptr);
    void launchURLAction(QObject* sender = nullptr);
    void launchAllNewURLsAction(QObject* sender = nullptr);
    void clearAllHightlights(QObject* sender = nullptr);
    void visitWebSiteAction(QObject* sender = nullptr);
    void displayPreferencesAction(QObject* sender = nullptr);
    // The selected watcher one row up or down (the list's move rule: dropped before row - 1,
    // or before row + 2); nothing at the first or last row.
    void moveUpAction(QObject* sender = nullptr);
    void moveDownAction(QObject* sender = nullptr);
    // Checks the selected watchers now (after a running check).
    void checkSelectedAction(QObject* sender = nullptr);
    // Name, version, what it does, licence and the KXFramework version; Qt's own box.
    void aboutAction(QObject* sender = nullptr);
    void aboutQtAction(QObject* sender = nullptr);
    // File > Import… and Export… (VQListTransfer): a file dialog with a choice of format,
    // then importList or exportList, and a box that says what happened.
    void importListAction(QObject* sender = nullptr);
    void exportListAction(QObject* sender = nullptr);
    // What an import or export did, in one line for the person who asked.
    using ListTransfer = VQListTransfer::Result;
    // Appends the pages of another tool's list file (the format guessed when absent) as new
    // watchers, skipping addresses the list holds; bad input changes nothing.
    ListTransfer importList(const QString& path, std::optional<VQListFormat> format = {});
    // The same with the file read on a thread of its own behind a progress dialog that can
    // cancel it; the window stays responsive. The box that says what happened follows when
    // showResult is set; importFinished() comes in any case, once the import is over.
    void importListInBackground(const QString& path, std::optional<VQListFormat> format,
                                bool showResult = true);
    // The import running in the background, if any.
    VQListImportJob* runningImport() const { return m_listTransfer->runningImport(); }
    ListTransfer exportList(const QString& path, VQListFormat format) const;
    // Appends what a parse of a list file read (the second half of importList).
    ListTransfer applyImport(const VQListImport::Parsed& parsed);
    // Watchers that were just put into the list (by a drop, the service, an import), with
    // their rows: one undoable step under actionName, saved soon and checked at once.
    void watchersWereAdded(const QList<std::pair<qint32, VQWatcherPtr>>& added,
                           const QString& actionName);
    // Undo and Redo of the changes of the list (Edit menu).
    class QUndoStack* undoStack() const { return m_undoStack; }
    // The menu a right click on the table's rows shows: the commands that act on the selected
    // watchers. Other commands on watchers may add their actions to it.
    class QMenu* watcherRowMenu() const { return m_actions ? m_actions->rowMenu() : nullptr; }
    // By the item's "tag": 6002, 6004 need a selection and no check; 6003 a selection;
    // 6010 no check; anything else is always enabled.
    bool validateMenuItem(const QAction* item) const;
    // Enables the tagged menu items and the toolbar items by their rules.
    void validateUserInterfaceItems();
    // Undo and Redo name their step and, like the edit and delete they take back, are
    // disabled while a check runs.
    void updateUndoActions();
    // No dock menu.
    class QMenu* applicationDockMenu() const;
    // The system service: every line of text that holds a web address becomes a watcher at
    // the top (see VQAddressLines). Answers how many were added. The other lines are counted
    // by reason in *refused and in the status line; a request refused whole (too many
    // addresses, a full list) adds nothing and says why in *refusal and the status line.
    int serviceAddURL(const QString& text, VQAddressLines::Refused* refused = nullptr,
                      QString* refusal = nullptr);
    // Tells in the status line how many lines of outside text were refused and why (none:
    // nothing).
    void showRefusedLines(const VQAddressLines::Refused& refused);
    // The address as the browser gets it: http and https only, parsed strictly.
    static std::optional<class QUrl> browserURLForAddress(const QString& address);
    // Hands the address to the user's browser; anything else opens nothing. Answers whether
    // the desktop took it, and when not why, in *reason (for the status line).
    static bool openPage(const QString& address, QString* reason = nullptr);

    // What changed (VQChangesPresenter): the Show Changes window and the desktop
    // notification after a cycle that found changes.
    void setupChanges();
    // Shows the kept changes of the selected watcher (tag 6011: needs a selection).
    void showChangesAction(QObject* sender = nullptr);
    void showChangesForRow(qint32 row);
    // The window forward with the watcher of this address selected and its changes shown
    // (the service's ShowChanges); the window alone when no watcher has it.
    void showChangesOfPage(const QString& url);
    // The Show Changes window once it was opened, else null.
    VQShowChangesWindow* showChangesWindow() const;
    VQChangeNotification* changeNotification() const
    {
        return m_changes ? m_changes->changeNotification() : nullptr;
    }
    // Drops the kept texts of pages no longer in the list.
    void forgetChangesOfRemovedWatchers();

    // The system tray. The tray icon's menu (Show Vantquill, Check
    // Now, Open Updated Pages, Quit) is made at start-up, whether or not the desktop shows a
    // tray; the icon (null without a tray) shows the badge and the count in its tooltip.
    class QMenu* trayMenu() const { return m_trayMenu.get(); }
    QSystemTrayIcon* trayIcon() const { return m_trayIcon; }
    // Whether closing the main window leaves the application checking: the preference is on
    // and the desktop shows the tray icon (without one there would be no way back).
    bool keepsRunningInTray() const;
    // Ends the application even when it keeps running in the tray (File > Quit, the tray's
    // Quit); the list and the window's place are saved as on closing.
    void quitAction(QObject* sender = nullptr);
    // The tray icon's tooltip for this count of updated watchers.
    static QString trayToolTipForCount(int count);

    // The toolbar (VQMainActions).
    static inline const QString& VQToolbarIdentifier = VQMainActions::VQToolbarIdentifier;
    static inline const QString& NewWatcherToolbarItemIdentifier =
        VQMainActions::NewWatcherToolbarItemIdentifier;
    static inline const QString& DeleteWatcherToolbarItemIdentifier =
        VQMainActions::DeleteWatcherToolbarItemIdentifier;
    static inline const QString& EditWatcherToolbarItemIdentifier =
        VQMainActions::EditWatcherToolbarItemIdentifier;
    static inline const QString& LaunchURLToolbarItemIdentifier =
        VQMainActions::LaunchURLToolbarItemIdentifier;
    static inline const QString& LaunchAllNewURLsToolbarItemIdentifier =
        VQMainActions::LaunchAllNewURLsToolbarItemIdentifier;
    static inline const QString& CheckNowToolbarItemIdentifier =
        VQMainActions::CheckNowToolbarItemIdentifier;
    static inline const QString& ShowChangesToolbarItemIdentifier =
        VQMainActions::ShowChangesToolbarItemIdentifier;
    // Builds the toolbar from its saved arrangement (or the default set) and attaches it to
    // the main window; adds View > Customize Toolbar….
    void setupToolbar();
    // A new item for one of the seven identifiers, or nullptr.
    QAction* toolbarItemForItemIdentifier(const QString& identifier, bool willBeInserted,
                                          QObject* parent);
    static QStringList toolbarDefaultItemIdentifiers();
    static QStringList toolbarAllowedItemIdentifiers();
    bool validateToolbarItem(const QString& identifier) const;
    class VQToolbar* toolbar() const;

Q_SIGNALS:
    // On the UI thread, in the order of the cycle's effects.
    void checkCycleStarted();
    void checkCycleFinished(int changes);
    void currentlyCheckingChanged(bool checking);
    // The badge was refreshed with this count of updated watchers (shown or not).
    void dockStatusUpdated(int count);
    // An attention request was made: 1 informational, 2 critical.
    void attentionRequested(int level);
    // The status line changed.
    void statusTextChanged(const QString& text);
    void listSaved(bool ok);
    // What another process saved to the list file was looked at; changed: the list in memory
    // took something from it.
    void listMerged(bool changed);
    // An import in the background is over: what it did, or why it did nothing (cancelled too).
    void importFinished(bool ok, const QString& message);

private:
    // The check runner's effects on the window, on the UI thread.
    void checkCycleDidStart();
    void checkCycleDidChange(const VQWatcherPtr& watcher);
    void checkCycleDidFinish(const QList<VQWatcherPtr>& changed, int failures, bool wholeList);
    void showRowMenu(const QPoint& position);
    // Scrolls the first row this check changed into view when no updated row is in view.
    void revealFirstChangedRow(const QList<VQWatcherPtr>& changed);
    void showStatus(const QString& text);
    // Every change the list announces: the saving, the badge and the idle status line follow.
    void listDidChange();
    // The count of updated watchers (takes the list's lock).
    int updatedCount() const;
    // Shows the idle line again with fresh counts when it is on screen.
    void refreshIdleStatus();
    // Tells the user, in a desktop notification, that the list was written to path because
    // it could not be saved (why).
    void reportListSetAside(const QString& path, const QString& why);
    // The status line when no check runs: the text, the updated watchers counted, and the
    // failures of the last cycle. Shown again with fresh counts when highlights change.
    void showIdleStatus(const QString& text);
    // A list file found unreadable at start-up: the status line and a message in the window
    // say so, and where the file went.
    void tellOfAnUnreadableList();
    void startProgressIndicator();
    void stopProgressIndicator();
    void requestAttention();
    void presentApplicationIcon(const class QImage& icon, std::optional<int> count);
    void activateWindow();
    void setupTray();
    void updateTray(int count);

    // Declaration order follows ownership: the window goes before the list it shows.
    std::unique_ptr<VQWatchersWorker> m_watchersWorker;
    // Checks the list; ends before the list does.
    std::unique_ptr<VQCheckRunner> m_checkRunner;
    // Saves and merges the list; ends before the list does.
    std::unique_ptr<VQListPersistence> m_persistence;
    std::unique_ptr<QMainWindow> m_window;
    QTableView* m_watcherTableView = nullptr;
    QAbstractButton* m_clearHighlightsButton = nullptr;
    QLabel* m_statusTextField = nullptr;
    QProgressBar* m_statusProgressIndicator = nullptr;
    QTimer* m_checkingTimer = nullptr;
    // When the checking timer fires next.
    std::chrono::steady_clock::time_point m_nextCheck;
    QTimer* m_statusTimer = nullptr;
    std::unique_ptr<VQDockStatusItem> m_dockStatusItem;
    VQApplicationService* m_service = nullptr;
    QSystemTrayIcon* m_trayIcon = nullptr;
    std::unique_ptr<class QMenu> m_trayMenu;
    VQWatcherTableModel* m_tableModel = nullptr;
    class VQWatcherTable* m_table = nullptr;
    class VQWatcherFilter* m_filter = nullptr;
    std::function<qint64()> m_remainingTimeSource;
    std::function<void()> m_terminationHandler;
    bool m_awake = false;
    // Failed checks of the last finished cycle; UI thread only.
    int m_failuresInLastCycle = 0;
    // The text of the last idle status line and what it was made from (UI thread only).
    QString m_idleStatusBase;
    QString m_idleStatusShown;
    // The count the badge last showed (none yet: 0, as a hidden badge shows).
    int m_badgeCount = 0;
    // Set while a check's result is announced: the cycle's end saves.
    bool m_announcingCheck = false;
    // The Show Changes window and the notification of a cycle; made at start-up.
    VQChangesPresenter* m_changes = nullptr;
    // Import and export; made with the controller.
    VQListTransfer* m_listTransfer = nullptr;

    class QUndoStack* m_undoStack = nullptr;
    // The menu items, toolbar and their enabling; made at start-up.
    VQMainActions* m_actions = nullptr;
    // The commands; made with the controller, they end first.
    std::unique_ptr<VQWatcherCommands> m_watcherCommands;
    std::unique_ptr<VQApplicationCommands> m_applicationCommands;
};
