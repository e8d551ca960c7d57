// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;
class QWebEngineView;
class VQBrowserProfile;

// A browser window on a watcher's page in Vantquill's own profile, where the user logs in to
// its site: the cookies the site sets there are kept in that profile and sent by the checks
// of the site's pages, rendered or not. Links that would open a new window open here.
class VQLoginWindow : public QWidget
{
    Q_OBJECT

public:
    VQLoginWindow(VQBrowserProfile* profile, const QString& address, QWidget* parent = nullptr);
    ~VQLoginWindow() override;

    QWebEngineView* view() const { return m_view; }
    QLineEdit* addressField() const { return m_address; }
    QPushButton* doneButton() const { return m_done; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    VQBrowserProfile* m_profile = nullptr;
    QWebEngineView* m_view = nullptr;
    QLineEdit* m_address = nullptr;
    QPushButton* m_done = nullptr;
};
