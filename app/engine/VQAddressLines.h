// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QCoreApplication>
#include <QList>
#include <QString>

#include <array>
#include <optional>

// The lines of outside text (the service, --add-urls, a drop, addresses given to the program)
// that become watchers, and why the others do not. A line is taken when it holds a web
// address: its first "http://" or "https://", the scheme in any case, up to the first blank, a
// quote or ">" (or the line's end), with a host. The watcher's address is that address, its
// scheme in lower case; its title is the whole line. A line ending in a carriage return (text
// with CR LF line ends) is read without it; blank lines are passed over. Every other line is
// refused and counted with its reason.
class VQAddressLines
{
    Q_DECLARE_TR_FUNCTIONS(VQAddressLines)

public:
    enum class Refusal
    {
        NoAddress,     // no "http://" or "https://" in the line
        NotWebAddress, // what follows it is no web address (no host, characters a URL cannot hold)
        TooLong,       // holds one but is longer than VQListLimits' maxAddressLineLength
    };
    static constexpr int refusalKinds = 3;

    // How many lines were refused, for each reason.
    struct Refused
    {
        std::array<int, refusalKinds> counts{};

        int& operator[](Refusal refusal) { return counts[size_t(refusal)]; }
        int operator[](Refusal refusal) const { return counts[size_t(refusal)]; }
        int total() const;
        bool operator==(const Refused&) const = default;
    };

    struct Line
    {
        QString address;
        QString title;
    };

    // Reads text line by line. Past maxTaken taken lines it takes one more and stops (enough
    // to tell that a request asks for too many).
    static VQAddressLines read(const QString& text, qsizetype maxTaken);

    // The address one line holds, or absent and why not (in *why, when given).
    static std::optional<QString> addressInLine(const QString& line, Refusal* why = nullptr);

    // Stable names of the reasons, for the bus ("no-address", "not-web-address", "too-long"),
    // and back; an unknown name is absent.
    static QString codeOf(Refusal refusal);
    static std::optional<Refusal> refusalOfCode(const QString& code);
    // Why a line is refused ("no http or https address"), in the user's language.
    static QString reasonText(Refusal refusal);
    // "3 lines not added: no http or https address", in the user's language.
    static QString refusalText(Refusal refusal, int count);
    // Every reason with a count, joined with "; "; empty when none.
    static QString refusalsText(const Refused& refused);

    QList<Line> taken;
    Refused refused;
};
