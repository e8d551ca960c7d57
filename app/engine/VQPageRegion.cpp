// SPDX-FileCopyrightText: 2026 Quillmark
// SPDX-License-Identifier: GPL-3.0-or-later

#include "engine/VQPageRegion.h"

#include <QByteArray>
#include <QStringList>

#include <libxml/HTMLparser.h>
#include <libxml/HTMLtree.h>
#include <libxml/xmlerror.h>
#include <libxml/xmlsave.h>
#include <libxml/xpath.h>

#include <memory>
#include <mutex>

namespace {

// ---------------------------------------------------------------------------------------------
// CSS to XPath.

// A string as an XPath literal: XPath has no escapes, so a text holding both quote characters
// is put together with concat().
QString xpathLiteral(const QString& text)
{
    // A literal can be wrapped in whichever quote the text lacks, so concat() is needed only when
    // both kinds occur.
    if (!text.contains(QLatin1Char('\'')))
        return QLatin1Char('\'') + text + QLatin1Char('\'');
    if (!text.contains(QLatin1Char('"')))
        return QLatin1Char('"') + text + QLatin1Char('"');
    // The text is split at each single quote and the quotes go back in as double-quoted literals:
    // a'b"c becomes concat('a', "'", 'b"c'). Empty pieces, from a quote at either end or two in a
    // row, are left out. At least two arguments remain, as concat() demands, because the text also
    // holds a double quote and so has a piece that is not empty.
    QStringList parts;
    const QStringList pieces = text.split(QLatin1Char('\''));
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        if (i > 0)
            parts.append(QStringLiteral("\"'\""));
        if (!pieces.at(i).isEmpty())
            parts.append(QLatin1Char('\'') + pieces.at(i) + QLatin1Char('\''));
    }
    return QStringLiteral("concat(%1)").arg(parts.join(QStringLiteral(", ")));
}

bool isNameStart(QChar c)
{
    // Units above 0x7f pass one by one, so both halves of a surrogate pair are accepted and a
    // character outside the BMP survives in a name.
    return c.isLetter() || c == QLatin1Char('_') || c == QLatin1Char('-') || c.unicode() > 0x7f;
}

bool isNameChar(QChar c)
{
    return isNameStart(c) || c.isDigit();
}

int hexValue(QChar c)
{
    // Only ASCII digits and letters count. The -1 for anything else also covers the null character
    // that peek() gives at the end, so it ends the digit loop in escape().
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return -1;
}

bool isBlank(QChar c)
{
    // A no-break space is not in this set; being above 0x7f, it is read as part of a name instead
    // of separating two selectors.
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n') ||
           c == QLatin1Char('\r') || c == QLatin1Char('\f');
}

// A recursive-descent reader of the selector subset; each method answers absent after
// setting m_error.
class CssReader
{
public:
    // The reader keeps a reference to the selector, not a copy, so the caller's string must
    // outlive it.
    explicit CssReader(const QString& selector) : m_text(selector) {}

    std::optional<QString> read()
    {
        QStringList alternatives;
        for (;;) {
            // complexSelector() begins directly with compound(), which does not accept a leading
            // blank, so blanks after a comma are taken here. A trailing comma leads to compound()
            // at the end of the text and fails there.
            skipBlanks();
            std::optional<QString> path = complexSelector();
            if (!path)
                return std::nullopt;
            alternatives.append(*path);
            if (atEnd())
                break;
            // complexSelector() stops only at the end or at a comma.
            ++m_pos;
        }
        // A CSS list becomes an XPath union, in which an element matched by several alternatives
        // still occurs once: "h1, .x" selects an h1 of class x a single time.
        return alternatives.join(QStringLiteral(" | "));
    }

    QString error() const { return m_error; }

private:
    bool atEnd() const { return m_pos >= m_text.size(); }
    // The null character returned at the end equals none of the characters tested for and starts
    // no name, so callers may compare without asking atEnd() first; they then fall through to
    // unexpected(), which words the error for that case.
    QChar peek() const { return atEnd() ? QChar() : m_text.at(m_pos); }

    bool skipBlanks()
    {
        const qsizetype start = m_pos;
        while (!atEnd() && isBlank(peek()))
            ++m_pos;
        // complexSelector() needs to know whether a blank was there, since a blank between two
        // compounds is itself the descendant combinator.
        return m_pos > start;
    }

    std::nullopt_t fail(const QString& why)
    {
        // The first message wins, so the place where reading went wrong is reported even if a
        // caller fails again on the way out.
        if (m_error.isEmpty())
            m_error = why;
        return std::nullopt;
    }

