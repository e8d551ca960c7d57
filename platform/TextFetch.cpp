// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "platform/TextFetch.h"

#include "platform/HugePageAdvice.h"
#include "platform/MappedFile.h"
#include "platform/TextFetchLimits.h"
#include "platform/Utf8Decoder.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStringDecoder>
#include <QUrl>

#include <curl/curl.h>
#include <unicode/ucnv.h>
#include <unicode/ucnv_cb.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <mutex>

namespace platform {

namespace {

thread_local CancelFlag t_cancelFlag;
// The context a FetchContextScope installed, else none: the thread's own is used.
thread_local FetchContext* t_context = nullptr;

// Process-wide fetch settings. Lock discipline: g_settingsMutex guards g_limits and
// g_connectTo; every fetch copies them once at its start and never holds the lock while
// transferring.
std::mutex g_settingsMutex;
FetchLimits g_limits;
QStringList g_connectTo;

// How many idle connections a fetch context keeps at most (one file descriptor each; up to
// sixteen contexts check at once).
constexpr long kKeptConnections = 32;

// How long the transfer loop sleeps at most before it looks at the cancel flag again.
constexpr int kCancelPollMs = 50;

// Where a meta charset or XML declaration is looked for.
constexpr qsizetype kSniffBytes = 4096;

void initCurlOnce()
{
    // Global initialisation is not thread-safe in every libcurl, so threads that start their first
    // fetch together wait here until one of them has done it.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

bool isCancelled(const CancelFlag& flag)
{
    // Relaxed order is enough because the flag publishes no other data; the reader only has to see
    // it change eventually.
    return flag && flag->load(std::memory_order_relaxed);
}

struct EasyDeleter
{
    void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};
struct MultiDeleter
{
    void operator()(CURLM* handle) const { curl_multi_cleanup(handle); }
};
struct SlistDeleter
{
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
using EasyHandle = std::unique_ptr<CURL, EasyDeleter>;
using MultiHandle = std::unique_ptr<CURLM, MultiDeleter>;
using Slist = std::unique_ptr<curl_slist, SlistDeleter>;

} // namespace

// The easy handle keeps the TLS session cache; the multi handle it runs in keeps the
// connection and name caches. Made on first use, so an idle context costs nothing.
struct FetchContext::Handles
{
    EasyHandle easy;
    MultiHandle multi;
};

namespace {

FetchContext& currentFetchContext()
{
    if (t_context)
        return *t_context;
    thread_local FetchContext own;
    return own;
}

// State shared with libcurl's callbacks for one transfer.
struct Transfer
{
    QByteArray body;
    // Most bytes the body may hold. It must be set before the transfer starts, since the default
    // of 0 refuses the first non-empty chunk.
    qint64 cap = 0;
    // Remembers why writeCallback stopped the transfer: libcurl itself reports only a write error,
    // which would otherwise end up as TransferFailed.
    bool overCap = false;
    CancelFlag cancel;
};

// Called once per chunk, so the test is against the room that is left. With a cap of 100 and 90
// bytes stored, a chunk of 10 is taken and one of 11 is refused whole; the body therefore never
// grows past the cap.
size_t writeCallback(char* data, size_t size, size_t count, void* userdata)
{
    auto* transfer = static_cast<Transfer*>(userdata);
    const size_t bytes = size * count;
    // libcurl hands us decoded bytes here, so a compressed body that inflates beyond the cap
    // stops at the cap, not at its compressed size.
    if (qint64(bytes) > transfer->cap - transfer->body.size()) {
        transfer->overCap = true;
        return 0; // anything other than 'bytes' aborts the transfer
    }
    transfer->body.append(data, qsizetype(bytes));
    return bytes;
}

// A non-zero answer makes libcurl abort the transfer. This notices a cancel while
// curl_multi_perform is still working, between the checks that fetchHttp's own loop makes.
int progressCallback(void* userdata, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    const auto* transfer = static_cast<const Transfer*>(userdata);
    return isCancelled(transfer->cancel) ? 1 : 0;
}

// --- text decoding -----------------------------------------------------------------------

QByteArray normalisedLabel(QByteArray label)
{
    // Trimmed outside the quotes here and inside them below, so that a quoted " UTF-8 " comes out
    // as utf-8.
    label = label.trimmed();
    // A lone quote character is both front and back, so the size test keeps it from being taken
    // for a pair.
    if (label.size() >= 2 && (label.front() == '"' || label.front() == '\'') &&
        label.back() == label.front())
        label = label.mid(1, label.size() - 2).trimmed();
    // Must come before the alias comparison, whose list is in lower case; decodeFetchedText relies
    // on it too when it looks for utf-16 and utf-32.
    label = label.toLower();
    // Browsers read these labels as windows-1252; pages labelled so rely on its printable
    // 0x80-0x9F range (curly quotes, dashes, the euro sign).
    static const char* const latin1Labels[] = {"iso-8859-1", "iso8859-1",  "iso_8859-1", "latin1",
                                               "l1",         "us-ascii",   "ascii",      "cp819",
                                               "ibm819",     "iso-ir-100", "x-cp1252",   "cp1252"};
    for (const char* alias : latin1Labels)
        if (label == alias)
            return QByteArrayLiteral("windows-1252");
    return label;
}

// Bytes that are invalid in the chosen encoding become U+FFFD, as browsers show them: the
// page is still the page, and a watcher still sees it change. (Qt's ICU-backed decoders put
// U+001A there instead, so legacy charsets go through ICU directly.)
void replaceInvalid(const void*, UConverterToUnicodeArgs* args, const char*, int32_t,
                    UConverterCallbackReason reason, UErrorCode* error)
{
    if (reason > UCNV_IRREGULAR)
        return; // reset, close, clone: nothing to write
    // ICU calls this with *error set to the conversion error, and its functions do nothing while a
    // failure is set. Clearing it lets the write below happen and the conversion go on after the
    // bad bytes.
    static const UChar replacement = 0xFFFD;
    *error = U_ZERO_ERROR;
    ucnv_cbToUWriteUChars(args, &replacement, 1, 0, error);
}

std::optional<QString> decodeWithIcu(const QByteArray& label, const QByteArray& body)
{
    UErrorCode error = U_ZERO_ERROR;
    std::unique_ptr<UConverter, decltype(&ucnv_close)> converter(
        ucnv_open(label.constData(), &error), &ucnv_close);
    // U_FAILURE does not count ICU's warnings, so a label that merely earns a warning still gets
    // its converter.
    if (U_FAILURE(error) || !converter)
        return std::nullopt;
    ucnv_setToUCallBack(converter.get(), &replaceInvalid, nullptr, nullptr, nullptr, &error);
    if (U_FAILURE(error))
        return std::nullopt;

    QString text;
    // One UTF-16 unit per byte is enough for single-byte charsets; the 16 spare units keep the
    // size above zero, so doubling it below always gains room.
    text.resize(body.size() + 16);
    const char* source = body.constData();
    const char* const sourceEnd = source + body.size();
    qsizetype written = 0;
    // Each round continues where the last one stopped: source has been advanced by ICU and written
    // counts the units stored. The pointers are worked out anew because resize may move the
    // buffer, and error is reset because ICU would refuse to work with the overflow still set. A
    // 100-byte body starts with 116 units; if those fill up, the text grows to 232 and conversion
    // resumes at unit 116. Flushing in every round is right since source to sourceEnd is always
    // all the remaining input.
    for (;;) {
        UChar* target = reinterpret_cast<UChar*>(text.data()) + written;
        UChar* const targetEnd = reinterpret_cast<UChar*>(text.data()) + text.size();
        error = U_ZERO_ERROR;
        ucnv_toUnicode(converter.get(), &target, targetEnd, &source, sourceEnd, nullptr, true,
                       &error);
        written = target - reinterpret_cast<UChar*>(text.data());
        if (error != U_BUFFER_OVERFLOW_ERROR)
            break;
        text.resize(text.size() * 2);
    }
    if (U_FAILURE(error))
        return std::nullopt;
    // The units after written were never filled by the converter and must not reach the caller.
    text.truncate(written);
    return text;
}

// What a stateless decoder for the encoding answers for body, written into room advised for
// huge pages first; invalid (when given) tells whether it found invalid bytes.
QString decodeWhole(QStringConverter::Encoding encoding, const QByteArray& body,
                    bool* invalid = nullptr)
{
    if (encoding == QStringConverter::Utf8) {
        QString text(body.size() * Utf8Decoder::MaxUnitsPerByte, Qt::Uninitialized);
        adviseHugePages(text.constData(), text.size() * qsizetype(sizeof(QChar)));
        text.truncate(Utf8Decoder::decode(body, reinterpret_cast<char16_t*>(text.data()), invalid));
        return text;
    }
    QStringDecoder decoder(encoding, QStringConverter::Flag::Stateless);
    QString text(decoder.requiredSpace(body.size()), Qt::Uninitialized);
    adviseHugePages(text.constData(), text.size() * qsizetype(sizeof(QChar)));
    const QChar* end = decoder.appendToBuffer(text.data(), body);
    text.truncate(end - text.constData());
    if (invalid)
        *invalid = decoder.hasError();
    return text;
}

// The text of the body in the encoding a charset label names, or absent when the label is
// unknown.
std::optional<QString> decodeAs(const QByteArray& label, const QByteArray& body)
{
    if (label.isEmpty())
        return std::nullopt;
    if (const auto encoding = QStringConverter::encodingForName(label.constData())) {
        if (*encoding != QStringConverter::System && *encoding != QStringConverter::Latin1) {
            // Stateless: the body is all there is, so a sequence cut off at its end is
            // invalid too, not left pending.
            return decodeWhole(*encoding, body);
        }
    }
    return decodeWithIcu(label, body);
}

// For text/html; charset="UTF-8" the loop skips the media type at index 0, splits the next part at
// its equals sign and returns utf-8. The first charset parameter wins; without one the result is
// empty.
QByteArray charsetFromContentType(const QByteArray& contentType)
{
    const QList<QByteArray> parts = contentType.split(';');
    for (qsizetype i = 1; i < parts.size(); ++i) {
        const QByteArray part = parts[i].trimmed();
        const qsizetype eq = part.indexOf('=');
        if (eq > 0 && part.left(eq).trimmed().toLower() == "charset")
            return normalisedLabel(part.mid(eq + 1));
    }
    return {};
}

// Ends an unquoted value. The quotes are in the set because in content="text/html; charset=gbk"
// the value itself has no opening quote and stops at the one that closes the attribute.
bool isLabelEnd(char c)
{
    return c == '"' || c == '\'' || c == ';' || c == '>' || c == '/' || c == ' ' || c == '\t' ||
           c == '\n' || c == '\r' || c == '\f';
}

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

// The value after "name" "=" at pos in text (already lower-cased), or empty.
QByteArray valueAfter(const QByteArray& text, qsizetype pos, qsizetype end)
{
    // pos is just behind the name and end is exclusive, so nothing beyond the tag or declaration
    // is read. For charset = "gbk" the spaces and the equals sign are skipped and gbk is returned.
    while (pos < end && isSpace(text[pos]))
        ++pos;
    // Without an equals sign the word was not an attribute or parameter name, and the caller keeps
    // looking.
    if (pos >= end || text[pos] != '=')
        return {};
    ++pos;
    while (pos < end && isSpace(text[pos]))
        ++pos;
    char quote = 0;
    if (pos < end && (text[pos] == '"' || text[pos] == '\''))
        quote = text[pos++];
    const qsizetype start = pos;
    // A quoted value runs to the same quote character, or to end if that is missing; an unquoted
    // one stops at the first isLabelEnd character.
    while (pos < end && (quote ? text[pos] != quote : !isLabelEnd(text[pos])))
        ++pos;
    return text.mid(start, pos - start);
}

// The charset named by an XML declaration or an HTML meta element near the start.
QByteArray charsetFromMarkup(const QByteArray& body)
{
    // Lower-casing the copy makes all searches below case-insensitive and the returned label lower
    // case; the body itself stays untouched.
    const QByteArray head = body.left(kSniffBytes).toLower();

    qsizetype start = 0;
    while (start < head.size() && isSpace(head[start]))
        ++start;
    if (head.mid(start, 5) == "<?xml") {
        const qsizetype close = head.indexOf("?>", start);
        const qsizetype end = close < 0 ? head.size() : close;
        const qsizetype at = head.indexOf("encoding", start);
        // An "encoding" found behind the closing ?> belongs to the document, not to the
        // declaration. In that case, or when the value is empty, the search goes on with the meta
        // elements.
        if (at >= 0 && at < end) {
            const QByteArray label = valueAfter(head, at + 8, end);
            if (!label.isEmpty())
                return label;
        }
    }

    qsizetype pos = 0;
    // Finds both <meta charset="gbk"> and the http-equiv form with charset=gbk inside its content,
    // because only the word charset is looked for. The limit at < end keeps a match in later
    // markup or script from being taken for this element's.
    while ((pos = head.indexOf("<meta", pos)) >= 0) {
        qsizetype end = head.indexOf('>', pos);
        // The sniffing limit may cut the element short; what there is of it is still searched.
        if (end < 0)
            end = head.size();
        qsizetype at = pos;
        while ((at = head.indexOf("charset", at)) >= 0 && at < end) {
            const QByteArray label = valueAfter(head, at + 7, end);
            if (!label.isEmpty())
                return label;
            // Steps over a "charset" that had no value, such as one inside another word, so the
            // search moves on within the same element and cannot loop.
            at += 7;
        }
        pos = end;
    }
    return {};
}

// Fetched text must never be null: an empty body is an empty page, not a failure.
QString nonNull(QString text)
{
    if (text.isNull())
        return QStringLiteral("");
    return text;
}

} // namespace

QString decodeFetchedText(const QByteArray& body, const QByteArray& contentType)
{
    if (body.isEmpty())
        return QStringLiteral("");

    if (auto text = decodeAs(charsetFromContentType(contentType), body))
        return nonNull(std::move(*text));

    if (const auto bom = QStringConverter::encodingForData(body))
        return nonNull(decodeWhole(*bom, body));

    QByteArray markup = normalisedLabel(charsetFromMarkup(body));
    // A declaration readable as ASCII cannot be telling the truth about UTF-16 or UTF-32.
    if (markup.startsWith("utf-16") || markup.startsWith("utf-32") || markup == "unicode")
        markup = "utf-8";
    if (auto text = decodeAs(markup, body))
        return nonNull(std::move(*text));

    bool invalid = false;
    QString text = decodeWhole(QStringConverter::Utf8, body, &invalid);
    if (!invalid)
        return nonNull(std::move(text));

    if (auto legacy = decodeWithIcu("windows-1252", body))
        return nonNull(std::move(*legacy));
    return nonNull(QString::fromLatin1(body));
}

namespace {

// Leaves text absent, as succeeded leaves the failure kind at None; together they keep the rule
// that exactly one of the two is set.
FetchResult failed(FetchFailure::Kind kind, const QString& detail = {}, int httpStatus = 0)
{
    FetchResult result;
    result.failure.kind = kind;
    result.failure.detail = detail;
    result.failure.httpStatus = httpStatus;
    return result;
}

FetchResult succeeded(QString text)
{
    FetchResult result;
    result.text = std::move(text);
    return result;
}

// The file's bytes read into room of their own, as they come: for files that offer no mapping
// or whose size the system does not know (the kernel's own files), and files that changed
// while mapped.
FetchResult readLocalFile(QFile& file, const FetchLimits& limits)
{
    if (!file.seek(0))
        return failed(FetchFailure::Kind::FileUnreadable, file.errorString());
    // Up to one byte more than the cap, so that a larger file is told apart; read into room
    // of the file's size (advised for huge pages), and on if the file has grown.
    const qint64 wanted = limits.maxDecodedBytes + 1;
    QByteArray body(qBound<qint64>(1, file.size() + 1, wanted), Qt::Uninitialized);
    adviseHugePages(body.constData(), body.size());
    const qint64 got = file.read(body.data(), body.size());
    // Less than asked for: the file ended there.
    const bool filled = got == body.size();
    body.truncate(std::max<qint64>(got, 0));
    if (filled && body.size() < wanted && file.error() == QFileDevice::NoError)
        body += file.read(wanted - body.size());
    if (got < 0 || file.error() != QFileDevice::NoError)
        return failed(FetchFailure::Kind::FileUnreadable, file.errorString());
    if (body.size() > limits.maxDecodedBytes)
        return failed(FetchFailure::Kind::TooLarge, QString::number(limits.maxDecodedBytes));
    return succeeded(decodeFetchedText(body));
}

FetchResult fetchLocalFile(const QUrl& url, const FetchLimits& limits)
{
    if (!url.host().isEmpty() && url.host().compare(u"localhost", Qt::CaseInsensitive) != 0)
        return failed(FetchFailure::Kind::FileUnreadable, QStringLiteral("not on this computer"));
    const QString path = url.toLocalFile();
    // Regular files only: a FIFO or device could block or never end.
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return failed(FetchFailure::Kind::FileUnreadable);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return failed(FetchFailure::Kind::FileUnreadable, file.errorString());
    const qint64 size = file.size();
    if (size > limits.maxDecodedBytes)
        return failed(FetchFailure::Kind::TooLarge, QString::number(limits.maxDecodedBytes));
    // Decoded straight from the file's cached pages: reading the bytes into fresh room first
    // costs a large page more than decoding it.
    if (size > 0) {
        const MappedFile mapped(file.handle(), size);
        if (mapped.isMapped()) {
            QString text = decodeFetchedText(mapped.bytes());
            if (!mapped.lostBytes() && !mapped.fileChanged())
                return succeeded(std::move(text));
        }
    }
    return readLocalFile(file, limits);
}

// Validators longer than this are no one's; they would only make every request larger.
constexpr qsizetype kMaxValidatorBytes = 256;

// The value of the named header of the last response, or empty.
QByteArray responseHeader(CURL* h, const char* name)
{
    curl_header* header = nullptr;
    if (curl_easy_header(h, name, 0, CURLH_HEADER, -1, &header) != CURLHE_OK || !header ||
        !header->value)
        return {};
    return QByteArray(header->value).trimmed();
}

// The strong validators of the last response, from the address that gave it.
FetchValidators strongValidators(CURL* h, const QString& address)
{
    FetchValidators validators;
    const QByteArray tag = responseHeader(h, "ETag");
    if (FetchValidators::isEntityTag(tag))
        validators.entityTag = tag;
    const QByteArray modified = responseHeader(h, "Last-Modified");
    const QByteArray date = responseHeader(h, "Date");
    if (FetchValidators::isHttpDate(modified) && FetchValidators::isHttpDate(date)) {
        const time_t modifiedAt = curl_getdate(modified.constData(), nullptr);
        const time_t dateAt = curl_getdate(date.constData(), nullptr);
        if (dateAt - modifiedAt >= 1)
            validators.lastModified = modified;
    }
    if (!validators.isEmpty())
        validators.address = address;
    return validators;
}

// One transfer. conditional: the validators to send, or null; noCache asks caches on the way
// to pass the request on.
struct HttpAnswer
{
    FetchResult result;
    bool unaskedNotModified = false; // a 304 that does not answer the validators sent
};

// A cookie as a line of the Netscape cookie file that libcurl's cookie engine reads, or empty
// when a field could break the line apart.
QByteArray cookieFileLine(const FetchCookie& cookie)
{
    auto clean = [](const QByteArray& field) {
        return !field.contains('\t') && !field.contains('\n') && !field.contains('\r') &&
               !field.contains('\0');
    };
    const QByteArray domain = cookie.domain.toLower().toUtf8();
    const QByteArray path = cookie.path.isEmpty() ? QByteArrayLiteral("/") : cookie.path.toUtf8();
    if (domain.isEmpty() || cookie.name.isEmpty() || !clean(domain) || !clean(path) ||
        !clean(cookie.name) || !clean(cookie.value) || domain.startsWith('.'))
        return {};
    QByteArray line;
    line += cookie.hostOnly ? domain : '.' + domain;
    line += cookie.hostOnly ? "\tFALSE\t" : "\tTRUE\t";
    line += path;
    line += cookie.secure ? "\tTRUE\t" : "\tFALSE\t";
    line += QByteArray::number(std::max<qint64>(cookie.expiresSecs, 0));
    line += '\t' + cookie.name + '\t' + cookie.value;
    return line;
}

HttpAnswer fetchHttp(const QUrl& url, const FetchLimits& limits, const QStringList& connectTo,
                     const CancelFlag& cancel, const FetchValidators* conditional, bool noCache,
                     const QList<FetchCookie>& cookies)
{
    initCurlOnce();

    // Everything the handles point at is declared first, so it outlives them.
    Transfer transfer;
    transfer.cap = limits.maxDecodedBytes;
    transfer.cancel = cancel;
    const QByteArray encoded = url.toEncoded(QUrl::RemoveFragment);
    const QByteArray userAgent = fetchUserAgent();
    curl_slist* entries = nullptr;
    for (const QString& entry : connectTo) {
        curl_slist* grown = curl_slist_append(entries, entry.toUtf8().constData());
        if (!grown) {
            curl_slist_free_all(entries);
            return {failed(FetchFailure::Kind::TransferFailed, QStringLiteral("out of memory"))};
        }
        entries = grown;
    }
    const Slist connectList(entries);

    curl_slist* headerEntries = nullptr;
    bool headersOk = true;
    auto addHeader = [&](const QByteArray& line) {
        curl_slist* grown = curl_slist_append(headerEntries, line.constData());
        if (grown)
            headerEntries = grown;
        headersOk = headersOk && grown;
    };
    if (conditional && !conditional->entityTag.isEmpty())
        addHeader("If-None-Match: " + conditional->entityTag);
    if (conditional && !conditional->lastModified.isEmpty())
        addHeader("If-Modified-Since: " + conditional->lastModified);
    if (noCache) {
        addHeader("Cache-Control: no-cache");
        addHeader("Pragma: no-cache");
    }
    const Slist headerList(headerEntries);
    if (!headersOk)
        return {failed(FetchFailure::Kind::TransferFailed, QStringLiteral("out of memory"))};

    FetchContext::Handles& handles = currentFetchContext().handles();
    if (!handles.easy)
        handles.easy.reset(curl_easy_init());
    if (!handles.multi) {
        handles.multi.reset(curl_multi_init());
        // libcurl keeps four idle connections for a multi handle with one transfer; a list
        // that goes from site to site needs one per host to find it again.
        if (handles.multi)
            curl_multi_setopt(handles.multi.get(), CURLMOPT_MAXCONNECTS, kKeptConnections);
    }
    if (!handles.easy || !handles.multi)
        return {failed(FetchFailure::Kind::TransferFailed,
                       QStringLiteral("the transfer could not be set up"))};
    char errorBuffer[CURL_ERROR_SIZE] = {};

    CURL* h = handles.easy.get();
    CURLM* multi = handles.multi.get();
    // Every option starts from its default for each fetch; what the handle keeps besides
    // (connections, look-ups, TLS sessions) is what makes the next fetch cheaper. It keeps
    // cookies too, which must not reach another page: they go.
    curl_easy_reset(h);
    curl_easy_setopt(h, CURLOPT_COOKIELIST, "ALL");
    // Whatever happens below, the handle leaves the multi handle and forgets the pointers into
    // this frame.
    struct Detach
    {
        CURLM* multi;
        CURL* easy;
        ~Detach()
        {
            curl_multi_remove_handle(multi, easy);
            // Ends the cookie jar and frees its (empty) file list, which curl_easy_reset
            // would leave behind.
            curl_easy_setopt(easy, CURLOPT_COOKIEFILE, nullptr);
            curl_easy_reset(easy);
        }
    };
    curl_easy_setopt(h, CURLOPT_URL, encoded.constData());
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, errorBuffer);
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(h, CURLOPT_MAXREDIRS, limits.maxRedirects);
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, long(limits.connectTimeout.count()));
    curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, long(limits.transferTimeout.count()));
    curl_easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, limits.lowSpeedBytesPerSecond);
    curl_easy_setopt(h, CURLOPT_LOW_SPEED_TIME, long(limits.lowSpeedTime.count()));
    curl_easy_setopt(h, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(h, CURLOPT_HTTP_VERSION, long(CURL_HTTP_VERSION_2TLS));
    curl_easy_setopt(h, CURLOPT_USERAGENT, userAgent.constData());
    curl_easy_setopt(h, CURLOPT_FAILONERROR, 1L);
    // An in-memory cookie jar for this transfer only: some sites set a cookie on a redirect
    // and loop without it.
    curl_easy_setopt(h, CURLOPT_COOKIEFILE, "");
    // The site's own cookies go into that jar, so that libcurl sends each only to the hosts
    // it matches, on a redirect too.
    const QString host = url.host().toLower();
    for (const FetchCookie& cookie : cookies) {
        if (!cookie.matchesHost(host))
            continue;
        const QByteArray line = cookieFileLine(cookie);
        if (!line.isEmpty())
            curl_easy_setopt(h, CURLOPT_COOKIELIST, line.constData());
    }
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &writeCallback);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, &progressCallback);
    curl_easy_setopt(h, CURLOPT_XFERINFODATA, &transfer);
    curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
    if (connectList)
        curl_easy_setopt(h, CURLOPT_CONNECT_TO, connectList.get());
    if (headerList)
        curl_easy_setopt(h, CURLOPT_HTTPHEADER, headerList.get());

    if (curl_multi_add_handle(multi, h) != CURLM_OK) {
        curl_easy_setopt(h, CURLOPT_COOKIEFILE, nullptr);
        curl_easy_reset(h);
        return {failed(FetchFailure::Kind::TransferFailed,
                       QStringLiteral("the transfer could not be started"))};
    }
    const Detach detach{multi, h};

    // The multi interface lets us wake up every few milliseconds whatever the transfer is
    // doing (resolving, connecting, waiting for a silent server), so cancelling is prompt.
    bool broken = false;
    int running = 1;
    while (running) {
        if (curl_multi_perform(multi, &running) != CURLM_OK) {
            broken = true;
            break;
        }
        if (!running)
            break;
        if (isCancelled(cancel)) {
            broken = true;
            break;
        }
        if (curl_multi_poll(multi, nullptr, 0, kCancelPollMs, nullptr) != CURLM_OK) {
            broken = true;
            break;
        }
    }

    CURLcode result = CURLE_FAILED_INIT;
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(multi, &queued))
        if (message->msg == CURLMSG_DONE && message->easy_handle == h)
            result = message->data.result;

    long status = 0;
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
    long osErrno = 0;
    curl_easy_getinfo(h, CURLINFO_OS_ERRNO, &osErrno);
    const char* contentTypeValue = nullptr;
    curl_easy_getinfo(h, CURLINFO_CONTENT_TYPE, &contentTypeValue);
    const QByteArray contentType(contentTypeValue ? contentTypeValue : "");
    const char* effectiveValue = nullptr;
    curl_easy_getinfo(h, CURLINFO_EFFECTIVE_URL, &effectiveValue);
    const QString effective = QString::fromUtf8(effectiveValue ? effectiveValue : "");

    if (isCancelled(cancel))
        return {failed(FetchFailure::Kind::Cancelled)};
    if (transfer.overCap)
        return {failed(FetchFailure::Kind::TooLarge, QString::number(limits.maxDecodedBytes))};
    if (broken || result != CURLE_OK) {
        FetchResult answer;
        answer.failure = fetchFailureOfTransfer(
            broken && result == CURLE_OK ? int(CURLE_FAILED_INIT) : int(result),
            QString::fromUtf8(errorBuffer, qsizetype(qstrnlen(errorBuffer, sizeof errorBuffer))),
            osErrno, url.host());
        if (answer.failure.kind == FetchFailure::Kind::HttpStatus) {
            answer.failure.httpStatus = int(status);
            answer.failure.detail =
                (QString::number(status) + QLatin1Char(' ') + httpStatusText(int(status)))
                    .trimmed();
        }
        return {answer};
    }
    if (status == 304) {
        // Only an answer to what was asked, from where it was asked, says "as before".
        if (conditional && !conditional->isEmpty() && effective == conditional->address) {
            FetchResult answer;
            answer.notModified = true;
            return {answer};
        }
        HttpAnswer answer{failed(FetchFailure::Kind::HttpStatus,
                                 QStringLiteral("304 ") + httpStatusText(304), 304)};
        answer.unaskedNotModified = true;
        return answer;
    }
    // An error page is not the page's content; a 3xx left here is a redirect that could not
    // be followed (no usable Location), not the page either.
    if (status >= 300)
        return {failed(
            FetchFailure::Kind::HttpStatus,
            (QString::number(status) + QLatin1Char(' ') + httpStatusText(int(status))).trimmed(),
            int(status))};
    FetchResult answer = succeeded(decodeFetchedText(transfer.body, contentType));
    answer.validators = strongValidators(h, effective);
    return {answer};
}

} // namespace

