// SPDX-FileCopyrightText: 2026 Quillmark
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <functional>
#include <vector>

// One node of a YAML document: a scalar, a sequence or a mapping. Tags are not kept; an
// alias stands as a copy of the node it names.
struct VQYamlNode
{
    enum class Kind
    {
        Scalar,
        Sequence,
        Mapping,
    };
    Kind kind = Kind::Scalar;
    QString text;      // a scalar's text
    bool plain = true; // a scalar written without quotes or block style
    // A sequence's items; a mapping's keys and values, alternating, in the file's order.
    std::vector<VQYamlNode> items;

    bool isScalar() const { return kind == Kind::Scalar; }
    bool isSequence() const { return kind == Kind::Sequence; }
    bool isMapping() const { return kind == Kind::Mapping; }
    // A plain scalar that YAML reads as null: empty, "~" or "null" in the usual spellings.
    bool isNull() const;
    // The value of the mapping's last key that is this scalar (a later key wins, as in
    // urlwatch's own reader), or null when there is none or the node is no mapping.
    const VQYamlNode* value(QStringView key) const;
};

// Reads a YAML stream from outside, one document at a time, with libyaml's event parser.
// Made for input nobody vouches for: nesting, nodes (alias copies included) and aliases are
// bounded, so that no file takes more than a bounded time and memory; only one document is
// held at a time.
class VQYamlReader
{
public:
    struct Limits
    {
        int maxDepth = 64;
        // Nodes in one document, alias copies counted.
        qint64 maxNodesPerDocument = 200000;
        // Nodes in the whole stream, alias copies counted.
        qint64 maxNodes = 8000000;
        // Aliases in one document.
        qint64 maxAliasesPerDocument = 10000;
    };
    struct Failure
    {
        QString problem; // in English, as the parser gives it, or the bound that was passed
        qint64 line = 0; // from 1
    };
    // Called with each document and the byte offset reached in the data; answers whether to
    // go on.
    using DocumentHandler = std::function<bool(const VQYamlNode& document, qint64 offset)>;
    // Called every few thousand events with the byte offset reached; answers whether to go on.
    using Progress = std::function<bool(qint64 offset)>;

    VQYamlReader() = delete;

    // Hands every document of data to onDocument in turn. Answers false with the reason in
    // *failure when the data is no YAML or passes a bound (the documents before it were
    // handed over), or when onDocument answered false (failure's problem then empty).
    // A progress that answered false stops the reading the same way (failure's problem empty).
    static bool readDocuments(QByteArrayView data, const DocumentHandler& onDocument,
                              Failure* failure, const Limits& limits,
                              const Progress& progress = {});
    static bool readDocuments(QByteArrayView data, const DocumentHandler& onDocument,
                              Failure* failure)
    {
        return readDocuments(data, onDocument, failure, Limits{});
    }
};
