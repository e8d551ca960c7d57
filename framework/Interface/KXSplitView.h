// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: LGPL-2.1-or-later

#pragma once

#include "KXExport.h"

#include <QSplitter>
#include <QStringList>

#include <memory>

/// A splitter that remembers its panes. Under a client-chosen name it saves the frames of its
/// widgets in the standard settings (QSettings-KXExtensions.h) whenever they change size,
/// as a list of rectangle strings "{{x, y}, {w, h}}" (numbers in their shortest exact form), one
/// per widget in order, under the name itself; setting the name puts saved frames back. A double
/// click on a divider of a side-by-side splitter (Qt::Horizontal) collapses the first pane, and the
/// next one gives it back its width.
class KX_EXPORT KXSplitView : public QSplitter
{
    Q_OBJECT
public:
    explicit KXSplitView(QWidget* parent = nullptr);
    explicit KXSplitView(Qt::Orientation orientation, QWidget* parent = nullptr);
    ~KXSplitView() override;

    /// Sets the settings key for the frames and applies the frames saved under it, if any.
    /// Handing in the very string already held (a copy of it) does nothing; an equal string
    /// made separately reads the settings again. A null or empty name saves nothing.
    void setPositionAutosaveName(const QString& name);
    /// The name, or a null string when none was set.
    QString positionAutosaveName() const;

    /// The frames of the widgets, in order, as rectangle strings.
    QStringList subviewFrameArray() const;
    /// Gives widget i the extent along the split (width side by side, height stacked) of frame
    /// string i, for every i that has both; extra strings and extra widgets are left alone.
    /// Text that is no rectangle reads as the zero rectangle.
    void setSubviewFramesFromArray(const QStringList& frames);

    /// What a double click on a divider does: with nothing remembered, remembers the frames
    /// and (side by side) collapses the first pane; with frames remembered and the first pane
    /// collapsed, restores and forgets them. A pane that was widened again by dragging is
    /// collapsed again, remembering its new frames.
    void dividerDoubleClicked();

protected:
    QSplitterHandle* createHandle() override;
    void resizeEvent(QResizeEvent* event) override;
    void childEvent(QChildEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class Private;
    std::unique_ptr<Private> d;
};