FetchResult fetchTextWithReason(const QString& address, const FetchOptions& options)
{
    const CancelFlag cancel = currentFetchCancelFlag();
    if (isCancelled(cancel))
        return failed(FetchFailure::Kind::Cancelled);

    const QUrl url(address.trimmed(), QUrl::StrictMode);
    if (!url.isValid() || url.isRelative())
        return failed(FetchFailure::Kind::NotWebAddress);

    FetchLimits limits;
    QStringList connectTo;
    {
        std::lock_guard lock(g_settingsMutex);
        limits = g_limits;
        connectTo = g_connectTo;
    }

    const QString scheme = url.scheme(); // QUrl keeps schemes in lower case
    if (scheme == u"http" || scheme == u"https") {
        const FetchValidators* conditional =
            options.validators.isEmpty() ? nullptr : &options.validators;
        HttpAnswer answer =
            fetchHttp(url, limits, connectTo, cancel, conditional, false, options.cookies);
        // A 304 that answers nothing asked: the content is asked for once more, without
        // conditions and past any cache on the way.
        if (answer.unaskedNotModified && !isCancelled(cancel))
            answer = fetchHttp(url, limits, connectTo, cancel, nullptr, true, options.cookies);
        return std::move(answer.result);
    }
    if (scheme == u"file" && options.allowFileScheme)
        return fetchLocalFile(url, limits);
    return failed(FetchFailure::Kind::NotWebAddress);
}

