// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "platform/RtfReader.h"

#include <QBuffer>
#include <QHash>
#include <QImageReader>
#include <QStringDecoder>

#include <map>
#include <memory>

namespace platform {
namespace {

// Turns RTF bytes into styled text in one forward pass, without building a document tree. Parser
// keeps a stack of open groups; each starts from its parent's formatting, so closing a brace
// restores what held before, and the current destination decides whether bytes become output, a
// font name, a field instruction, picture data or nothing. Raw bytes are collected and decoded
// when something interrupts them, which must happen before the font, code page or destination
// changes. The font and colour tables are looked up by number when text is added, so they must be
// read before the text that uses them.
enum class Destination
{
    Text,
    Skip,
    FontTable,
    ColorTable,
    FieldInstruction,
    Picture,
    UnicodeAlternatives, // \upr: the ANSI group is skipped, the \ud group read
};

// What a control word means to the parser, with spellings of like effect folded into one value.
// Unknown is also the default in WordInfo, so a failed lookup needs no case of its own.
enum class Word
{
    Unknown,
    // Destinations
    FontTable,
    ColorTable,
    Picture,
    Field,
    FieldInstruction,
    FieldResult,
    ShapePicture,
    UnicodeAlternatives,
    UnicodeDestination,
    SkippedDestination,
    // Document
    Ansi,
    Mac,
    Pc,
    Pca,
    AnsiCodePage,
    DefaultFont,
    // Font table
    FontCharset,
    FontCodePage,
    // Colour table
    Red,
    Green,
    Blue,
    // Characters
    Plain,
    Font,
    FontSize,
    Bold,
    Italic,
    Underline,
    UnderlineNone,
    UnderlineDotted,
    UnderlineDashed,
    UnderlineDashDot,
    UnderlineDashDotDot,
    UnderlineDouble,
    UnderlineThick,
    ColorForeground,
    Hidden,
    // Unicode
    UnicodeChar,
    UnicodeSkip,
    // Text
    Paragraph,
    Line,
    Tab,
    Cell,
    Row,
    Special, // a word that stands for one character
    // Pictures
    PngBlip,
    JpegBlip,
    Binary,
};

struct WordInfo
{
    Word word = Word::Unknown;
    char16_t character = 0; // for Word::Special
};

// Built on the first call and shared by every parser after that. Keys are case-sensitive and have
// no backslash or number. A destination whose text must stay out of the document has to be listed
// here: an unlisted word is ignored and its group's text is still read, unless the word came after
// \*.
const QHash<QByteArray, WordInfo>& wordTable()
{
    static const QHash<QByteArray, WordInfo> table = [] {
        QHash<QByteArray, WordInfo> t;
        t.insert("fonttbl", {Word::FontTable});
        t.insert("colortbl", {Word::ColorTable});
        t.insert("pict", {Word::Picture});
        t.insert("field", {Word::Field});
        t.insert("fldinst", {Word::FieldInstruction});
        t.insert("fldrslt", {Word::FieldResult});
        t.insert("shppict", {Word::ShapePicture});
        t.insert("upr", {Word::UnicodeAlternatives});
        t.insert("ud", {Word::UnicodeDestination});
        // Destinations whose text is not part of the document's text.
        for (const char* name : {"stylesheet",
                                 "info",
                                 "header",
                                 "headerl",
                                 "headerr",
                                 "headerf",
                                 "footer",
                                 "footerl",
                                 "footerr",
                                 "footerf",
                                 "footnote",
                                 "annotation",
                                 "atnid",
                                 "atnauthor",
                                 "atndate",
                                 "atnref",
                                 "atrfstart",
                                 "atrfend",
                                 "atnicn",
                                 "comment",
                                 "xe",
                                 "tc",
                                 "txe",
                                 "rxe",
                                 "bkmkstart",
                                 "bkmkend",
                                 "pn",
                                 "listtable",
                                 "listoverridetable",
                                 "revtbl",
                                 "rsidtbl",
                                 "filetbl",
                                 "xmlnstbl",
                                 "pgdsctbl",
                                 "nonshppict",
                                 "objdata",
                                 "objclass",
                                 "objname",
                                 "themedata",
                                 "colorschememapping",
                                 "latentstyles",
                                 "datastore",
                                 "generator",
                                 "mmathPr",
                                 "private",
                                 "fldtype",
                                 "datafield",
                                 "formfield",
                                 "ftnsep",
                                 "ftnsepc",
                                 "ftncn",
                                 "aftnsep",
                                 "aftnsepc",
                                 "aftncn",
                                 "template",
                                 "userprops",
                                 "docvar",
                                 "shpinst",
                                 "pgptbl",
                                 "protusertbl",
                                 "wgrffmtfilter",
                                 "fchars",
                                 "lchars",
                                 "keycode",
                                 "author",
                                 "operator",
                                 "title",
                                 "subject",
                                 "keywords",
                                 "doccomm",
                                 "company",
                                 "buptim",
                                 "creatim",
                                 "printim",
                                 "revtim",
                                 "falt",
                                 "panose",
                                 "fname",
                                 "fontemb",
                                 "fontfile"})
            t.insert(name, {Word::SkippedDestination});
        t.insert("ansi", {Word::Ansi});
        t.insert("mac", {Word::Mac});
        t.insert("pc", {Word::Pc});
        t.insert("pca", {Word::Pca});
        t.insert("ansicpg", {Word::AnsiCodePage});
        t.insert("deff", {Word::DefaultFont});
        t.insert("fcharset", {Word::FontCharset});
        t.insert("cpg", {Word::FontCodePage});
        t.insert("red", {Word::Red});
        t.insert("green", {Word::Green});
        t.insert("blue", {Word::Blue});
        t.insert("plain", {Word::Plain});
        t.insert("f", {Word::Font});
        t.insert("fs", {Word::FontSize});
        t.insert("b", {Word::Bold});
        t.insert("i", {Word::Italic});
        // Wavy underlines are folded into the plain single underline.
        for (const char* name : {"ul", "ulw", "ulwave", "ulhwave"})
            t.insert(name, {Word::Underline});
        t.insert("ulnone", {Word::UnderlineNone});
        t.insert("uld", {Word::UnderlineDotted});
        t.insert("ulthd", {Word::UnderlineDotted});
        t.insert("uldash", {Word::UnderlineDashed});
        t.insert("ulthdash", {Word::UnderlineDashed});
        t.insert("ulldash", {Word::UnderlineDashed});
        t.insert("uldashd", {Word::UnderlineDashDot});
        t.insert("ulthdashd", {Word::UnderlineDashDot});
        t.insert("uldashdd", {Word::UnderlineDashDotDot});
        t.insert("ulthdashdd", {Word::UnderlineDashDotDot});
        t.insert("uldb", {Word::UnderlineDouble});
        t.insert("ululdbwave", {Word::UnderlineDouble});
        t.insert("ulth", {Word::UnderlineThick});
        t.insert("cf", {Word::ColorForeground});
        t.insert("v", {Word::Hidden});
        t.insert("u", {Word::UnicodeChar});
        t.insert("uc", {Word::UnicodeSkip});
        t.insert("par", {Word::Paragraph});
        // Section and page breaks end the paragraph like \par; the output gets a newline and no
        // other trace of the break.
        t.insert("sect", {Word::Paragraph});
        t.insert("page", {Word::Paragraph});
        t.insert("line", {Word::Line});
        t.insert("tab", {Word::Tab});
        // Tables are flattened: each cell ends in a tab and each row in a newline, so "a\cell
        // b\cell\row" becomes a, tab, b, tab, newline.
        t.insert("cell", {Word::Cell});
        t.insert("nestcell", {Word::Cell});
        t.insert("row", {Word::Row});
        t.insert("nestrow", {Word::Row});
        t.insert("emdash", {Word::Special, u'\u2014'});
        t.insert("endash", {Word::Special, u'\u2013'});
        t.insert("emspace", {Word::Special, u'\u2003'});
        t.insert("enspace", {Word::Special, u'\u2002'});
        t.insert("qmspace", {Word::Special, u'\u2005'});
        t.insert("bullet", {Word::Special, u'\u2022'});
        t.insert("lquote", {Word::Special, u'\u2018'});
        t.insert("rquote", {Word::Special, u'\u2019'});
        t.insert("ldblquote", {Word::Special, u'\u201C'});
        t.insert("rdblquote", {Word::Special, u'\u201D'});
        t.insert("zwj", {Word::Special, u'\u200D'});
        t.insert("zwnj", {Word::Special, u'\u200C'});
        t.insert("zwbo", {Word::Special, u'\u200B'});
        t.insert("ltrmark", {Word::Special, u'\u200E'});
        t.insert("rtlmark", {Word::Special, u'\u200F'});
        t.insert("pngblip", {Word::PngBlip});
        t.insert("jpegblip", {Word::JpegBlip});
        t.insert("bin", {Word::Binary});
        return t;
    }();
    return table;
}

// The code page of a font charset (\fcharsetN); 0 for "the document's code page".
int codePageForCharset(int charset)
{
    // Charset 128, for example, gives 932, which encodingNameForCodePage turns into Shift_JIS. On
    // 0 the font keeps no code page of its own and codePageOfFont falls back to m_codePage.
    switch (charset) {
    case 77:
        return 10000;
    case 128:
        return 932;
    case 129:
        return 949;
    case 134:
        return 936;
    case 136:
        return 950;
    case 161:
        return 1253;
    case 162:
        return 1254;
    case 163:
        return 1258;
    case 177:
        return 1255;
    case 178:
        return 1256;
    case 186:
        return 1257;
    case 204:
        return 1251;
    case 222:
        return 874;
    case 238:
        return 1250;
    case 254:
        return 437;
    case 255:
        return 850;
    default:
        return 0;
    }
}

// Gives the name under which decode() creates and caches a decoder. Numbers in the two long runs
// are spliced into the name, so 850 gives IBM850 and 1251 gives windows-1251.
QByteArray encodingNameForCodePage(int codePage)
{
    switch (codePage) {
    case 65001:
        return "UTF-8";
    case 10000:
        return "macintosh";
    case 932:
        return "Shift_JIS";
    case 936:
        return "GBK";
    case 949:
        return "windows-949";
    case 950:
        return "Big5";
    case 437:
    case 850:
    case 852:
    case 855:
    case 857:
    case 860:
    case 861:
    case 862:
    case 863:
    case 864:
    case 865:
    case 866:
    case 869:
        return "IBM" + QByteArray::number(codePage);
    case 874:
    case 1250:
    case 1251:
    case 1252:
    case 1253:
    case 1254:
    case 1255:
    case 1256:
    case 1257:
    case 1258:
        return "windows-" + QByteArray::number(codePage);
    default:
        // Other numbers are rare or made up; a fixed set also keeps the decoders few.
        return "windows-1252";
    }
}

struct FontEntry
{
    QString family;
    // 0 means the font names no code page, so its text is decoded with the document's.
    int codePage = 0;
};

// The formatting that groups scope: openGroup copies it into the child, and popping the child
// brings the parent's values back untouched.
struct CharState
{
    int font = -1; // -1: the default font (\deff)
    // Font size in half points, as \fs counts it; 24 is 12 points. \plain returns to the same
    // value.
    int halfPoints = 24;
    bool bold = false;
    bool italic = false;
    int underline = UnderlineNone;
    // Index into m_colors, resolved only when attributes are built. An index outside the table
    // leaves the foreground unset.
    int color = 0;
    bool hidden = false;
    std::optional<QUrl> link;
};

// One open brace level. The two group indexes are positions in m_groups; they stay valid for a
// child because enclosing groups cannot be popped before it.
struct Group
{
    CharState chars;
    Destination destination = Destination::Text;
    int unicodeSkip = 1;
    bool starPending = false;      // \* seen: the next word names an optional destination
    bool sawWord = false;          // a control word has been read in this group
    bool unicodeCandidate = false; // child of \upr: read only if it is the \ud group
    // Set only on the group that read \pict. Children inherit the Picture destination but not this
    // flag, so the image is finished once, when the root closes.
    bool pictureRoot = false;
    bool fieldInstructionRoot = false;
    qsizetype fieldGroup = -1;       // index of the enclosing \field group
    qsizetype instructionGroup = -1; // index of the enclosing \fldinst group
    QString instruction;             // the \fldinst text, kept by its root group
    std::optional<QUrl> fieldLink;   // the \field group's link, from its instruction
};

// The link of a HYPERLINK field instruction: HYPERLINK "url" [\l "anchor"] [\o "tip"] ...
std::optional<QUrl> linkFromInstruction(const QString& instruction)
{
    // Tokens and their quoted flags run in parallel. The flag tells a real switch from a quoted
    // argument that happens to begin with a backslash.
    QStringList tokens;
    QList<bool> quoted;
    const QString text = instruction.trimmed();
    qsizetype i = 0;
    while (i < text.size()) {
        const QChar c = text.at(i);
        if (c.isSpace()) {
            ++i;
        } else if (c == QLatin1Char('"')) {
            const qsizetype close = text.indexOf(QLatin1Char('"'), i + 1);
            // A missing closing quote takes the rest of the text; i then lands past the end and
            // the loop stops.
            const qsizetype end = close < 0 ? text.size() : close;
            tokens.append(text.mid(i + 1, end - i - 1));
            quoted.append(true);
            i = end + 1;
        } else {
            qsizetype end = i;
            while (end < text.size() && !text.at(end).isSpace())
                ++end;
            tokens.append(text.mid(i, end - i));
            quoted.append(false);
            i = end;
        }
    }
    // The field name must be the first token and unquoted; other kinds of field give no link.
    if (tokens.isEmpty() || quoted[0] ||
        tokens[0].compare(QLatin1String("HYPERLINK"), Qt::CaseInsensitive) != 0)
        return std::nullopt;
    QString address;
    QString anchor;
    for (qsizetype t = 1; t < tokens.size(); ++t) {
        const QString& token = tokens[t];
        if (!quoted[t] && token.startsWith(QLatin1Char('\\'))) {
            const QString name = token.mid(1).toLower();
            // Switches with an argument; \l names a bookmark in the target.
            if (name == QLatin1String("l") || name == QLatin1String("o") ||
                name == QLatin1String("t")) {
                if (t + 1 < tokens.size()) {
                    if (name == QLatin1String("l"))
                        anchor = tokens[t + 1];
                    // Steps over the argument, so a tooltip or frame name is not mistaken for the
                    // address.
                    ++t;
                }
            }
            continue;
        }
        // The first free token is the address; later ones are ignored.
        if (address.isEmpty())
            address = token;
    }
    // The anchor becomes the fragment: "notes" \l "top" gives notes#top. With no address, \l "top"
    // alone gives #top, a link within the document.
    if (!anchor.isEmpty())
        address += QLatin1Char('#') + anchor;
    if (address.isEmpty())
        return std::nullopt;
    const QUrl url(address);
    if (!url.isValid() || url.isEmpty())
        return std::nullopt;
    return url;
}

bool isHexDigit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Expects a character that isHexDigit accepts; anything else falls through to the upper-case
// branch and gives a meaningless number.
int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return c - 'A' + 10;
}

// Reads one document and is then spent. It keeps a view of the data and a reference to the
// options, so both must outlive run().
class Parser
{
public:
    Parser(QByteArrayView data, const RtfReader::Options& options)
        : m_data(data), m_options(options)
    {}

