// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The platform search over real pages, as the change check runs it (a needle that is not
// there, so the whole page is read), plus the worst cases of the general path.
// Pages come from VQ_CORPUS_DIR (default /work/shared/corpus/real-pages).

#include "platform/StringSearch.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>

namespace {

QStringList loadPages()
{
    const QByteArray dir = qgetenv("VQ_CORPUS_DIR");
    QDir pages(dir.isEmpty() ? QStringLiteral("/work/shared/corpus/real-pages")
                             : QString::fromLocal8Bit(dir));
    QStringList texts;
    for (const QString& name : pages.entryList({QStringLiteral("*.html")}, QDir::Files)) {
        QFile f(pages.filePath(name));
        if (f.open(QIODevice::ReadOnly))
            texts.append(QString::fromUtf8(f.readAll()));
    }
    return texts;
}

const QStringList& pages()
{
    static const QStringList all = loadPages();
    return all;
}

void searchCorpus(benchmark::State& state, unsigned options)
{
    const QStringList& texts = pages();
    if (texts.isEmpty()) {
        state.SkipWithError("no pages");
        return;
    }
    const QString needle = QStringLiteral("<div class=\"no-such-layout-marker\">");
    qint64 units = 0;
    for (auto _ : state) {
        for (const QString& text : texts) {
            benchmark::DoNotOptimize(platform::rangeOfString(text, needle, options));
            units += text.size();
        }
    }
    state.SetBytesProcessed(units * 2);
    state.counters["pages"] = double(texts.size());
}

void BM_CorpusDefault(benchmark::State& state)
{
    searchCorpus(state, 0);
}
void BM_CorpusCaseInsensitive(benchmark::State& state)
{
    searchCorpus(state, platform::CaseInsensitiveSearch);
}
void BM_CorpusLiteral(benchmark::State& state)
{
    searchCorpus(state, platform::LiteralSearch);
}

void searchText(benchmark::State& state, const QString& text, const QString& needle,
                unsigned options)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(platform::rangeOfString(text, needle, options));
    state.SetBytesProcessed(qint64(state.iterations()) * text.size() * 2);
}

// 50 KB of Latin-1 text: the fast path.
void BM_Latin1CaseInsensitive(benchmark::State& state)
{
    QString text;
    while (text.size() < 50000)
        text += QStringLiteral("Caf\u00e9 cr\u00e8me, na\u00efve fa\u00e7ade. ");
    searchText(state, text, QStringLiteral("PAGE TITLE"), platform::CaseInsensitiveSearch);
}

// 50 KB of decomposed accents: every chunk goes through ICU.
void BM_DecomposedCaseInsensitive(benchmark::State& state)
{
    QString text;
    while (text.size() < 50000)
        text += QString::fromUtf16(u"Cafe\u0301 cre\u0300me, nai\u0308ve. ");
    searchText(state, text, QStringLiteral("page title"), platform::CaseInsensitiveSearch);
}

// 50 KB of Chinese: no Latin-1, but nothing to decompose.
void BM_ChineseDefault(benchmark::State& state)
{
    QString text;
    while (text.size() < 50000)
        text += QString::fromUtf16(u"\u4e2d\u6587\u7f51\u9875\u5185\u5bb9\uff0c");
    searchText(state, text, QString::fromUtf16(u"\u6807\u9898"), 0);
}

} // namespace

BENCHMARK(BM_CorpusDefault)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CorpusCaseInsensitive)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CorpusLiteral)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Latin1CaseInsensitive)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DecomposedCaseInsensitive)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ChineseDefault)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
