// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "shell/VQApplicationCommands.h"

#include "engine/VQApplicationIdentity.h"
#include "engine/VQWatchersWorker.h"
#include "shell/VQPreferencesPanel.h"
#include "shell/VQWatcherCommands.h"

#include <QApplication>
#include <QCoreApplication>
#include <QMessageBox>
#include <QPointer>

#include <mutex>

namespace {

const QString productWebSite = QStringLiteral("https://www.quillmark.org/vantquill/");

} // namespace

VQApplicationCommands::VQApplicationCommands(Context context, QObject* parent)
    : QObject(parent), m_context(std::move(context))
{}

void VQApplicationCommands::visitWebSiteAction()
{
    QString reason;
    if (!VQWatcherCommands::openPage(productWebSite, &reason) && m_context.showStatus)
        m_context.showStatus(QCoreApplication::translate("VQAppController", "%1 did not open: %2")
                                 .arg(productWebSite, reason));
}

void VQApplicationCommands::displayPreferencesAction()
{
    // Texts kept before a change of the mechanism were reduced the old way: each watcher notes
    // that, so that its next check takes the new text as its base rather than as a change.
    QPointer<VQApplicationCommands> self(this);
    VQPreferencesPanel::sharedInstance()->showPreferencesPanel(
        window(),
        [this] {
            if (m_context.scheduleCheckingTimer)
                m_context.scheduleCheckingTimer();
        },
        [self](int oldPreference) {
            VQWatchersWorker* worker =
                self && self->m_context.list ? self->m_context.list() : nullptr;
            if (!worker)
                return;
            {
                const std::lock_guard guard(worker->lock());
                for (qint32 i = 0; i < worker->watchersCount(); ++i)
                    if (const VQWatcherPtr watcher = worker->watcherAtIndex(i))
                        watcher->noteContentBasis(oldPreference);
            }
            if (self->m_context.scheduleSave)
                self->m_context.scheduleSave();
        });
}

void VQApplicationCommands::aboutAction()
{
    QMessageBox box(QMessageBox::NoIcon,
                    QCoreApplication::translate("VQAppController", "About Vantquill"), QString(),
                    QMessageBox::Ok, window());
    box.setObjectName(QStringLiteral("aboutBox"));
    box.setIconPixmap(QApplication::windowIcon().pixmap(64, 64));
    box.setTextFormat(Qt::PlainText);
    box.setText(QCoreApplication::translate("VQAppController", "Vantquill %1")
                    .arg(QString::fromLatin1(VQApplicationIdentity::version)));
    box.setInformativeText(
        QCoreApplication::translate("VQAppController",
                                    "Watches web pages and tells you which of them have changed.") +
        QStringLiteral("\n\n") +
        QCoreApplication::translate("VQAppController", "Licence: %1")
            .arg(QCoreApplication::translate(
                "VQAppController",
                "GNU General Public License, version 3 or later (GPL-3.0-or-later)")) +
        QStringLiteral("\n") +
        QCoreApplication::translate(
            "VQAppController",
            "KXFramework %1, under the GNU Lesser General Public License, version 2.1 or later "
            "(LGPL-2.1-or-later)")
            .arg(QString::fromLatin1(VQ_KXFRAMEWORK_VERSION)));
    box.exec();
}

void VQApplicationCommands::aboutQtAction()
{
    QMessageBox::aboutQt(window(), QCoreApplication::translate("VQAppController", "About Qt"));
}
