// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: LGPL-2.1-or-later

#pragma once

#include "platform/PlatformExport.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <atomic>
#include <chrono>
#include <memory>
#include <optional>

namespace platform {

// What an earlier answer said identifies its content, for asking the next time whether it
// changed. Only strong validators are kept: an entity tag not marked weak, and a
// Last-Modified time the answer's Date lies at least a second after (a page changed twice in
// that second would otherwise look unchanged). Bounded in size; plain ASCII.
struct VQ_PLATFORM_EXPORT FetchValidators
{
    QString address;         // the address that answered (after redirects)
    QByteArray entityTag;    // the ETag value, quotes included, or empty
    QByteArray lastModified; // the Last-Modified value as sent, or empty

    bool isEmpty() const { return entityTag.isEmpty() && lastModified.isEmpty(); }
    bool operator==(const FetchValidators&) const = default;

    // Whether the values are ones a fetch could have kept (well formed, within bounds).
    static bool isEntityTag(const QByteArray& value);
    static bool isHttpDate(const QByteArray& value);
};

// A cookie to send with a fetch, as a browser keeps it. Only hosts it domain-matches get it:
// its own host when hostOnly, else that host and the hosts below it; a redirect to another
// site never carries it.
struct FetchCookie
{
    QByteArray name;
    QByteArray value;
    QString domain; // lower case, without a leading dot
    QString path;   // "/" when empty
    bool hostOnly = true;
    bool secure = false;
    qint64 expiresSecs = 0; // seconds since the epoch; 0: until the program ends

    bool operator==(const FetchCookie&) const = default;

    // Whether the cookie belongs to requests to host (domain matching; an IP address only
    // matches itself).
    VQ_PLATFORM_EXPORT bool matchesHost(const QString& host) const;
};

struct FetchOptions
{
    // file:// is accepted only for the address the user gave a watcher, never for a
    // redirect or a discovered feed.
    bool allowFileScheme = false;
    // When given, the request asks with If-None-Match / If-Modified-Since whether the content
    // changed since the answer they came from.
    FetchValidators validators;
    // Cookies of the site (a log-in, say). Those that do not match the address's host are
    // left out; on a redirect only those that match the new host go along.
    QList<FetchCookie> cookies;
};

// Why a fetch gave no text.
struct VQ_PLATFORM_EXPORT FetchFailure
{
    enum class Kind
    {
        None,              // the fetch did not fail
        NotWebAddress,     // no parsable address, or a scheme that is not allowed
        NameNotFound,      // the host name does not resolve; detail: the host
        ConnectionRefused, // nothing listens at the host's port
        CouldNotConnect,   // connecting failed otherwise; detail: the system's reason
        TimedOut,          // connecting or the transfer took too long, or it crawled
        Tls,               // TLS handshake or certificate problem; detail: the problem
        HttpStatus,        // an HTTP status of 300 or more ended it; httpStatus, detail: its text
        TooLarge,          // the page is larger than the size cap; detail: the cap in bytes
        TooManyRedirects,  // more redirects than allowed
        BadRedirect,       // a redirect to an address that is not http or https
        FileUnreadable,    // a file:// address that names no readable regular file
        Cancelled,         // the cancel flag was set
        RenderFailed,      // the page could not be loaded as a browser shows it; detail: why
        TransferFailed,    // anything else; detail: the transfer library's message
    };

    Kind kind = Kind::None;
    QString detail;
    int httpStatus = 0;

    bool operator==(const FetchFailure&) const = default;

