// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "engine/VQVisibleText.h"

#include <QStringView>
#include <QXmlStreamReader>

#include <libxml/HTMLparser.h>

#include <algorithm>
#include <array>

// One pass over the page, left to right. Every search for an end (of a comment, a quoted
// value, a tag, a script) starts where the pass stands and, found or not, the pass moves past
// what it searched, so no character is looked at more than a few times whatever the markup.

namespace {

// Turns a fetched page into the text a reader would see. fromPage() looks at how the page opens
// and tries fromFeed() for XML, falling back to fromHtml() when that yields nothing. fromHtml()
// steps from tag to tag, passing the text between them through appendText(), which decodes
// entities, into an Output that folds blanks and enforces the length limit. fromFeed() writes one
// line per item, and uses fromHtml() for titles that contain markup.
bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f' || c == u'\v' ||
           c == QChar(0x00A0) || (c.unicode() > 0x7F && c.isSpace());
}

bool isAsciiLetter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

bool isAsciiAlnum(QChar c)
{
    return isAsciiLetter(c) || (c >= u'0' && c <= u'9');
}

// The text as it is built: blanks folded, line breaks asked for by elements, at most max
// characters.
class Output
{
public:
    explicit Output(qsizetype max) : m_max(max) {}

    // Breaks and blanks are only noted here and written by put() once another character follows.
    // So any run of them leaves a single separator, and none comes before the first character.
    void breakLine() { m_break = true; }
    void blank() { m_blank = true; }
    bool full() const { return m_text.size() >= m_max; }

    void append(QChar c)
    {
        if (isBlank(c))
            m_blank = true;
        else
            put(QStringView(&c, 1));
    }
    // A code point above U+FFFF goes to put() as a whole pair, so that no separator or limit check
    // comes between its halves.
    void append(char32_t codePoint)
    {
        if (!QChar::requiresSurrogates(codePoint)) {
            append(QChar(char16_t(codePoint)));
            return;
        }
        const std::array<char16_t, 2> pair = {QChar::highSurrogate(codePoint),
                                              QChar::lowSurrogate(codePoint)};
        put(QStringView(pair.data(), 2));
    }

    QString take()
    {
        // put() checks the limit before it adds, so a separator and a surrogate pair can run past
        // it by two: with a limit of 10 and 9 characters held, the text grows to 12 and is cut
        // here.
        if (m_text.size() > m_max)
            m_text.truncate(m_max);
        // The limit may fall inside a surrogate pair; the half left at the end is no character and
        // goes too.
        if (!m_text.isEmpty() && m_text.back().isHighSurrogate())
            m_text.chop(1);
        return std::move(m_text);
    }

private:
    void put(QStringView chars)
    {
        if (full())
            return;
        if (!m_text.isEmpty()) {
            // A break wins over a blank, so "a <p>b" gives "a", a line break and "b", with no
            // blank at the line's end.
            if (m_break)
                m_text += u'\n';
            else if (m_blank)
                m_text += u' ';
        }
        m_break = m_blank = false;
        m_text += chars;
    }

    QString m_text;
    qsizetype m_max;
    bool m_break = false;
    bool m_blank = false;
};

// The character an entity reference at text[at] (the '&') stands for, and the length of the
// reference; nothing when it is no reference (the '&' is then taken as it stands).
struct Entity
{
    char32_t codePoint = 0;
    qsizetype length = 0;
};