    // Dispatches on the next byte until the input ends or the document's outermost group closes;
    // bytes after that group are ignored. For a backslash m_pos stays on it, as controlSequence
    // expects. Input that breaks off early still returns what was read so far.
    StyledString run()
    {
        const qsizetype n = m_data.size();
        while (m_pos < n && !m_done) {
            const char c = m_data[m_pos];
            if (c == '{') {
                ++m_pos;
                openGroup();
            } else if (c == '}') {
                ++m_pos;
                closeGroup();
            } else if (c == '\\') {
                controlSequence();
            } else {
                ++m_pos;
                // Raw line breaks in the source carry no text. They are dropped before textByte,
                // so they do not use up a fallback character either.
                if (c == '\r' || c == '\n')
                    continue;
                textByte(c);
            }
        }
        // Input cut off inside a group leaves bytes that no brace or word has flushed.
        flushBytes();
        return m_output;
    }

private:
    // Where text goes at this point. Groups beyond the depth limit have no entry of their own, so
    // the overflow count is tested first; otherwise their text would land in the deepest stored
    // group.
    Destination destination() const
    {
        if (m_overflow > 0 || m_groups.empty())
            return Destination::Skip;
        return m_groups.back().destination;
    }

    Group& top() { return m_groups.back(); }

    // Pushes a group that starts from its parent's formatting, destination and field links. The
    // attribute cache stays valid, since the child's formatting equals the parent's.
    void openGroup()
    {
        // Pending bytes belong to the parent and must be decoded with its font and destination.
        flushBytes();
        // A fallback never reaches across a brace, so any remaining count is dropped here and in
        // closeGroup.
        m_fallbackToSkip = 0;
        // Beyond the limit groups are only counted, not stored. With a limit of 2, a third nested
        // brace raises m_overflow to 1 and its closing brace lowers it to 0, so braces still pair
        // up and reading resumes in the right group.
        if (m_overflow > 0 || int(m_groups.size()) >= m_options.maxGroupDepth) {
            ++m_overflow;
            return;
        }
        if (m_groups.empty()) {
            m_groups.push_back(Group{});
            return;
        }
        // The child is filled in before the push, because push_back may move the vector's storage
        // and leave the parent reference dangling.
        Group child;
        const Group& parent = m_groups.back();
        child.chars = parent.chars;
        child.destination = parent.destination;
        child.unicodeSkip = parent.unicodeSkip;
        child.fieldGroup = parent.fieldGroup;
        child.instructionGroup = parent.instructionGroup;
        if (parent.destination == Destination::UnicodeAlternatives) {
            child.destination = Destination::Skip;
            child.unicodeCandidate = true;
        }
        m_groups.push_back(std::move(child));
    }

