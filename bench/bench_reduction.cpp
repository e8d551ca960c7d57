// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Reduction throughput of the change check on news pages and on adversarial pages, per checking
// mechanism, in bytes of UTF-8 input: each iteration decodes the page's bytes as a fetch does
// and reduces the text (no network: the text is handed to the reducer directly). The 8 MiB
// pages leave the processor's caches, as a large page does. After the benchmarks it prints,
// for the 1 MiB pages, the time ratio between the page and the same page eight times longer:
// linear work gives about 8. bench/reduce_command.py measures the whole command instead, in a
// fresh process each time.
//
// The English page is the shared corpus's pages one after another (or $VQ_BENCH_PAGE, or a
// generated page). The Hindi, Vietnamese, Chinese and Arabic pages are generated: paragraphs
// with links, images and dates, in the scripts' usual (composed) form.
//
// `bench_reduction --worst-cases` instead reduces pages of 20 Mi units (the fetch cap's worth
// of ASCII) built to be hard: combining marks after markers, marks alone, letters that fold
// to several letters, markers that never close; it prints the time of each, mechanisms 0 and 1.
// `bench_reduction --no-scaling [benchmark options]` runs the benchmarks without the ratios.

#include "engine/VQPageReducer.h"
#include "platform/TextFetch.h"

#include <QDir>

#include <QCoreApplication>
#include <QFile>
#include <QRandomGenerator>
#include <QString>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

const QString PageAddress = QStringLiteral("http://bench.invalid/news/2026/12/18/page.html");

QString generatedNewsPage(qsizetype size)
{
    QString page = QStringLiteral(
        "<html><head><title>Daily News</title><script>var t = 1734; track(t);</script></head>"
        "<body>\n");
    QRandomGenerator random(42);
    for (int i = 0; page.size() < size; ++i) {
        page += QStringLiteral("<div class=\"story\"><h2><a href=\"/story/%1\">Story %1: "
                               "what happened on day %2</a></h2>\n<img src=\"/img/%1.jpg\" "
                               "alt=\"photo\"><p>Posted at %3:%4 by a reporter. Lorem ipsum "
                               "dolor sit amet, consectetur adipiscing elit, sed do eiusmod "
                               "tempor incididunt ut labore et dolore magna aliqua, caf\u00e9 "
                               "na\u00efve.</p>\n<!-- ad slot %1 --><iframe src=\"/ad/%5\">"
                               "</iframe><!-- end slot -->\n<p>%6 comments</p></div>\n")
                    .arg(i)
                    .arg(random.bounded(365))
                    .arg(random.bounded(24))
                    .arg(random.bounded(60))
                    .arg(random.bounded(100000))
                    .arg(random.bounded(500));
    }
    page += QStringLiteral("</body></html>\n");
    return page;
}

constexpr qsizetype Megabyte = 1024 * 1024;

// Feed links would send the check to the feed, "Last updated:" cut the page to one line: both
// are defused so that the whole page is reduced.
QString defused(QString text)
{
    text.replace(QLatin1String("rel=\"alternate\""), QLatin1String("rel=\"x\""),
                 Qt::CaseInsensitive);
    text.replace(QLatin1String("last updated:"), QLatin1String("last updated-"),
                 Qt::CaseInsensitive);
    return text;
}

// 8 MiB of real news pages one after another, or a generated page.
QString newsPage()
{
    static const QString page = [] {
        QStringList files;
        if (qEnvironmentVariableIsSet("VQ_BENCH_PAGE"))
            files << qEnvironmentVariable("VQ_BENCH_PAGE");
        const QDir corpus(QStringLiteral("/work/shared/corpus/real-pages"));
        for (const QString& name :
             corpus.entryList({QStringLiteral("*.html")}, QDir::Files, QDir::Name))
            files << corpus.filePath(name);
        QByteArray bytes;
        for (int round = 0; !files.isEmpty() && bytes.size() < 8 * Megabyte && round < 64; ++round)
            for (const QString& path : files) {
                QFile file(path);
                if (file.open(QIODevice::ReadOnly))
                    bytes += file.readAll();
                if (bytes.size() >= 8 * Megabyte)
                    break;
            }
        if (bytes.isEmpty()) {
            std::fprintf(stderr, "news page: generated\n");
            return generatedNewsPage(8 * Megabyte);
        }
        bytes.truncate(8 * Megabyte);
        bytes.replace("\xEF\xBB\xBF", "");
        std::fprintf(stderr, "news page: %lld files (%lld bytes)\n",
                     static_cast<long long>(files.size()), static_cast<long long>(bytes.size()));
        return defused(QString::fromUtf8(bytes));
    }();
    return page;
}

