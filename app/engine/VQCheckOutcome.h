// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/TextFetch.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QString>

#include <optional>

namespace platform {
class KeyedArchiver;
class KeyedUnarchiver;
} // namespace platform

// How the last check of a watcher ended, and when. Kept with the watcher and in its archive
// record under keys of their own, which older readers skip; a record without them reads as
// never checked.
class VQCheckOutcome
{
    Q_DECLARE_TR_FUNCTIONS(VQCheckOutcome)

public:
    enum class Result
    {
        None,         // never checked (or checked by a version that did not keep this)
        Unchanged,    // the reduced text was what the watcher held
        Changed,      // the reduced text differed and was stored
        FirstContent, // the first text the watcher ever held was stored
        Failed,       // no text: see failure
    };

    std::optional<QDateTime> checkedAt;
    Result result = Result::None;
    // When Failed: why the fetch gave no text, and the address of the feed the page links to
    // when it was that feed, not the page, that failed.
    platform::FetchFailure failure;
    QString failedFeed;
    // When Failed with a page in hand: the watcher's own rules gave no text to compare
    // (failure.detail then says why the rules cannot be used).
    enum class RuleFailure
    {
        None,
        RegionMatchedNothing,
        InvalidRules,
    };
    RuleFailure ruleFailure = RuleFailure::None;

    bool operator==(const VQCheckOutcome&) const = default;

    bool failed() const { return result == Result::Failed; }

    // The language of the texts below: the user's, for the window, or the English words the
    // documentation gives, for what scripts read (--list --long, --check's failure lines)
    // whatever the locale.
    enum class Language
    {
        Translated,
        English,
    };

    // The outcome as a person reads it: "Unchanged", "Changed", "First content" or
    // "Failed: " and the reason; empty when never checked.
    QString text(Language language = Language::Translated) const;
    // The reason alone ("HTTP status 404 Not Found", "timed out", ...); empty unless Failed.
    QString reasonText(Language language = Language::Translated) const;
    // The reason of a fetch failure.
    static QString reasonText(const platform::FetchFailure& failure,
                              Language language = Language::Translated);

    // The archive keys: written only when there is something to say, so a never-checked
    // watcher's record is what it always was.
    void encode(platform::KeyedArchiver& archiver) const;
    static VQCheckOutcome decode(platform::KeyedUnarchiver& unarchiver);

    // Stable names of the results for files ("unchanged", "first-content", ...) and back;
    // an unknown name reads as None.
    static QString codeOf(Result result);
    static Result resultOfCode(const QString& code);

private:
    // An English text of this class (marked for translation) in the language asked for.
    static QString textIn(const char* english, Language language);
};