    // Finishes whatever the group was collecting, then pops it. All of that work must come before
    // pop_back, which destroys the group that the reference names.
    void closeGroup()
    {
        flushBytes();
        m_fallbackToSkip = 0;
        if (m_overflow > 0) {
            --m_overflow;
            return;
        }
        if (m_groups.empty()) {
            m_done = true;
            return;
        }
        Group& group = m_groups.back();
        if (group.pictureRoot)
            finishPicture(group);
        // The last font entry may lack its closing semicolon; the end of the group commits it
        // instead.
        if (group.destination == Destination::FontTable && !m_pendingFontName.isEmpty())
            commitFont();
        // The instruction is complete only now. Its link is stored on the enclosing \field group,
        // where the \fldrslt group that follows can find it after this one is gone.
        if (group.fieldInstructionRoot && group.fieldGroup >= 0 &&
            group.fieldGroup < qsizetype(m_groups.size()))
            m_groups[group.fieldGroup].fieldLink = linkFromInstruction(group.instruction);
        m_groups.pop_back();
        // The parent's formatting is in force again, so attributes cached for the child no longer
        // fit.
        m_attributesValid = false;
        if (m_groups.empty())
            m_done = true; // the document's group has ended
    }

    // Takes one literal byte, either plain or from an escaped backslash or brace. Bytes for text
    // are only collected, because in a multi-byte code page a single byte may be half a character.
    void textByte(char c)
    {
        if (m_fallbackToSkip > 0) {
            --m_fallbackToSkip;
            return;
        }
        const Destination dest = destination();
        if (dest == Destination::Picture) {
            pictureHexDigit(c);
            return;
        }
        // The components come as control words, so the semicolon that ends an entry is the only
        // byte that counts.
        if (dest == Destination::ColorTable) {
            if (c == ';')
                commitColor();
            return;
        }
        // The semicolon ends the entry. Name bytes must be flushed first, as commitFont uses and
        // then clears the pending name.
        if (dest == Destination::FontTable && c == ';') {
            flushBytes();
            commitFont();
            return;
        }
        // Stray control bytes are dropped; a raw tab is kept as text.
        if (static_cast<unsigned char>(c) < 0x20 && c != '\t')
            return;
        if (dest == Destination::Text || dest == Destination::FontTable ||
            dest == Destination::FieldInstruction)
            m_bytes.append(c);
    }