std::optional<QString> fetchText(const QString& address, const FetchOptions& options)
{
    return fetchTextWithReason(address, options).text;
}

bool FetchValidators::isEntityTag(const QByteArray& value)
{
    // entity-tag = opaque-tag, "W/" not allowed: weak tags are not kept.
    if (value.size() < 2 || value.size() > kMaxValidatorBytes || value.front() != '"' ||
        value.back() != '"')
        return false;
    for (qsizetype i = 1; i + 1 < value.size(); ++i) {
        const char c = value[i];
        if (c < 0x21 || c > 0x7E || c == '"')
            return false;
    }
    return true;
}

bool FetchValidators::isHttpDate(const QByteArray& value)
{
    if (value.isEmpty() || value.size() > kMaxValidatorBytes)
        return false;
    for (const char c : value)
        if (c < 0x20 || c > 0x7E)
            return false;
    initCurlOnce();
    return curl_getdate(value.constData(), nullptr) != -1;
}

// Depends on its arguments alone, so it can be called without a transfer. The caller must add the
// HTTP status itself.
FetchFailure fetchFailureOfTransfer(int curlCode, const QString& errorBuffer, long osErrno,
                                    const QString& host)
{
    using Kind = FetchFailure::Kind;
    FetchFailure failure;
    // libcurl's own words when it left any, else its generic text for the code.
    const QString message = errorBuffer.trimmed().isEmpty()
                                ? QString::fromUtf8(curl_easy_strerror(CURLcode(curlCode)))
                                : errorBuffer.trimmed();
    switch (CURLcode(curlCode)) {
    case CURLE_OK:
        return failure;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
        failure.kind = Kind::NameNotFound;
        failure.detail = host;
        return failure;
    case CURLE_COULDNT_CONNECT:
        // Refusal is told apart by the system error alone; for other connect failures that error's
        // text is the detail, or libcurl's message when osErrno is 0.
        if (osErrno == ECONNREFUSED) {
            failure.kind = Kind::ConnectionRefused;
        } else {
            failure.kind = Kind::CouldNotConnect;
            failure.detail =
                osErrno != 0 ? QString::fromLocal8Bit(std::strerror(int(osErrno))) : message;
        }
        return failure;
    // libcurl uses this code for the connect limit, the total limit and the low-speed limit alike.
    case CURLE_OPERATION_TIMEDOUT:
        failure.kind = Kind::TimedOut;
        failure.detail = message;
        return failure;
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS:
    case CURLE_SSL_CRL_BADFILE:
    case CURLE_SSL_SHUTDOWN_FAILED:
    case CURLE_SSL_ENGINE_NOTFOUND:
    case CURLE_SSL_ENGINE_SETFAILED:
    case CURLE_SSL_ENGINE_INITFAILED:
    case CURLE_USE_SSL_FAILED:
        failure.kind = Kind::Tls;
        failure.detail = message;
        return failure;
    case CURLE_HTTP_RETURNED_ERROR:
        failure.kind = Kind::HttpStatus;
        return failure;
    case CURLE_FILESIZE_EXCEEDED:
        failure.kind = Kind::TooLarge;
        return failure;
    case CURLE_TOO_MANY_REDIRECTS:
        failure.kind = Kind::TooManyRedirects;
        return failure;
    case CURLE_UNSUPPORTED_PROTOCOL:
        // The address itself was checked before the transfer: only a redirect gets here.
        failure.kind = Kind::BadRedirect;
        return failure;
    case CURLE_ABORTED_BY_CALLBACK:
        failure.kind = Kind::Cancelled;
        return failure;
    // Also takes CURLE_FAILED_INIT, which fetchHttp passes when the loop broke without a result.
    default:
        failure.kind = Kind::TransferFailed;
        failure.detail = message;
        return failure;
    }
}

