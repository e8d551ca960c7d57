// SPDX-FileCopyrightText: 2026 Quillmark
// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/VQYamlReader.h"

#include <QHash>

#include <yaml.h>

#include <memory>
#include <optional>

namespace {

// The parser and its current event, released however the reading ends.
class Parser
{
public:
    // Nothing is copied from data here: libyaml keeps the pointer and reads from it as events are
    // asked for, so the bytes must outlive this object.
    explicit Parser(QByteArrayView data)
    {
        m_ready = yaml_parser_initialize(&m_parser) != 0;
        // The parser wants a pointer even for no input.
        static const unsigned char nothing = 0;
        if (m_ready)
            yaml_parser_set_input_string(
                &m_parser,
                data.isEmpty() ? &nothing : reinterpret_cast<const unsigned char*>(data.data()),
                size_t(data.size()));
    }
    ~Parser()
    {
        // The event goes before the parser. Only a parser that initialized is deleted, while
        // clearEvent() looks at its own flag.
        clearEvent();
        if (m_ready)
            yaml_parser_delete(&m_parser);
    }
    Parser(const Parser&) = delete;
    Parser& operator=(const Parser&) = delete;

    bool ready() const { return m_ready; }
    // The next event, or null on a parse error.
    const yaml_event_t* next()
    {
        // Releases the event handed out last, so a pointer from next() holds until the following
        // call. Texts needed longer must be copied out first, as textOf() and anchorOf() do.
        clearEvent();
        if (!yaml_parser_parse(&m_parser, &m_event))
            return nullptr;
        m_hasEvent = true;
        return &m_event;
    }
    VQYamlReader::Failure error() const
    {
        QString problem = QString::fromUtf8(m_parser.problem ? m_parser.problem : "bad YAML");
        if (m_parser.context)
            problem = QString::fromUtf8(m_parser.context) + QStringLiteral(", ") + problem;
        return {problem, qint64(m_parser.problem_mark.line) + 1};
    }
    qint64 line() const { return qint64(m_parser.mark.line) + 1; }
    qint64 offset() const { return qint64(m_parser.mark.index); }

private:
    void clearEvent()
    {
        if (m_hasEvent)
            yaml_event_delete(&m_event);
        m_hasEvent = false;
    }

    yaml_parser_t m_parser = {};
    yaml_event_t m_event = {};
    bool m_ready = false;
    bool m_hasEvent = false;
};

QString textOf(const yaml_char_t* text, size_t length)
{
    // Goes by the given length rather than a terminating zero, so a scalar with an escaped NUL
    // inside keeps the text after it.
    return QString::fromUtf8(reinterpret_cast<const char*>(text), qsizetype(length));
}

QString anchorOf(const yaml_char_t* anchor)
{
    // A node without an anchor gives an empty string, which place() takes as nothing to remember.
    return anchor ? QString::fromUtf8(reinterpret_cast<const char*>(anchor)) : QString();
}

// A collection being read, with what its anchor (if any) needs once it is complete.
struct Open
{
    VQYamlNode node;
    QString anchor;
    // documentNodes before the collection itself was counted, so that the difference at its end
    // includes the collection as well as its contents.
    qint64 nodesBefore = 0;
};

// A complete node an anchor names, and how many nodes a copy of it counts.
struct Anchored
{
    std::shared_ptr<const VQYamlNode> node;
    qint64 nodes = 0;
};

} // namespace

bool VQYamlNode::isNull() const
{
    // The plain flag keeps a quoted "null" or "" a text. A default-made node is a plain, empty
    // scalar and therefore null.
    return kind == Kind::Scalar && plain &&
           (text.isEmpty() || text == u"~" || text == u"null" || text == u"Null" ||
            text == u"NULL");
}

const VQYamlNode* VQYamlNode::value(QStringView key) const
{
    if (kind != Kind::Mapping)
        return nullptr;
    const VQYamlNode* found = nullptr;
    // Keys stand at even positions, each followed by its value. The loop runs on after a match so
    // that the last equal key wins: in {a: 1, b: 2, a: 3} the key a gives 3. The pointer leads
    // into items and ends with the node.
    for (size_t i = 0; i + 1 < items.size(); i += 2)
        if (items[i].isScalar() && items[i].text == key)
            found = &items[i + 1];
    return found;
}