    // Reads a control word or symbol at m_pos (a backslash).
    void controlSequence()
    {
        const qsizetype n = m_data.size();
        // A lone backslash at the end of the input has nothing to escape; moving to the end stops
        // the main loop.
        if (m_pos + 1 >= n) {
            m_pos = n;
            return;
        }
        const char c = m_data[m_pos + 1];
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) {
            qsizetype p = m_pos + 1;
            const qsizetype nameStart = p;
            while (p < n && ((m_data[p] >= 'a' && m_data[p] <= 'z') ||
                             (m_data[p] >= 'A' && m_data[p] <= 'Z')))
                ++p;
            const qsizetype nameLength = p - nameStart;
            bool hasParameter = false;
            bool negative = false;
            qint64 value = 0;
            // A hyphen is a sign only when a digit follows. Otherwise it is left in place and read
            // as text after the word.
            if (p < n && m_data[p] == '-' && p + 1 < n && m_data[p + 1] >= '0' &&
                m_data[p + 1] <= '9') {
                negative = true;
                ++p;
            }
            while (p < n && m_data[p] >= '0' && m_data[p] <= '9') {
                hasParameter = true;
                // Stops accumulating once the value reaches 2^40, so a long run of digits cannot
                // overflow 64 bits; the remaining digits are still consumed.
                if (value < (qint64(1) << 40))
                    value = value * 10 + (m_data[p] - '0');
                ++p;
            }
            // One space after a word is its delimiter and is swallowed; a second space is text.
            if (p < n && m_data[p] == ' ')
                ++p;
            // Clamping the magnitude before applying the sign keeps both directions within int.
            const qint64 limit = std::numeric_limits<int>::max();
            value = std::min(value, limit);
            const int parameter = int(negative ? -value : value);
            // Must be set before the word is handled, because \bin reads its raw data from m_pos.
            m_pos = p;
            // Control words are at most 32 letters; longer runs are not words we know.
            // The name is looked up in place, without a copy.
            const QByteArray name =
                nameLength <= 32 ? QByteArray::fromRawData(m_data.data() + nameStart, nameLength)
                                 : QByteArray();
            controlWord(name, hasParameter, parameter);
            return;
        }
        m_pos += 2;
        controlSymbol(c);
    }

    // Handles a backslash followed by a non-letter; m_pos is already past both characters.
    void controlSymbol(char c)
    {
        if (c == '\'') {
            const qsizetype n = m_data.size();
            int value = -1;
            if (m_pos + 1 < n && isHexDigit(m_data[m_pos]) && isHexDigit(m_data[m_pos + 1])) {
                // Two hex digits give one byte, not one character: in a Shift_JIS font \'82\'a0
                // collects the bytes 82 and A0, which decode together to U+3042.
                value = hexValue(m_data[m_pos]) * 16 + hexValue(m_data[m_pos + 1]);
                m_pos += 2;
            } else if (m_pos < n && isHexDigit(m_data[m_pos])) {
                ++m_pos; // a lone digit: damaged, dropped
            }
            // An escaped byte counts as one fallback character. The digits were consumed above, so
            // they do not show up as text when the byte is skipped.
            if (m_fallbackToSkip > 0) {
                --m_fallbackToSkip;
                return;
            }
            if (value < 0)
                return;
            const Destination dest = destination();
            if (dest == Destination::Text || dest == Destination::FontTable ||
                dest == Destination::FieldInstruction)
                m_bytes.append(char(value));
            return;
        }
        // Must come before the fallback test below: textByte makes its own, and testing here as
        // well would count the character twice.
        if (c == '\\' || c == '{' || c == '}') {
            textByte(c);
            return;
        }
        if (m_fallbackToSkip > 0) {
            --m_fallbackToSkip;
            return;
        }
        switch (c) {
        case '*':
            if (!m_groups.empty() && m_overflow == 0)
                top().starPending = true;
            break;
        case '~':
            appendCharacter(u'\u00A0');
            break;
        case '_':
            appendCharacter(u'\u2011');
            break;
        // A backslash before a line break means the same as \par.
        case '\n':
        case '\r':
            appendCharacter(u'\n');
            break;
        case '\t':
            appendCharacter(u'\t');
            break;
        default: // \- optional hyphen, \: index subentry, \| formula: nothing to show
            break;
        }
    }

