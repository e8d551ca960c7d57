#include "platform/TextFetch.h"

// Placeholder until the libcurl fetcher lands.
namespace platform {

namespace {
thread_local CancelFlag t_cancelFlag;
} // namespace

std::optional<QString> fetchText(const QString&, const FetchOptions&)
{
    return std::nullopt;
}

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

void setFetchConnectTo(const QStringList&) {}

} // namespace platform
