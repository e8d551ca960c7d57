// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The word diff of the Show Changes window and `vantquill --diff` on two reduced texts of
// about 1 MB each: a page where a few stories changed, the same with every hundredth word
// changed, a page that was rewritten as a whole (the slow case of the O(NP) comparison), and
// the real pages of the shared corpus against a changed copy when the corpus is there.

#include "engine/VQWordDiff.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QString>
#include <QStringList>

#include <benchmark/benchmark.h>

namespace {

constexpr qsizetype megabyte = 1024 * 1024;

QString generatedPage(quint32 seed, qsizetype size)
{
    QRandomGenerator random(seed);
    static const QStringList words = {QStringLiteral("<div class=\"story\">"),
                                      QStringLiteral("<h2>"),
                                      QStringLiteral("</h2>"),
                                      QStringLiteral("<p>"),
                                      QStringLiteral("</p>"),
                                      QStringLiteral("the"),
                                      QStringLiteral("minister"),
                                      QStringLiteral("said"),
                                      QStringLiteral("on"),
                                      QStringLiteral("Tuesday"),
                                      QStringLiteral("that"),
                                      QStringLiteral("prices"),
                                      QStringLiteral("would"),
                                      QStringLiteral("rise"),
                                      QStringLiteral("caf\u00e9"),
                                      QStringLiteral("council"),
                                      QStringLiteral("weather"),
                                      QStringLiteral("report")};
    QString page;
    page.reserve(size + 64);
    while (page.size() < size) {
        page += words[random.bounded(int(words.size()))];
        page += random.bounded(8) == 0 ? QStringLiteral("\n") : QStringLiteral(" ");
        if (random.bounded(40) == 0)
            page += QString::number(random.bounded(100000)) + QLatin1Char(' ');
    }
    return page;
}

// Replaces every n-th word of the text with a new one, and a run of words in a few places.
QString changed(const QString& text, int every, int runs)
{
    QStringList parts = text.split(QLatin1Char(' '));
    for (qsizetype i = every / 2; i < parts.size(); i += every)
        parts[i] = QStringLiteral("changed%1").arg(i);
    for (int r = 1; r <= runs; ++r) {
        const qsizetype at = parts.size() * r / (runs + 1);
        for (qsizetype i = at; i < at + 200 && i < parts.size(); ++i)
            parts[i] = QStringLiteral("story%1").arg(i);
    }
    return parts.join(QLatin1Char(' '));
}

void run(benchmark::State& state, const QString& older, const QString& newer)
{
    qsizetype segments = 0;
    for (auto _ : state) {
        const QList<VQWordDiff::Segment> result = VQWordDiff::compare(older, newer);
        segments = result.size();
        benchmark::DoNotOptimize(segments);
    }
    state.counters["older_MB"] = double(older.toUtf8().size()) / megabyte;
    state.counters["newer_MB"] = double(newer.toUtf8().size()) / megabyte;
    state.counters["segments"] = double(segments);
    state.SetBytesProcessed(state.iterations() * (older.size() + newer.size()) * 2);
}

void BM_FewStoriesChanged(benchmark::State& state)
{
    static const QString older = generatedPage(1, megabyte);
    static const QString newer = changed(older, 1 << 30, 5);
    run(state, older, newer);
}

void BM_EveryHundredthWordChanged(benchmark::State& state)
{
    static const QString older = generatedPage(2, megabyte);
    static const QString newer = changed(older, 100, 5);
    run(state, older, newer);
}

void BM_RewrittenPage(benchmark::State& state)
{
    static const QString older = generatedPage(3, megabyte);
    static const QString newer = generatedPage(4, megabyte);
    run(state, older, newer);
}

void BM_Identical(benchmark::State& state)
{
    static const QString older = generatedPage(5, megabyte);
    static const QString newer = older;
    run(state, older, newer);
}

// The real pages of the corpus, joined to 1 MB, against a copy with every 200th word and a
// few runs changed.
void BM_CorpusPages(benchmark::State& state)
{
    static QString older;
    if (older.isEmpty()) {
        const QDir dir(QStringLiteral("/work/shared/corpus/real-pages"));
        for (const QString& name : dir.entryList({QStringLiteral("*.html")}, QDir::Files)) {
            QFile file(dir.filePath(name));
            if (older.size() < megabyte && file.open(QIODevice::ReadOnly))
                older += QString::fromUtf8(file.readAll());
        }
        older.truncate(megabyte);
    }
    if (older.isEmpty()) {
        state.SkipWithError("the corpus is not there");
        return;
    }
    static const QString newer = changed(older, 200, 5);
    run(state, older, newer);
}

} // namespace

BENCHMARK(BM_FewStoriesChanged)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EveryHundredthWordChanged)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RewrittenPage)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_Identical)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CorpusPages)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