QString repeatTo(const QString& unit, qsizetype size)
{
    QString text;
    text.reserve(size + unit.size());
    while (text.size() < size)
        text += unit;
    return text;
}

// Pages of about size units.
QString adComments(qsizetype size)
{
    return repeatTo(QStringLiteral("<p>story</p><!-- banner 1 -->ad<!-- /banner -->x<p>z</p>"),
                    size);
}
QString imageTags(qsizetype size)
{
    return repeatTo(QStringLiteral("ab<img src=x>"), size);
}
QString unterminatedComments(qsizetype size)
{
    // Fifty thousand per megabyte.
    return repeatTo(QStringLiteral("<!--text of a page"), size).left(size);
}
QString digitsAndBlanks(qsizetype size)
{
    QString text;
    text.reserve(size);
    QRandomGenerator random(7);
    while (text.size() < size)
        text += random.bounded(3) == 0 ? QLatin1Char(' ') : QChar(u'0' + random.bounded(10));
    return text;
}
// Paragraphs of words drawn from words, with a link in every paragraph, an image in every
// third and a date in every fourth, up to size units.
QString paragraphsPage(const QStringList& words, const QString& title, qsizetype size,
                       const QString& gap = QStringLiteral(" "),
                       const QString& comma = QStringLiteral(", "))
{
    QString page = QStringLiteral("<html><head><meta charset=\"utf-8\"><title>%1</title>"
                                  "<script>var slot = 17;</script></head><body>\n")
                       .arg(title);
    QRandomGenerator random(11);
    auto word = [&] { return words[random.bounded(int(words.size()))]; };
    for (int i = 0; page.size() < size; ++i) {
        page += QStringLiteral("<p>");
        for (int k = 0; k < 40; ++k) {
            if (k == 17) {
                page += QStringLiteral("<a href=\"/khabar/%1.html\">%2%3%4</a> ")
                            .arg(random.bounded(100000))
                            .arg(word(), gap.isEmpty() ? QStringLiteral(" ") : gap, word());
                continue;
            }
            page += word();
            page += k % 9 == 8 ? comma : gap;
        }
        if (i % 4 == 0)
            page +=
                QStringLiteral("%1/%2/2026 ").arg(random.bounded(1, 29)).arg(random.bounded(1, 13));
        page += QStringLiteral("</p>\n");
        if (i % 3 == 0)
            page += QStringLiteral("<img src=\"/chitra/%1.jpg\" alt=\"%2\">\n")
                        .arg(random.bounded(100000))
                        .arg(word());
    }
    page += QStringLiteral("</body></html>\n");
    return page.left(size);
}

QString hindiPage(qsizetype size)
{
    static const QStringList words =
        QStringLiteral("भारत सरकार ने प्रधानमंत्री नई दिल्ली में कहा कि राष्ट्रीय विकास योजना के तहत ज़िले "
                       "स्कूल छात्रों क्षेत्र शिक्षा स्वास्थ्य और है मुंबई किसानों फ़सल बारिश प्रदेश "
                       "मुख्यमंत्री सड़क अस्पताल ख़बर चुनाव पार्टी उम्मीदवार विश्वविद्यालय परीक्षा "
                       "अंतरराष्ट्रीय क्रिकेट टीम जीत")
            .split(QLatin1Char(' '));
    return paragraphsPage(words, QStringLiteral("समाचार - आज की ख़बरें"), size);
}

QString vietnamesePage(qsizetype size)
{
    static const QStringList words =
        QStringLiteral(
            "Việt Nam thành phố Hồ Chí Minh người dân được những chính phủ kinh tế phát triển "
            "tiếng Hà Nội đường nước học sinh trường mới ngày năm của và trong các đã cho với "
            "bóng đá đội tuyển thắng quốc hội bầu cử giáo dục bệnh viện nông dân mưa lũ")
            .split(QLatin1Char(' '));
    return paragraphsPage(words, QStringLiteral("Tin tức - Báo điện tử"), size);
}

QString chinesePage(qsizetype size)
{
    static const QStringList words =
        QStringLiteral(
            "中国 国务院 总理 北京 上海 经济 发展 记者 报道 政府 表示 城市 居民 交通 教育 "
            "学校 学生 医院 医疗 农民 天气 暴雨 足球 比赛 胜利 科技 公司 市场 价格 增长 "
            "国际 合作 会议 新闻")
            .split(QLatin1Char(' '));
    return paragraphsPage(words, QStringLiteral("新闻 - 今日要闻"), size, QString(),
                          QStringLiteral("，"));
}

