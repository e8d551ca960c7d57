// SPDX-FileCopyrightText: 2026 Quillmark
// SPDX-License-Identifier: GPL-3.0-or-later

#include "shell/VQWatcherOptionsPanel.h"

#include "engine/VQCheckOutcome.h"
#include "engine/VQPreferences.h"
#include "engine/VQWatcherReduction.h"
#include "platform/TextFetch.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMetaObject>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QThread>
#include <QToolButton>
#include <QVBoxLayout>

#include <atomic>
#include <chrono>
#include <memory>

namespace {

// The preview shows the start of a long text: enough to see what the rules keep.
constexpr qsizetype previewLength = 20000;

} // namespace

// Builds the disclosure button and, below it, a body with one form row for each option. The body
// starts hidden to match the unchecked button. The two signals are connected last, after the
// widgets they work on exist.
VQWatcherOptionsPanel::VQWatcherOptionsPanel(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("watcherOptions"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);

    m_disclosure = new QToolButton(this);
    m_disclosure->setObjectName(QStringLiteral("optionsDisclosure"));
    m_disclosure->setText(tr("&Options"));
    m_disclosure->setCheckable(true);
    m_disclosure->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_disclosure->setArrowType(Qt::RightArrow);
    m_disclosure->setAutoRaise(true);
    layout->addWidget(m_disclosure);

    m_body = new QWidget(this);
    m_body->setObjectName(QStringLiteral("optionsBody"));
    auto* form = new QFormLayout(m_body);

    m_mechanism = new QComboBox(m_body);
    m_mechanism->setObjectName(QStringLiteral("mechanismBox"));
    // The item data is the mechanism's number, with -1 for none of its own. setSettings() selects
    // by position instead, as number plus one, so the entries must stay in this order: mechanism 0
    // is at index 1, mechanism 2 at index 3.
    m_mechanism->addItem(tr("As in the preferences"), -1);
    m_mechanism->addItem(tr("Site-aware"), 0);
    m_mechanism->addItem(tr("Filtered"), 1);
    m_mechanism->addItem(tr("Plain"), 2);
    form->addRow(tr("Checking &mode:"), m_mechanism);

    m_period = new QSpinBox(m_body);
    m_period->setObjectName(QStringLiteral("periodBox"));
    // 0 is the smallest value, so the box shows "Every cycle" for it; settings() leaves the period
    // unset then.
    m_period->setRange(0, VQWatcherSettings::maxPeriodMinutes);
    m_period->setSpecialValueText(tr("Every cycle"));
    m_period->setSuffix(tr(" min"));
    form->addRow(tr("Check &every:"), m_period);

    m_paused = new QCheckBox(tr("&Paused: check only when asked"), m_body);
    m_paused->setObjectName(QStringLiteral("pausedBox"));
    form->addRow(m_paused);

    m_region = new QLineEdit(m_body);
    m_region->setObjectName(QStringLiteral("regionField"));
    m_region->setMaxLength(int(VQWatcherSettings::maxRegionLength));
    m_region->setPlaceholderText(tr("CSS selector, or xpath:expression; empty: the whole page"));
    form->addRow(tr("&Region:"), m_region);

    m_ignore = new QPlainTextEdit(m_body);
    m_ignore->setObjectName(QStringLiteral("ignoreField"));
    // Tab goes on to the trigger field instead of typing a tab character into a pattern.
    m_ignore->setTabChangesFocus(true);
    m_ignore->setPlaceholderText(tr("One text or /regular expression/ a line"));
    // Four text lines high plus a fixed margin; longer lists scroll inside the field.
    m_ignore->setFixedHeight(m_ignore->fontMetrics().lineSpacing() * 4 + 12);
    form->addRow(tr("&Ignore:"), m_ignore);

    auto* triggerRow = new QHBoxLayout;
    m_trigger = new QLineEdit(m_body);
    m_trigger->setObjectName(QStringLiteral("triggerField"));
    m_trigger->setMaxLength(int(VQWatcherSettings::maxTriggerLength));
    m_trigger->setPlaceholderText(tr("Mark changed only when the text holds this"));
    m_triggerGone = new QCheckBox(tr("Once it is &gone"), m_body);
    m_triggerGone->setObjectName(QStringLiteral("triggerGoneBox"));
    triggerRow->addWidget(m_trigger, 1);
    triggerRow->addWidget(m_triggerGone);
    // The form makes a label the buddy of a field widget but not of a layout, so the label is made
    // by hand; without the buddy its shortcut key would lead nowhere.
    auto* triggerLabel = new QLabel(tr("&Trigger text:"), m_body);
    triggerLabel->setBuddy(m_trigger);
    form->addRow(triggerLabel, triggerRow);

    m_render =
        new QCheckBox(tr("Render the page as a &browser shows it (its scripts run)"), m_body);
    m_render->setObjectName(QStringLiteral("renderBox"));
    m_render->setToolTip(tr("For pages that their scripts build: the page is loaded off-screen "
                            "in Vantquill's own browser profile before it is checked."));
    form->addRow(m_render);

    m_problem = new QLabel(m_body);
    m_problem->setObjectName(QStringLiteral("optionsProblem"));
    m_problem->setWordWrap(true);
    // Plain text, so that angle brackets in a problem show as typed and are not taken for markup.
    m_problem->setTextFormat(Qt::PlainText);
    m_problem->setVisible(false);
    form->addRow(m_problem);

    m_previewButton = new QPushButton(tr("Pre&view"), m_body);
    m_previewButton->setObjectName(QStringLiteral("previewButton"));
    // In a dialog, a push button may otherwise be pressed by Enter typed in one of the fields,
    // which would start a fetch.
    m_previewButton->setAutoDefault(false);
    form->addRow(m_previewButton);
    m_previewText = new QPlainTextEdit(m_body);
    m_previewText->setObjectName(QStringLiteral("previewText"));
    m_previewText->setReadOnly(true);
    m_previewText->setAccessibleName(tr("Preview"));
    m_previewText->setVisible(false);
    form->addRow(m_previewText);

    layout->addWidget(m_body);
    m_body->setVisible(false);

    connect(m_disclosure, &QToolButton::toggled, this, &VQWatcherOptionsPanel::setExpanded);
    connect(m_previewButton, &QPushButton::clicked, this, &VQWatcherOptionsPanel::preview);
}

