#pragma once

#include "platform/PlatformExport.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <atomic>
#include <chrono>
#include <memory>
#include <optional>

namespace platform {

struct FetchOptions
{
    // file:// is accepted only for the address the user gave a watcher, never for a
    // redirect or a discovered feed.
    bool allowFileScheme = false;
};

// Loads the resource at the address synchronously and decodes it to text (see
// decodeFetchedText). Absent when the address cannot be parsed (QUrl, strict mode), the scheme
// is not allowed, the transfer fails, times out, is cancelled, exceeds the size cap, or ends
// on an HTTP status of 400 or more (or on a 3xx that could not be followed). An empty body is
// an empty, non-null string. Safe to call from any thread; one transfer per call.
VQ_PLATFORM_EXPORT std::optional<QString> fetchText(const QString& address,
                                                    const FetchOptions& options = {});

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

// Process-wide "HOST:PORT:CONNECT-TO-HOST:CONNECT-TO-PORT" entries (libcurl's CONNECT_TO),
// so that tests can serve real host names from 127.0.0.1. Empty by default.
VQ_PLATFORM_EXPORT void setFetchConnectTo(const QStringList& entries);

// The User-Agent every fetch sends ("Vantquill/<version>").
VQ_PLATFORM_EXPORT QByteArray fetchUserAgent();

// Decodes a fetched body as the fetch does: the charset of the Content-Type value, else a
// byte-order mark, else a meta charset or XML declaration near the start, else UTF-8 if
// valid, else windows-1252. Bytes invalid in the chosen encoding become U+FFFD. An empty body
// gives an empty, non-null string.
VQ_PLATFORM_EXPORT QString decodeFetchedText(const QByteArray& body,
                                             const QByteArray& contentType = {});

} // namespace platform
