// The article pager's page of one headline: a body of 100 KB naming 10 stocks, built and
// marked within 2 ms (a page is built at every step to a new headline).
#include "Classes/Headlines/ArticlePageText.h"

#include <benchmark/benchmark.h>

namespace {

// The codes pad s * 3 to two digits, so s = 3 gives SH600009. The names append the character that
// lies s places after 甲.
headlines::HeadlineRecord bigHeadline()
{
    headlines::HeadlineRecord h;
    h._id = QStringLiteral("t00n0");
    h.title = QStringLiteral("十家公司同日发布公告 <市场> & \"观察\"");
    h.source = QStringLiteral("财经快讯");
    h.author = QStringLiteral("记者1");
    h.imgKey = QStringLiteral("p-t00n0.png");
    h.publishedAt = QStringLiteral("2026-03-05T23:30:00.000Z");
    for (int s = 0; s < 10; ++s) {
        headlines::RelatedStockRecord stock;
        stock.name = QStringLiteral("样本公司%1").arg(QChar(u'甲' + s));
        stock.eCode = QStringLiteral("SH6000%1").arg(s * 3, 2, 10, QLatin1Char('0'));
        h.stocks.append(stock);
    }
    // 100 KB as the server sends it (UTF-8).
    QString body;
    qsizetype bytes = 0;
    int n = 0;
    // The body is measured in UTF-8 bytes rather than in QString length, because each Chinese
    // character takes three bytes. The loop stops once 102,400 bytes are reached, so it overshoots
    // by less than one paragraph.
    while (bytes < 100 * 1024) {
        const headlines::RelatedStockRecord &stock = h.stocks.at(n % 10);
        const QString paragraph = QStringLiteral("<p class='para'>第%1段：%2（%3）公布经营数据，行业景气度继续回升，"
                                                 "机构认为后续仍有空间。<img src='chart-%3.png' alt='%2'/></p>")
                                      .arg(n)
                                      .arg(stock.name, stock.eCode.mid(2));
        body += paragraph;
        bytes += paragraph.toUtf8().size();
        ++n;
    }
    h.content = body;
    return h;
}

void HeadlinePageOf100KBWithTenStocks(benchmark::State &state)
{
    const headlines::HeadlineRecord headline = bigHeadline();
    const QString base = QStringLiteral("http://127.0.0.1:8765/img");
    for (auto _ : state) {
        const QString page =
            headlines::ArticlePageText::pageText(headline, base, headlines::ArticlePageText::timeText(headline.publishedAt));
        benchmark::DoNotOptimize(page.constData());
    }
    // This reports the body's real size, including the overshoot past 100 KB.
    state.counters["bodyKB"] = double(headline.content.toUtf8().size()) / 1024.0;
}
BENCHMARK(HeadlinePageOf100KBWithTenStocks)->Unit(benchmark::kMicrosecond);

} // namespace

// This benchmark makes no widgets, so it uses Google Benchmark's own main with no offscreen
// application.
BENCHMARK_MAIN();
