// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "engine/VQListImport.h"

#include "engine/VQListLimits.h"
#include "engine/VQPageTitle.h"
#include "engine/VQUrlwatchFilters.h"
#include "engine/VQWatcherSettings.h"
#include "engine/VQWatchersWorker.h"
#include "engine/VQYamlReader.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStringDecoder>
#include <QUrl>
#include <QXmlStreamReader>

#include <algorithm>
#include <cstring>
#include <mutex>

namespace {

// A title from outside: one line without control characters or characters that reorder the
// text around them (as page titles drop them), bounded.
QString cleanTitle(const QString& text)
{
    // Only the first MaxTitleLength characters are looked at, so an enormous title costs no more
    // than one at the bound.
    QString line;
    line.reserve(std::min(text.size(), VQListImport::MaxTitleLength));
    for (const QChar c : QStringView(text).left(VQListImport::MaxTitleLength)) {
        // Line breaks and control characters turn into spaces so that the words around them stay
        // apart; the dropped characters leave nothing behind. simplified() then joins runs of
        // spaces, so "A", two line breaks and "B" give "A B".
        if (c.category() == QChar::Other_Control || c == QChar::LineSeparator ||
            c == QChar::ParagraphSeparator)
            line += QLatin1Char(' ');
        else if (!VQPageTitle::isDroppedCharacter(c.unicode()))
            line += c;
    }
    return line.simplified();
}

bool isWebAddress(const QString& address)
{
    // The length is checked first, so an overlong text is not parsed as an address at all.
    if (address.isEmpty() || address.size() > VQListImport::MaxAddressLength)
        return false;
    const QUrl url(address, QUrl::StrictMode);
    const QString scheme = url.scheme();
    return url.isValid() && (scheme == u"http" || scheme == u"https") && !url.host().isEmpty();
}

void addEntry(VQListImport::Parsed& parsed, const QString& title, const QString& address)
{
    const QString url = address.trimmed();
    // An address of another kind is only counted, so one bad entry does not cost the rest of the
    // file. summary() reports the count.
    if (!isWebAddress(url)) {
        ++parsed.notWebAddresses;
        return;
    }
    // Region and ignore patterns start empty; parseUrlwatch() fills them in afterwards on the last
    // entry.
    parsed.entries.append({cleanTitle(title), url});
}

// Starts from a fresh result, so a file that fails half-way brings in none of the entries read
// before the failure. cancelled() does the same.
VQListImport::Parsed failure(const QString& error)
{
    VQListImport::Parsed parsed;
    parsed.error = error;
    return parsed;
}

VQListImport::Parsed cancelled()
{
    VQListImport::Parsed parsed;
    parsed.cancelled = true;
    return parsed;
}

// What an outline file must not hold for its reading to stay linear, found in one pass over
// the bytes: an element with more attributes than the bound, elements nested deeper than the
// bound (each open element costs the reader memory), or a document type with
// declarations of its own (entities and attribute defaults cost the reader for every use).
// Empty when there is none. Counts every '=' outside quoted values in a tag, which is at
// least the number of attributes a reader sees there before it stops.
QString opmlRefusal(const QByteArray& data)
{
    const char* p = data.constData();
    const qsizetype size = data.size();
    qsizetype i = 0;
    qsizetype depth = 0;
    // Moves i behind the end marker, or to the end of the data when the marker is missing, which
    // ends the scan. Since i only moves forward, no byte run is searched again.
    const auto skipPast = [&](const char* end) {
        const qsizetype found = data.indexOf(end, i);
        i = found < 0 ? size : found + qsizetype(std::strlen(end));
    };
    // The view ends with the data, so a test near the end cannot read beyond it.
    const auto startsHere = [&](QByteArrayView text) {
        return QByteArrayView(p + i, size - i).startsWith(text);
    };
    while (i < size) {
        const qsizetype open = data.indexOf('<', i);
        if (open < 0)
            break;
        i = open + 1;
        if (startsHere("!--")) {
            // Steps over the opening first, so that its own dashes are not taken for the start of
            // the closing marker.
            i += 3;
            skipPast("-->");
        } else if (startsHere("![CDATA[")) {
            // Skipped whole, because "<" and "=" within such a section are plain text and must not
            // count as tags or attributes.
            skipPast("]]>");
        } else if (i < size && p[i] == '?') {
            skipPast("?>");
        } else if (i < size && p[i] == '!') {
            // A document type: without an internal subset it is only a name.
            while (i < size && p[i] != '>') {
                if (p[i] == '[')
                    return VQListImport::tr("the file declares entities or attributes of its "
                                            "own, which outline files do not use");
                ++i;
            }
        } else {
            const bool endTag = i < size && p[i] == '/';
            int attributes = 0;
            char quote = 0;
            for (; i < size; ++i) {
                const char c = p[i];
                if (quote) {
                    if (c == quote)
                        quote = 0;
                } else if (c == '"' || c == '\'') {
                    quote = c;
                } else if (c == '=') {
                    // An element with exactly the bound passes; the next "=" is refused without
                    // looking at the rest.
                    if (++attributes > VQListImport::MaxAttributesPerElement)
                        return VQListImport::tr("an element has more than %1 attributes")
                            .arg(VQListImport::MaxAttributesPerElement);
                } else if (c == '>') {
                    break;
                }
            }
            // An end tag closes a level, a start tag opens one, and a tag ending in "/>" leaves
            // the depth alone: for <a><b/></a> it goes 1, 1, 0. A tag cut off by the end of the
            // data is left for the XML reader to report.
            if (endTag)
                --depth;
            else if (i < size && p[i - 1] != '/' && ++depth > VQListImport::MaxDepth)
                return VQListImport::tr("elements are nested deeper than %1")
                    .arg(VQListImport::MaxDepth);
        }
    }
    return {};
}

VQListImport::Parsed parseOpml(const QByteArray& data, const VQListImport::Progress& progress)
{
    // Must come before the reader is given the data, since the bounds are there to limit the work
    // and memory the reader can be made to spend.
    if (const QString refusal = opmlRefusal(data); !refusal.isEmpty())
        return failure(VQListImport::tr("not an OPML file: %1").arg(refusal));
    VQListImport::Parsed parsed;
    QXmlStreamReader reader(data);
    // Outline files use no namespaces; resolving prefixes costs a search per name.
    reader.setNamespaceProcessing(false);
    bool sawRoot = false;
    unsigned tokens = 0;
    while (!reader.atEnd()) {
        // Asked once every 4096 tokens, so that the callback costs little. A false answer drops
        // what was read so far.
        if (progress && ++tokens % 4096 == 0 && !progress(reader.characterOffset(), data.size()))
            return cancelled();
        reader.readNext();
        // Only start elements matter: folders are flattened, so where an outline ends makes no
        // difference to the entries.
        if (!reader.isStartElement())
            continue;
        // The first start element is the root and decides whether the file is accepted; it is
        // never an entry itself.
        if (!sawRoot) {
            sawRoot = true;
            if (reader.name() != u"opml")
                return failure(VQListImport::tr("not an OPML file: its outermost element is "
                                                "<%1>, not <opml>")
                                   .arg(reader.name().left(100)));
            // The name comes from the file, so the message above shows at most its first 100
            // characters.
            continue;
        }
        if (reader.name() != u"outline")
            continue;
        // Outlines without an address are folders; their outlines are read in turn.
        const QXmlStreamAttributes attributes = reader.attributes();
        QString address;
        // The first attribute that is not blank wins, in this order. An outline with both a feed
        // address (xmlUrl) and a page address (htmlUrl) but no url is therefore watched at its
        // feed.
        for (const char* name : {"url", "xmlUrl", "htmlUrl"}) {
            address = attributes.value(QLatin1String(name)).toString();
            if (!address.trimmed().isEmpty())
                break;
        }
        if (address.trimmed().isEmpty())
            continue;
        // A blank title counts as none, and the text attribute takes its place. If that is missing
        // too, the entry stays untitled.
        QString title = attributes.value(QLatin1String("title")).toString();
        if (title.trimmed().isEmpty())
            title = attributes.value(QLatin1String("text")).toString();
        addEntry(parsed, title, address);
    }
    // The loop ends on an error as well as at the end of the file, so the two are told apart here.
    // Entries read before the error are given up.
    if (reader.hasError())
        return failure(VQListImport::tr("not an OPML file: %1 (line %2, column %3)")
                           .arg(reader.errorString())
                           .arg(reader.lineNumber())
                           .arg(reader.columnNumber()));
    if (!sawRoot)
        return failure(VQListImport::tr("not an OPML file: it holds no element"));
    return parsed;
}

// A scalar's text, or absent when the node is missing, null or not a scalar.
std::optional<QString> scalarText(const VQYamlNode* node)
{
    if (!node || !node->isScalar() || node->isNull())
        return std::nullopt;
    return node->text;
}

VQListImport::Parsed parseUrlwatch(const QByteArray& data, const VQListImport::Progress& progress)
{
    VQListImport::Parsed parsed;
    // Counts the documents that hold something, from 1, for use in messages.
    int job = 0;
    QString problem;
    VQYamlReader::Failure yamlFailure;
    // The callbacks below can end the reading early for reasons of their own, kept in stopped and
    // problem. Both are looked at before the reader's result, so that a cancelled run or a bad job
    // is not reported as a YAML error.
    bool stopped = false;
    const bool read = VQYamlReader::readDocuments(
        data,
        [&](const VQYamlNode& document, qint64 offset) {
            // An empty document, such as one left by a separator at the end, is passed over
            // without taking a job number.
            if (document.isNull())
                return true;
            ++job;
            if (progress && !progress(offset, data.size())) {
                stopped = true;
                return false;
            }
            if (!document.isMapping()) {
                problem = VQListImport::tr("not a urlwatch job list: job %1 is not a set of keys")
                              .arg(job);
                return false;
            }
            // A job counts as a page to fetch when it has neither a command nor a navigate key and
            // its kind is missing, empty or "url". Others are counted and passed over, and the
            // reading goes on.
            const std::optional<QString> kind = scalarText(document.value(u"kind"));
            if (document.value(u"command") || document.value(u"navigate") ||
                (kind && *kind != u"url" && !kind->isEmpty())) {
                ++parsed.otherJobs;
                return true;
            }
            // A job without any url means this is not a job list, and the whole file fails. A url
            // that is there but is no web address is only counted by addEntry().
            const std::optional<QString> url = scalarText(document.value(u"url"));
            if (!url) {
                problem = VQListImport::tr("not a urlwatch job list: job %1 has no url").arg(job);
                return false;
            }
            // addEntry() may turn the address down. Comparing the size afterwards tells whether
            // the last entry is this job's; without that, its filters would land on the job before
            // it.
            const qsizetype before = parsed.entries.size();
            addEntry(parsed, scalarText(document.value(u"name")).value_or(QString()), *url);
            const VQUrlwatchFilters::Mapped filters =
                VQUrlwatchFilters::fromFilter(document.value(u"filter"));
            // Added whether or not the address was accepted, so the summary names filters of
            // refused jobs too.
            parsed.droppedFilters += filters.dropped;
            if (parsed.entries.size() > before) {
                // A scratch object, used to have the region and the patterns judged together by
                // the rules that watcher settings follow.
                VQWatcherSettings rules;
                rules.region = filters.region;
                rules.ignorePatterns = filters.ignorePatterns;
                if (rules.problem().isEmpty()) {
                    parsed.entries.last().region = rules.region;
                    parsed.entries.last().ignorePatterns = rules.ignorePatterns;
                } else {
                    // Within bounds one by one, too many together: none is taken.
                    if (!rules.region.isEmpty())
                        parsed.droppedFilters.append(QStringLiteral("css"));
                    // One name per pattern, so that the count in the summary fits: three patterns
                    // given up add three to "re.sub".
                    for (qsizetype i = 0; i < rules.ignorePatterns.size(); ++i)
                        parsed.droppedFilters.append(QStringLiteral("re.sub"));
                }
            }
            return true;
        },
        &yamlFailure, VQYamlReader::Limits{},
        [&](qint64 offset) {
            // Once set, stopped stays set, so a later true from the callback cannot resume a
            // cancelled reading.
            if (progress && !progress(offset, data.size()))
                stopped = true;
            return !stopped;
        });
    if (stopped)
        return cancelled();
    if (!problem.isEmpty())
        return failure(problem);
    if (!read)
        return failure(VQListImport::tr("not a urlwatch job list: %1 (line %2)")
                           .arg(yamlFailure.problem)
                           .arg(yamlFailure.line));
    return parsed;
}

VQListImport::Parsed parseText(const QByteArray& data)
{
    // Tested on the bytes, because a zero byte is valid UTF-8 and the decoder below would let it
    // through.
    if (data.contains('\0'))
        return failure(VQListImport::tr("not a list of addresses: the file holds binary data"));
    // Stateless decoding treats a character cut off at the end of the data as an error, where it
    // would otherwise wait for more input.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
    const QString text = utf8.decode(data);
    if (utf8.hasError())
        return failure(VQListImport::tr("not a list of addresses: the file is not UTF-8 text"));
    VQListImport::Parsed parsed;
    for (const QStringView line : QStringView(text).split(u'\n')) {
        // Trimming also removes the carriage return of files with Windows line ends. Blank lines
        // and lines starting with "#" are passed over and not counted as refused.
        const QString address = line.trimmed().toString();
        if (address.isEmpty() || address.startsWith(QLatin1Char('#')))
            continue;
        addEntry(parsed, QString(), address);
    }
    return parsed;
}

} // namespace