// "&#x41;" gives U+0041 and length 6. A numeric reference may lack its semicolon, a named one may
// not, so the "&copy=1" of an address stays text. Length 0 tells the caller that nothing was
// recognised.
Entity entityAt(QStringView text, qsizetype at)
{
    constexpr qsizetype longestName = 32;
    const qsizetype size = text.size();
    qsizetype i = at + 1;
    if (i < size && text[i] == u'#') {
        ++i;
        const bool hex = i < size && (text[i] == u'x' || text[i] == u'X');
        if (hex)
            ++i;
        const qsizetype digitsStart = i;
        char32_t value = 0;
        bool tooLarge = false;
        // The cap on digits keeps a long run from being read to its end as one number; digits
        // beyond it remain as text.
        while (i < size && i - digitsStart < longestName) {
            const char16_t c = text[i].unicode();
            int digit = -1;
            if (c >= u'0' && c <= u'9')
                digit = c - u'0';
            else if (hex && c >= u'a' && c <= u'f')
                digit = c - u'a' + 10;
            else if (hex && c >= u'A' && c <= u'F')
                digit = c - u'A' + 10;
            if (digit < 0)
                break;
            value = value * (hex ? 16 : 10) + char32_t(digit);
            tooLarge = tooLarge || value > 0x10FFFF;
            // Holding the value just above the last code point keeps the next multiplication
            // within 32 bits, however many digits follow.
            if (tooLarge)
                value = 0x110000;
            ++i;
        }
        // "&#;" and "&#x" have no digits and are no references.
        if (i == digitsStart)
            return {};
        if (i < size && text[i] == u';')
            ++i;
        // None of these stands for a character that can be stored, so U+FFFD takes their place and
        // the reference is still used up.
        if (tooLarge || value == 0 || QChar::isSurrogate(value))
            value = QChar::ReplacementCharacter;
        return {value, i - at};
    }
    const qsizetype nameStart = i;
    while (i < size && i - nameStart < longestName && isAsciiAlnum(text[i]))
        ++i;
    if (i == nameStart || i >= size || text[i] != u';')
        return {};
    // The name is ASCII by now, so Latin-1 loses nothing, and the byte array gives the lookup the
    // terminated string it needs.
    const QByteArray name = text.sliced(nameStart, i - nameStart).toLatin1();
    if (const htmlEntityDesc* known =
            htmlEntityLookup(reinterpret_cast<const xmlChar*>(name.constData())))
        return {char32_t(known->value), i + 1 - at};
    if (name == "apos")
        return {U'\'', i + 1 - at};
    return {};
}

// Text between tags: entities decoded, blanks folded (kept as line breaks inside <pre>).
void appendText(Output& out, QStringView text, bool preformatted)
{
    for (qsizetype i = 0; i < text.size() && !out.full();) {
        const QChar c = text[i];
        // When no reference is recognised, control falls through, so the '&' is added as it stands
        // and the pass moves on by one.
        if (c == u'&') {
            const Entity entity = entityAt(text, i);
            if (entity.length > 0) {
                out.append(entity.codePoint);
                i += entity.length;
                continue;
            }
        }
        // Several line feeds in a row still give one break, as Output keeps just a flag. Outside
        // <pre> a line feed is an ordinary blank.
        if (preformatted && c == u'\n')
            out.breakLine();
        else if (c.unicode() == 0)
            out.append(QChar(QChar::ReplacementCharacter));
        else
            out.append(c);
        ++i;
    }
}

// Compares exactly, so the name must already be in lower case, as fromHtml() makes it.
template <std::size_t N> bool isOneOf(QStringView name, const std::array<QStringView, N>& names)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

// Elements that stand on lines of their own.
constexpr std::array<QStringView, 46> blockElements = {
    u"address", u"article",  u"aside",      u"blockquote", u"body",   u"br",      u"caption",
    u"center",  u"dd",       u"details",    u"dialog",     u"dir",    u"div",     u"dl",
    u"dt",      u"fieldset", u"figcaption", u"figure",     u"footer", u"form",    u"frameset",
    u"h1",      u"h2",       u"h3",         u"h4",         u"h5",     u"h6",      u"header",
    u"hgroup",  u"hr",       u"html",       u"legend",     u"li",     u"main",    u"menu",
    u"nav",     u"ol",       u"option",     u"p",          u"pre",    u"section", u"summary",
    u"table",   u"tr",       u"ul",         u"textarea"};
// Elements whose content is no markup and is not shown: skipped up to their end tag.
constexpr std::array<QStringView, 6> hiddenRawElements = {u"script",   u"style",    u"title",
                                                          u"noscript", u"template", u"xmp"};
// Elements that may stand in the head; any other start tag ends it.
constexpr std::array<QStringView, 8> headElements = {u"base",  u"link",   u"meta",     u"title",
                                                     u"style", u"script", u"noscript", u"template"};

} // namespace