QString arabicPage(qsizetype size)
{
    static const QStringList words =
        QStringLiteral("الحكومة رئيس الوزراء القاهرة دبي قال إن الاقتصاد التنمية الوطنية مدينة "
                       "السكان المدارس الطلاب التعليم الصحة المستشفى المزارعين الأمطار الطقس كرة "
                       "القدم المنتخب فوز الانتخابات البرلمان المرشح الجامعة الامتحانات الدولية "
                       "الأخبار العاجلة")
            .split(QLatin1Char(' '));
    return paragraphsPage(words, QStringLiteral("الأخبار - أخبار اليوم"), size, QStringLiteral(" "),
                          QStringLiteral("، "));
}

// About bytes of UTF-8 of the page make gives for a number of units.
QString ofUtf8Size(const std::function<QString(qsizetype)>& make, qsizetype bytes)
{
    const QString sample = make(64 * 1024);
    const double perUnit = double(sample.toUtf8().size()) / double(sample.size());
    return make(qsizetype(double(bytes) / perUnit));
}

// A marker opening each followed by a combining mark: nothing in it is a marker.
QString marksAfterOpenings(qsizetype size)
{
    return repeatTo(QStringLiteral("<\u0301"), size).left(size);
}

QString newsPageTimes(qsizetype times)
{
    return repeatTo(newsPage().left(Megabyte), Megabyte * times);
}

struct Page
{
    const char* name;
    std::function<QString(int scale)> make; // scale times the named size
    bool ratios = true;                     // whether the time ratios are printed
};

const std::vector<Page>& pages()
{
    static const std::vector<Page> all{
        {"english_8MB", [](int) { return newsPage(); }, false},
        {"hindi_8MB", [](int) { return ofUtf8Size(hindiPage, 8 * Megabyte); }, false},
        {"vietnamese_8MB", [](int) { return ofUtf8Size(vietnamesePage, 8 * Megabyte); }, false},
        {"chinese_8MB", [](int) { return ofUtf8Size(chinesePage, 8 * Megabyte); }, false},
        {"arabic_8MB", [](int) { return ofUtf8Size(arabicPage, 8 * Megabyte); }, false},
        {"news_1MB", [](int scale) { return newsPageTimes(scale); }},
        {"ad_comments_1MB", [](int scale) { return adComments(Megabyte * scale); }},
        {"image_tags_1MB", [](int scale) { return imageTags(Megabyte * scale); }},
        {"unterminated_comments_1MB",
         [](int scale) { return unterminatedComments(Megabyte * scale); }},
        {"digits_and_blanks_1MB", [](int scale) { return digitsAndBlanks(Megabyte * scale); }},
        {"hindi_1MB", [](int scale) { return hindiPage(Megabyte * scale); }},
        {"vietnamese_1MB", [](int scale) { return vietnamesePage(Megabyte * scale); }},
        {"marks_after_openings_1MB",
         [](int scale) { return marksAfterOpenings(Megabyte * scale); }},
    };
    return all;
}

// The page's bytes decoded as a fetch decodes them, then reduced.
std::optional<QString> reduceBytes(const QByteArray& bytes, int mechanism)
{
    const VQPageReducer::Fetch serve = [&bytes](const QString& address,
                                                const platform::FetchOptions&) {
        return address == PageAddress ? std::optional<QString>(platform::decodeFetchedText(bytes))
                                      : std::nullopt;
    };
    return VQPageReducer::reduce(PageAddress, mechanism, serve).text;
}

void BM_Reduce(benchmark::State& state, const Page* page, int mechanism)
{
    const QByteArray bytes = page->make(1).toUtf8();
    for (auto _ : state) {
        std::optional<QString> reduced = reduceBytes(bytes, mechanism);
        benchmark::DoNotOptimize(reduced);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * bytes.size());
    state.counters["UTF-8 bytes"] = double(bytes.size());
}

double bestSeconds(const QByteArray& bytes, int mechanism)
{
    double best = 1e9;
    for (int run = 0; run < 3; ++run) {
        const auto start = std::chrono::steady_clock::now();
        std::optional<QString> reduced = reduceBytes(bytes, mechanism);
        benchmark::DoNotOptimize(reduced);
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        best = std::min(best, took.count());
    }
    return best;
}

void printRatio(const Page& page, int from, int mechanism, int factor = 8)
{
    const QByteArray small = page.make(from).toUtf8();
    const QByteArray large = page.make(from * factor).toUtf8();
    const double a = bestSeconds(small, mechanism);
    const double b = bestSeconds(large, mechanism);
    std::printf("  %-28s x%-2d mechanism %d: %9.3f ms -> %9.3f ms  ratio %5.2f\n", page.name, from,
                mechanism, a * 1e3, b * 1e3, b / a);
}

