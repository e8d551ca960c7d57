#pragma once

#include <QString>

#include <optional>

// Commands that run the engine without a display. Each answers the process exit status:
// 0 on success, 1 on failure after one clear line on standard error.

// Prints the reduced text a check of a new watcher with this address would compare.
int runReduceCommand(const QString& url, std::optional<int> mechanism);

// Prints the stored list, one tab-separated line per watcher.
int runListCommand();

// Prints the latest kept change of the watcher at index (as --list numbers them) as a word
// diff: a "---" and a "+++" line with the times of the older and newer text, then the newer
// text with deleted words in [-...-] and inserted words in {+...+}.
int runDiffCommand(qint32 index);

// Adds a watcher for every line of text holding "http://", at the top of the stored list, and
// saves the list file.
int addUrlsToStoredList(const QString& text);