// i is the first character not yet dealt with, and each way through the loop moves it forward. For
// "<p>a &amp; b</p><p>c" the result is "a & b", a line break and "c".
QString VQVisibleText::fromHtml(const QString& page, qsizetype maxLength)
{
    const QStringView text(page);
    const qsizetype size = text.size();
    Output out(maxLength);
    // Text is held back while this is set, so stray text between head elements is not shown.
    bool inHead = false;
    // A count and not a flag, so that the end of an inner <pre> does not end the outer one.
    int preDepth = 0;
    qsizetype i = 0;
    while (i < size && !out.full()) {
        const qsizetype lt = text.indexOf(u'<', i);
        const qsizetype textEnd = lt < 0 ? size : lt;
        if (!inHead)
            appendText(out, text.sliced(i, textEnd - i), preDepth > 0);
        if (lt < 0)
            break;
        i = lt;
        const QStringView rest = text.sliced(i);
        // Has to be tested before "<!", which a comment starts with as well; a '>' inside the
        // comment would otherwise end it.
        if (rest.startsWith(u"<!--")) {
            const qsizetype end = text.indexOf(u"-->", i + 4);
            // A comment that is never closed takes the rest of the page with it.
            i = end < 0 ? size : end + 3;
            continue;
        }
        if (rest.startsWith(u"<!") || rest.startsWith(u"<?")) {
            const qsizetype end = text.indexOf(u'>', i + 2);
            i = end < 0 ? size : end + 1;
            continue;
        }
        const bool closing = rest.startsWith(u"</");
        const qsizetype nameStart = i + (closing ? 2 : 1);
        // In "a < b" the '<' has no letter after it. Just that one character is used up, and the
        // next round takes the rest as ordinary text.
        if (nameStart >= size || !isAsciiLetter(text[nameStart])) {
            // A '<' that opens no tag is text.
            if (!inHead)
                appendText(out, text.sliced(i, 1), preDepth > 0);
            ++i;
            continue;
        }
        qsizetype nameEnd = nameStart;
        // Hyphen and colon belong to the name, so <p-list> is not mistaken for <p>.
        while (nameEnd < size &&
               (isAsciiAlnum(text[nameEnd]) || text[nameEnd] == u'-' || text[nameEnd] == u':'))
            ++nameEnd;
        const QString name = text.sliced(nameStart, nameEnd - nameStart).toString().toLower();
        // Past the attributes, minding quoted values: a '>' inside one ends no tag.
        qsizetype j = nameEnd;
        // Set by '=' and kept across blanks, since a quote opens a value only there. In <a
        // title="x>y"> the first '>' is skipped with the value; in <p don't> the apostrophe means
        // nothing and the tag ends at its '>'.
        bool valueNext = false;
        while (j < size && text[j] != u'>') {
            const QChar c = text[j];
            if (valueNext && (c == u'"' || c == u'\'')) {
                const qsizetype close = text.indexOf(c, j + 1);
                j = close < 0 ? size : close + 1;
                valueNext = false;
            } else {
                if (c == u'=')
                    valueNext = true;
                else if (!isBlank(c))
                    valueNext = false;
                ++j;
            }
        }
        // A tag cut off by the end of the page, or by a quote that never closes, ends the pass.
        i = j < size ? j + 1 : size;

        if (closing) {
            if (name == u"head")
                inHead = false;
            else if (name == u"pre" && preDepth > 0)
                --preDepth;
        } else {
            if (name == u"head")
                inHead = true;
            else if (inHead && !isOneOf(name, headElements))
                inHead = false;
            if (name == u"pre")
                ++preDepth;
            // Tested for start tags only; a stray </script> must not make the pass skip on to the
            // next one.
            if (isOneOf(name, hiddenRawElements)) {
                const QString endTag = QStringLiteral("</") + name;
                // The name was put in lower case but the page was not, hence the search that
                // ignores case. Without an end tag the rest of the page is hidden.
                const qsizetype end = text.indexOf(endTag, i, Qt::CaseInsensitive);
                if (end < 0) {
                    i = size;
                } else {
                    const qsizetype close = text.indexOf(u'>', end + endTag.size());
                    i = close < 0 ? size : close + 1;
                }
                continue;
            }
        }
        // Applies to start and end tags alike, so "a<p>b</p>c" gives three lines. Table cells ask
        // for a blank only, which keeps a row on one line.
        if (isOneOf(name, blockElements))
            out.breakLine();
        else if (name == u"td" || name == u"th" || name == u"img")
            out.blank();
    }
    return out.take();
}

