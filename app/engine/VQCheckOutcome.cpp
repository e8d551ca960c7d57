// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "engine/VQCheckOutcome.h"

#include "platform/KeyedArchive.h"

#include <QLocale>

namespace {

// encode() and decode() are the only users of these keys and must agree on them. The strings are
// part of the stored format: after a change to one, values archived under the old spelling are no
// longer found. resultKey matters most, because decode() reads nothing else when it is absent.
const QString checkedAtKey = QStringLiteral("VQ_lastCheck");
const QString resultKey = QStringLiteral("VQ_lastOutcome");
const QString failureKey = QStringLiteral("VQ_failureReason");
const QString detailKey = QStringLiteral("VQ_failureDetail");
const QString httpStatusKey = QStringLiteral("VQ_failureHTTPStatus");
const QString failedFeedKey = QStringLiteral("VQ_failedFeed");

// Failure reasons of the rules, beside the fetch's own (an older reader takes them for a
// failed transfer).
const QString regionMissedCode = QStringLiteral("region-matched-nothing");
// Both rule codes are stored under failureKey, where the fetch's own codes go too, so neither may
// equal a code that FetchFailure::codeOf() returns; decode() would take that fetch failure for a
// rule failure.
const QString invalidRulesCode = QStringLiteral("invalid-rules");

struct ResultCode
{
    VQCheckOutcome::Result result;
    const char* code;
};

// Read in both directions, by codeOf() and resultOfCode(). Result::None has no row on purpose,
// since it is never stored. A new Result needs a row here, or encode() writes an empty code and
// decode() reads the check back as None.
constexpr ResultCode resultCodes[] = {
    {VQCheckOutcome::Result::Unchanged, "unchanged"},
    {VQCheckOutcome::Result::Changed, "changed"},
    {VQCheckOutcome::Result::FirstContent, "first-content"},
    {VQCheckOutcome::Result::Failed, "failed"},
};

// Stored details come from files and servers: one line, bounded.
QString oneBoundedLine(const QString& text)
{
    constexpr qsizetype maxLength = 500;
    // Cutting comes first, so the loop never walks more than maxLength characters however long the
    // input is.
    QString line = text.left(maxLength);
    for (QChar& c : line)
        if (c.category() == QChar::Other_Control || c == QChar::LineSeparator ||
            c == QChar::ParagraphSeparator)
            c = QLatin1Char(' ');
    // Trimming follows the replacement, so a line break at either end goes too: "refused\n"
    // becomes "refused " and then "refused", while "a\nb" stays "a b".
    return line.trimmed();
}

} // namespace

// The text reaches tr() as a variable, which lupdate cannot collect, so callers wrap each literal
// in QT_TR_NOOP. Placeholders are filled in by the caller afterwards, which lets a translation
// move them.
QString VQCheckOutcome::textIn(const char* english, Language language)
{
    return language == Language::English ? QString::fromUtf8(english) : tr(english);
}

QString VQCheckOutcome::codeOf(Result result)
{
    for (const ResultCode& entry : resultCodes)
        if (entry.result == result)
            return QString::fromLatin1(entry.code);
    return {};
}

// An unknown or empty code gives None, which decode() treats as no stored outcome.
VQCheckOutcome::Result VQCheckOutcome::resultOfCode(const QString& code)
{
    for (const ResultCode& entry : resultCodes)
        if (code == QLatin1String(entry.code))
            return entry.result;
    return Result::None;
}