    std::nullopt_t unexpected()
    {
        if (atEnd())
            return fail(VQPageRegion::tr("the selector ends too early"));
        // Positions are counted from 1 in the text given to the constructor, which xpathOf() has
        // trimmed; leading blanks of the region are therefore not counted.
        return fail(VQPageRegion::tr("unexpected \"%1\" at position %2 of the selector")
                        .arg(peek())
                        .arg(m_pos + 1));
    }

    // One escaped character after a backslash: up to six hexadecimal digits and one blank, or
    // the character itself.
    std::optional<QString> escape()
    {
        ++m_pos; // the backslash
        if (atEnd())
            return unexpected();
        qsizetype digits = 0;
        char32_t code = 0;
        // Six digits give at most 0xffffff, so code cannot overflow before the range check below.
        while (!atEnd() && digits < 6 && hexValue(peek()) >= 0) {
            code = code * 16 + char32_t(hexValue(peek()));
            ++m_pos;
            ++digits;
        }
        if (digits == 0)
            return QString(m_text.at(m_pos++));
        // The blank only ends the number and is not part of the name: "\26 B" gives "&B", while
        // "\26B" is the single character U+026B.
        if (!atEnd() && isBlank(peek()))
            ++m_pos;
        // Zero, surrogates and values past the last code point are not characters; they become the
        // replacement character U+FFFD, so fromUcs4() gets a valid code point.
        if (code == 0 || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff))
            code = 0xfffd;
        return QString::fromUcs4(&code, 1);
    }

    // A name: a type, an attribute, an id or a class. Ids and classes may start with a digit.
    std::optional<QString> name(bool digitFirst)
    {
        QString result;
        while (!atEnd()) {
            const QChar c = peek();
            if (c == QLatin1Char('\\')) {
                const std::optional<QString> escaped = escape();
                if (!escaped)
                    return std::nullopt;
                result += *escaped;
                continue;
            }
            // The stricter test holds only while nothing has been collected. An escape counts as
            // collected, so a type name may begin with an escaped digit and go on with plain ones.
            const bool fits = result.isEmpty() && !digitFirst ? isNameStart(c) : isNameChar(c);
            if (!fits)
                break;
            result += c;
            ++m_pos;
        }
        // An empty name is an error here, so "#", "." and "[a=]" are refused; an empty attribute
        // value has to be written with quotes.
        if (result.isEmpty())
            return unexpected();
        return result;
    }

    std::optional<QString> quoted()
    {
        const QChar quote = peek();
        ++m_pos;
        QString result;
        // Only the quote that opened the value closes it. The other kind is plain text, and the
        // same kind can be included after a backslash, which escape() resolves.
        while (!atEnd() && peek() != quote) {
            if (peek() == QLatin1Char('\\')) {
                const std::optional<QString> escaped = escape();
                if (!escaped)
                    return std::nullopt;
                result += *escaped;
                continue;
            }
            result += peek();
            ++m_pos;
        }
        if (atEnd())
            return fail(VQPageRegion::tr("a quoted value of the selector is not closed"));
        ++m_pos;
        return result;
    }

    // "[name]" or "[name OP value]", as an XPath predicate without its brackets.
    std::optional<QString> attribute()
    {
        ++m_pos; // [
        skipBlanks();
        const std::optional<QString> attributeName = name(false);
        if (!attributeName)
            return std::nullopt;
        // The HTML parser gives attribute names in lower case too, while XPath compares names
        // exactly, so HREF has to become @href. Values keep their case.
        const QString attr = QLatin1Char('@') + attributeName->toLower();
        skipBlanks();
        if (peek() == QLatin1Char(']')) {
            ++m_pos;
            // A bare attribute node set as a predicate is true when the attribute exists, even
            // with an empty value.
            return attr;
        }
        QString op;
        if (peek() == QLatin1Char('=')) {
            op = QStringLiteral("=");
            // The second character must be "=" as well; otherwise the position stays on the first
            // one, which the error then names.
            ++m_pos;
        } else if (QStringLiteral("~|^$*").contains(peek()) && m_pos + 1 < m_text.size() &&
                   m_text.at(m_pos + 1) == QLatin1Char('=')) {
            op = m_text.mid(m_pos, 2);
            m_pos += 2;
        } else {
            return unexpected();
        }
        skipBlanks();
        std::optional<QString> value;
        if (peek() == QLatin1Char('"') || peek() == QLatin1Char('\''))
            value = quoted();
        else
            value = name(true);
        if (!value)
            return std::nullopt;
        skipBlanks();
        if (peek() != QLatin1Char(']'))
            return unexpected();
        ++m_pos;

        const QString literal = xpathLiteral(*value);
        if (op == QLatin1String("="))
            return attr + QLatin1Char('=') + literal;
        if (op == QLatin1String("~="))
            return wordTest(attr, *value);
        // [lang|=en] becomes @lang='en' or starts-with(@lang, 'en-'), which takes "en" and "en-GB"
        // but not "english". The "or" needs no parentheses because compound() puts each predicate
        // in brackets of its own.
        if (op == QLatin1String("|="))
            return QStringLiteral("%1=%2 or starts-with(%1, %3)")
                .arg(attr, literal, xpathLiteral(*value + QLatin1Char('-')));
        // The three substring tests never match an empty value.
        if (value->isEmpty())
            return QStringLiteral("false()");
        if (op == QLatin1String("^="))
            return QStringLiteral("starts-with(%1, %2)").arg(attr, literal);
        // XPath 1.0 has no ends-with(), so the tail is cut out and compared. For ".pdf" the number
        // is 3: in "a.pdf", of length 5, the tail starts at 5 - 3 = 2, XPath counting from 1, and
        // is ".pdf". The literal is filled in last so that a "%" and digit in it are not taken for
        // a placeholder.
        if (op == QLatin1String("$="))
            return QStringLiteral("substring(%1, string-length(%1) - %2) = %3")
                .arg(attr)
                .arg(value->size() - 1)
                .arg(literal);
        return QStringLiteral("contains(%1, %2)").arg(attr, literal);
    }

    // The attribute holds the word among its blank-separated words.
    static QString wordTest(const QString& attr, const QString& word)
    {
        // A word with a space can never be one item of a blank-separated list, and an empty one
        // would otherwise be searched as two spaces.
        if (word.isEmpty() || word.contains(QLatin1Char(' ')))
            return QStringLiteral("false()");
        // The spaces around both sides make it a whole-word test: class "note big" becomes " note
        // big ", which holds " big " but not " bi ". normalize-space() first turns tabs, line
        // breaks and runs of blanks into single spaces.
        return QStringLiteral("contains(concat(' ', normalize-space(%1), ' '), %2)")
            .arg(attr, xpathLiteral(QLatin1Char(' ') + word + QLatin1Char(' ')));
    }

    // A type or "*" followed by id, class and attribute tests, as an XPath step.
    std::optional<QString> compound()
    {
        QString step;
        if (peek() == QLatin1Char('*')) {
            step = QStringLiteral("*");
            ++m_pos;
        } else if (isNameStart(peek()) || peek() == QLatin1Char('\\')) {
            const std::optional<QString> type = name(false);
            if (!type)
                return std::nullopt;
            // The HTML parser gives element names in lower case.
            step = type->toLower();
        }
        // Each test adds one bracketed predicate, and successive predicates must all hold:
        // "p#a[title]" becomes p[@id='a'][@title].
        QString predicates;
        for (;;) {
            const QChar c = peek();
            std::optional<QString> predicate;
            if (c == QLatin1Char('#')) {
                ++m_pos;
                const std::optional<QString> id = name(true);
                if (!id)
                    return std::nullopt;
                predicate = QStringLiteral("@id=") + xpathLiteral(*id);
            } else if (c == QLatin1Char('.')) {
                ++m_pos;
                const std::optional<QString> className = name(true);
                if (!className)
                    return std::nullopt;
                predicate = wordTest(QStringLiteral("@class"), *className);
            } else if (c == QLatin1Char('[')) {
                predicate = attribute();
                if (!predicate)
                    return std::nullopt;
            } else if (c == QLatin1Char(':')) {
                // The name after the colon is collected only for the message, so that
                // "li:first-child" reports ":first-child".
                qsizetype end = m_pos + 1;
                while (end < m_text.size() && isNameChar(m_text.at(end)))
                    ++end;
                return fail(
                    VQPageRegion::tr("pseudo-classes (\"%1\") are not supported; use an XPath "
                                     "region (xpath:…) instead")
                        .arg(m_text.mid(m_pos, end - m_pos)));
            } else {
                break;
            }
            predicates += QLatin1Char('[') + *predicate + QLatin1Char(']');
        }
        // Nothing was read, as with a doubled comma or a ">" without a right side. Refusing this
        // also guarantees that each successful call advances, so the loop in complexSelector()
        // ends.
        if (step.isEmpty() && predicates.isEmpty())
            return unexpected();
        // XPath needs a node test before predicates, so ".note" becomes *[...].
        if (step.isEmpty())
            step = QStringLiteral("*");
        return step + predicates;
    }

    // Compound selectors joined by blanks (descendant) and ">" (child), up to a comma or the
    // end, as an XPath path from anywhere in the document.
    std::optional<QString> complexSelector()
    {
        std::optional<QString> first = compound();
        if (!first)
            return std::nullopt;
        QString path = QStringLiteral("//") + *first;
        for (;;) {
            // Blanks are skipped before looking for a comma or ">" because they may merely
            // surround one: in "ul > li a" the first blank means nothing and the last means
            // descendant, giving //ul/li//a.
            const bool blank = skipBlanks();
            if (atEnd() || peek() == QLatin1Char(','))
                return path;
            QString joint = QStringLiteral("//");
            if (peek() == QLatin1Char('>')) {
                ++m_pos;
                skipBlanks();
                joint = QStringLiteral("/");
            } else if (peek() == QLatin1Char('+') || peek() == QLatin1Char('~')) {
                return fail(VQPageRegion::tr("the sibling combinator \"%1\" is not supported; "
                                             "use an XPath region (xpath:…) instead")
                                .arg(peek()));
            } else if (!blank) {
                // With neither a blank nor a combinator, compound() stopped at a character it
                // cannot use, such as the ")" in "div)".
                return unexpected();
            }
            const std::optional<QString> next = compound();
            if (!next)
                return std::nullopt;
            path += joint + *next;
        }
    }

    const QString& m_text;
    // Index of the next unread UTF-16 unit. Methods that read a part leave it just behind that
    // part.
    qsizetype m_pos = 0;
    QString m_error;
};