    void controlWord(const QByteArray& name, bool hasParameter, int parameter)
    {
        const auto it = wordTable().constFind(name);
        const WordInfo info = it == wordTable().constEnd() ? WordInfo{} : it.value();

        // \bin data is skipped or read whatever the destination.
        if (info.word == Word::Binary) {
            flushBytes();
            binary(hasParameter ? parameter : 0);
            return;
        }
        // Inside groups too deep to store, words must not touch the deepest stored group.
        if (m_overflow > 0 || m_groups.empty())
            return;
        if (m_fallbackToSkip > 0) {
            // A word that stands for a character can be a fallback; any other word means
            // the writer left the fallback out, so it is not swallowed.
            if (info.word == Word::Special || info.word == Word::Tab) {
                --m_fallbackToSkip;
                return;
            }
            m_fallbackToSkip = 0;
        }
        // Text collected so far was written before this word, so it is decoded before the word can
        // change font, code page or destination.
        flushBytes();
        Group& group = top();
        const bool starred = group.starPending;
        // The star applies to the next word only.
        group.starPending = false;
        const bool firstWord = !group.sawWord;
        group.sawWord = true;

        if (group.unicodeCandidate) {
            group.unicodeCandidate = false;
            if (info.word == Word::UnicodeDestination && firstWord) {
                group.destination = Destination::Text;
                return;
            }
            if (starred) {
                group.destination = Destination::Skip;
                return;
            }
        }
        if (group.destination == Destination::Skip)
            return;

        // Destinations that can be read even after \*. For other words the star means a reader
        // that does not know the destination should skip the whole group, not just the word.
        const bool knownOptional =
            info.word == Word::FieldInstruction || info.word == Word::ShapePicture ||
            info.word == Word::UnicodeDestination || info.word == Word::Picture;
        if (starred && !knownOptional) {
            group.destination = Destination::Skip;
            return;
        }

        const Word word = info.word;
        if (destinationWord(word, group) || documentWord(word, group, hasParameter, parameter) ||
            formattingWord(word, group, hasParameter, parameter))
            return;
        textWord(info, group, hasParameter, parameter);
    }

    // Words that start a destination or a field, or mark the group; true when the word was one.
    bool destinationWord(Word word, Group& group)
    {
        CharState& chars = group.chars;
        switch (word) {
        // Nothing to do, and returning true stops the other handlers. The group keeps its
        // destination, so a picture inside \shppict is read as ordinary content, while its twin in
        // \nonshppict is skipped through the word table.
        case Word::Unknown:
        case Word::UnicodeDestination:
        case Word::ShapePicture:
            return true;
        case Word::SkippedDestination:
            group.destination = Destination::Skip;
            return true;
        case Word::FontTable:
            group.destination = Destination::FontTable;
            return true;
        case Word::ColorTable:
            group.destination = Destination::ColorTable;
            m_colorPending = {};
            return true;
        case Word::Picture:
            // A picture starts only where text would be read. One nested in a font table, a field
            // instruction or another picture is skipped.
            if (group.destination == Destination::Text && m_options.readPictures &&
                !group.pictureRoot) {
                group.destination = Destination::Picture;
                group.pictureRoot = true;
                m_picture = {};
            } else {
                group.destination = Destination::Skip;
            }
            return true;
        case Word::Field:
            // Remembers this group's own index, so its children inherit it and the instruction and
            // result can meet here. A nested field sets its own index in its own group.
            group.fieldGroup = qsizetype(m_groups.size()) - 1;
            group.fieldLink.reset();
            return true;
        case Word::FieldInstruction:
            group.destination = Destination::FieldInstruction;
            // Nested groups inherit instructionGroup, so an instruction split over several
            // formatting groups is gathered in this one.
            group.fieldInstructionRoot = true;
            group.instructionGroup = qsizetype(m_groups.size()) - 1;
            group.instruction.clear();
            return true;
        case Word::FieldResult:
            // Relies on the instruction group having closed already. The link sits in the group's
            // formatting, so it ends when the result group closes.
            if (group.fieldGroup >= 0 && group.fieldGroup < qsizetype(m_groups.size()) &&
                m_groups[group.fieldGroup].fieldLink) {
                chars.link = m_groups[group.fieldGroup].fieldLink;
                m_attributesValid = false;
            }
            return true;
        case Word::UnicodeAlternatives:
            if (group.destination == Destination::Text)
                group.destination = Destination::UnicodeAlternatives;
            return true;
        default:
            return false;
        }
    }