VQListFormat VQListImport::guessFormat(const QString& fileName, const QByteArray& data)
{
    // A known extension settles the format before the contents are looked at. "xml" and "list" are
    // accepted here in addition to the extensions listFormatOfFileName() knows.
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    if (suffix == u"opml" || suffix == u"xml")
        return VQListFormat::Opml;
    if (suffix == u"yaml" || suffix == u"yml")
        return VQListFormat::Urlwatch;
    if (suffix == u"txt" || suffix == u"list")
        return VQListFormat::Text;
    // Only the first 4096 bytes are examined. The byte order mark has to go first, or the "<" of
    // an outline file would not stand at the start.
    QByteArray start = data.left(4096);
    if (start.startsWith("\xEF\xBB\xBF"))
        start.remove(0, 3);
    start = start.trimmed();
    if (start.startsWith('<'))
        return VQListFormat::Opml;
    // One line that looks like a job's key or a document separator is enough for urlwatch.
    // Whatever matches nothing, an empty file included, is taken as plain addresses.
    for (const QByteArray& line : start.split('\n')) {
        const QByteArray trimmed = line.trimmed();
        if (trimmed == "---" || trimmed.startsWith("url:") || trimmed.startsWith("name:") ||
            trimmed.startsWith("command:"))
            return VQListFormat::Urlwatch;
    }
    return VQListFormat::Text;
}