// ---------------------------------------------------------------------------------------------
// libxml2.

void ignoreStructuredError(void*, xmlErrorPtr) {}

// libxml2 reports errors through per-thread handlers; pages and expressions come from outside,
// so nothing of that goes to standard error.
void quietLibxml()
{
    static std::once_flag initialised;
    std::call_once(initialised, [] { xmlInitParser(); });
    // This is set on every call, outside call_once, because the handler belongs to the calling
    // thread; set only once, it would leave other threads with the default output. It stays in
    // place on the thread after the call.
    xmlSetStructuredErrorFunc(nullptr, ignoreStructuredError);
}

struct DocFree
{
    void operator()(xmlDoc* doc) const { xmlFreeDoc(doc); }
};
struct ContextFree
{
    void operator()(xmlXPathContext* context) const { xmlXPathFreeContext(context); }
};
struct CompiledFree
{
    void operator()(xmlXPathCompExpr* expression) const { xmlXPathFreeCompExpr(expression); }
};
struct ObjectFree
{
    void operator()(xmlXPathObject* object) const { xmlXPathFreeObject(object); }
};
struct BufferFree
{
    void operator()(xmlBuffer* buffer) const { xmlBufferFree(buffer); }
};

QString fromXml(const xmlChar* text)
{
    // The text is copied and not freed; strings that libxml2 allocated remain the caller's to
    // release with xmlFree().
    return text ? QString::fromUtf8(reinterpret_cast<const char*>(text)) : QString();
}

