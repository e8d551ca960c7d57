// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "engine/VQReduceCommand.h"

#include "engine/VQCheckOutcome.h"
#include "engine/VQCommandFailure.h"
#include "engine/VQPageReducer.h"
#include "engine/VQPreferences.h"
#include "engine/VQTerminalText.h"
#include "engine/VQWatcherReduction.h"
#include "platform/Utf8Encoder.h"

#include <QCoreApplication>

#include <algorithm>
#include <cstdio>
#include <vector>

int runReduceCommand(const QString& url, std::optional<int> mechanism,
                     const VQWatcherSettings& settings)
{
    const int chosen = mechanism ? *mechanism : VQPreferences::getCheckingMechanismPref();
    VQWatcherSettings rules;
    rules.region = settings.region;
    rules.ignorePatterns = settings.ignorePatterns;
    rules.render = settings.render;
    const VQWatcherReduction::Result reduced = VQWatcherReduction::reduce(url, chosen, rules);
    const VQPageReducer::Reduction& reduction = reduced.reduction;
    switch (reduced.ruleFailure) {
    case VQCheckOutcome::RuleFailure::None:
        break;
    case VQCheckOutcome::RuleFailure::RegionMatchedNothing:
        return fail(
            QCoreApplication::translate("VQHeadlessCommands", "the region matched nothing in %1")
                .arg(url));
    case VQCheckOutcome::RuleFailure::InvalidRules:
        return fail(reduced.ruleDetail);
    }
    if (!reduction.text) {
        const QString reason = VQCheckOutcome::reasonText(reduction.failure);
        if (reduction.feedFailed)
            return fail(QCoreApplication::translate("VQHeadlessCommands",
                                                    "cannot fetch the feed %1 that the page "
                                                    "links to: %2")
                            .arg(reduction.failedAddress, reason));
        return fail(QCoreApplication::translate("VQHeadlessCommands", "cannot fetch %1: %2")
                        .arg(reduction.failedAddress, reason));
    }
    // In pieces of a fixed size, each encoded into the same room, so that a reduced text of
    // many megabytes needs no buffer of its size: fresh memory costs a large page's reduction
    // more than the reduction. A piece never ends between the two halves of a surrogate pair,
    // so the bytes are those of the whole text encoded at once.
    const QString text = VQTerminalText::forStream(*reduction.text, stdout);
    constexpr qsizetype PieceUnits = 32 * 1024;
    std::vector<char> room(size_t(PieceUnits * platform::Utf8Encoder::MaxBytesPerUnit));
    bool written = true;
    for (qsizetype at = 0; at < text.size() && written;) {
        qsizetype end = std::min(text.size(), at + PieceUnits);
        if (end < text.size() && text[end - 1].isHighSurrogate())
            --end;
        const QStringView piece = QStringView(text).sliced(at, end - at);
        const qsizetype size = platform::Utf8Encoder::encode(piece, room.data());
        if (size >= 0) {
            written = std::fwrite(room.data(), 1, size_t(size), stdout) == size_t(size);
        } else {
            // A lone surrogate: encoded as toUtf8 encodes it.
            const QByteArray bytes = piece.toUtf8();
            written = std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout) ==
                      size_t(bytes.size());
        }
        at = end;
    }
    if (!written || std::fflush(stdout) != 0) {
        return fail(
            QCoreApplication::translate("VQHeadlessCommands", "cannot write the reduced text"));
    }
    return 0;
}