VQListImport::Parsed VQListImport::parse(const QByteArray& data, VQListFormat format,
                                         const Progress& progress)
{
    // A file of exactly MaxFileBytes is accepted. This is also where an oversized file read by
    // parseFile() is refused.
    if (data.size() > MaxFileBytes)
        return failure(tr("the file is larger than %1 bytes").arg(MaxFileBytes));
    // Lets the caller cancel before any work is done. For plain text it is the only such chance,
    // as parseText() takes no callback.
    if (progress && !progress(0, data.size()))
        return cancelled();
    switch (format) {
    case VQListFormat::Opml:
        return parseOpml(data, progress);
    case VQListFormat::Urlwatch:
        return parseUrlwatch(data, progress);
    case VQListFormat::Text:
        return parseText(data);
    }
    return failure(tr("unknown list format"));
}

VQListImport::Parsed VQListImport::parseFile(const QString& path,
                                             std::optional<VQListFormat> format,
                                             const Progress& progress)
{
    QFile file(path);
    // Tested before opening, so a folder is refused with a clear message and a FIFO is not opened,
    // which could wait for a writer. A link to a file counts as a file.
    if (!QFileInfo(path).isFile())
        return failure(tr("%1 is not a file").arg(path));
    if (!file.open(QIODevice::ReadOnly))
        return failure(tr("cannot read %1: %2").arg(path, file.errorString()));
    // Reads one byte more than allowed, which is enough for parse() to see that the file is too
    // large without loading all of it.
    const QByteArray data = file.read(MaxFileBytes + 1);
    if (file.error() != QFileDevice::NoError)
        return failure(tr("cannot read %1: %2").arg(path, file.errorString()));
    return parse(data, format ? *format : guessFormat(path, data), progress);
}

