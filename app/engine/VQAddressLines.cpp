// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "engine/VQAddressLines.h"

#include "engine/VQListLimits.h"
#include "engine/VQWebAddress.h"

#include <QStringList>

namespace {

// Indexed by the numeric value of Refusal, so the entries stand in the enum's order. Both codeOf()
// and refusalOfCode() read this table; a new reason needs its code here and refusalKinds raised
// with it.
constexpr const char* refusalCodes[VQAddressLines::refusalKinds] = {"no-address", "not-web-address",
                                                                    "too-long"};

// Where the address that starts at from ends: at a blank, a quote or ">".
qsizetype addressEnd(const QString& line, qsizetype from)
{
    // Curly quotes and guillemets count like the straight ones, so an address quoted in prose is
    // cut before its closing mark.
    for (qsizetype i = from; i < line.size(); ++i) {
        const QChar c = line.at(i);
        if (c.isSpace() || c == u'"' || c == u'\'' || c == u'>' || c == u'\u201c' ||
            c == u'\u201d' || c == u'\u2018' || c == u'\u2019' || c == u'\u00ab' || c == u'\u00bb')
            return i;
    }
    return line.size();
}

// Where the line's first "http://" or "https://" starts, in any case; -1 when none.
qsizetype schemeStart(const QString& line)
{
    const qsizetype http = line.indexOf(QLatin1String("http://"), 0, Qt::CaseInsensitive);
    const qsizetype https = line.indexOf(QLatin1String("https://"), 0, Qt::CaseInsensitive);
    if (http < 0)
        return https;
    if (https < 0)
        return http;
    return std::min(http, https);
}

} // namespace

int VQAddressLines::Refused::total() const
{
    int sum = 0;
    for (const int count : counts)
        sum += count;
    return sum;
}

std::optional<QString> VQAddressLines::addressInLine(const QString& line, Refusal* why)
{
    const auto refuse = [why](Refusal refusal) -> std::optional<QString> {
        if (why)
            *why = refusal;
        return std::nullopt;
    };
    const qsizetype start = schemeStart(line);
    // Looked for before the length check, so a very long line without a scheme counts as NoAddress
    // and not as TooLong.
    if (start < 0)
        return refuse(Refusal::NoAddress);
    // A line that long was meant as an address, but is none to keep.
    if (line.size() > VQListLimits::current().maxAddressLineLength)
        return refuse(Refusal::TooLong);
    QString address = line.mid(start, addressEnd(line, start) - start);
    // The address starts with a matched scheme, so the colon is there. For HTTPS it is at 5, and
    // just those five characters are lowered; the rest keeps its case.
    const qsizetype colon = address.indexOf(QLatin1Char(':'));
    address.replace(0, colon, address.left(colon).toLower());
    if (!VQWebAddress::isWebAddress(address))
        return refuse(Refusal::NotWebAddress);
    return address;
}

VQAddressLines VQAddressLines::read(const QString& text, qsizetype maxTaken)
{
    VQAddressLines result;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (QString line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (line.trimmed().isEmpty())
            continue;
        Refusal why = Refusal::NoAddress;
        std::optional<QString> address = addressInLine(line, &why);
        if (!address) {
            // addressInLine() has set why on each path that gives no address.
            ++result.refused[why];
            continue;
        }
        result.taken.append({std::move(*address), line});
        // With maxTaken 2, the third taken line is kept and ends the loop, so a caller sees 3
        // against 2. Lines after it are neither taken nor counted as refused.
        if (result.taken.size() > maxTaken)
            break;
    }
    return result;
}

QString VQAddressLines::codeOf(Refusal refusal)
{
    return QString::fromLatin1(refusalCodes[size_t(refusal)]);
}

std::optional<VQAddressLines::Refusal> VQAddressLines::refusalOfCode(const QString& code)
{
    for (int i = 0; i < refusalKinds; ++i)
        if (code == QLatin1String(refusalCodes[i]))
            return Refusal(i);
    return std::nullopt;
}

QString VQAddressLines::reasonText(Refusal refusal)
{
    switch (refusal) {
    case Refusal::NoAddress:
        return tr("no http or https address");
    case Refusal::NotWebAddress:
        return tr("its http or https address is not a valid web address");
    case Refusal::TooLong:
        return tr("longer than %1 characters").arg(VQListLimits::current().maxAddressLineLength);
    }
    // Reached only by a value outside the enum.
    return {};
}

QString VQAddressLines::refusalText(Refusal refusal, int count)
{
    // The count fills %n and chooses the plural form; the reason goes into %1 afterwards.
    return tr("%n lines not added: %1", nullptr, count).arg(reasonText(refusal));
}

QString VQAddressLines::refusalsText(const Refused& refused)
{
    QStringList parts;
    for (int i = 0; i < refusalKinds; ++i)
        if (refused.counts[size_t(i)] > 0)
            parts << refusalText(Refusal(i), refused.counts[size_t(i)]);
    return parts.join(QStringLiteral("; "));
}
