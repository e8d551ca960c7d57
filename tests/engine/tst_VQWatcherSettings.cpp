// SPDX-FileCopyrightText: 2026 Quillmark
// SPDX-License-Identifier: GPL-3.0-or-later

// A watcher's own settings: their record keys, which watchers a cycle checks, and a change of
// the checking mechanism (the preference or the watcher's own) that must not look like a
// change of every page.

#include "engine/VQCheckCycle.h"
#include "engine/VQIgnorePatterns.h"
#include "engine/VQPreferences.h"
#include "engine/VQWatcher.h"
#include "engine/VQWatcherSettingsChange.h"
#include "engine/VQWatchersWorker.h"

#include "TestHttpServer.h"
#include "VQTestMain.h"

using vqtest::HttpResponse;
using vqtest::TestHttpServer;

// Test columns hold their values in a QVariant, so the settings type must be known to the
// meta-type system before addColumn and QFETCH can use it. The macro has to stand outside any
// namespace.
Q_DECLARE_METATYPE(VQWatcherSettings)

namespace {

// The record keys that settings can write. The round-trip test goes through the whole list for
// each row, so it also notices a key that was written though its setting has the default value.
const QStringList settingsKeys = {
    QStringLiteral("VQ_checkingMechanism"),
    QStringLiteral("VQ_checkEveryMinutes"),
    QStringLiteral("VQ_paused"),
    QStringLiteral("VQ_region"),
    QStringLiteral("VQ_ignorePatterns"),
    QStringLiteral("VQ_trigger"),
    QStringLiteral("VQ_triggerGone"),
    QStringLiteral("VQ_render"),
};

// Builds settings from the defaults and lets the caller change just the fields a test is about, so
// the data rows stay single expressions.
VQWatcherSettings settingsWith(const std::function<void(VQWatcherSettings&)>& change)
{
    VQWatcherSettings settings;
    change(settings);
    return settings;
}

} // namespace

// The tests with pages run real checks against a local HTTP server: add() puts a watcher for one
// of its paths into the worker's list, a route supplies the page, and the check is run on the
// watcher itself or through VQCheckCycle. The remaining tests work on settings, patterns and
// changes as plain values. init() and cleanup() give each test and each data row a fresh server
// and list.
class TestVQWatcherSettings : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TestHttpServer> m_server;
    std::unique_ptr<VQWatchersWorker> m_worker;

    // Adds a watcher for a path on the test server, with the path as its title too. It is put at
    // the end of the list, so the list has the order of the add() calls, and the tests that
    // compare requested paths rely on that. Settings are applied before the insertion, so the
    // worker gets the finished watcher. The caller must not hold the worker's lock unless it is
    // recursive.
    VQWatcherPtr add(const QByteArray& path, const VQWatcherSettings& settings = {})
    {
        auto watcher = std::make_shared<VQWatcher>(m_server->url(QString::fromLatin1(path)),
                                                   QString::fromLatin1(path));
        watcher->setSettings(settings);
        const std::lock_guard guard(m_worker->lock());
        m_worker->insertWatcher(watcher, m_worker->watchersCount());
        return watcher;
    }