bool VQYamlReader::readDocuments(QByteArrayView data, const DocumentHandler& onDocument,
                                 Failure* failure, const Limits& limits, const Progress& progress)
{
    Parser parser(data);
    if (!parser.ready()) {
        *failure = {QStringLiteral("out of memory"), 0};
        return false;
    }
    std::vector<Open> open;
    QHash<QString, Anchored> anchors;
    std::optional<VQYamlNode> root;
    qint64 nodes = 0;
    qint64 documentNodes = 0;
    qint64 aliases = 0;

    const auto fail = [&](const QString& problem) {
        *failure = {problem, parser.line()};
        return false;
    };
    // Counts a node of the document; false when that passes a bound.
    const auto count = [&](qint64 added) {
        // Adds before comparing, so a refused count leaves the totals past the bound; callers must
        // stop reading then, and each does.
        nodes += added;
        documentNodes += added;
        return documentNodes <= limits.maxNodesPerDocument && nodes <= limits.maxNodes;
    };
    const QString tooMany =
        QStringLiteral("more nodes than %1 in a document or %2 in the file, aliases counted")
            .arg(limits.maxNodesPerDocument)
            .arg(limits.maxNodes);
    // Puts a complete node into its collection, or makes it the document.
    const auto place = [&](VQYamlNode node, const QString& anchor, qint64 nodesBefore) {
        // Remembers a copy, as the node itself moves into the tree below. A repeated anchor name
        // replaces the earlier node. For "&a [x, y]" as the whole document documentNodes goes from
        // 0 to 3, so each later *a counts 3 more.
        if (!anchor.isEmpty())
            anchors.insert(anchor,
                           {std::make_shared<const VQYamlNode>(node), documentNodes - nodesBefore});
        if (open.empty())
            root = std::move(node);
        else
            open.back().node.items.push_back(std::move(node));
    };

    constexpr unsigned eventsBetweenProgress = 4096;
    unsigned events = 0;
    for (;;) {
        // Events are counted only when there is a progress to call; the first call comes at the
        // 4096th round, before that event is read.
        if (progress && ++events % eventsBetweenProgress == 0 && !progress(parser.offset())) {
            *failure = {};
            return false;
        }
        const yaml_event_t* event = parser.next();
        if (!event) {
            *failure = parser.error();
            return false;
        }
        switch (event->type) {
        case YAML_STREAM_END_EVENT:
            return true;
        case YAML_DOCUMENT_START_EVENT:
            // Anchors and the per-document counts start afresh, but nodes runs on, since it is
            // held against the bound for the whole stream.
            anchors.clear();
            root.reset();
            documentNodes = 0;
            aliases = 0;
            break;
        case YAML_DOCUMENT_END_EVENT: {
            // The document lives in this block alone, so a handler must copy what it wants to
            // keep. Without a root the handler gets a null scalar.
            const VQYamlNode document = root ? std::move(*root) : VQYamlNode{};
            root.reset();
            anchors.clear();
            if (!onDocument(document, parser.offset())) {
                *failure = {};
                return false;
            }
            break;
        }
        case YAML_ALIAS_EVENT: {
            if (++aliases > limits.maxAliasesPerDocument)
                return fail(QStringLiteral("more than %1 aliases in a document")
                                .arg(limits.maxAliasesPerDocument));
            const auto it = anchors.constFind(anchorOf(event->data.alias.anchor));
            // An anchor is entered once its node is complete, so an alias inside the collection it
            // names is not found, or finds an earlier node of that name. No node can thus contain
            // itself.
            if (it == anchors.constEnd())
                return fail(QStringLiteral("an alias names no anchor before it"));
            // Counted before the copy is made, so an alias that would pass a bound is refused
            // without taking the memory for it.
            if (!count(it->nodes))
                return fail(tooMany);
            place(*it->node, QString(), documentNodes);
            break;
        }
        case YAML_SCALAR_EVENT: {
            const qint64 before = documentNodes;
            if (!count(1))
                return fail(tooMany);
            VQYamlNode scalar;
            scalar.text = textOf(event->data.scalar.value, event->data.scalar.length);
            scalar.plain = event->data.scalar.style == YAML_PLAIN_SCALAR_STYLE;
            place(std::move(scalar), anchorOf(event->data.scalar.anchor), before);
            break;
        }
        case YAML_SEQUENCE_START_EVENT:
        case YAML_MAPPING_START_EVENT: {
            // open holds the collections around this one: with maxDepth 64 the 64th nested
            // collection finds 63 and is read, the 65th is refused.
            if (qsizetype(open.size()) >= limits.maxDepth)
                return fail(QStringLiteral("nested deeper than %1").arg(limits.maxDepth));
            Open collection;
            collection.nodesBefore = documentNodes;
            if (!count(1))
                return fail(tooMany);
            const bool sequence = event->type == YAML_SEQUENCE_START_EVENT;
            collection.node.kind =
                sequence ? VQYamlNode::Kind::Sequence : VQYamlNode::Kind::Mapping;
            collection.anchor = anchorOf(sequence ? event->data.sequence_start.anchor
                                                  : event->data.mapping_start.anchor);
            open.push_back(std::move(collection));
            break;
        }
        case YAML_SEQUENCE_END_EVENT:
        case YAML_MAPPING_END_EVENT: {
            if (open.empty())
                return fail(QStringLiteral("a collection ends that never began"));
            // Taken off the stack before place() runs, because place() puts the node into whatever
            // collection is then on top, which must be the parent.
            Open done = std::move(open.back());
            open.pop_back();
            place(std::move(done.node), done.anchor, done.nodesBefore);
            break;
        }
        case YAML_NO_EVENT:
        case YAML_STREAM_START_EVENT:
            break;
        }
    }
}