    // Words of the document's header: its code page, default font, font table and colour table.
    bool documentWord(Word word, const Group& group, bool hasParameter, int parameter)
    {
        switch (word) {
        case Word::Ansi:
            m_codePage = 1252;
            return true;
        case Word::Mac:
            m_codePage = 10000;
            return true;
        case Word::Pc:
            m_codePage = 437;
            return true;
        case Word::Pca:
            m_codePage = 850;
            return true;
        // Replaces the page chosen by \ansi and the like when it comes after them, as in
        // \ansi\ansicpg1250. A missing or non-positive number leaves the page alone.
        case Word::AnsiCodePage:
            if (hasParameter && parameter > 0)
                m_codePage = parameter;
            return true;
        case Word::DefaultFont:
            if (hasParameter)
                m_defaultFont = parameter;
            // Text with font -1 takes its family from the default font, so cached attributes may
            // be out of date.
            m_attributesValid = false;
            return true;
        // Fills the code page only if none is set yet, while \cpg below always overwrites. An
        // explicit \cpg therefore wins over the charset in either order.
        case Word::FontCharset:
            if (group.destination == Destination::FontTable && hasParameter) {
                const int codePage = codePageForCharset(parameter);
                if (codePage != 0 && m_pendingFontCodePage == 0)
                    m_pendingFontCodePage = codePage;
            }
            return true;
        case Word::FontCodePage:
            if (group.destination == Destination::FontTable && hasParameter && parameter > 0)
                m_pendingFontCodePage = parameter;
            return true;
        case Word::Red:
        case Word::Green:
        case Word::Blue:
            if (group.destination == Destination::ColorTable) {
                // A missing number counts as 0 and values outside 0 to 255 are clamped, so \red300
                // gives 255.
                const int v = std::clamp(hasParameter ? parameter : 0, 0, 255);
                if (word == Word::Red)
                    m_colorPending.red = v;
                else if (word == Word::Green)
                    m_colorPending.green = v;
                else
                    m_colorPending.blue = v;
                // Tells an explicit black, \red0\green0\blue0, from an entry without components,
                // which stands for the default colour.
                m_colorPending.set = true;
            }
            return true;
        default:
            return false;
        }
    }

    // Character formatting: font, size, weight, slant, underline, colour, hidden text.
    bool formattingWord(Word word, Group& group, bool hasParameter, int parameter)
    {
        CharState& chars = group.chars;
        // A toggle word without a number switches on; 0 switches off. So \b and \b1 start bold and
        // \b0 ends it.
        const int on = hasParameter ? parameter : 1;
        switch (word) {
        // Returns to the CharState defaults but leaves the link alone, since a field result may
        // contain \plain and must remain a link.
        case Word::Plain:
            chars.font = -1;
            chars.halfPoints = 24;
            chars.bold = false;
            chars.italic = false;
            chars.underline = UnderlineNone;
            chars.color = 0;
            chars.hidden = false;
            m_attributesValid = false;
            return true;
        case Word::Font:
            // Inside the font table \f starts a new entry; elsewhere it selects a font. A name
            // still pending belongs to an entry without a semicolon and is committed under its old
            // number first.
            if (group.destination == Destination::FontTable) {
                if (!m_pendingFontName.isEmpty())
                    commitFont();
                m_pendingFontNumber = hasParameter ? parameter : 0;
                m_pendingFontCodePage = 0;
            } else if (hasParameter) {
                chars.font = parameter;
                m_attributesValid = false;
            }
            return true;
        case Word::FontSize:
            // Sizes from 1 to 1638 points, as word processors allow.
            if (hasParameter && parameter > 0)
                chars.halfPoints = std::min(parameter, 3276);
            else
                chars.halfPoints = 24;
            m_attributesValid = false;
            return true;
        case Word::Bold:
            chars.bold = on != 0;
            m_attributesValid = false;
            return true;
        case Word::Italic:
            chars.italic = on != 0;
            m_attributesValid = false;
            return true;
        case Word::Underline:
            chars.underline = on != 0 ? UnderlineSingle : UnderlineNone;
            m_attributesValid = false;
            return true;
        case Word::UnderlineNone:
            chars.underline = UnderlineNone;
            m_attributesValid = false;
            return true;
        case Word::UnderlineDotted:
            chars.underline = on != 0 ? (UnderlineSingle | UnderlinePatternDot) : UnderlineNone;
            m_attributesValid = false;
            return true;
        case Word::UnderlineDashed:
            chars.underline = on != 0 ? (UnderlineSingle | UnderlinePatternDash) : UnderlineNone;
            m_attributesValid = false;
            return true;
        case Word::UnderlineDashDot:
            chars.underline = on != 0 ? (UnderlineSingle | UnderlinePatternDashDot) : UnderlineNone;
            m_attributesValid = false;
            return true;
        case Word::UnderlineDashDotDot:
            chars.underline =
                on != 0 ? (UnderlineSingle | UnderlinePatternDashDotDot) : UnderlineNone;
            m_attributesValid = false;
            return true;
        case Word::UnderlineDouble:
            chars.underline = on != 0 ? UnderlineDouble : UnderlineNone;
            m_attributesValid = false;
            return true;
        case Word::UnderlineThick:
            chars.underline = on != 0 ? UnderlineThick : UnderlineNone;
            m_attributesValid = false;
            return true;
        case Word::ColorForeground:
            // Negative indexes become 0, the same as a missing number.
            chars.color = hasParameter ? std::max(parameter, 0) : 0;
            m_attributesValid = false;
            return true;
        case Word::Hidden:
            // The attribute cache stays valid here: attributesFor does not look at hidden, and
            // appendText tests it each time.
            chars.hidden = on != 0;
            return true;
        default:
            return false;
        }
    }

    // Words that stand for text (characters, breaks, Unicode escapes) or say what a picture holds.
    void textWord(const WordInfo& info, Group& group, bool hasParameter, int parameter)
    {
        switch (info.word) {
        case Word::UnicodeChar:
            // A number out of range is damage; its fallback is then the best there is.
            if (hasParameter && parameter >= -32768 && parameter <= 65535) {
                appendCharacter(char16_t(parameter < 0 ? parameter + 65536 : parameter));
                m_fallbackToSkip = group.unicodeSkip;
            }
            return;
        case Word::UnicodeSkip:
            // Fallbacks are a few characters long; a huge count would swallow the text.
            if (hasParameter)
                group.unicodeSkip = std::clamp(parameter, 0, 16);
            return;
        case Word::Paragraph:
        case Word::Row:
            appendCharacter(u'\n');
            return;
        case Word::Line:
            // U+2028 breaks the line without ending the paragraph.
            appendCharacter(u'\u2028');
            return;
        case Word::Tab:
        case Word::Cell:
            appendCharacter(u'\t');
            return;
        case Word::Special:
            appendCharacter(info.character);
            return;
        case Word::PngBlip:
            // A picture that never names PNG or JPEG keeps an empty format, and finishPicture
            // drops it.
            if (group.destination == Destination::Picture)
                m_picture.format = "png";
            return;
        case Word::JpegBlip:
            if (group.destination == Destination::Picture)
                m_picture.format = "jpeg";
            return;

        default:
            return;
        }
    }

