// SPDX-FileCopyrightText: 2026 Quillmark
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "engine/VQWatcherSettings.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QToolButton;

// The edit sheet's "Options" disclosure: one watcher's own checking mechanism, period, pause,
// region, ignore patterns, trigger text and whether the page is rendered first, each "as the
// preferences say" by default, and a preview that fetches the page once and shows the text a check
// would compare.
class VQWatcherOptionsPanel : public QWidget
{
    Q_OBJECT
public:
    explicit VQWatcherOptionsPanel(QWidget* parent = nullptr);
    ~VQWatcherOptionsPanel() override;

    void setSettings(const VQWatcherSettings& settings);
    VQWatcherSettings settings() const;

    bool isExpanded() const;
    void setExpanded(bool expanded);

    // Shows why the settings cannot be used (empty: hides the line) and opens the options.
    void showProblem(const QString& problem);

    // Where the preview fetches from (the sheet's address field).
    void setAddressSource(std::function<QString()> source) { m_address = std::move(source); }
    // Fetches the page on a thread of its own and shows the reduced text with the options'
    // region and patterns applied; previewShown() follows.
    void preview();

    QToolButton* disclosureButton() const { return m_disclosure; }
    QComboBox* mechanismBox() const { return m_mechanism; }
    QSpinBox* periodBox() const { return m_period; }
    QCheckBox* pausedBox() const { return m_paused; }
    QLineEdit* regionField() const { return m_region; }
    QPlainTextEdit* ignoreField() const { return m_ignore; }
    QLineEdit* triggerField() const { return m_trigger; }
    QCheckBox* triggerGoneBox() const { return m_triggerGone; }
    QCheckBox* renderBox() const { return m_render; }
    QPushButton* previewButton() const { return m_previewButton; }
    QPlainTextEdit* previewText() const { return m_previewText; }
    QLabel* problemLabel() const { return m_problem; }

Q_SIGNALS:
    void previewShown();

private:
    QToolButton* m_disclosure = nullptr;
    QWidget* m_body = nullptr;
    QComboBox* m_mechanism = nullptr;
    QSpinBox* m_period = nullptr;
    QCheckBox* m_paused = nullptr;
    QLineEdit* m_region = nullptr;
    QPlainTextEdit* m_ignore = nullptr;
    QLineEdit* m_trigger = nullptr;
    QCheckBox* m_triggerGone = nullptr;
    QCheckBox* m_render = nullptr;
    QPushButton* m_previewButton = nullptr;
    QPlainTextEdit* m_previewText = nullptr;
    QLabel* m_problem = nullptr;
    std::function<QString()> m_address;
    // Counts previews, so that only the latest one's answer is shown.
    int m_previewRun = 0;
};