// What failure.detail holds depends on the kind: a byte count for TooLarge, text to show for the
// others that use it. The switch has no default, so a compiler can warn when a new Kind is not
// handled.
QString VQCheckOutcome::reasonText(const platform::FetchFailure& failure, Language language)
{
    const auto say = [language](const char* english) { return textIn(english, language); };
    using Kind = platform::FetchFailure::Kind;
    const QString detail = oneBoundedLine(failure.detail);
    switch (failure.kind) {
    case Kind::None:
        return {};
    case Kind::NotWebAddress:
        return say(QT_TR_NOOP("not a web address"));
    case Kind::NameNotFound:
        return detail.isEmpty() ? say(QT_TR_NOOP("name not found"))
                                : say(QT_TR_NOOP("name not found: %1")).arg(detail);
    case Kind::ConnectionRefused:
        return say(QT_TR_NOOP("connection refused"));
    case Kind::CouldNotConnect:
        return detail.isEmpty() ? say(QT_TR_NOOP("could not connect"))
                                : say(QT_TR_NOOP("could not connect: %1")).arg(detail);
    case Kind::TimedOut:
        return say(QT_TR_NOOP("timed out"));
    case Kind::Tls:
        return detail.isEmpty() ? say(QT_TR_NOOP("TLS failure"))
                                : say(QT_TR_NOOP("TLS failure: %1")).arg(detail);
    case Kind::HttpStatus:
        // A detail takes precedence over the number; without one, httpStatus 404 gives "HTTP
        // status 404".
        if (!detail.isEmpty())
            return say(QT_TR_NOOP("HTTP status %1")).arg(detail);
        return say(QT_TR_NOOP("HTTP status %1")).arg(failure.httpStatus);
    case Kind::TooLarge: {
        bool ok = false;
        // An empty or non-numeric detail leaves ok false, and the message then names no limit. A
        // detail of "5242880" reads as "5 MB" in English, since the traditional format counts in
        // steps of 1024. English uses the C locale, so that its text does not vary with the user's
        // settings.
        const qint64 cap = detail.toLongLong(&ok);
        if (ok && cap > 0)
            return say(QT_TR_NOOP("page larger than the limit of %1"))
                .arg((language == Language::English ? QLocale::c() : QLocale())
                         .formattedDataSize(cap, 0, QLocale::DataSizeTraditionalFormat));
        return say(QT_TR_NOOP("page larger than the limit"));
    }
    case Kind::TooManyRedirects:
        return say(QT_TR_NOOP("too many redirects"));
    case Kind::BadRedirect:
        return say(QT_TR_NOOP("redirected to an address that is not a web address"));
    case Kind::FileUnreadable:
        return detail.isEmpty() ? say(QT_TR_NOOP("file cannot be read"))
                                : say(QT_TR_NOOP("file cannot be read: %1")).arg(detail);
    case Kind::Cancelled:
        return say(QT_TR_NOOP("cancelled"));
    case Kind::RenderFailed:
        return detail.isEmpty() ? say(QT_TR_NOOP("the page could not be rendered"))
                                : say(QT_TR_NOOP("the page could not be rendered: %1")).arg(detail);
    case Kind::TransferFailed:
        return detail.isEmpty() ? say(QT_TR_NOOP("transfer failed"))
                                : say(QT_TR_NOOP("transfer failed: %1")).arg(detail);
    }
    // Reached only when kind holds a value outside the cases above.
    return say(QT_TR_NOOP("transfer failed"));
}

QString VQCheckOutcome::reasonText(Language language) const
{
    const auto say = [language](const char* english) { return textIn(english, language); };
    if (result != Result::Failed)
        return {};
    // The rule failure is looked at before failure.kind, because a decoded rule failure also
    // carries a fetch kind that says nothing about it.
    switch (ruleFailure) {
    case RuleFailure::None:
        break;
    case RuleFailure::RegionMatchedNothing:
        return say(QT_TR_NOOP("region matched nothing"));
    case RuleFailure::InvalidRules:
        // The explanation of unusable rules travels in failure.detail, although no fetch failed.
        return say(QT_TR_NOOP("the watcher's rules cannot be used: %1"))
            .arg(oneBoundedLine(failure.detail));
    }
    const QString reason = reasonText(failure, language);
    if (failedFeed.isEmpty())
        return reason;
    // Both values go into one arg() call, which substitutes in a single pass. With chained calls,
    // a "%2F" inside failedFeed would have its "%2" replaced by the reason.
    return say(QT_TR_NOOP("feed failed (%1): %2")).arg(oneBoundedLine(failedFeed), reason);
}