QString httpStatusText(int status)
{
    // Holds just statuses from 300 up, those fetchHttp reports as failures; 200 gives an empty
    // text.
    static const QHash<int, const char*> texts = {
        {300, "Multiple Choices"},
        {301, "Moved Permanently"},
        {302, "Found"},
        {303, "See Other"},
        {304, "Not Modified"},
        {305, "Use Proxy"},
        {307, "Temporary Redirect"},
        {308, "Permanent Redirect"},
        {400, "Bad Request"},
        {401, "Unauthorized"},
        {402, "Payment Required"},
        {403, "Forbidden"},
        {404, "Not Found"},
        {405, "Method Not Allowed"},
        {406, "Not Acceptable"},
        {407, "Proxy Authentication Required"},
        {408, "Request Timeout"},
        {409, "Conflict"},
        {410, "Gone"},
        {411, "Length Required"},
        {412, "Precondition Failed"},
        {413, "Content Too Large"},
        {414, "URI Too Long"},
        {415, "Unsupported Media Type"},
        {416, "Range Not Satisfiable"},
        {417, "Expectation Failed"},
        {418, "I'm a teapot"},
        {421, "Misdirected Request"},
        {422, "Unprocessable Content"},
        {423, "Locked"},
        {424, "Failed Dependency"},
        {425, "Too Early"},
        {426, "Upgrade Required"},
        {428, "Precondition Required"},
        {429, "Too Many Requests"},
        {431, "Request Header Fields Too Large"},
        {451, "Unavailable For Legal Reasons"},
        {500, "Internal Server Error"},
        {501, "Not Implemented"},
        {502, "Bad Gateway"},
        {503, "Service Unavailable"},
        {504, "Gateway Timeout"},
        {505, "HTTP Version Not Supported"},
        {506, "Variant Also Negotiates"},
        {507, "Insufficient Storage"},
        {508, "Loop Detected"},
        {510, "Not Extended"},
        {511, "Network Authentication Required"},
    };
    const auto it = texts.constFind(status);
    return it == texts.constEnd() ? QString() : QString::fromLatin1(*it);
}