    // \binN: N raw bytes follow; never more than the input holds.
    void binary(int count)
    {
        // A negative count becomes 0 and an oversized one stops at the end of the data, so m_pos
        // never passes the end.
        const qsizetype available = m_data.size() - m_pos;
        const qsizetype length = std::clamp<qsizetype>(count, 0, available);
        // The whole block counts as a single fallback character, whatever its length.
        if (m_fallbackToSkip > 0) {
            --m_fallbackToSkip;
        } else if (destination() == Destination::Picture && !m_picture.tooLarge) {
            // Going over the limit drops the data already held and marks the picture, so later
            // bytes are ignored instead of starting a truncated image.
            if (m_picture.data.size() + length > m_options.maxPictureBytes) {
                m_picture.tooLarge = true;
                m_picture.data.clear();
            } else {
                m_picture.data.append(m_data.sliced(m_pos, length));
            }
        }
        // Runs in every case, because raw bytes may contain braces and backslashes that must not
        // be parsed.
        m_pos += length;
    }

    // Builds picture bytes from pairs of hex digits; spaces and other characters between them are
    // ignored.
    void pictureHexDigit(char c)
    {
        if (!isHexDigit(c) || m_picture.tooLarge)
            return;
        // The first digit of a pair waits here until the second arrives: 4 then f gives 4 * 16 +
        // 15 = 79.
        if (m_picture.highNibble < 0) {
            m_picture.highNibble = hexValue(c);
            return;
        }
        if (m_picture.data.size() >= m_options.maxPictureBytes) {
            m_picture.tooLarge = true;
            m_picture.data.clear();
            return;
        }
        m_picture.data.append(char(m_picture.highNibble * 16 + hexValue(c)));
        m_picture.highNibble = -1;
    }