// An element as the page holds it, tags and all, in UTF-8 (not as character references).
QString outerHtml(xmlDoc* doc, xmlNode* node)
{
    const std::unique_ptr<xmlBuffer, BufferFree> buffer(xmlBufferCreate());
    if (!buffer)
        return {};
    xmlOutputBuffer* output = xmlOutputBufferCreateBuffer(buffer.get(), nullptr);
    if (!output)
        return {};
    htmlNodeDumpFormatOutput(output, doc, node, "UTF-8", 0);
    // Closing flushes what is still pending into buffer and frees output but not buffer, so it has
    // to come before the content is read.
    xmlOutputBufferClose(output);
    return QString::fromUtf8(reinterpret_cast<const char*>(xmlBufferContent(buffer.get())),
                             xmlBufferLength(buffer.get()));
}

QString nodeText(xmlDoc* doc, xmlNode* node)
{
    // Elements keep their markup, while attributes, text nodes and comments give their bare
    // content: //a/@href yields the address alone, without the attribute name or quotes.
    if (node->type == XML_ELEMENT_NODE)
        return outerHtml(doc, node);
    xmlChar* content = xmlNodeGetContent(node);
    const QString text = fromXml(content);
    xmlFree(content);
    return text;
}

} // namespace

std::optional<QString> VQPageRegion::xpathOf(const QString& region, QString* error)
{
    const QString trimmed = region.trimmed();
    // error may be null when the caller wants no reason. It is written only on failure and left as
    // it was on success.
    auto failWith = [error](const QString& why) -> std::optional<QString> {
        if (error)
            *error = why;
        return std::nullopt;
    };
    if (trimmed.startsWith(xpathPrefix)) {
        const QString expression = trimmed.mid(xpathPrefix.size()).trimmed();
        if (expression.isEmpty())
            return failWith(tr("the XPath expression is empty"));
        // The expression is returned unchecked; its syntax is tested in select() when it is
        // compiled.
        return expression;
    }
    if (trimmed.isEmpty())
        return failWith(tr("the selector is empty"));
    CssReader reader(trimmed);
    const std::optional<QString> xpath = reader.read();
    if (!xpath)
        return failWith(reader.error());
    return xpath;
}

