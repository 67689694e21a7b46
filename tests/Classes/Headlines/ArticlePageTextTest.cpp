// The article page that the pager builds on the device: the exact page of a headline
// with and without stocks, with markup characters and with missing fields; the time in
// the device's zone; related stocks marked in the body's text and nowhere else.
#include "Classes/Core/BaseUI/BaseWebScreen.h"
#include "Classes/Headlines/ArticlePageText.h"
#include "Classes/Headlines/CardText.h"
#include "tests/support/TimeZoneScope.h"

#include <gtest/gtest.h>

#include <ctime>

namespace {

const QString kBase = QStringLiteral("http://img.test/img");

using qmtest::TimeZoneScope;

QString mark(const QString &word)
{
    return QStringLiteral("<span size='4' style='background-color:#ff0'>") + word + QStringLiteral("</span>");
}

headlines::RelatedStockRecord stock(const QString &name, const QString &eCode)
{
    headlines::RelatedStockRecord s;
    s.name = name;
    s.eCode = eCode;
    return s;
}

// The page as the template lays it out, field by field.
QString page(const QString &src, const QString &title, const QString &source, const QString &time,
             const QString &author, const QString &body)
{
    return "<body style='margin:0;'><div style='margin:0;padding:0;'><img src='" + src +
           "' alt='' style='min-width:100%;max-width:100%' /></div><div style='padding:5px 10px;'><h1 style='color:#000;font-size:25px;'>" +
           title + "</h1><h5 style='color:#9e9e9e;font-size:12px;'>" + source + "   " + time + "   " + author +
           "</h5><span style='color:#000;font-size:24px;'>" + body + "</span></div></body>";
}

headlines::HeadlineRecord twoStocks()
{
    headlines::HeadlineRecord h;
    h._id = QStringLiteral("t00n1");
    h.title = QStringLiteral("两家银行发布年报");
    h.source = QStringLiteral("财经快讯");
    h.author = QStringLiteral("记者1");
    h.imgKey = QStringLiteral("p-t00n1.png");
    h.publishedAt = QStringLiteral("2026-03-05T23:30:00.000Z");
    h.content = QStringLiteral("<p>青禾电气（600000）与嘉穗控股（000001）</p>"
                               "<p><img src=\"chart-600000.png\" alt=\"青禾电气\"/></p><p>再提青禾电气，代码600000。</p>");
    h.stocks = {stock(QStringLiteral("青禾电气"), QStringLiteral("SH600000")),
                stock(QStringLiteral("嘉穗控股"), QStringLiteral("SZ000001"))};
    return h;
}

TEST(ArticlePageTextCases, ThePageOfAHeadlineWithTwoStocksMarksThemInTextOnly)
{
    const headlines::HeadlineRecord h = twoStocks();
    const QString body = "<p>" + mark("青禾电气") + "（" + mark("600000") + "）与" + mark("嘉穗控股") + "（" +
                         mark("000001") + "）</p><p><img src=\"chart-600000.png\" alt=\"青禾电气\"/></p><p>再提" +
                         mark("青禾电气") + "，代码" + mark("600000") + "。</p>";
    EXPECT_EQ(headlines::ArticlePageText::pageText(h, kBase, QStringLiteral("2026-03-06 07:30")),
              page(QStringLiteral("http://img.test/img/p-t00n1.png"), h.title, h.source,
                   QStringLiteral("2026-03-06 07:30"), h.author, body));
}

TEST(ArticlePageTextCases, WithoutStocksTheBodyIsUnmarked)
{
    headlines::HeadlineRecord h = twoStocks();
    h.stocks.clear();
    const QString text = headlines::ArticlePageText::pageText(h, kBase, QStringLiteral("t"));
    EXPECT_EQ(text, page(QStringLiteral("http://img.test/img/p-t00n1.png"), h.title, h.source, QStringLiteral("t"),
                         h.author, h.content));
    EXPECT_FALSE(text.contains(QStringLiteral("background-color:#ff0")));
}

TEST(ArticlePageTextCases, MarkupCharactersAreEscapedAndMissingFieldsLeaveEmptySlots)
{
    headlines::HeadlineRecord h;
    h.title = QStringLiteral("<b>\"A&B\"</b> 'q'");
    h.source = QStringLiteral("R&D <news>");
    h.author = QStringLiteral("O'Neil & <Co>");
    h.imgKey = QStringLiteral("a' onerror='x.png");
    h.content = QStringLiteral("<p>正文</p>");
    EXPECT_EQ(headlines::ArticlePageText::pageText(h, kBase, QStringLiteral("<t>")),
              page(QStringLiteral("http://img.test/img/a&#39; onerror=&#39;x.png"),
                   QStringLiteral("&lt;b&gt;&quot;A&amp;B&quot;&lt;/b&gt; 'q'"), QStringLiteral("R&amp;D &lt;news&gt;"),
                   QStringLiteral("&lt;t&gt;"), QStringLiteral("O'Neil &amp; &lt;Co&gt;"), h.content));

    // A record with nothing: the picture address names no picture, every slot is empty.
    const QString empty = headlines::ArticlePageText::pageText(headlines::HeadlineRecord(), kBase, QString());
    EXPECT_EQ(empty, page(QStringLiteral("http://img.test/img/"), {}, {}, {}, {}, {}));
    EXPECT_FALSE(empty.contains(QStringLiteral("null")));

    // A "%1" in a field stays as it is.
    h = headlines::HeadlineRecord();
    h.title = QStringLiteral("%1 %2");
    h.content = QStringLiteral("%6");
    EXPECT_EQ(headlines::ArticlePageText::pageText(h, kBase, QString()),
              page(QStringLiteral("http://img.test/img/"), QStringLiteral("%1 %2"), {}, {}, {}, QStringLiteral("%6")));
}

TEST(ArticlePageTextCases, TheTimeIsBeijingTimeAsOnTheCardInEveryZone)
{
    struct Case {
        const char *publishedAt;
        const char *text;
    };
    const Case cases[] = {
        {"2026-03-05T23:30:00.000Z", "2026-03-06 07:30"},
        {"2026-12-31T16:05:59.999Z", "2027-01-01 00:05"},
        {"2026-03-08T10:30:00.000Z", "2026-03-08 18:30"}, // the west's daylight-saving night
        {"2026-03-05 23:30", ""},
        {"", ""},
    };
    for (const char *zone : {"Asia/Shanghai", "America/Los_Angeles", "UTC"}) {
        const TimeZoneScope scope(zone);
        for (const Case &c : cases) {
            SCOPED_TRACE(testing::Message() << zone << " " << c.publishedAt);
            const QString publishedAt = QString::fromUtf8(c.publishedAt);
            EXPECT_EQ(headlines::ArticlePageText::timeText(publishedAt), QString::fromUtf8(c.text));
            EXPECT_EQ(headlines::ArticlePageText::timeText(publishedAt), headlines::card_text::timesOf(publishedAt).time);
        }
    }
}

TEST(ArticlePageTextCases, HighlightsGoIntoTextNeverIntoMarkup)
{
    const QStringList words{QStringLiteral("600000"), QStringLiteral("A&B")};
    struct Case {
        const char *name;
        QString html;
        QString marked;
    };
    const Case cases[] = {
        {"attribute values, quoted or not", "<img src='x600000.png' alt=\"600000 > 1\" title=600000>600000",
         "<img src='x600000.png' alt=\"600000 > 1\" title=600000>" + mark("600000")},
        {"comments", "<!-- 600000 > -->600000", "<!-- 600000 > -->" + mark("600000")},
        {"scripts and styles", "<script>var a = '<b>600000';</script><STYLE>.c600000{}</STYLE><p>600000</p>",
         "<script>var a = '<b>600000';</script><STYLE>.c600000{}</STYLE><p>" + mark("600000") + "</p>"},
        {"a < that opens no tag is text", "1 < 600000 & A&amp;B", "1 < " + mark("600000") + " & " + mark("A&amp;B")},
        {"a tag that never closes", "600000<a href='600000", mark("600000") + "<a href='600000"},
        {"closing tags and every occurrence", "</p>600000600000</p>", "</p>" + mark("600000") + mark("600000") + "</p>"},
        {"nothing to mark", "<p>正文</p>", "<p>正文</p>"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(headlines::ArticlePageText::highlightedInText(words, c.html), c.marked) << c.name;
}

TEST(ArticlePageTextCases, OnTextWithoutMarkupTheMarksAreTheCoresOwn)
{
    // A later word found inside an earlier mark is marked there too, as the core does.
    const QStringList words{QStringLiteral("青禾电气"), QStringLiteral("青禾"), QString()};
    const QString text = QStringLiteral("青禾电气与青禾");
    EXPECT_EQ(headlines::ArticlePageText::highlightedInText(words, text), core::baseui::BaseWebScreen::highlighted(words, text));
    // A later word that is part of the mark's own tag ("4" of size='4') leaves the tag whole.
    EXPECT_EQ(headlines::ArticlePageText::highlightedInText({QStringLiteral("青禾"), QStringLiteral("4")}, QStringLiteral("青禾4")),
              mark(QStringLiteral("青禾")) + mark(QStringLiteral("4")));
    EXPECT_EQ(headlines::ArticlePageText::highlightWords({stock(QStringLiteral("青禾电气"), QStringLiteral("SH600000")),
                                                   stock(QString(), QStringLiteral("SZ"))}),
              (QStringList{QStringLiteral("青禾电气"), QStringLiteral("600000"), QString(), QString()}));
}

TEST(ArticlePageTextCases, AReplyCannotMakeThePageGrowWithoutBound)
{
    // A body of one word repeated, and a reply naming thousands of stocks: the marks stop
    // at their bound (the rest stays as it came) and the words past theirs are not looked for.
    const QString body = QString(QStringLiteral("云岭 ")).repeated(50000);
    const QString once = mark(QStringLiteral("云岭"));
    const QString marked = headlines::ArticlePageText::highlightedInText({QStringLiteral("云岭")}, body);
    EXPECT_EQ(marked.count(once), 2000);
    EXPECT_TRUE(marked.endsWith(QStringLiteral("云岭 云岭 "))) << "the rest of the body is unmarked";

    QStringList many;
    for (int i = 0; i < 100000; ++i)
        many.append(QStringLiteral("w%1x").arg(i)); // no word is a part of another
    many.append(QStringLiteral("云岭"));
    const QString manyMarked = headlines::ArticlePageText::highlightedInText(many, QStringLiteral("云岭 w1x w99999x"));
    EXPECT_EQ(manyMarked, QStringLiteral("云岭 ") + mark(QStringLiteral("w1x")) + QStringLiteral(" w99999x"));
}

} // namespace