    // Decodes the collected data and adds it to the output as one object replacement character
    // carrying the image. Any failure leaves the text without the picture and reading goes on.
    void finishPicture(const Group& group)
    {
        // Takes the data out and resets the member at once, so each early return below leaves a
        // clean slate for the next picture.
        Picture picture = std::move(m_picture);
        m_picture = {};
        if (picture.tooLarge || picture.format.isEmpty() || picture.data.isEmpty())
            return;
        QBuffer buffer(&picture.data);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer, picture.format);
        // Four bytes per pixel, turned into the mebibytes Qt expects: 16777216 pixels give 64. The
        // minimum of 1 matters because Qt takes 0 to mean no limit.
        reader.setAllocationLimit(int(std::max<qint64>(1, m_options.maxPicturePixels * 4 >> 20)));
        // The size comes from the image header, so the pixel limits are applied before the costly
        // decoding.
        const QSize size = reader.size();
        if (!size.isValid() || size.isEmpty())
            return;
        // Widened before multiplying, since 50000 by 50000 would overflow int.
        const qint64 pixels = qint64(size.width()) * size.height();
        if (pixels > m_options.maxPicturePixels ||
            m_picturePixels + pixels > m_options.maxTotalPicturePixels)
            return;
        QImage image;
        if (!reader.read(&image) || image.isNull())
            return;
        // Only pictures that decoded count towards the document's total.
        m_picturePixels += pixels;
        TextAttributes attributes = attributesFor(group.chars);
        attributes.attachment = image;
        if (!group.chars.hidden)
            m_output.append(QString(QChar::ObjectReplacementCharacter), attributes);
    }

    // Appends one entry per semicolon, so a colour's index is its position. In
    // {\colortbl;\red255;} index 0 is unset, the default colour, and \cf1 is red.
    void commitColor()
    {
        if (m_colors.size() < 65536)
            m_colors.append(m_colorPending.set ? std::optional<QColor>(QColor(m_colorPending.red,
                                                                              m_colorPending.green,
                                                                              m_colorPending.blue))
                                               : std::nullopt);
        m_colorPending = {};
        m_attributesValid = false;
    }

    // Stores the pending entry and clears it in every case. The first entry for a number wins, and
    // text that no \f preceded has number -1 and is discarded.
    void commitFont()
    {
        if (m_pendingFontNumber >= 0 && m_fonts.size() < 65536 &&
            m_fonts.find(m_pendingFontNumber) == m_fonts.end()) {
            FontEntry entry;
            entry.family = m_pendingFontName.trimmed().left(256);
            entry.codePage = m_pendingFontCodePage;
            m_fonts[m_pendingFontNumber] = entry;
        }
        m_pendingFontName.clear();
        m_pendingFontNumber = -1;
        m_pendingFontCodePage = 0;
        m_attributesValid = false;
    }

    // Font -1 stands for the default font. A font that is unknown or has no code page of its own
    // uses the document's.
    int codePageOfFont(int font) const
    {
        const auto it = m_fonts.find(font < 0 ? m_defaultFont : font);
        if (it != m_fonts.end() && it->second.codePage != 0)
            return it->second.codePage;
        return m_codePage;
    }

    // Decoders are created once per encoding name and reused. An encoding Qt cannot provide gets a
    // windows-1252 decoder under the requested name, so the failed lookup is not repeated.
    QString decode(const QByteArray& bytes, int codePage)
    {
        const QByteArray name = encodingNameForCodePage(codePage);
        auto it = m_decoders.find(name);
        if (it == m_decoders.end()) {
            auto decoder = std::make_unique<QStringDecoder>(name.constData(),
                                                            QStringConverter::Flag::Stateless);
            if (!decoder->isValid())
                decoder = std::make_unique<QStringDecoder>("windows-1252",
                                                           QStringConverter::Flag::Stateless);
            it = m_decoders.emplace(name, std::move(decoder)).first;
        }
        QStringDecoder& decoder = *it->second;
        if (!decoder.isValid())
            return QString::fromLatin1(bytes);
        // Runs are independent: a character cut off at the end of one must not affect the next.
        decoder.resetState();
        return decoder.decode(bytes);
    }

    // Decodes the bytes collected since the last flush into the current destination.
    void flushBytes()
    {
        if (m_bytes.isEmpty())
            return;
        // Moved out and cleared before decoding, so the same bytes cannot be added twice.
        const QByteArray bytes = std::move(m_bytes);
        m_bytes.clear();
        const Destination dest = destination();
        if (dest == Destination::FontTable) {
            // Font names use the entry's own code page, which works because the charset word comes
            // before the name.
            const int codePage = m_pendingFontCodePage != 0 ? m_pendingFontCodePage : m_codePage;
            if (m_pendingFontName.size() < 1024)
                m_pendingFontName += decode(bytes, codePage);
            return;
        }
        if (m_groups.empty())
            return;
        const QString text = decode(bytes, codePageOfFont(top().chars.font));
        appendText(text);
    }

    // Adds a character that needs no decoding. Bytes collected before it are flushed first, which
    // keeps the text in order.
    void appendCharacter(char16_t c)
    {
        flushBytes();
        appendText(QString(QChar(c)));
    }

    // Sends decoded text to the place the current group's destination names. Font names and
    // instructions stop growing once they reach their limit, which bounds what damaged input can
    // pile up.
    void appendText(const QString& text)
    {
        if (m_groups.empty() || m_overflow > 0)
            return;
        Group& group = top();
        if (group.destination == Destination::FontTable) {
            if (m_pendingFontName.size() < 1024)
                m_pendingFontName += text;
            return;
        }
        if (group.destination == Destination::FieldInstruction) {
            const qsizetype root = group.instructionGroup;
            if (root >= 0 && root < qsizetype(m_groups.size()) &&
                m_groups[root].instruction.size() < 4096)
                m_groups[root].instruction += text;
            return;
        }
        if (group.destination != Destination::Text || group.chars.hidden)
            return;
        // Attributes are rebuilt only after something they depend on has changed. Code that
        // changes formatting, the font table, the colour table or the default font must clear the
        // flag.
        if (!m_attributesValid) {
            m_attributes = attributesFor(group.chars);
            m_attributesValid = true;
        }
        m_output.append(text, m_attributes);
    }

    // Resolves font and colour numbers against the tables as they stand now. An unknown font
    // leaves the family empty.
    TextAttributes attributesFor(const CharState& chars) const
    {
        TextAttributes attributes;
        QString family;
        const auto it = m_fonts.find(chars.font < 0 ? m_defaultFont : chars.font);
        if (it != m_fonts.end())
            family = it->second.family;
        QFont font(family, -1, chars.bold ? QFont::Bold : QFont::Normal, chars.italic);
        // Set separately as a floating-point size, since an odd count such as \fs21 is 10.5
        // points.
        font.setPointSizeF(chars.halfPoints / 2.0);
        attributes.font = font;
        if (chars.color >= 0 && chars.color < m_colors.size())
            attributes.foreground = m_colors[chars.color];
        attributes.underlineStyle = chars.underline;
        attributes.link = chars.link;
        return attributes;
    }

    struct Picture
    {
        QByteArray format;
        QByteArray data;
        // First digit of an unfinished pair, or -1 when none is waiting.
        int highNibble = -1;
        bool tooLarge = false;
    };

    struct PendingColor
    {
        int red = 0;
        int green = 0;
        int blue = 0;
        bool set = false;
    };

    QByteArrayView m_data;
    const RtfReader::Options& m_options;
    qsizetype m_pos = 0;
    bool m_done = false;
    // Open groups, outermost first. Fields refer to them by index rather than pointer, because
    // growth may move them.
    std::vector<Group> m_groups;
    qsizetype m_overflow = 0; // groups opened beyond the depth limit, skipped
    int m_fallbackToSkip = 0;
    // Undecoded bytes of the current run; they all share one destination and one font.
    QByteArray m_bytes;

    int m_codePage = 1252;
    int m_defaultFont = 0;
    std::map<int, FontEntry> m_fonts;
    // Number of the font entry being read, or -1 when no \f has started one.
    int m_pendingFontNumber = -1;
    int m_pendingFontCodePage = 0;
    QString m_pendingFontName;
    QList<std::optional<QColor>> m_colors;
    PendingColor m_colorPending;
    std::map<QByteArray, std::unique_ptr<QStringDecoder>> m_decoders; // by encoding name

    Picture m_picture;
    // Pixels of all pictures decoded so far, checked against maxTotalPicturePixels.
    qint64 m_picturePixels = 0;

    TextAttributes m_attributes;
    bool m_attributesValid = false;
    StyledString m_output;
};

} // namespace

// Returns nullopt only when the data, after leading blanks, does not begin with {\rtf. Damaged RTF
// still gives whatever could be read, possibly an empty string.
std::optional<StyledString> RtfReader::read(QByteArrayView data, const Options& options)
{
    qsizetype start = 0;
    while (start < data.size() && (data[start] == ' ' || data[start] == '\t' ||
                                   data[start] == '\r' || data[start] == '\n'))
        ++start;
    const QByteArrayView rest = data.sliced(start);
    if (!rest.startsWith(QByteArrayView("{\\rtf")))
        return std::nullopt;
    Parser parser(rest, options);
    return parser.run();
}

std::optional<StyledString> RtfReader::read(QByteArrayView data)
{
    // The temporary options live until this call returns, which is long enough for the parser that
    // refers to them.
    return read(data, Options{});
}

} // namespace platform
