// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "KXSplitView.h"

#include "platform/PreferencesStore.h"
#include "platform/RectString.h"

#include <QChildEvent>
#include <QMouseEvent>
#include <QSplitterHandle>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <optional>

// Saves the pane frames under a settings name, and collapses or restores the first pane on a
// divider double click. Divider moves, pane resizes and resizes of the splitter itself start
// saveTimer, whose timeout writes the frames through didResizeSubviews(). In the other direction,
// setPositionAutosaveName() reads a saved list and turns its strings into pane sizes. Double
// clicks travel from the handle made by createHandle() to dividerDoubleClicked(), which keeps the
// remembered frames in storedFrames.
class KXSplitView::Private
{
public:
    explicit Private(KXSplitView* view) : q(view) {}

    void observeSubviewResizes();
    void didResizeSubviews();
    int extentAlongSplit(const QRectF& frame) const;

    KXSplitView* const q;
    QString positionAutosaveName;
    std::optional<QStringList> storedFrames;
    // Resizes come in bursts (a divider drag, a window resize); one save per burst.
    QTimer saveTimer;
};

namespace {

// Hands a double click to the splitter; presses and drags stay the base class's.
class DoubleClickHandle : public QSplitterHandle
{
public:
    DoubleClickHandle(Qt::Orientation orientation, KXSplitView* parent)
        : QSplitterHandle(orientation, parent), m_view(parent)
    {}

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton) {
            // The event ends here; the base class handler runs only for the other buttons.
            m_view->dividerDoubleClicked();
            event->accept();
            return;
        }
        QSplitterHandle::mouseDoubleClickEvent(event);
    }

private:
    KXSplitView* m_view;
};

// The same string object: a copy shares the held string's data.
bool isSameString(const QString& a, const QString& b)
{
    return a.isSharedWith(b) || (a.constData() == b.constData() && a.size() == b.size());
}

// The saved list, or absent when the preferences hold no list under the name. QSettings reads
// a one-entry list written by hand without quotes as a plain string.
std::optional<QStringList> savedFrames(const QString& name)
{
    const QVariant value = platform::PreferencesStore::valueForKey(name);
    switch (value.typeId()) {
    case QMetaType::QStringList:
        return value.toStringList();
    case QMetaType::QVariantList: {
        QStringList frames;
        // One string is appended per entry, even an empty one when the entry has no text form, so
        // position i still stands for pane i.
        for (const QVariant& entry : value.toList())
            frames.append(entry.toString());
        return frames;
    }
    case QMetaType::QString:
        return QStringList{value.toString()};
    default:
        return std::nullopt;
    }
}

} // namespace

KXSplitView::KXSplitView(QWidget* parent) : KXSplitView(Qt::Horizontal, parent) {}

KXSplitView::KXSplitView(Qt::Orientation orientation, QWidget* parent)
    : QSplitter(orientation, parent), d(std::make_unique<Private>(this))
{
    d->saveTimer.setSingleShot(true);
    // With interval 0 the timer fires once control is back in the event loop, and start() on a
    // running timer restarts it, so many resizes in a row lead to one timeout.
    d->saveTimer.setInterval(0);
    connect(&d->saveTimer, &QTimer::timeout, this, [this] { d->didResizeSubviews(); });
    d->observeSubviewResizes();
}

KXSplitView::~KXSplitView()
{
    // A resize that has not been saved yet is saved now, so closing a window loses nothing.
    if (d->saveTimer.isActive()) {
        // The panes still exist here, because the base class destructors that delete child widgets
        // run after this body.
        d->saveTimer.stop();
        d->didResizeSubviews();
    }
}

void KXSplitView::setPositionAutosaveName(const QString& name)
{
    if (isSameString(name, d->positionAutosaveName))
        return;
    // The name is stored before the frames are applied, so the resizes caused by restoring are
    // saved under the new name and not the old one.
    d->positionAutosaveName = name;
    if (name.isEmpty())
        return;
    if (const std::optional<QStringList> frames = savedFrames(name))
        setSubviewFramesFromArray(*frames);
}

QString KXSplitView::positionAutosaveName() const
{
    return d->positionAutosaveName;
}

QStringList KXSplitView::subviewFrameArray() const
{
    QStringList frames;
    frames.reserve(count());
    for (int i = 0; i < count(); ++i)
        frames.append(platform::stringFromRect(QRectF(widget(i)->geometry())));
    return frames;
}

int KXSplitView::Private::extentAlongSplit(const QRectF& frame) const
{
    const qreal extent = q->orientation() == Qt::Horizontal ? frame.width() : frame.height();
    // The negated test also turns NaN into 0. Above zero the extent is rounded, so 199.6 gives
    // 200, and it is capped before the conversion so that a huge value cannot overflow int.
    if (!(extent > 0))
        return 0;
    return int(std::min<qreal>(std::round(extent), QWIDGETSIZE_MAX));
}

void KXSplitView::setSubviewFramesFromArray(const QStringList& frames)
{
    const qsizetype given = std::min<qsizetype>(count(), frames.size());
    if (given == 0)
        return;
    // Starting from the current sizes keeps the panes without a string in the list: 100, 200, 300
    // with two strings of width 150 becomes 150, 150, 300. setSizes() then fits these to the space
    // the splitter has.
    QList<int> extents = sizes();
    for (qsizetype i = 0; i < given; ++i)
        extents[i] = d->extentAlongSplit(platform::rectFromString(frames[i]));
    setSizes(extents);
}

void KXSplitView::dividerDoubleClicked()
{
    if (count() == 0)
        return;
    const bool collapsed = sizes().value(0) == 0;
    if (d->storedFrames && collapsed) {
        // Copied first, because reset() destroys the stored list. Forgetting it makes the next
        // double click remember and collapse again.
        const QStringList frames = *d->storedFrames;
        d->storedFrames.reset();
        setSubviewFramesFromArray(frames);
        return;
    }
    // Must come before the collapse below, or the first pane would be remembered without its
    // width. A stacked splitter gets as far as this line and changes no sizes.
    d->storedFrames = subviewFrameArray();
    if (orientation() == Qt::Horizontal && !collapsed) {
        // The other panes share the freed width.
        QList<int> extents = sizes();
        extents[0] = 0;
        setSizes(extents);
    }
}

QSplitterHandle* KXSplitView::createHandle()
{
    return new DoubleClickHandle(orientation(), this);
}

void KXSplitView::resizeEvent(QResizeEvent* event)
{
    QSplitter::resizeEvent(event);
    d->saveTimer.start();
}

void KXSplitView::childEvent(QChildEvent* event)
{
    QSplitter::childEvent(event);
    if (event->added() && event->child()->isWidgetType() &&
        !qobject_cast<QSplitterHandle*>(event->child()))
        event->child()->installEventFilter(this);
}

bool KXSplitView::eventFilter(QObject* watched, QEvent* event)
{
    // A pane moved to another parent keeps this filter, so the parent check ignores resizes of
    // widgets that have left the splitter.
    if (event->type() == QEvent::Resize && watched->parent() == this)
        d->saveTimer.start();
    return QSplitter::eventFilter(watched, event);
}

void KXSplitView::Private::observeSubviewResizes()
{
    QObject::connect(q, &QSplitter::splitterMoved, q, [this] { saveTimer.start(); });
}

void KXSplitView::Private::didResizeSubviews()
{
    if (positionAutosaveName.isEmpty())
        return;
    // This setValue() takes the value first and the key second.
    platform::PreferencesStore::setValue(q->subviewFrameArray(), positionAutosaveName);
}