QString VQCheckOutcome::text(Language language) const
{
    const auto say = [language](const char* english) { return textIn(english, language); };
    switch (result) {
    case Result::None:
        return {};
    case Result::Unchanged:
        return say(QT_TR_NOOP("Unchanged"));
    case Result::Changed:
        return say(QT_TR_NOOP("Changed"));
    case Result::FirstContent:
        return say(QT_TR_NOOP("First content"));
    case Result::Failed:
        // The language is passed on so that prefix and reason match, as in "Failed: timed out".
        return say(QT_TR_NOOP("Failed: %1")).arg(reasonText(language));
    }
    return {};
}

void VQCheckOutcome::encode(platform::KeyedArchiver& archiver) const
{
    // With nothing written, decode() finds no resultKey and returns a default outcome, so None
    // survives the round trip.
    if (result == Result::None)
        return;
    archiver.encodeDate(checkedAt, checkedAtKey);
    archiver.encodeString(codeOf(result), resultKey);
    if (result != Result::Failed)
        return;
    // A rule failure takes the place of the fetch's code, so failure.kind is not stored in that
    // case.
    if (ruleFailure == RuleFailure::RegionMatchedNothing)
        archiver.encodeString(regionMissedCode, failureKey);
    else if (ruleFailure == RuleFailure::InvalidRules)
        archiver.encodeString(invalidRulesCode, failureKey);
    else
        archiver.encodeString(platform::FetchFailure::codeOf(failure.kind), failureKey);
    // Empty or zero fields are left out. The detail is stored at full length and is bounded when
    // it is read or shown.
    if (!failure.detail.isEmpty())
        archiver.encodeString(failure.detail, detailKey);
    if (failure.httpStatus != 0)
        archiver.encodeInt32(failure.httpStatus, httpStatusKey);
    if (!failedFeed.isEmpty())
        archiver.encodeString(failedFeed, failedFeedKey);
}

VQCheckOutcome VQCheckOutcome::decode(platform::KeyedUnarchiver& unarchiver)
{
    VQCheckOutcome outcome;
    if (!unarchiver.containsValueForKey(resultKey))
        return outcome;
    outcome.result = resultOfCode(unarchiver.decodeString(resultKey));
    // With an unrecognised result code the time is not read either, so the watcher looks as if no
    // check had been stored.
    if (outcome.result == Result::None)
        return outcome;
    outcome.checkedAt = unarchiver.decodeDate(checkedAtKey);
    if (outcome.result != Result::Failed)
        return outcome;
    const QString failureCode = unarchiver.decodeString(failureKey);
    if (failureCode == regionMissedCode)
        outcome.ruleFailure = RuleFailure::RegionMatchedNothing;
    else if (failureCode == invalidRulesCode)
        outcome.ruleFailure = RuleFailure::InvalidRules;
    // This runs for the rule codes too; ruleFailure, set above, still decides what reasonText()
    // says.
    outcome.failure.kind = platform::FetchFailure::kindOfCode(failureCode);
    // A failed outcome always has a reason, even one this version does not know.
    if (outcome.failure.kind == platform::FetchFailure::Kind::None)
        outcome.failure.kind = platform::FetchFailure::Kind::TransferFailed;
    outcome.failure.detail = oneBoundedLine(unarchiver.decodeString(detailKey));
    // Without the key, httpStatus keeps its default, matching encode(), which omits a zero.
    if (unarchiver.containsValueForKey(httpStatusKey))
        outcome.failure.httpStatus = unarchiver.decodeInt32(httpStatusKey);
    // Kept as stored, unlike the detail; reasonText() bounds it when it is shown.
    outcome.failedFeed = unarchiver.decodeString(failedFeedKey);
    return outcome;
}