private slots:
    void init()
    {
        VQPreferences::checkVersionAndPref();
        // Some tests switch the preference to 0, and preferences outlive the worker. Setting 2
        // before each test keeps one test's choice from reaching the next.
        VQPreferences::setCheckingMechanismPref(2);
        m_server = std::make_unique<TestHttpServer>();
        m_worker = std::make_unique<VQWatchersWorker>(VQWatchersWorker::Mode::ReadOnly);
        const std::lock_guard guard(m_worker->lock());
        // The list is emptied from the front until nothing is left, so that counts and requested
        // paths in a test come from its own watchers alone. The lock is held for the whole loop
        // and released when init() returns.
        while (m_worker->watchersCount() > 0)
            m_worker->removeWorkerAtIndex(0);
    }

    void cleanup()
    {
        // The worker goes before the server, so its watchers are given up while the server they
        // point to still exists.
        m_worker.reset();
        m_server.reset();
    }

    void recordsReadAndWrittenBackUnchanged_data()
    {
        QTest::addColumn<VQWatcherSettings>("settings");
        QTest::addColumn<QStringList>("keys");
        // Expects no key at all, which also switches on the comparison with a record of a watcher
        // that never had settings.
        QTest::newRow("defaults write no key") << VQWatcherSettings{} << QStringList{};
        QTest::newRow("own mechanism") << settingsWith([](auto& s) { s.mechanism = 1; })
                                       << QStringList{QStringLiteral("VQ_checkingMechanism")};
        // The mechanism is optional, and 0 is a real choice. Writing it only when nonzero would
        // turn a watcher's own mechanism 0 into "follow the preference" on reading.
        QTest::newRow("mechanism 0 is not the default")
            << settingsWith([](auto& s) { s.mechanism = 0; })
            << QStringList{QStringLiteral("VQ_checkingMechanism")};
        QTest::newRow("period") << settingsWith([](auto& s) { s.periodMinutes = 1440; })
                                << QStringList{QStringLiteral("VQ_checkEveryMinutes")};
        QTest::newRow("paused") << settingsWith([](auto& s) { s.paused = true; })
                                << QStringList{QStringLiteral("VQ_paused")};
        QTest::newRow("region") << settingsWith([](auto& s) {
            s.region = QStringLiteral("#price");
        }) << QStringList{QStringLiteral("VQ_region")};
        QTest::newRow("ignore patterns") << settingsWith([](auto& s) {
            s.ignorePatterns = {QStringLiteral("/[0-9]+ visitors/"), QStringLiteral("Today")};
        }) << QStringList{QStringLiteral("VQ_ignorePatterns")};
        QTest::newRow("trigger gone") << settingsWith([](auto& s) {
            s.trigger = QStringLiteral("Sold out");
            s.triggerGone = true;
        }) << QStringList{QStringLiteral("VQ_trigger"), QStringLiteral("VQ_triggerGone")};
        QTest::newRow("rendered") << settingsWith([](auto& s) { s.render = true; })
                                  << QStringList{QStringLiteral("VQ_render")};
        // Sets a trigger but not triggerGone and leaves render off, so those two keys must be
        // missing even with all the other settings in use.
        QTest::newRow("everything") << settingsWith([](auto& s) {
            s.mechanism = 2;
            s.periodMinutes = 60;
            s.paused = true;
            s.region = QStringLiteral("xpath://div[@id='a']");
            s.ignorePatterns = {QStringLiteral("x")};
            s.trigger = QStringLiteral("In stock");
        })
                                    << QStringList{QStringLiteral("VQ_checkingMechanism"),
                                                   QStringLiteral("VQ_checkEveryMinutes"),
                                                   QStringLiteral("VQ_paused"),
                                                   QStringLiteral("VQ_region"),
                                                   QStringLiteral("VQ_ignorePatterns"),
                                                   QStringLiteral("VQ_trigger")};
    }

    void recordsReadAndWrittenBackUnchanged()
    {
        QFETCH(VQWatcherSettings, settings);
        QFETCH(QStringList, keys);

        VQWatcher plain(QStringLiteral("http://example.test/"), QStringLiteral("Example"));
        plain.setLastContent(QStringLiteral("text"));
        plain.setIdentifier(QStringLiteral("w1"));
        // A copy of plain, identifier and content included, so the two records can differ by
        // nothing but the settings.
        VQWatcher watcher = plain;
        watcher.setSettings(settings);

        const QByteArray bytes = VQWatchersWorker::archiveWatchers({watcher});
        // Each key is looked for in the raw bytes and must be there exactly when the row names it,
        // so both missing and surplus keys fail.
        for (const QString& key : settingsKeys)
            QCOMPARE(bytes.contains(key.toUtf8()), keys.contains(key));
        // Without settings the record is what it always was.
        if (keys.isEmpty())
            QCOMPARE(bytes, VQWatchersWorker::archiveWatchers({plain}));

        QList<VQWatcherPtr> read;
        QString error;
        QVERIFY(VQWatchersWorker::unarchiveWatchers(bytes, &read, &error));
        QCOMPARE(read.size(), 1);
        QVERIFY(read.first()->settings() == settings);
        QCOMPARE(read.first()->lastContent(), QStringLiteral("text"));
        QList<VQWatcher> again;
        for (const VQWatcherPtr& w : read)
            again.append(*w);
        // Archiving what was read must give the same bytes again. This catches a value that reads
        // back as equal but is written differently, which would alter a list merely by loading and
        // saving it.
        QCOMPARE(VQWatchersWorker::archiveWatchers(again), bytes);
    }

    void isDue_data()
    {
        QTest::addColumn<VQWatcherSettings>("settings");
        // A plain int stands in for the optional time: isDue() turns -1 into "no check yet" and
        // any other value into a time that many minutes before now.
        QTest::addColumn<int>("minutesAgo"); // -1: never checked
        QTest::addColumn<bool>("due");
        const auto every = [](int minutes) {
            return settingsWith([minutes](auto& s) { s.periodMinutes = minutes; });
        };
        const VQWatcherSettings paused = settingsWith([](auto& s) { s.paused = true; });
        QTest::newRow("no period, just checked") << VQWatcherSettings{} << 0 << true;
        QTest::newRow("paused, never checked") << paused << -1 << false;
        // Pausing outweighs everything else, so not even a last check 100000 minutes ago makes the
        // watcher due.
        QTest::newRow("paused, long ago") << paused << 100000 << false;
        QTest::newRow("period, never checked") << every(60) << -1 << true;
        QTest::newRow("period not yet passed") << every(60) << 30 << false;
        QTest::newRow("period passed") << every(60) << 61 << true;
        // With a period of 60, a check 59 minutes ago already counts as due. Without the slack, a
        // cycle that starts slightly early would skip the watcher and leave it until the following
        // cycle.
        QTest::newRow("within the minute of slack") << every(60) << 59 << true;
        QTest::newRow("a day, checked an hour ago") << every(1440) << 60 << false;
    }

    void isDue()
    {
        QFETCH(VQWatcherSettings, settings);
        QFETCH(int, minutesAgo);
        QFETCH(bool, due);
        // The same now serves for the age and for the question, so the time the test itself takes
        // cannot push a row over the limit. For 61 minutes the last check lies 3660 seconds back.
        const QDateTime now = QDateTime::currentDateTimeUtc();
        std::optional<QDateTime> checked;
        if (minutesAgo >= 0)
            checked = now.addSecs(-60 * qint64(minutesAgo));
        QCOMPARE(settings.isDue(checked, now), due);
    }

    void cyclesSkipPausedAndNotDueWatchers()
    {
        for (const char* path : {"/plain", "/paused", "/daily", "/hourly"})
            m_server->setRoute(path, HttpResponse::html(QByteArray("page ") + path));
        add("/plain");
        const VQWatcherPtr paused = add("/paused", settingsWith([](auto& s) { s.paused = true; }));
        const VQWatcherPtr daily =
            add("/daily", settingsWith([](auto& s) { s.periodMinutes = 1440; }));
        const VQWatcherPtr hourly =
            add("/hourly", settingsWith([](auto& s) { s.periodMinutes = 60; }));
        {
            const std::lock_guard guard(m_worker->lock());
            VQCheckOutcome earlier;
            earlier.result = VQCheckOutcome::Result::Unchanged;
            // Two hours back separates the two periods: 120 minutes are past the hourly watcher's
            // 60 but far short of the daily one's 1440. The plain watcher gets no earlier check
            // and needs none.
            earlier.checkedAt = QDateTime::currentDateTimeUtc().addSecs(-2 * 3600);
            daily->setLastCheck(earlier);
            hourly->setLastCheck(earlier);
        }

        // The result counts watchers that were marked, not those that were checked. Both checked
        // here had no text yet, and getting a first text marks a watcher.
        QCOMPARE(VQCheckCycle::run(*m_worker, {}), 2);
        QCOMPARE(m_server->requestedTargets(), (QList<QByteArray>{"/plain", "/hourly"}));
        {
            const std::lock_guard guard(m_worker->lock());
            // A skipped watcher is left fully alone: it has no text and no check outcome, not even
            // one saying that it was skipped.
            QVERIFY(paused->lastContent().isNull());
            QCOMPARE(paused->lastCheck().result, VQCheckOutcome::Result::None);
        }

        // The hourly one was just checked: now only the one without a period is due.
        m_server->clearRequests();
        // The plain watcher is requested again, but its page is the same, so it is checked without
        // being marked and the count is 0.
        QCOMPARE(VQCheckCycle::run(*m_worker, {}), 0);
        QCOMPARE(m_server->requestedTargets(), QList<QByteArray>{"/plain"});

        // Every watcher, whatever its settings.
        m_server->clearRequests();
        // All four are requested, yet only the paused and the daily watcher are marked, because
        // this is the first text they get. The other two already have theirs.
        QCOMPARE(VQCheckCycle::run(*m_worker, {}, {}, VQCheckCycle::Scope::All), 2);
        QCOMPARE(m_server->requestedTargets(),
                 (QList<QByteArray>{"/plain", "/paused", "/daily", "/hourly"}));

        // Asked for by name, a paused watcher is checked.
        m_server->clearRequests();
        // The paused watcher got its text in the cycle before, so this check finds no change and
        // the count is 0, while the request shows that the check took place.
        QCOMPARE(VQCheckCycle::runWatchers(*m_worker, {paused}, {}), 0);
        QCOMPARE(m_server->requestedTargets(), QList<QByteArray>{"/paused"});
    }

    // The same steps run twice, once switching through the global preference and once through the
    // watcher's own setting, which takes precedence over a preference that stays at 0.
    void mechanismChangeKeepsTheNewTextAsBase_data()
    {
        QTest::addColumn<bool>("ownMechanism");
        QTest::newRow("the preference") << false;
        QTest::newRow("the watcher's own") << true;
    }

    // A page with digits reduces differently site-aware and plain: switching must not mark
    // it, and a later real change must.
    void mechanismChangeKeepsTheNewTextAsBase()
    {
        QFETCH(bool, ownMechanism);
        m_server->setRoute("/edition", HttpResponse::html("<p>edition 2</p>"));
        VQPreferences::setCheckingMechanismPref(0);
        const VQWatcherPtr watcher = add("/edition");
        // The first check has no text to compare with and marks the watcher. The status is then
        // put back to seen, so a later mark must come from a later check.
        QVERIFY(watcher->retrieveContentAndCompare());
        watcher->setStatus(VQWatcher::StatusSeen);
        const std::optional<QDateTime> firstUpdate = watcher->lastUpdate();
        // A second check under the same mechanism settles the baseline: an unchanged page is not
        // marked before anything is switched.
        QVERIFY(!watcher->retrieveContentAndCompare());

        if (ownMechanism)
            watcher->setSettings(settingsWith([](auto& s) { s.mechanism = 2; }));
        else
            VQPreferences::setCheckingMechanismPref(2);
        // The text kept so far was made by mechanism 0 and differs from what mechanism 2 makes of
        // the same page. The check must see that the basis has changed, store the new text and
        // report no change.
        QVERIFY(!watcher->retrieveContentAndCompare());
        QCOMPARE(watcher->status(), VQWatcher::StatusSeen);
        // The update time must stay as well, since replacing the text here is not an update of the
        // page.
        QCOMPARE(watcher->lastUpdate(), firstUpdate);
        QCOMPARE(watcher->lastContent(), QStringLiteral("<p>edition 2</p>"));
        QCOMPARE(watcher->lastCheck().result, VQCheckOutcome::Result::Unchanged);

        // Plain now sees what site-aware did not: the edition's number.
        m_server->setRoute("/edition", HttpResponse::html("<p>edition 3</p>"));
        // The switch must not hide real changes. The new base holds "edition 2", so "edition 3"
        // differs from it under mechanism 2 and marks the watcher.
        QVERIFY(watcher->retrieveContentAndCompare());
        QCOMPARE(watcher->status(), VQWatcher::StatusUpdated);

        // Back to where it was: again a new base, not a change.
        watcher->setStatus(VQWatcher::StatusSeen);
        // Empty settings take away the watcher's own mechanism, which brings it back to the
        // preference, still 0 in this row.
        if (ownMechanism)
            watcher->setSettings({});
        else
            VQPreferences::setCheckingMechanismPref(0);
        QVERIFY(!watcher->retrieveContentAndCompare());
        QCOMPARE(watcher->status(), VQWatcher::StatusSeen);
    }

    // The watcher's rules against a page that changes between two checks.
    void rulesAgainstPageChanges_data()
    {
        QTest::addColumn<VQWatcherSettings>("settings");
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QByteArray>("after");
        // Whether the watcher is marked and what the check resulted in are separate columns,
        // because a trigger can hold back the mark while the result is still Changed.
        QTest::addColumn<bool>("marked");
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("reason");
        // Builds a page with three parts that can change on their own: a counter outside the item,
        // a price in a span with an id, and a stock note. It starts from a QByteArray because the
        // arguments are char pointers, which + cannot join by themselves.
        const auto page = [](const char* counter, const char* price, const char* stock) {
            return QByteArray("<html><body><div id=\"counter\">Visitors: ") + counter +
                   "</div><div class=\"item\"><span id=\"price\">" + price +
                   " EUR</span><p class=\"stock\">" + stock + "</p></div></body></html>";
        };
        const VQWatcherSettings priceOnly =
            settingsWith([](auto& s) { s.region = QStringLiteral("#price"); });
        const VQWatcherSettings noCounter = settingsWith(
            [](auto& s) { s.ignorePatterns = {QStringLiteral("/Visitors: [0-9]+/")}; });
        // Written in lower case while the pages say "In stock", so the rows with this trigger also
        // show that letter case does not matter.
        const VQWatcherSettings inStock =
            settingsWith([](auto& s) { s.trigger = QStringLiteral("in stock"); });
        const VQWatcherSettings soldOutGone = settingsWith([](auto& s) {
            s.trigger = QStringLiteral("Sold out");
            s.triggerGone = true;
        });
        const int unchanged = int(VQCheckOutcome::Result::Unchanged);
        const int changed = int(VQCheckOutcome::Result::Changed);
        const int failed = int(VQCheckOutcome::Result::Failed);

        QTest::newRow("no rules: the counter counts")
            << VQWatcherSettings{} << page("1", "10", "In stock") << page("2", "10", "In stock")
            << true << changed << QString();
        // Both the counter and the stock note change, but the region reduces the page to the
        // price, and 10 EUR stays 10 EUR.
        QTest::newRow("counter outside the region")
            << priceOnly << page("1", "10", "In stock") << page("2", "10", "Sold out") << false
            << unchanged << QString();
        QTest::newRow("price inside the region")
            << priceOnly << page("1", "10", "In stock") << page("1", "11", "In stock") << true
            << changed << QString();
        // The price goes from 10 to 11 inside the region, but mechanism 0 leaves digits out of the
        // comparison, so both pages come to the same text. The watcher's own 0 must win over the
        // preference of 2 for this.
        QTest::newRow("site-aware of its own drops the price's digits")
            << settingsWith([](auto& s) {
                   s.region = QStringLiteral("span");
                   s.mechanism = 0;
               })
            << page("1", "10", "x") << page("1", "11", "x") << false << unchanged << QString();
        // "Visitors: 1" and "Visitors: 99" both match the whole pattern and are taken out before
        // comparing, so their different lengths do not matter.
        QTest::newRow("counter matched by an ignore pattern")
            << noCounter << page("1", "10", "In stock") << page("99", "10", "In stock") << false
            << unchanged << QString();
        QTest::newRow("a change beside the ignored text")
            << noCounter << page("1", "10", "In stock") << page("99", "12", "In stock") << true
            << changed << QString();
        QTest::newRow("literal ignore pattern")
            << settingsWith([](auto& s) { s.ignorePatterns = {QStringLiteral("Sold out")}; })
            << page("1", "10", "") << page("1", "10", "Sold out") << false << unchanged
            << QString();
        QTest::newRow("trigger appears")
            << inStock << page("1", "10", "Sold out") << page("1", "10", "In stock") << true
            << changed << QString();
        // The counter moves from 1 to 2, so the result is Changed, but "in stock" is still not on
        // the page and the watcher is not marked.
        QTest::newRow("changed, trigger still absent")
            << inStock << page("1", "10", "Sold out") << page("2", "10", "Sold out") << false
            << changed << QString();
        QTest::newRow("trigger gone")
            << soldOutGone << page("1", "10", "Sold out") << page("1", "10", "In stock") << true
            << changed << QString();
        // The mirror image of the row above for a trigger that must disappear: the text has
        // changed, but "Sold out" is still there, so nothing is marked.
        QTest::newRow("changed, gone trigger still there")
            << soldOutGone << page("1", "10", "Sold out") << page("2", "10", "Sold out") << false
            << changed << QString();
        QTest::newRow("region matched nothing")
            << settingsWith([](auto& s) { s.region = QStringLiteral("#missing"); })
            << page("1", "10", "x") << page("2", "10", "x") << false << failed
            << QStringLiteral("region matched nothing");
        // The first check succeeds and stores the price. The second page has no such element,
        // which must count as a failure and not as the price having changed to nothing.
        QTest::newRow("region gone from the page")
            << priceOnly << page("1", "10", "x") << QByteArray("<p>moved</p>") << false << failed
            << QStringLiteral("region matched nothing");
    }

    void rulesAgainstPageChanges()
    {
        QFETCH(VQWatcherSettings, settings);
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, after);
        QFETCH(bool, marked);
        QFETCH(int, result);
        QFETCH(QString, reason);

        m_server->setRoute("/shop", HttpResponse::html(before));
        const VQWatcherPtr watcher = add("/shop", settings);
        // The result of the first check is not tested, since it depends on the row: it may mark
        // the watcher, be held back by a trigger or fail. Setting the status to seen afterwards
        // means that a mark found later comes from the second check.
        watcher->retrieveContentAndCompare();
        watcher->setStatus(VQWatcher::StatusSeen);
        const QString kept = watcher->lastContent();

        m_server->setRoute("/shop", HttpResponse::html(after));
        QCOMPARE(watcher->retrieveContentAndCompare(), marked);
        QCOMPARE(watcher->status(), marked ? VQWatcher::StatusUpdated : VQWatcher::StatusSeen);
        QCOMPARE(int(watcher->lastCheck().result), result);
        QCOMPARE(watcher->lastCheck().reasonText(), reason);
        // A failed check keeps the text it had; never an empty "unchanged" one.
        if (result == int(VQCheckOutcome::Result::Failed))
            QCOMPARE(watcher->lastContent(), kept);
    }

    // The pattern between the slashes opens a group and never closes it, so it is no valid regular
    // expression. The check has to fail with a reason instead of going on without the pattern.
    void invalidRulesFailTheCheck()
    {
        m_server->setRoute("/page", HttpResponse::html("<p>x</p>"));
        const VQWatcherPtr watcher =
            add("/page",
                settingsWith([](auto& s) { s.ignorePatterns = {QStringLiteral("/([0-9]/")}; }));
        QVERIFY(!watcher->retrieveContentAndCompare());
        QCOMPARE(watcher->lastCheck().result, VQCheckOutcome::Result::Failed);
        QVERIFY(watcher->lastCheck().reasonText().startsWith(
            QLatin1String("the watcher's rules cannot be used")));
        // The page is not fetched for rules that cannot be used.
        QVERIFY(m_server->requestedTargets().isEmpty());
        // Read back from the list, the reason stays.
        const QByteArray bytes = VQWatchersWorker::archiveWatchers({*watcher});
        QList<VQWatcherPtr> read;
        QVERIFY(VQWatchersWorker::unarchiveWatchers(bytes, &read, nullptr));
        // The kind of failure is stored with the watcher in the record, so the reason can still be
        // given after the list has been loaded again.
        QCOMPARE(read.value(0)->lastCheck().ruleFailure, VQCheckOutcome::RuleFailure::InvalidRules);
    }

    void ignorePatternsProposedFromText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("pattern");
        QTest::newRow("digits and blanks") << "Visitors: 1234"
                                           << "/Visitors:\\s+[0-9]+/";
        // Runs of digits become [0-9]+ and blanks become \s+, while characters with a meaning in
        // regular expressions are escaped. So $4.50? turns into \$[0-9]+\.[0-9]+\? and will match
        // other prices of that form too.
        QTest::newRow("special characters escaped")
            << "(3 new) $4.50?"
            << "/\\([0-9]+\\s+new\\)\\s+\\$[0-9]+\\.[0-9]+\\?/";
        QTest::newRow("blank text") << "  "
                                    << "";
    }

    void ignorePatternsProposedFromText()
    {
        QFETCH(QString, text);
        QFETCH(QString, pattern);
        QCOMPARE(VQIgnorePatterns::proposeFor(text), pattern);
        // The proposal must match the very text it was made from. Only that text is cut out of "a
        // Visitors: 1234 b", so the blanks on both sides of it remain and two stand between a and
        // b.
        if (!pattern.isEmpty())
            QCOMPARE(VQIgnorePatterns::apply(QStringLiteral("a ") + text + QStringLiteral(" b"),
                                             {pattern}),
                     QStringLiteral("a  b"));
    }

    // A change given on the command line, as it travels to the running application.
    void settingsChangeTravelsAndApplies()
    {
        // Each field that the change touches starts with a value other than the expected one, and
        // the period is set but not touched, so the test can tell "changed" from "left alone".
        VQWatcherSettings start = settingsWith([](auto& s) {
            s.mechanism = 1;
            s.periodMinutes = 60;
            s.ignorePatterns = {QStringLiteral("a")};
            s.trigger = QStringLiteral("x");
            s.triggerGone = true;
        });
        VQWatcherSettingsChange change;
        // There are three cases for this field: not mentioned, set to a number, and set to none.
        // Assigning an empty optional gives the last one, which has to survive the way through
        // text, or the watcher would keep its mechanism 1.
        change.mechanism = std::optional<int>(); // back to the preference
        change.paused = true;
        change.region = QStringLiteral(" #price ");
        // Clearing comes before adding, whatever the order of assignment here: the old pattern "a"
        // goes and the two new ones form the whole list.
        change.clearIgnorePatterns = true;
        change.addedIgnorePatterns = {QStringLiteral("/[0-9]+/"), QStringLiteral("b")};
        // Taking the trigger away also resets triggerGone, which was true at the start, because it
        // has no meaning without a trigger.
        change.trigger = QString();

        const std::optional<VQWatcherSettingsChange> back =
            VQWatcherSettingsChange::fromText(change.toText());
        QVERIFY(back);
        QVERIFY(*back == change);

        const VQWatcherSettings result = back->appliedTo(start);
        QVERIFY(!result.mechanism);
        QCOMPARE(result.periodMinutes, std::optional<int>(60));
        QVERIFY(result.paused);
        // The blanks around " #price " are gone once the change has been applied.
        QCOMPARE(result.region, QStringLiteral("#price"));
        QCOMPARE(result.ignorePatterns, (QStringList{"/[0-9]+/", "b"}));
        QVERIFY(result.trigger.isEmpty());
        QVERIFY(!result.triggerGone);

        QString error;
        // Each text is refused as a whole, with an error: a list instead of an object, a period
        // that is not a whole number, a number where true or false belongs, and a name that is not
        // known.
        for (const char* text : {"[]", "{\"every\": 1.5}", "{\"paused\": 1}", "{\"later\": 1}"}) {
            QVERIFY2(!VQWatcherSettingsChange::fromText(QString::fromLatin1(text), &error), text);
            QVERIFY(!error.isEmpty());
        }
    }

    // A list written before watchers noted their basis: the first check compares as always.
    void watcherWithoutBasisComparesAsBefore()
    {
        m_server->setRoute("/old", HttpResponse::html("new text"));
        const VQWatcherPtr watcher = add("/old");
        watcher->setLastContent(QStringLiteral("old text"));
        // Setting the text by hand notes no basis. With none there, the check cannot tell a switch
        // of mechanism from a change, so it compares the two texts directly and marks the watcher.
        QVERIFY(watcher->contentBasis().isEmpty());
        QVERIFY(watcher->retrieveContentAndCompare());
        // After the check the basis is noted. It is "2", the preference from init(), as the
        // watcher has no mechanism of its own.
        QCOMPARE(watcher->contentBasis(), QStringLiteral("2"));
    }

    // An older list's watcher whose mechanism then changes: the basis noted just before the
    // change keeps the next check from marking it.
    void basisNotedBeforeAChange()
    {
        m_server->setRoute("/old", HttpResponse::html("<p>edition 2</p>"));
        VQPreferences::setCheckingMechanismPref(0);
        const VQWatcherPtr watcher = add("/old");
        // This is what mechanism 0 makes of the page: the digit of "edition 2" is left out. The
        // stored text thus matches the page under the old mechanism.
        watcher->setLastContent(QStringLiteral("edition "));
        // The argument is the preference in force, which applies since the watcher has no
        // mechanism of its own. This must come before the switch, while the stored text still
        // belongs to that mechanism.
        watcher->noteContentBasis(0);
        QCOMPARE(watcher->contentBasis(), QStringLiteral("0"));

        VQWatcherSettingsChange change;
        change.mechanism = 2;
        // applyTo() returns an error text, so an empty one means the change was accepted. With the
        // basis noted as 0 and the mechanism now 2, the next check takes the new text as its base
        // without marking.
        QVERIFY(change.applyTo(*watcher, 0).isEmpty());
        QVERIFY(!watcher->retrieveContentAndCompare());
        QCOMPARE(watcher->lastContent(), QStringLiteral("<p>edition 2</p>"));

        // A change that cannot be used leaves the watcher as it was.
        VQWatcherSettingsChange bad;
        // A selector with a pseudo-class is not accepted as a region. The change is refused with
        // an error text, and the watcher's region stays empty instead of taking a value that would
        // make its checks fail.
        bad.region = QStringLiteral("p:first-child");
        QVERIFY(!bad.applyTo(*watcher, 0).isEmpty());
        QVERIFY(watcher->settings().region.isEmpty());
    }
};

VQ_TEST_MAIN_CORE(TestVQWatcherSettings)
#include "tst_VQWatcherSettings.moc"
