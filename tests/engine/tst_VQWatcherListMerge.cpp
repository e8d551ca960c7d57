// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The three-way merge of watcher lists, over each kind of concurrent change.

#include "engine/VQWatcherListMerge.h"

#include "VQTestMain.h"

#include <QRegularExpression>

namespace {

// A list written as "a b{title=T,status=-1,content=C}": identifiers, each with the fields that
// differ from a plain watcher whose address and title are its identifier.
QList<VQWatcher> parse(const QString& text)
{
    QList<VQWatcher> list;
    // Group 1 is the identifier and group 2 the text between the braces, which may be missing. A
    // field value therefore cannot contain a closing brace, nor a comma, since the fields are
    // split at commas below.
    static const QRegularExpression item(QStringLiteral("(\\w+)(?:\\{([^}]*)\\})?"));
    for (auto it = item.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        const QString id = match.captured(1);
        VQWatcher watcher(QStringLiteral("http://%1/").arg(id), id);
        watcher.setIdentifier(id);
        // For a bare identifier group 2 is empty, and SkipEmptyParts then yields no fields at all
        // instead of one nameless field.
        for (const QString& field : match.captured(2).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            const QString name = field.section(QLatin1Char('='), 0, 0);
            // Taking everything from section 1 onwards keeps any further equals signs in the
            // value, as in an address with a query.
            const QString value = field.section(QLatin1Char('='), 1);
            if (name == QLatin1String("title"))
                watcher.setTitle(value);
            else if (name == QLatin1String("status"))
                watcher.setStatus(value.toInt());
            else if (name == QLatin1String("content"))
                watcher.setLastContent(value);
            else if (name == QLatin1String("url"))
                watcher.setUrl(value);
            else if (name == QLatin1String("updated"))
                watcher.setLastUpdate(QDateTime::fromSecsSinceEpoch(value.toLongLong(), Qt::UTC));
        }
        list.append(watcher);
    }
    return list;
}

// Turns a merge result back into the notation parse() reads, leaving out each field that has its
// plain value. The fields come out in a fixed order (title, status, content, url, updated), so
// expected texts with several fields must list them in that order to compare equal.
QString render(const QList<VQWatcherListMerge::Merged>& merged)
{
    QStringList items;
    for (const VQWatcherListMerge::Merged& entry : merged) {
        const VQWatcher& w = entry.watcher;
        const QString id = w.identifier();
        QStringList fields;
        if (w.title() != id)
            fields << QStringLiteral("title=") + w.title();
        if (w.status() != 0)
            fields << QStringLiteral("status=%1").arg(w.status());
        // The test is for null and not for empty, so content that is present but empty would show
        // up as "content=".
        if (!w.lastContent().isNull())
            fields << QStringLiteral("content=") + w.lastContent();
        if (w.url() != QStringLiteral("http://%1/").arg(id))
            fields << QStringLiteral("url=") + w.url();
        if (w.lastUpdate())
            fields << QStringLiteral("updated=%1").arg(w.lastUpdate()->toSecsSinceEpoch());
        items << (fields.isEmpty()
                      ? id
                      : id + QLatin1Char('{') + fields.join(QLatin1Char(',')) + QLatin1Char('}'));
    }
    return items.join(QLatin1Char(' '));
}

// The moment of the other writer's changes in these tests. Change times of this side are set
// relative to it, which keeps the outcome independent of the real clock.
const QDateTime theirsTime = QDateTime(QDate(2026, 1, 1), QTime(12, 0), Qt::UTC);

} // namespace

