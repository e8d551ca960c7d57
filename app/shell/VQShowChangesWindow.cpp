// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "shell/VQShowChangesWindow.h"

#include "engine/VQWordDiff.h"
#include "shell/VQDisplayText.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextEdit>
#include <QVBoxLayout>

#include <algorithm>

namespace {

QColor tinted(const QColor& base, const QColor& tint, qreal amount)
{
    return QColor::fromRgbF(float(base.redF() + (tint.redF() - base.redF()) * amount),
                            float(base.greenF() + (tint.greenF() - base.greenF()) * amount),
                            float(base.blueF() + (tint.blueF() - base.blueF()) * amount));
}

QString shownTime(const QDateTime& time)
{
    if (!time.isValid())
        return VQShowChangesWindow::tr("unknown time");
    return QLocale().toString(time.toLocalTime(), QLocale::ShortFormat);
}

} // namespace

VQShowChangesWindow::VQShowChangesWindow(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ShowChangesWindow"));
    setWindowTitle(tr("Show Changes"));
    setModal(false);
    resize(720, 520);

    m_heading = new QLabel(this);
    m_heading->setObjectName(QStringLiteral("heading"));
    VQDisplayText::makePlain(m_heading);
    m_chooser = new QComboBox(this);
    m_chooser->setObjectName(QStringLiteral("changeChooser"));
    m_chooser->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    auto* chooserLabel = new QLabel(tr("Change:"), this);
    chooserLabel->setBuddy(m_chooser);
    m_times = new QLabel(this);
    m_times->setObjectName(QStringLiteral("times"));
    VQDisplayText::makePlain(m_times);
    m_view = new QTextEdit(this);
    m_view->setObjectName(QStringLiteral("changesView"));
    m_view->setReadOnly(true);
    m_view->setAcceptRichText(false);
    m_view->setUndoRedoEnabled(false);
    m_view->document()->setDefaultFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::close);

    auto* chooserRow = new QHBoxLayout;
    chooserRow->addWidget(chooserLabel);
    chooserRow->addWidget(m_chooser);
    chooserRow->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_heading);
    layout->addLayout(chooserRow);
    layout->addWidget(m_times);
    layout->addWidget(m_view, 1);
    layout->addWidget(buttons);

    connect(m_chooser, &QComboBox::currentIndexChanged, this,
            &VQShowChangesWindow::showSelectedChange);
}

void VQShowChangesWindow::showChanges(const QString& title, const QString& url,
                                      const QList<VQChangeHistory::Version>& versions)
{
    m_versions = versions;
    const QString name = title.isEmpty() ? url : title;
    VQDisplayText::setPlainText(m_heading, name);
    setWindowTitle(VQDisplayText::windowTitle(tr("Changes of %1").arg(name)));

    const QSignalBlocker blocker(m_chooser);
    m_chooser->clear();
    // Newest change first: entry i compares text n-2-i with text n-1-i.
    for (qsizetype newer = versions.size() - 1; newer >= 1; --newer)
        m_chooser->addItem(
            tr("%1 to %2")
                .arg(shownTime(versions[newer - 1].time), shownTime(versions[newer].time)));
    m_chooser->setEnabled(m_chooser->count() > 1);
    m_chooser->setCurrentIndex(m_chooser->count() > 0 ? 0 : -1);
    showSelectedChange();
}

int VQShowChangesWindow::changeCount() const
{
    return m_chooser->count();
}

void VQShowChangesWindow::selectChange(int index)
{
    m_chooser->setCurrentIndex(index);
}

QColor VQShowChangesWindow::deletedBackground(const QPalette& palette)
{
    return tinted(palette.color(QPalette::Base), QColor(230, 40, 40), 0.3);
}

QColor VQShowChangesWindow::insertedBackground(const QPalette& palette)
{
    return tinted(palette.color(QPalette::Base), QColor(40, 190, 60), 0.3);
}

void VQShowChangesWindow::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    // The marks follow a switch between light and dark styles.
    if (event->type() == QEvent::PaletteChange && !m_versions.isEmpty())
        showSelectedChange();
}

void VQShowChangesWindow::showSelectedChange()
{
    m_view->clear();
    const int index = m_chooser->currentIndex();
    if (index < 0 || m_versions.size() < 2) {
        m_times->setText(QString());
        m_view->setPlainText(tr("No change of this page is kept yet. Changes found from now on "
                                "are shown here."));
        return;
    }
    const VQChangeHistory::Version& newer = m_versions[m_versions.size() - 1 - index];
    const VQChangeHistory::Version& older = m_versions[m_versions.size() - 2 - index];
    VQDisplayText::setPlainText(
        m_times,
        tr("Older text: %1    Newer text: %2").arg(shownTime(older.time), shownTime(newer.time)));

    const QPalette& colours = m_view->palette();
    QTextCharFormat same;
    same.setForeground(colours.color(QPalette::Text));
    QTextCharFormat deleted = same;
    deleted.setBackground(deletedBackground(colours));
    deleted.setFontStrikeOut(true);
    QTextCharFormat inserted = same;
    inserted.setBackground(insertedBackground(colours));
    inserted.setFontUnderline(true);

    QTextCursor cursor(m_view->document());
    int firstChange = -1;
    cursor.beginEditBlock();
    for (const VQWordDiff::Segment& segment : VQWordDiff::compare(older.text, newer.text)) {
        if (firstChange < 0 && segment.kind != VQWordDiff::Kind::Same)
            firstChange = cursor.position();
        switch (segment.kind) {
        case VQWordDiff::Kind::Same:
            cursor.insertText(segment.text, same);
            break;
        case VQWordDiff::Kind::Deleted:
            cursor.insertText(segment.text, deleted);
            break;
        case VQWordDiff::Kind::Inserted:
            cursor.insertText(segment.text, inserted);
            break;
        }
    }
    cursor.endEditBlock();
    // Open at the first change rather than at the top of a long page.
    QTextCursor shown(m_view->document());
    shown.setPosition(std::max(firstChange, 0));
    m_view->setTextCursor(shown);
    m_view->ensureCursorVisible();
}
