// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "engine/VQWatcher.h"
#include "shell/VQWatcherOptionsPanel.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <mutex>

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>

// The sheet in which the user edits one watcher's address and title, document-modal over the
// main window. One controller serves the whole run; its interface "EditWatcher" is loaded on
// the first showing.
//
// The sheet holds a share of the watcher it shows, so the watcher stays valid if it is removed
// from the list meanwhile; OK then writes into the removed watcher, which nobody sees.
class VQEditWatcherController : public QObject
{
    Q_OBJECT
public:
    // The one controller, made on first use and kept until the application object goes.
    static VQEditWatcherController* sharedInstance();

    // Called after OK wrote the fields (reload the table, save the list).
    using DidEdit = std::function<void()>;

    // Answers a lock on the watcher's fields (an empty one when nothing guards them any more).
    using LockFields = std::function<std::unique_lock<std::mutex>()>;

    // Shows the sheet over parentWindow for watcher. fieldsLock, when given, is held for every
    // read and write of the watcher's fields. Loads the interface on first use; when that
    // fails one line goes to the log and nothing is shown (the watcher stays stored).
    void showEditWatcherPanel(QWidget* parentWindow, VQWatcherPtr watcher, LockFields fieldsLock,
                              DidEdit didEdit = {});
    // The same with no lock, or with one mutex that outlives the sheet.
    void showEditWatcherPanel(QWidget* parentWindow, VQWatcherPtr watcher,
                              std::mutex* fieldsLock = nullptr, DidEdit didEdit = {});

    // Completes the fields: an empty title takes the address, and an address without "://"
    // gets "http://" in front (the title keeps the address as typed).
    void normalizeURL();
    // Writes the fields into the watcher (an empty title becomes the address) and closes.
    // Options that cannot be used keep the sheet open and say why.
    void okAction();
    // Closes without writing.
    void cancelAction();

    const VQWatcherPtr& watcher() const { return m_watcher; }
    // The sheet and its fields; null until the interface has been loaded.
    QDialog* window() const { return m_window; }
    QLineEdit* urlTextField() const { return m_urlTextField; }
    QLineEdit* titleTextField() const { return m_titleTextField; }
    QPushButton* okButton() const { return m_okButton; }
    QPushButton* cancelButton() const { return m_cancelButton; }
    // The "Options" disclosure below the fields.
    VQWatcherOptionsPanel* optionsPanel() const { return m_options; }

private:
    explicit VQEditWatcherController(QObject* parent);
    bool loadInterface(QWidget* parentWindow);
    void endSheet();
    std::unique_lock<std::mutex> lockFields() const;

    VQWatcherPtr m_watcher;
    QPointer<QDialog> m_window;
    QPointer<QLineEdit> m_urlTextField;
    QPointer<QLineEdit> m_titleTextField;
    QPointer<QPushButton> m_okButton;
    QPointer<QPushButton> m_cancelButton;
    QPointer<VQWatcherOptionsPanel> m_options;
    LockFields m_lockFields;
    DidEdit m_didEdit;
    // What the watcher held when the sheet was shown, and what the fields then showed of it
    // (a line edit keeps at most its maxLength units): a field left as shown gives the whole
    // value back.
    QString m_wholeUrl;
    QString m_wholeTitle;
    QString m_shownUrl;
    QString m_shownTitle;
};