// Most tests write the lists in the short notation, merge them and compare the rendered result.
// The rest look at the unchangedFromMine mark, the coded form of a watcher and the comparison of
// two lists, which the notation cannot show.
class TestVQWatcherListMerge : public QObject
{
    Q_OBJECT

private slots:
    void merge_data()
    {
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("mine");
        QTest::addColumn<QString>("theirs");
        // Whether this side's changes came after the other writer's.
        QTest::addColumn<bool>("mineLater");
        QTest::addColumn<QString>("expected");

        QTest::newRow("nothing changed") << "a b"
                                         << "a b"
                                         << "a b" << true << "a b";
        // Each addition keeps its place behind the watcher it followed: x stays after a, and y
        // stays after b.
        QTest::newRow("add/add") << "a b c"
                                 << "a x b c"
                                 << "a b y c" << true << "a x b y c";
        // Both sides added at the same place. The other writer's watchers come first as a group,
        // in their own order, even though this side's change is the later one.
        QTest::newRow("add/add at the top") << "a"
                                            << "x a"
                                            << "y z a" << true << "y z x a";
        QTest::newRow("add/add into an empty list") << ""
                                                    << "x"
                                                    << "y" << true << "y x";
        // The watcher that y was added behind is gone from the result, so y goes behind the
        // nearest one before it that is left, which is a.
        QTest::newRow("added there after a watcher removed here") << "a b c"
                                                                  << "a c"
                                                                  << "a b y c" << true << "a y c";
        QTest::newRow("add/remove") << "a b c"
                                    << "a b c x"
                                    << "a c" << true << "a c x";
        QTest::newRow("remove/add") << "a b c"
                                    << "a c"
                                    << "a b c y" << true << "a c y";
        // This side removed b and the other removed a and b. A removal on either side is enough
        // when the other side has not edited the watcher, so c alone remains.
        QTest::newRow("remove/remove") << "a b c"
                                       << "a c"
                                       << "c" << true << "c";
        // Fields are merged one by one: each side's edit is the sole change of that field against
        // the base, so both survive and no time is consulted.
        QTest::newRow("edit/edit of different fields")
            << "a b"
            << "a{title=Mine} b"
            << "a{status=-1,content=new} b" << true << "a{title=Mine,status=-1,content=new} b";
        QTest::newRow("edit/edit of one field, mine later")
            << "a"
            << "a{title=Mine}"
            << "a{title=Theirs}" << true << "a{title=Mine}";
        QTest::newRow("edit/edit of one field, theirs later")
            << "a"
            << "a{title=Mine}"
            << "a{title=Theirs}" << false << "a{title=Theirs}";
        QTest::newRow("edit/edit to the same value") << "a"
                                                     << "a{status=-1}"
                                                     << "a{status=-1}" << false << "a{status=-1}";
        QTest::newRow("edited there only")
            << "a b"
            << "a b"
            << "a b{url=http://moved/}" << true << "a b{url=http://moved/}";
        QTest::newRow("remove/edit: removed there, edited here")
            << "a b"
            << "a b{title=Mine}"
            << "a" << true << "a b{title=Mine}";
        // An edit outweighs a removal, even one made on this side. Because b is missing from mine,
        // merge() below gives it no change time either.
        QTest::newRow("edit/remove: removed here, edited there")
            << "a b c"
            << "a c"
            << "a b{title=Theirs} c" << true << "a b{title=Theirs} c";
        // This side's new order is kept, and y still follows b in it, although b now stands last.
        QTest::newRow("moved here, added there") << "a b c"
                                                 << "c a b"
                                                 << "a b y c" << true << "c a b y";
        // Without a base every difference counts as changed on both sides.
        QTest::newRow("the same watcher added on both sides, mine later")
            << ""
            << "d{title=Mine}"
            << "d{updated=1000}" << true << "d{title=Mine}";
        // The two versions differ in title and in update time, and with no base both fields are in
        // conflict. The later side wins each of them, so the result is wholly theirs: the title is
        // back to d and the time is 1000.
        QTest::newRow("the same watcher added on both sides, theirs later")
            << ""
            << "d{title=Mine}"
            << "d{updated=1000}" << false << "d{updated=1000}";
    }