VQPageRegion::Selection VQPageRegion::select(const QString& html, const QString& region)
{
    Selection selection;
    // Three outcomes leave this function: error set for an unusable region, text set for a result,
    // and neither set when nothing matched.
    const std::optional<QString> xpath = xpathOf(region, &selection.error);
    if (!xpath)
        return selection;

    quietLibxml();
    const QByteArray expression = xpath->toUtf8();
    // Compiling comes before parsing, so a malformed expression is reported whatever the page
    // holds and without the cost of reading it.
    const std::unique_ptr<xmlXPathCompExpr, CompiledFree> compiled(
        xmlXPathCompile(reinterpret_cast<const xmlChar*>(expression.constData())));
    if (!compiled) {
        selection.error = tr("not a valid XPath expression: %1").arg(*xpath);
        return selection;
    }

    // The page is already decoded text and is encoded afresh here, so UTF-8 is named explicitly
    // below; a charset declared in the page itself would describe the bytes it was fetched as. The
    // length parameter is an int, hence the cap at INT_MAX bytes.
    const QByteArray page = html.toUtf8();
    const std::unique_ptr<xmlDoc, DocFree> doc(htmlReadMemory(
        page.constData(), int(qMin<qsizetype>(page.size(), INT_MAX)), nullptr, "UTF-8",
        HTML_PARSE_RECOVER | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_NONET |
            HTML_PARSE_COMPACT));
    if (!doc)
        return selection; // nothing to match in
    const std::unique_ptr<xmlXPathContext, ContextFree> context(xmlXPathNewContext(doc.get()));
    if (!context)
        return selection;
    // The node set in the result points into doc and does not own its elements. Locals are
    // destroyed in reverse order, so result and context go before the document they refer to; keep
    // doc declared first.
    const std::unique_ptr<xmlXPathObject, ObjectFree> result(
        xmlXPathCompiledEval(compiled.get(), context.get()));
    // An expression can compile and still fail here, for instance when it calls a function that
    // does not exist.
    if (!result) {
        selection.error = tr("the XPath expression cannot be evaluated: %1").arg(*xpath);
        return selection;
    }

    switch (result->type) {
    case XPATH_NODESET: {
        const xmlNodeSet* nodes = result->nodesetval;
        if (!nodes || nodes->nodeNr == 0)
            return selection;
        QStringList pieces;
        // Each matched node is written out in full, so nested matches repeat: a div inside another
        // matched div appears within the outer one and again as its own piece.
        for (int i = 0; i < nodes->nodeNr; ++i)
            pieces.append(nodeText(doc.get(), nodes->nodeTab[i]));
        selection.text = pieces.join(QLatin1Char('\n'));
        return selection;
    }
    case XPATH_STRING:
    case XPATH_NUMBER:
    case XPATH_BOOLEAN: {
        // Expressions need not select nodes: count(//p) gives a number such as "3", and a
        // comparison gives "true" or "false". The cast allocates a new string and leaves result
        // untouched, so both are released separately.
        xmlChar* value = xmlXPathCastToString(result.get());
        selection.text = fromXml(value);
        xmlFree(value);
        if (selection.text->isNull())
            selection.text = QString(QLatin1String(""));
        return selection;
    }
    // XPath 1.0 has only the four types above; other result kinds of libxml2 are treated like no
    // match.
    default:
        return selection;
    }
}