namespace {

struct KindCode
{
    FetchFailure::Kind kind;
    const char* code;
};

constexpr KindCode kindCodes[] = {
    {FetchFailure::Kind::NotWebAddress, "not-web-address"},
    {FetchFailure::Kind::NameNotFound, "name-not-found"},
    {FetchFailure::Kind::ConnectionRefused, "connection-refused"},
    {FetchFailure::Kind::CouldNotConnect, "could-not-connect"},
    {FetchFailure::Kind::TimedOut, "timed-out"},
    {FetchFailure::Kind::Tls, "tls"},
    {FetchFailure::Kind::HttpStatus, "http-status"},
    {FetchFailure::Kind::TooLarge, "too-large"},
    {FetchFailure::Kind::TooManyRedirects, "too-many-redirects"},
    {FetchFailure::Kind::BadRedirect, "bad-redirect"},
    {FetchFailure::Kind::FileUnreadable, "file-unreadable"},
    {FetchFailure::Kind::Cancelled, "cancelled"},
    {FetchFailure::Kind::RenderFailed, "render-failed"},
    {FetchFailure::Kind::TransferFailed, "transfer-failed"},
};

} // namespace

QString FetchFailure::codeOf(Kind kind)
{
    for (const KindCode& entry : kindCodes)
        if (entry.kind == kind)
            return QString::fromLatin1(entry.code);
    return {};
}