VQWatcherOptionsPanel::~VQWatcherOptionsPanel() = default;

bool VQWatcherOptionsPanel::isExpanded() const
{
    return m_disclosure->isChecked();
}

// Serves callers and the button's toggled signal alike. When a caller changes the state,
// setChecked() emits toggled and this runs a second time inside the first; that inner call finds
// the state already equal, so it goes no deeper.
void VQWatcherOptionsPanel::setExpanded(bool expanded)
{
    if (m_disclosure->isChecked() != expanded)
        m_disclosure->setChecked(expanded);
    m_disclosure->setArrowType(expanded ? Qt::DownArrow : Qt::RightArrow);
    m_body->setVisible(expanded);
    // window() answers the panel itself when it stands in no other window; then there is no sheet
    // to fit to the new height.
    if (QWidget* sheet = window(); sheet && sheet != this)
        sheet->adjustSize();
}

// The counterpart of settings(): an unset mechanism or period becomes its "as usual" entry. What
// belonged to the settings shown before, the problem line and the preview, is cleared as well.
void VQWatcherOptionsPanel::setSettings(const VQWatcherSettings& settings)
{
    m_mechanism->setCurrentIndex(settings.mechanism ? *settings.mechanism + 1 : 0);
    m_period->setValue(settings.periodMinutes.value_or(0));
    m_paused->setChecked(settings.paused);
    m_region->setText(settings.region);
    m_ignore->setPlainText(settings.ignorePatterns.join(QLatin1Char('\n')));
    m_trigger->setText(settings.trigger);
    m_triggerGone->setChecked(settings.triggerGone);
    m_render->setChecked(settings.render);
    m_problem->clear();
    m_problem->setVisible(false);
    m_previewText->clear();
    m_previewText->setVisible(false);
    m_previewButton->setEnabled(true);
    // A preview still being fetched carries the old number, so its answer is dropped instead of
    // appearing under the new settings. The dropped answer does not enable the button again, which
    // is why that is done above.
    ++m_previewRun;
}

