// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

// RTF reading and writing throughput on a generated styled document, and the cost of
// truncating styled text to a width as its length grows.
#include "StyledString-KXExtensions.h"

#include "platform/RtfReader.h"
#include "platform/RtfWriter.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

namespace {

// Builds a repeatable styled text and feeds it to three benchmarks. document() appends numbered
// runs whose look comes from attributes(), which depends on the run index alone, so each start of
// the program measures the same input. The reading and writing benchmarks prepare their input
// before the timed loop, which leaves just the parsing or the writing in the measurement. main()
// creates the application object before the benchmarks run, because they work with fonts.
platform::TextAttributes attributes(int variant)
{
    platform::TextAttributes result;
    // The size of -1 is replaced by setPointSizeF() below. Variant 9, for example, is serif (9 % 2
    // is 1), bold (9 % 3 is 0), upright (9 % 5 is 4) and 11 points (10 + 9 % 4).
    QFont font(variant % 2 ? QStringLiteral("DejaVu Serif") : QStringLiteral("DejaVu Sans"), -1,
               variant % 3 == 0 ? QFont::Bold : QFont::Normal, variant % 5 == 0);
    font.setPointSizeF(10 + variant % 4);
    result.font = font;
    if (variant % 4 == 1)
        result.foreground = QColor(variant * 37 % 256, 0, 128);
    if (variant % 7 == 0) {
        result.link = QUrl(QStringLiteral("https://example.org/page/%1").arg(variant));
        result.underlineStyle = platform::UnderlineSingle;
    }
    return result;
}

// About `runs` runs of mixed Latin, Cyrillic and CJK text in paragraphs.
platform::StyledString document(int runs)
{
    platform::StyledString text;
    for (int i = 0; i < runs; ++i) {
        QString piece = QStringLiteral("Run %1 of the text, café Привет 日本語 ").arg(i);
        if (i % 10 == 9)
            piece += QLatin1Char('\n');
        text.append(piece, attributes(i));
    }
    return text;
}

void readRtf(benchmark::State& state)
{
    const QByteArray rtf = platform::RtfWriter::write(document(int(state.range(0))));
    for (auto _ : state)
        benchmark::DoNotOptimize(platform::RtfReader::read(rtf));
    // Throughput counts the RTF input; the widening to 64 bits comes before the multiplication so
    // that long runs do not overflow.
    state.SetBytesProcessed(int64_t(state.iterations()) * rtf.size());
}
BENCHMARK(readRtf)->Arg(100)->Arg(10000);

void writeRtf(benchmark::State& state)
{
    const platform::StyledString text = document(int(state.range(0)));
    qint64 bytes = 0;
    for (auto _ : state) {
        const QByteArray rtf = platform::RtfWriter::write(text);
        bytes += rtf.size();
        benchmark::DoNotOptimize(rtf);
    }
    state.SetBytesProcessed(bytes);
}
BENCHMARK(writeRtf)->Arg(100)->Arg(10000);

void truncateForWidth(benchmark::State& state)
{
    const platform::StyledString text(QString(int(state.range(0)), QLatin1Char('x')),
                                      attributes(1));
    for (auto _ : state)
        benchmark::DoNotOptimize(KXExtensions::truncateForWidth(text, 100));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(truncateForWidth)->Arg(50)->Arg(200)->Arg(800)->Complexity();

} // namespace

int main(int argc, char** argv)
{
    // A platform chosen by the caller wins. The variable has to be set before QGuiApplication,
    // which loads its platform plugin on construction.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