void printScaling()
{
    std::printf("\nTime ratio, page eight times longer / page (linear: about 8, above 10 is a "
                "defect)\n");
    for (const Page& page : pages())
        if (page.ratios)
            for (int mechanism : {0, 1, 2})
                printRatio(page, 1, mechanism);
    // From 1 MB to 8 MB the text leaves the processor's caches, which alone costs more than
    // eight times. From 8 MB to 64 MB it leaves a last-level cache smaller than 16 MB; a
    // larger one (32 MB here) still holds the 8 MB page, so the passes that run at memory
    // speed cost more per unit on the larger side. From 32 MB to 64 MB both sides are out of
    // any of today's last-level caches.
    std::printf("\nThe same from eight times the page\n");
    for (const Page& page : pages())
        if (page.ratios && page.name[0] != 'n')
            for (int mechanism : {0, 1})
                printRatio(page, 8, mechanism);
    std::printf("\nTime ratio, 64 times the page / 32 times the page (both out of the caches; "
                "linear: about 2, above 2.5 is a defect)\n");
    for (const Page& page : pages())
        if (page.ratios && page.name[0] != 'n')
            for (int mechanism : {0, 1})
                printRatio(page, 32, mechanism, 2);
}

// Hard pages of one unit repeated up to 20 MiB of UTF-8, the fetch's cap.
void printWorstCases()
{
    constexpr qsizetype Size = 20 * Megabyte;
    const std::vector<std::pair<const char*, QString>> units{
        {"'<' and a combining mark", QStringLiteral("<\u0301")},
        {"'<img' and a combining mark", QStringLiteral("<img\u0301")},
        {"'<!--' and a combining mark", QStringLiteral("<!--\u0301")},
        {"combining marks alone", QStringLiteral("\u0301\u0323")},
        {"'e' and two marks", QStringLiteral("e\u0323\u0301 ")},
        {"sharp s and '<'", QStringLiteral("\u00DF<")},
        {"ligature st and 'Apple'", QStringLiteral("Apple \uFB06ock<")},
        {"Kelvin sign and '<'", QStringLiteral("\u212A<")},
        {"unclosed '<script' and a mark", QStringLiteral("<script\u0301 ")},
        {"'<!-- ad' and a blank with a mark", QStringLiteral("<!-- ad --> \u0301")},
        {"ad comment, mark, comment", QStringLiteral("<!-- banner -->\u0301<!-- x -->")},
        {"lone surrogates and '<'", QStringLiteral("<") + QChar(0xDC00) + QChar(0xD800)},
        {"decomposed Vietnamese", vietnamesePage(4096).normalized(QString::NormalizationForm_D)},
        {"Hindi without tags", QStringLiteral("प्रधानमंत्री विश्वविद्यालय क़िला ")},
        {"ligatures", QStringLiteral("\uFB06\uFB01\uFB00 ")},
    };
    std::printf("Worst cases, up to %lld bytes of UTF-8 each: seconds to decode and reduce, "
                "MB/s\n",
                static_cast<long long>(Size));
    for (const auto& [name, unit] : units) {
        const QByteArray one = unit.toUtf8();
        const QByteArray page = one.repeated(Size / one.size());
        std::printf("  %-36s", name);
        for (int mechanism : {0, 1}) {
            const auto start = std::chrono::steady_clock::now();
            std::optional<QString> reduced = reduceBytes(page, mechanism);
            benchmark::DoNotOptimize(reduced);
            const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
            std::printf("  mechanism %d: %7.3f s %6.0f MB/s", mechanism, took.count(),
                        double(page.size()) / 1e6 / took.count());
            std::fflush(stdout);
        }
        std::printf("\n");
    }
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc > 1 && std::string(argv[1]) == "--worst-cases") {
        printWorstCases();
        return 0;
    }
    // For comparing builds: the benchmarks alone, without the long scaling runs after them.
    bool scaling = true;
    if (argc > 1 && std::string(argv[1]) == "--no-scaling") {
        scaling = false;
        argv[1] = argv[0];
        --argc;
        ++argv;
    }
    for (const Page& page : pages())
        for (int mechanism : {0, 1, 2})
            benchmark::RegisterBenchmark(
                (std::string("reduce/") + page.name + "/mechanism:" + std::to_string(mechanism))
                    .c_str(),
                BM_Reduce, &page, mechanism)
                ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (scaling)
        printScaling();
    return 0;
}