FetchFailure::Kind FetchFailure::kindOfCode(const QString& code)
{
    if (code.isEmpty())
        return Kind::None;
    for (const KindCode& entry : kindCodes)
        if (code == QLatin1String(entry.code))
            return entry.kind;
    // An unknown code still counts as a failure, so a stored failure never turns into success.
    return Kind::TransferFailed;
}

// Scopes nest: the earlier flag is kept and put back by the destructor. They must therefore end in
// reverse order and on the thread that made them, as local variables do. A null flag hides the
// outer one for as long as the scope lives.
FetchCancelScope::FetchCancelScope(CancelFlag flag) : m_previous(t_cancelFlag)
{
    t_cancelFlag = std::move(flag);
}

FetchCancelScope::~FetchCancelScope()
{
    t_cancelFlag = std::move(m_previous);
}

CancelFlag currentFetchCancelFlag()
{
    return t_cancelFlag;
}

FetchContext::FetchContext() : m_handles(std::make_unique<Handles>()) {}

FetchContext::~FetchContext() = default;

FetchContext::Handles& FetchContext::handles()
{
    return *m_handles;
}

FetchContextScope::FetchContextScope(FetchContext& context) : m_previous(t_context)
{
    t_context = &context;
}

FetchContextScope::~FetchContextScope()
{
    t_context = m_previous;
}

