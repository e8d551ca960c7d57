// SPDX-FileCopyrightText: 2026 Quillmark
// SPDX-License-Identifier: GPL-3.0-or-later

#include "engine/VQUrlwatchFilters.h"

#include "engine/VQIgnorePatterns.h"
#include "engine/VQPageRegion.h"
#include "engine/VQYamlReader.h"
#include "engine/VQYamlWriter.h"

#include <QRegularExpression>

#include <optional>

namespace {

// Names of filters longer than this are cut in the import's message.
constexpr qsizetype maxNameLength = 40;

// Translates between a job's filter list in YAML and a watcher's region and ignore patterns.
// fromFilter() breaks the string or list form into single filters and passes them in job order to
// one Mapper, which writes what it can express into the Mapped result and the names of the rest
// into its dropped list. The order matters, because the Mapper remembers whether the page has
// already been turned into text. toYaml() goes the other way and writes forms that fromFilter()
// accepts.
class Mapper
{
public:
    explicit Mapper(VQUrlwatchFilters::Mapped& mapped) : m_mapped(mapped) {}

    // One filter: its name and its argument (a scalar's text, absent for none, or the
    // mapping of its options).
    void add(const QString& name, const std::optional<QString>& argument, const VQYamlNode* options)
    {
        // From here on a selection would work on text and not on the page, so later css and xpath
        // filters are dropped.
        if (name == u"html2text") {
            m_text = true;
            return;
        }
        if (name == u"strip")
            return;
        if (name == u"css" || name == u"xpath") {
            std::optional<QString> selector = argument;
            if (!selector && options) {
                // {selector: ..., method: html} only: exclusions, namespaces and other
                // methods have no counterpart here.
                bool usable = true;
                // A mapping's items hold keys and values in turn: the key at i, its value at i +
                // 1.
                for (size_t i = 0; i + 1 < options->items.size(); i += 2) {
                    const VQYamlNode& key = options->items[i];
                    const VQYamlNode& value = options->items[i + 1];
                    if (key.isScalar() && key.text == u"selector" && value.isScalar())
                        selector = value.text;
                    else if (!key.isScalar() || key.text != u"method" || !value.isScalar() ||
                             value.text != u"html")
                        usable = false;
                }
                // One option that cannot be expressed spoils the whole filter: {selector: "#a",
                // method: html} gives "#a", but with an exclude key added the filter is dropped,
                // as a selection without its exclusion would watch other content.
                if (!usable)
                    selector.reset();
            }
            // There is room for one region only, so "css:#a,css:.b" keeps "#a" and reports the
            // second css as dropped.
            if (!selector || selector->trimmed().isEmpty() || m_text ||
                !m_mapped.region.isEmpty()) {
                drop(name);
                return;
            }
            const QString region = name == u"xpath"
                                       ? VQPageRegion::xpathPrefix + selector->trimmed()
                                       : selector->trimmed();
            // Tries the selector out before keeping it; one that gives no XPath is reported here
            // and not left to fail in a check.
            if (!VQPageRegion::xpathOf(region)) {
                drop(name);
                return;
            }
            m_mapped.region = region;
            return;
        }
        if (name == u"grepi" || name == u"re.sub") {
            std::optional<QString> expression = argument;
            // Ignoring text equals replacing it by nothing, so only a missing or empty repl will
            // do: {pattern: "[0-9]+", repl: "N"} is dropped. grepi is taken with a plain argument
            // only.
            if (!expression && options && name == u"re.sub") {
                const VQYamlNode* pattern = options->value(u"pattern");
                const VQYamlNode* replacement = options->value(u"repl");
                if (pattern && pattern->isScalar() &&
                    (!replacement || (replacement->isScalar() && replacement->text.isEmpty())))
                    expression = pattern->text;
            }
            if (!expression || expression->isEmpty()) {
                drop(name);
                return;
            }
            // grepi drops whole lines that match; the line's text goes here, its break stays.
            const QString pattern = name == u"grepi"
                                        ? QStringLiteral("/.*(?:%1).*/").arg(*expression)
                                        : QLatin1Char('/') + *expression + QLatin1Char('/');
            if (!VQIgnorePatterns::problem(pattern).isEmpty()) {
                drop(name);
                return;
            }
            m_mapped.ignorePatterns.append(pattern);
            return;
        }
        drop(name);
    }

