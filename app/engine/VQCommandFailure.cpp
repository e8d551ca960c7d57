#include "engine/VQCommandFailure.h"

#include <cstdio>

int fail(const QString& message)
{
    const QByteArray line = "vantquill: " + message.toUtf8() + '\n';
    std::fwrite(line.constData(), 1, size_t(line.size()), stderr);
    std::fflush(stderr);
    return 1;
}