namespace {

// What appendTo() would append, without touching the list: the new watchers and their first
// row. The caller holds worker.lock().
VQListImport::Appended planAppend(const VQWatchersWorker& worker, const QList<VQListEntry>& entries)
{
    VQListImport::Appended appended;
    // The present end of the list: the first new watcher will stand in this row.
    appended.firstRow = worker.watchersCount();
    // Holds the addresses in the list and then those accepted from the entries, so repeats within
    // the file are caught too. With "a" listed, the entries a, b, b leave one b to add and an
    // alreadyListed of 2. Addresses must match exactly to count as the same.
    QSet<QString> listed;
    for (qint32 i = 0; i < worker.watchersCount(); ++i)
        if (const VQWatcherPtr watcher = worker.watcherAtIndex(i))
            listed.insert(watcher->url());
    // Points into the caller's entries, which stay in place until this function returns.
    QList<const VQListEntry*> fresh;
    for (const VQListEntry& entry : entries) {
        if (listed.contains(entry.url)) {
            ++appended.alreadyListed;
            continue;
        }
        listed.insert(entry.url);
        fresh.append(&entry);
    }
    // The same caps as every other way in: a list that was saved must load again.
    const VQListLimits& limits = VQListLimits::current();
    // Only new addresses count towards this cap, so bringing in a long list again that is mostly
    // present is not refused for its length.
    if (fresh.size() > limits.maxWatchersPerRequest) {
        appended.refusal =
            QCoreApplication::translate("VQWatchersWorker",
                                        "more than %1 addresses at once; nothing was added")
                .arg(limits.maxWatchersPerRequest);
        // The refusal covers the whole request, so no skipped entries are reported beside it;
        // added is still 0 here.
        appended.alreadyListed = 0;
        return appended;
    }
    // All or nothing: with a cap of 1000 and 990 watchers listed, 20 new addresses are refused
    // rather than 10 of them taken.
    if (worker.watchersCount() + fresh.size() > limits.maxWatchersPerList) {
        appended.refusal =
            QCoreApplication::translate(
                "VQWatchersWorker", "the list would hold more than %1 watchers; nothing was added")
                .arg(limits.maxWatchersPerList);
        appended.alreadyListed = 0;
        return appended;
    }
    for (const VQListEntry* entry : fresh) {
        auto watcher = std::make_shared<VQWatcher>(entry->url, entry->title);
        // Settings are given only to entries that carry some; the other watchers keep those they
        // were made with.
        if (!entry->region.isEmpty() || !entry->ignorePatterns.isEmpty()) {
            VQWatcherSettings settings;
            settings.region = entry->region;
            settings.ignorePatterns = entry->ignorePatterns;
            watcher->setSettings(settings);
        }
        appended.watchers.append(std::move(watcher));
        ++appended.added;
    }
    return appended;
}

} // namespace