    void drop(const QString& name) { m_mapped.dropped.append(name.left(maxNameLength)); }

private:
    // Results go straight into the caller's object, which has to outlive the Mapper.
    VQUrlwatchFilters::Mapped& m_mapped;
    bool m_text = false;
};

} // namespace

VQUrlwatchFilters::Mapped VQUrlwatchFilters::fromFilter(const VQYamlNode* filter)
{
    Mapped mapped;
    // A "filter:" key with no value counts as no filter, and nothing is reported as dropped.
    if (!filter || (filter->isScalar() && filter->isNull()))
        return mapped;
    Mapper mapper(mapped);
    if (filter->isScalar()) {
        // "name:argument,name,..." as urlwatch splits it.
        for (const QString& part : filter->text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            // Only the first colon separates: "css:li:first-child" is css with "li:first-child".
            // "css:" has an empty argument, which is not the same as none, though add() drops
            // both.
            const qsizetype colon = part.indexOf(QLatin1Char(':'));
            const QString name = (colon < 0 ? part : part.left(colon)).trimmed();
            std::optional<QString> argument;
            if (colon >= 0)
                argument = part.mid(colon + 1);
            mapper.add(name, argument, nullptr);
        }
        return mapped;
    }
    if (!filter->isSequence()) {
        // A mapping in place of the list has no single filter name to report, so the key's own
        // name stands in.
        mapper.drop(QStringLiteral("filter"));
        return mapped;
    }
    for (const VQYamlNode& item : filter->items) {
        if (item.isScalar()) {
            mapper.add(item.text.trimmed(), std::nullopt, nullptr);
        } else if (item.isMapping() && item.items.size() == 2 && item.items[0].isScalar()) {
            const QString name = item.items[0].text.trimmed();
            const VQYamlNode& value = item.items[1];
            // "- html2text:" has a null value and is passed on as a filter without an argument,
            // not with an empty one.
            if (value.isScalar() && !value.isNull())
                mapper.add(name, value.text, nullptr);
            else if (value.isMapping())
                mapper.add(name, std::nullopt, &value);
            else
                mapper.add(name, std::nullopt, nullptr);
        } else {
            mapper.drop(QStringLiteral("filter"));
        }
    }
    return mapped;
}

QByteArray VQUrlwatchFilters::toYaml(const QString& region, const QStringList& ignorePatterns)
{
    if (region.isEmpty() && ignorePatterns.isEmpty())
        return {};
    QByteArray out = "filter:\n";
    if (!region.isEmpty()) {
        // The prefix tells the two kinds of region apart; it is this program's own mark and is cut
        // off before writing.
        if (region.startsWith(VQPageRegion::xpathPrefix))
            out += "  - xpath: " +
                   VQYamlWriter::doubleQuoted(region.mid(VQPageRegion::xpathPrefix.size())) + '\n';
        else
            out += "  - css: " + VQYamlWriter::doubleQuoted(region) + '\n';
    }
    for (const QString& pattern : ignorePatterns) {
        // Since re.sub takes an expression, a plain pattern is escaped: "1.5" is written as "1\.5"
        // and does not match "145". Read back, it is a regular expression pattern, no longer a
        // plain one.
        const QString expression = VQIgnorePatterns::isRegularExpression(pattern)
                                       ? VQIgnorePatterns::expressionOf(pattern)
                                       : QRegularExpression::escape(pattern);
        out += "  - re.sub: " + VQYamlWriter::doubleQuoted(expression) + '\n';
    }
    return out;
}
