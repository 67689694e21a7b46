// The keyword-highlight script in a real page: it counts and wraps every occurrence,
// treats the keyword as text (never markup), and takes its highlights out again.
#include "Resources/Resources.h"
#include "tests/support/TestHelpers.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QWebEnginePage>

#include <gtest/gtest.h>

namespace {

// Each test gets a fresh page and the highlight script's source, read once in SetUp and evaluated
// again on every highlight call.
class HighLightKeywordScriptTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Runs before the QFile is opened because the script is read from a ":/" resource path.
        qmres::init();
        QFile file(QStringLiteral(":/scripts/HighLightKeyword.js"));
        // A fatal failure here returns from SetUp, and gtest then skips the test body, so no test
        // runs without the script.
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        script = QString::fromUtf8(file.readAll());
        // A new page per test keeps spans and script globals left by one test out of the next.
        page = std::make_unique<QWebEnginePage>();
    }

    void load(const QString &body)
    {
        // Stays false when loadFinished reports ok == false, so a failed load ends in the wait
        // timing out rather than passing.
        bool loaded = false;
        QObject::connect(page.get(), &QWebEnginePage::loadFinished, page.get(),
                         [&](bool ok) { loaded = ok; });
        // The body is wrapped in a full document that declares UTF-8, so the Chinese text in the
        // tests reaches the page as written.
        page->setHtml(QStringLiteral("<html><head><meta charset='utf-8'></head><body>%1</body></html>").arg(body));
        ASSERT_TRUE(qmtest::waitFor([&] { return loaded; }, 20000));
    }

    // runJavaScript answers later through its callback, so this blocks until the callback has
    // fired. It uses EXPECT rather than ASSERT because gtest's fatal assertions only work in
    // functions returning void. On a timeout it returns an empty QVariant, which reads as 0 or
    // false.
    QVariant run(const QString &code)
    {
        bool done = false;
        QVariant result;
        page->runJavaScript(code, [&](const QVariant &value) {
            result = value;
            done = true;
        });
        EXPECT_TRUE(qmtest::waitFor([&] { return done; }, 10000));
        return result;
    }

    // The script is evaluated before each use, as the web screens do.
    int highlight(const QString &keyword)
    {
        // Evaluating the script first means the entry points exist even on a page loaded moments
        // ago.
        run(script);
        // The keyword reaches the page as a JSON string literal, quoted safely.
        const QString literal = QString::fromUtf8(
            QJsonDocument(QJsonArray{keyword}).toJson(QJsonDocument::Compact)).mid(1).chopped(1);
        run(QStringLiteral("MyApp_HighlightAllOccurencesOfString(%1)").arg(literal));
        // The script leaves its count in a global variable, which is read back here.
        return run(QStringLiteral("MyApp_SearchResultCount")).toInt();
    }

    QString bodyText() { return run(QStringLiteral("document.body.textContent")).toString(); }
    int highlightCount() { return run(QStringLiteral("document.querySelectorAll('span.MyAppHighlight').length")).toInt(); }

    QString script;
    std::unique_ptr<QWebEnginePage> page;
};

// The keyword appears twice in the paragraph, once in <b> and once inside <script>. The expected 3
// shows the script block is not counted.
TEST_F(HighLightKeywordScriptTest, CountsAndWrapsEveryOccurrenceInTheText)
{
    load(QStringLiteral("<p>嘉穗控股公告：嘉穗控股发布年报。</p><div>另见<b>嘉穗控股</b>与 Jia Sui</div>"
                        "<script>var note = '嘉穗控股';</script>"));
    // textContent ignores element boundaries, so wrapping matches in spans must leave it
    // identical.
    const QString before = bodyText();
    EXPECT_EQ(highlight(QStringLiteral("嘉穗控股")), 3);
    EXPECT_EQ(highlightCount(), 3);
    EXPECT_EQ(bodyText(), before) << "highlighting must not change the text";
    // Case is ignored.
    EXPECT_EQ(highlight(QStringLiteral("jia sui")), 1);
}

TEST_F(HighLightKeywordScriptTest, KeywordIsMatchedAsTextNeverRunAsMarkup)
{
    // The entities put a literal img tag into the paragraph's text, not into its markup.
    load(QStringLiteral("<p>x &lt;img src=x onerror=\"window.pwned=1\"&gt; y</p>"));
    EXPECT_EQ(highlight(QStringLiteral("<img src=x onerror=\"window.pwned=1\">")), 1);
    // No img element and an unset window.pwned show that the keyword was only matched, never
    // inserted as HTML.
    EXPECT_EQ(run(QStringLiteral("document.querySelectorAll('img').length")).toInt(), 0);
    EXPECT_FALSE(run(QStringLiteral("window.pwned === 1")).toBool());
    EXPECT_EQ(run(QStringLiteral("document.querySelector('span.MyAppHighlight').textContent")).toString(),
              QStringLiteral("<img src=x onerror=\"window.pwned=1\">"));
}

TEST_F(HighLightKeywordScriptTest, EmptyOrMissingKeywordHighlightsNothing)
{
    load(QStringLiteral("<p>abc</p>"));
    // The empty literal "" must produce no match, and the later span count confirms neither call
    // left a span.
    EXPECT_EQ(highlight(QString()), 0);
    EXPECT_EQ(highlight(QStringLiteral("zzz")), 0);
    EXPECT_EQ(highlightCount(), 0);
}

TEST_F(HighLightKeywordScriptTest, RemoveAllHighlightsRestoresThePage)
{
    // Three matches: two in one text node, one inside <i>.
    load(QStringLiteral("<p>涨停 涨停 <i>涨停</i></p>"));
    // innerHTML is a stricter snapshot than textContent: the spans must be gone and the markup
    // must serialise as before.
    const QString before = run(QStringLiteral("document.body.innerHTML")).toString();
    ASSERT_EQ(highlight(QStringLiteral("涨停")), 3);
    run(QStringLiteral("MyApp_RemoveAllHighlights()"));
    EXPECT_EQ(highlightCount(), 0);
    EXPECT_EQ(run(QStringLiteral("document.body.innerHTML")).toString(), before);
    // Removal also sets the global count back to 0.
    EXPECT_EQ(run(QStringLiteral("MyApp_SearchResultCount")).toInt(), 0);
}

} // namespace