// Absent means that the page is no feed, or broke off before its first item, so that fromPage()
// can read it as HTML. A sound feed without items gives empty text instead.
std::optional<QString> VQVisibleText::fromFeed(const QString& page, qsizetype maxLength)
{
    QXmlStreamReader reader(page);
    while (!reader.atEnd() && !reader.isStartElement())
        reader.readNext();
    if (!reader.isStartElement())
        return std::nullopt;
    // name() leaves out the prefix, so <rdf:RDF> is compared as "RDF".
    const QStringView root = reader.name();
    if (root != u"rss" && root != u"feed" && root != u"RDF")
        return std::nullopt;

    const auto folded = [](const QString& text) { return text.simplified(); };
    QStringList lines;
    qsizetype length = 0;
    // Depth below the root, whose start tag is already read: an RSS item inside its channel is at
    // 2 and its title at 3, an Atom entry is at 1.
    int depth = 0;
    // The depth of the item being read, or -1 between items.
    int itemDepth = -1;
    QString title;
    QString link;
    bool linkIsAlternate = false;
    while (!reader.atEnd() && length < maxLength) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::StartElement) {
            ++depth;
            const QStringView name = reader.name();
            // An item element nested in another is not taken for a new one, as itemDepth is
            // already set.
            if (itemDepth < 0 && (name == u"item" || name == u"entry")) {
                itemDepth = depth;
                title.clear();
                link.clear();
                linkIsAlternate = false;
            } else if (itemDepth >= 0 && depth == itemDepth + 1 && name == u"title") {
                // Such a title is markup in escaped form: the XML reader turns "A &lt;b&gt;B" into
                // "A <b>B", and fromHtml() makes "A B" of it.
                const bool html = reader.attributes().value(QLatin1String("type")) == u"html";
                const QString text = reader.readElementText(QXmlStreamReader::IncludeChildElements);
                // readElementText() has read the end tag too, so the loop will not see it and the
                // depth is lowered here. Otherwise the item's end would no longer be recognised.
                --depth;
                title = html ? fromHtml(text, maxLength) : folded(text);
                // Block elements in the title may have produced line breaks, but an item has to
                // stay on one line.
                title.replace(u'\n', u' ');
            } else if (itemDepth >= 0 && depth == itemDepth + 1 && name == u"link") {
                const QXmlStreamAttributes attributes = reader.attributes();
                // Atom gives the address in href, RSS as the element's text. In the href case the
                // element is not read to its end, so its end tag reaches the loop and lowers the
                // depth there.
                if (attributes.hasAttribute(QLatin1String("href"))) {
                    const QStringView rel = attributes.value(QLatin1String("rel"));
                    const bool alternate = rel.isEmpty() || rel == u"alternate";
                    // The first link is taken, then replaced at most once, by the first alternate
                    // one: after rel="self" a rel="alternate" wins, and later links change
                    // nothing.
                    if (link.isEmpty() || (alternate && !linkIsAlternate)) {
                        link = folded(attributes.value(QLatin1String("href")).toString());
                        linkIsAlternate = alternate;
                    }
                } else if (link.isEmpty()) {
                    link = folded(reader.readElementText(QXmlStreamReader::IncludeChildElements));
                    // Counts as the alternate, so that a later link element with an href does not
                    // replace it.
                    linkIsAlternate = true;
                    --depth;
                }
            }
        } else if (token == QXmlStreamReader::EndElement) {
            // The depth is lowered only after this test, so at the item's end tag it still equals
            // the depth noted at its start. The root's end tag arrives at depth 0 and cannot match
            // -1.
            if (depth == itemDepth) {
                QString line = title;
                if (!link.isEmpty())
                    line += (line.isEmpty() ? QString() : QStringLiteral(" \u2014 ")) + link;
                if (!line.isEmpty()) {
                    // The extra one is for the line break that join() puts between lines.
                    length += line.size() + 1;
                    lines.append(line);
                }
                itemDepth = -1;
            }
            --depth;
        }
    }
    // Items read before an XML error are kept, so a feed cut short still gives its first entries.
    if (lines.isEmpty() && reader.hasError())
        return std::nullopt;
    QString text = lines.join(u'\n');
    if (text.size() > maxLength)
        text.truncate(maxLength);
    return text;
}

QString VQVisibleText::fromPage(const QString& page, qsizetype maxLength)
{
    // A feed opens with its XML declaration or its root element.
    QStringView start = QStringView(page).left(4096).trimmed();
    // A byte order mark is not white space to trimmed(), so blanks after it need a second trim.
    if (start.startsWith(QChar(0xFEFF)))
        start = start.sliced(1).trimmed();
    // An XML declaration alone proves no feed: an XHTML page passes this test too, is refused by
    // fromFeed() for its root element, and goes on to fromHtml().
    if (start.startsWith(u"<?xml") || start.startsWith(u"<rss") || start.startsWith(u"<feed") ||
        start.startsWith(u"<rdf:RDF")) {
        if (std::optional<QString> items = fromFeed(page, maxLength))
            return *items;
    }
    return fromHtml(page, maxLength);
}