    void merge()
    {
        QFETCH(QString, base);
        QFETCH(QString, mine);
        QFETCH(QString, theirs);
        QFETCH(bool, mineLater);
        QFETCH(QString, expected);
        const QDateTime now = theirsTime.addSecs(60);
        QHash<QString, QDateTime> changeTimes;
        // One time per watcher covers all its fields. One second to either side of theirsTime is
        // enough to decide who was later, and both values lie before now, which is 60 seconds
        // after it.
        for (const VQWatcher& watcher : parse(mine))
            changeTimes.insert(watcher.identifier(),
                               mineLater ? theirsTime.addSecs(1) : theirsTime.addSecs(-1));
        const QList<VQWatcherListMerge::Merged> merged = VQWatcherListMerge::merge(
            parse(base), parse(mine), parse(theirs), changeTimes, theirsTime, now);
        QCOMPARE(render(merged), expected);
    }

    // The mark tells which results equal what this side already had: a is the same, b took the
    // status set there, and y is new to this side.
    void unchangedWatchersOfMineAreMarked()
    {
        const QList<VQWatcherListMerge::Merged> merged = VQWatcherListMerge::merge(
            parse(QStringLiteral("a b")), parse(QStringLiteral("a b")),
            parse(QStringLiteral("a b{status=-1} y")), {}, theirsTime, theirsTime.addSecs(5));
        QCOMPARE(merged.size(), 3);
        QVERIFY(merged[0].unchangedFromMine);
        QVERIFY(!merged[1].unchangedFromMine);
        QVERIFY(!merged[2].unchangedFromMine);
    }

    void changesWithoutATimeCountAsMadeNow()
    {
        // The change times are empty, so the edit of a counts as made at now, five seconds after
        // theirsTime. It is thus the later one, and the title from this side wins.
        const QList<VQWatcherListMerge::Merged> merged = VQWatcherListMerge::merge(
            parse(QStringLiteral("a")), parse(QStringLiteral("a{title=Mine}")),
            parse(QStringLiteral("a{title=Theirs}")), {}, theirsTime, theirsTime.addSecs(5));
        QCOMPARE(render(merged), QStringLiteral("a{title=Mine}"));
    }

    void codedFieldsReadBackAsTheSameWatcher_data()
    {
        QTest::addColumn<QString>("watcher");
        QTest::newRow("plain") << "a";
        QTest::newRow("every field") << "a{title=T,status=-1,content=C,updated=1234567}";
    }

    void codedFieldsReadBackAsTheSameWatcher()
    {
        QFETCH(QString, watcher);
        QList<VQWatcher> list = parse(watcher);
        // A blank watcher has null title, address and content and no update time. It is added to
        // every row because a coding that wrote null as empty text would lose exactly this.
        VQWatcher absent = VQWatcher::blank();
        absent.setIdentifier(QStringLiteral("blank"));
        list.append(absent);
        const QList<VQWatcherListMerge::CodedFields> fields = VQWatcherListMerge::codedFields(list);
        QCOMPARE(fields.size(), 2);
        QList<VQWatcher> back;
        // codedFields() gives one entry per watcher in list order, so both lists can be walked
        // with one index. The identifier is handed over separately when a watcher is rebuilt.
        for (qsizetype i = 0; i < list.size(); ++i)
            back.append(
                VQWatcherListMerge::watcherFromCodedFields(fields.at(i), list.at(i).identifier()));
        QVERIFY(VQWatcherListMerge::sameList(list, back));
        QVERIFY(back.at(1).title().isNull());
        QVERIFY(back.at(1).url().isNull());
        QVERIFY(!back.at(1).lastUpdate());
    }

    void emptyAndAbsentTextDiffer()
    {
        QList<VQWatcher> a = parse(QStringLiteral("a"));
        QList<VQWatcher> b = a;
        // parse() leaves the content of a plain watcher null. Here it becomes empty but not null,
        // which sameList() must report as a difference although QString's == would not.
        b[0].setLastContent(QString(QLatin1String("")));
        QVERIFY(!VQWatcherListMerge::sameList(a, b));
    }
};

VQ_TEST_MAIN_CORE(TestVQWatcherListMerge)
#include "tst_VQWatcherListMerge.moc"