// Reads the fields as they stand, without judging them; preview() asks the result for its
// problem(). The entries that mean "as in the preferences" and "every cycle" leave their values
// unset.
VQWatcherSettings VQWatcherOptionsPanel::settings() const
{
    VQWatcherSettings settings;
    const int mechanism = m_mechanism->currentData().toInt();
    if (mechanism >= 0)
        settings.mechanism = mechanism;
    if (m_period->value() > 0)
        settings.periodMinutes = m_period->value();
    settings.paused = m_paused->isChecked();
    settings.region = m_region->text().trimmed();
    // One pattern a line; empty lines are skipped. Lines are not trimmed, unlike the region, so
    // spaces at either end stay part of the pattern.
    for (const QString& line : m_ignore->toPlainText().split(QLatin1Char('\n')))
        if (!line.isEmpty())
            settings.ignorePatterns.append(line);
    settings.trigger = m_trigger->text();
    // The tick means nothing without a text: ticked beside an empty trigger field it reads as
    // false.
    settings.triggerGone = !settings.trigger.isEmpty() && m_triggerGone->isChecked();
    settings.render = m_render->isChecked();
    return settings;
}

void VQWatcherOptionsPanel::showProblem(const QString& problem)
{
    m_problem->setText(problem);
    m_problem->setVisible(!problem.isEmpty());
    // An empty problem hides the line but leaves the options open or closed as they were.
    if (!problem.isEmpty())
        setExpanded(true);
}

// Takes everything the fetch needs from the widgets here on the UI thread, then starts a thread
// that works on copies. Settings with a problem show it and start no fetch.
void VQWatcherOptionsPanel::preview()
{
    const VQWatcherSettings rules = settings();
    const QString problem = rules.problem();
    showProblem(problem);
    if (!problem.isEmpty())
        return;
    QString address = m_address ? m_address().trimmed() : QString();
    // An address typed without a scheme gets http; one that contains "://" is left as it is.
    if (!address.contains(QStringLiteral("://")))
        address.prepend(QStringLiteral("http://"));
    // Settled before the thread starts, so the thread reads neither the widgets nor the
    // preference.
    const int mechanism = rules.effectiveMechanism(VQPreferences::getCheckingMechanismPref());
    // The number this fetch must still match when it answers. If this is run 4 and setSettings()
    // then counts to 5, the answer of run 4 is ignored.
    const int run = ++m_previewRun;
    m_previewText->setVisible(true);
    m_previewText->setPlainText(tr("Fetching %1 …").arg(address));
    // Stays disabled until the current answer arrives or setSettings() starts afresh.
    m_previewButton->setEnabled(false);

    // The fetch takes its time: the sheet stays usable, and the answer comes back here only
    // while the panel lives.
    QPointer<VQWatcherOptionsPanel> self(this);
    // Shared by the fetching thread and the quit handler, so the flag lives until the last of them
    // lets go of it.
    const platform::CancelFlag cancel = std::make_shared<std::atomic_bool>(false);
    QThread* thread = QThread::create([self, run, address, mechanism, rules, cancel] {
        // Stands for the rest of the thread's function, so it covers the whole reduction.
        const platform::FetchCancelScope cancelScope(cancel);
        const VQWatcherReduction::Result result =
            VQWatcherReduction::reduce(address, mechanism, rules);
        QString shown;
        if (result.reduction.text) {
            shown = result.reduction.text->left(previewLength);
        } else {
            // A failure is put into a check outcome to get its wording from reasonText().
            VQCheckOutcome outcome;
            outcome.result = VQCheckOutcome::Result::Failed;
            outcome.failure = result.reduction.failure;
            outcome.ruleFailure = result.ruleFailure;
            shown = tr("Failed: %1").arg(outcome.reasonText());
        }
        // Posted to the application object, not to the panel, which may be destroyed while the
        // page is fetched. The call runs on the application's thread, where the panel can be
        // tested and used without its being deleted in between.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, run, shown] {
                if (!self || run != self->m_previewRun)
                    return;
                self->m_previewText->setPlainText(shown);
                self->m_previewButton->setEnabled(true);
                // Emitted for a failure's text too, but not for an answer that was dropped.
                Q_EMIT self->previewShown();
            },
            Qt::QueuedConnection);
    });
    // The thread object has no parent, so it deletes itself once it has ended.
    connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    // Quitting while the page is still coming: the fetch stops and the thread ends before
    // the application it reports to goes away.
    connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, thread, [thread, cancel] {
        // The flag must be set before the wait, or the wait would just sit out the fetch. The wait
        // is bounded to five seconds, so a fetch that is slow to stop cannot hold up quitting for
        // longer.
        cancel->store(true);
        thread->wait(std::chrono::seconds(5));
    });
    thread->start();
}
