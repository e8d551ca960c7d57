#include "engine/VQHeadlessCommands.h"

#include "engine/VQPageReducer.h"
#include "engine/VQPreferences.h"

#include <cstdio>

int runReduceCommand(const QString& url, std::optional<int> mechanism)
{
    const int chosen = mechanism ? *mechanism : VQPreferences::getCheckingMechanismPref();
    const VQPageReducer::Reduction reduction = VQPageReducer::reduce(url, chosen);
    if (!reduction.text) {
        std::fprintf(stderr, "vantquill: cannot fetch %s\n",
                     reduction.failedAddress.toUtf8().constData());
        return 1;
    }
    const QByteArray bytes = reduction.text->toUtf8();
    if (std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout) != size_t(bytes.size()) ||
        std::fflush(stdout) != 0) {
        std::fputs("vantquill: cannot write the reduced text\n", stderr);
        return 1;
    }
    return 0;
}