    // A short stable name of the kind, for files ("timed-out", "http-status", ...), and back.
    // An unknown name reads as TransferFailed; the empty name as None.
    static QString codeOf(Kind kind);
    static Kind kindOfCode(const QString& code);
};

struct FetchResult
{
    // Absent when failure.kind is not None, or when notModified.
    std::optional<QString> text;
    FetchFailure failure;
    // The server answered 304 to validators given in the options, from the address they
    // came from: the content is the one those validators stand for. Never set otherwise.
    bool notModified = false;
    // The strong validators of a successful HTTP answer (empty when it had none).
    FetchValidators validators;
};

// Loads the resource at the address synchronously and decodes it to text (see
// decodeFetchedText), or answers why not: the address cannot be parsed (QUrl, strict mode),
// the scheme is not allowed, the transfer fails, times out, is cancelled, exceeds the size
// cap, or ends on an HTTP status of 400 or more (or on a 3xx that could not be followed). An
// empty body is an empty, non-null string. Safe to call from any thread.
//
// A 304 counts as "not modified" only when it answers the validators given, from the address
// they came from. Any other 304 (none were sent, or a redirect led elsewhere) says nothing
// about the content, so the page is asked for once more without conditions; a second 304 is
// an HttpStatus failure.
VQ_PLATFORM_EXPORT FetchResult fetchTextWithReason(const QString& address,
                                                   const FetchOptions& options = {});

// The text of fetchTextWithReason, absent on any failure.
VQ_PLATFORM_EXPORT std::optional<QString> fetchText(const QString& address,
                                                    const FetchOptions& options = {});

// The failure that a finished transfer with this libcurl result code stands for. errorBuffer
// is libcurl's error text for the transfer, osErrno the system error of the last connect,
// host the host of the address (for NameNotFound).
VQ_PLATFORM_EXPORT FetchFailure fetchFailureOfTransfer(int curlCode, const QString& errorBuffer,
                                                       long osErrno, const QString& host);

// The standard text of an HTTP status ("Not Found" for 404), or empty for an unknown one.
VQ_PLATFORM_EXPORT QString httpStatusText(int status);

using CancelFlag = std::shared_ptr<std::atomic_bool>;

// While it lives, every fetch on the current thread aborts promptly once the flag is set.
class VQ_PLATFORM_EXPORT FetchCancelScope
{
public:
    explicit FetchCancelScope(CancelFlag flag);
    ~FetchCancelScope();
    FetchCancelScope(const FetchCancelScope&) = delete;
    FetchCancelScope& operator=(const FetchCancelScope&) = delete;

private:
    CancelFlag m_previous;
};

// The cancel flag of the current thread's innermost scope, or null.
VQ_PLATFORM_EXPORT CancelFlag currentFetchCancelFlag();

// What fetches keep between transfers so that the next one to the same host need not start
// over: open connections, name look-ups and TLS sessions. A context serves one thread at a
// time. Each thread has one of its own, used unless a FetchContextScope names another; a
// context kept by a long-lived owner and installed on each new checking thread keeps its
// connections across check cycles. Cookies are never kept from one fetch to the next.
class VQ_PLATFORM_EXPORT FetchContext
{
public:
    FetchContext();
    ~FetchContext();
    FetchContext(const FetchContext&) = delete;
    FetchContext& operator=(const FetchContext&) = delete;

    struct Handles;
    Handles& handles();

private:
    std::unique_ptr<Handles> m_handles;
};

// While it lives, fetches on the current thread use the context given.
class VQ_PLATFORM_EXPORT FetchContextScope
{
public:
    explicit FetchContextScope(FetchContext& context);
    ~FetchContextScope();
    FetchContextScope(const FetchContextScope&) = delete;
    FetchContextScope& operator=(const FetchContextScope&) = delete;

private:
    FetchContext* m_previous;
};

// Process-wide "HOST:PORT:CONNECT-TO-HOST:CONNECT-TO-PORT" entries (libcurl's CONNECT_TO),
// so that tests can serve real host names from 127.0.0.1. Empty by default.
VQ_PLATFORM_EXPORT void setFetchConnectTo(const QStringList& entries);

// The most bytes a fetched page may have (after content decoding); larger ones are TooLarge.
VQ_PLATFORM_EXPORT qint64 fetchSizeCap();

// The User-Agent every fetch sends ("Vantquill/<version>").
VQ_PLATFORM_EXPORT QByteArray fetchUserAgent();

// Decodes a fetched body as the fetch does: the charset of the Content-Type value, else a
// byte-order mark, else a meta charset or XML declaration near the start, else UTF-8 if
// valid, else windows-1252. Bytes invalid in the chosen encoding become U+FFFD. An empty body
// gives an empty, non-null string.
VQ_PLATFORM_EXPORT QString decodeFetchedText(const QByteArray& body,
                                             const QByteArray& contentType = {});

} // namespace platform