// Replaces the whole list; a fetch that is already running keeps the copy it took.
void setFetchConnectTo(const QStringList& entries)
{
    std::lock_guard lock(g_settingsMutex);
    g_connectTo = entries;
}

void internal::setFetchLimitsForTesting(const FetchLimits& limits)
{
    std::lock_guard lock(g_settingsMutex);
    g_limits = limits;
}

FetchLimits internal::currentFetchLimits()
{
    std::lock_guard lock(g_settingsMutex);
    return g_limits;
}

bool FetchCookie::matchesHost(const QString& host) const
{
    const QString wanted = host.toLower();
    const QString own = domain.toLower();
    if (wanted.isEmpty() || own.isEmpty())
        return false;
    if (wanted == own)
        return true;
    if (hostOnly || !wanted.endsWith(QLatin1Char('.') + own))
        return false;
    // An address in numbers has no hosts below it.
    const bool ipv6 = wanted.contains(QLatin1Char(':'));
    const bool ipv4 = std::all_of(wanted.cbegin(), wanted.cend(),
                                  [](QChar c) { return (c >= u'0' && c <= u'9') || c == u'.'; });
    return !ipv6 && !ipv4;
}

qint64 fetchSizeCap()
{
    std::lock_guard lock(g_settingsMutex);
    return g_limits.maxDecodedBytes;
}

QByteArray fetchUserAgent()
{
    // The literals are joined at compile time, so VQ_VERSION_STRING has to be a string literal.
    return QByteArrayLiteral("Vantquill/" VQ_VERSION_STRING);
}

} // namespace platform