VQListImport::Appended VQListImport::appendTo(VQWatchersWorker& worker,
                                              const QList<VQListEntry>& entries)
{
    // Takes no lock itself, so the caller must hold worker.lock() through the planning and the
    // insertions, as planAppend() requires.
    const Appended appended = planAppend(worker, entries);
    // The count is read anew for each watcher, so each goes behind the one before it and the
    // file's order is kept. After a refusal there are no watchers and the list is untouched.
    for (const VQWatcherPtr& watcher : appended.watchers)
        worker.insertWatcher(watcher, worker.watchersCount());
    return appended;
}

VQListImport::Appended VQListImport::appendAnnounced(VQWatchersWorker& worker,
                                                     const QList<VQListEntry>& entries)
{
    Appended appended;
    {
        // Held only while the list is read for the plan; the block ends before insertWatchers() is
        // called.
        const std::lock_guard guard(worker.lock());
        appended = planAppend(worker, entries);
    }
    // The list's rows change only on its own thread, so the row planned is still the end.
    worker.insertWatchers(appended.watchers, appended.firstRow);
    return appended;
}

QString VQListImport::summary(const Parsed& parsed, const Appended& appended)
{
    // Each part below is added only when its count is not zero, so a plain import reads just
    // "Added", the number and a full stop.
    QString line = tr("Added %n watcher(s)", nullptr, appended.added);
    if (appended.alreadyListed > 0)
        line += tr(", skipped %n already in the list", nullptr, appended.alreadyListed);
    if (parsed.otherJobs > 0)
        line += tr(", skipped %n urlwatch job(s) of other kinds (commands, browser jobs)", nullptr,
                   parsed.otherJobs);
    if (parsed.notWebAddresses > 0)
        line += tr(", skipped %n entr(y/ies) whose address is not an http or https address",
                   nullptr, parsed.notWebAddresses);
    if (!parsed.droppedFilters.isEmpty()) {
        // Each name once, in the order met, with its count when it was met more than once.
        QStringList names;
        // Runs parallel to names: counts[i] belongs to names[i]. For css, re.sub, css the result
        // is "css (2), re.sub".
        QList<int> counts;
        for (const QString& name : parsed.droppedFilters) {
            const qsizetype at = names.indexOf(name);
            if (at < 0) {
                names.append(name);
                counts.append(1);
            } else {
                ++counts[at];
            }
        }
        QStringList named;
        // At most 20 different names are shown, then an ellipsis. The number in the sentence still
        // counts all filters left out, repeats included.
        for (qsizetype i = 0; i < names.size() && i < 20; ++i)
            named.append(counts[i] > 1 ? QStringLiteral("%1 (%2)").arg(names[i]).arg(counts[i])
                                       : names[i]);
        if (names.size() > 20)
            named.append(QStringLiteral("…"));
        line += tr(", left out %n urlwatch filter(s) that have no counterpart here: %1", nullptr,
                   int(parsed.droppedFilters.size()))
                    .arg(named.join(QStringLiteral(", ")));
    }
    return line + QLatin1Char('.');
}
