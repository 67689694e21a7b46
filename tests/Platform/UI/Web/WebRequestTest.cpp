// The web view's page requests and script switch: a request that runs past its time-out
// is stopped and ends as failed, one that loads in time is not touched; a page shown with
// its scripts off runs none of its own, and scripts given by the app still run.
#include "Platform/UI/Web/WebView.h"
#include "tests/support/PageScripts.h"

#include "tests/support/AppTest.h"

#include <QTest>

#include <optional>

namespace {

constexpr int kRequestLoadTimeoutMs = 30000;
constexpr int kRequestScriptTimeoutMs = 10000;

class WebRequestTest : public qmtest::AppTest {
protected:
    QUrl pageUrl() const { return QUrl(QStringLiteral("http://127.0.0.1:%1/m/page").arg(_port)); }
    void SetUp() override
    {
        AppTest::SetUp();
        _port = gateway().port();
    }

    static std::optional<bool> waitForEnd(ui::WebView &view, const std::function<void()> &start)
    {
        std::optional<bool> finished;
        reactive::CompositeDisposable subscriptions;
        subscriptions += view.loadFinishes().subscribe([&](bool ok) { finished = ok; });
        start();
        if (!QTest::qWaitFor([&] { return finished.has_value(); }, kRequestLoadTimeoutMs))
            return std::nullopt;
        return finished;
    }

    static std::optional<QVariant> evaluate(ui::WebView &view, const QString &script)
    {
        return qmtest::evaluateOnPage(view, script, kRequestScriptTimeoutMs);
    }

private:
    quint16 _port = 0;
};

TEST_F(WebRequestTest, ALoadPastItsTimeOutIsStoppedAndOneInTimeIsNot)
{
    ui::WebView view;
    ui::WebRequest request;
    request.url = pageUrl();
    request.cachePolicy = ui::WebRequest::CachePolicy::ReturnCacheDataElseLoad;
    request.timeoutInterval = 0.3;

    gateway().setPathDelay(QStringLiteral("/m/page"), 5000);
    const auto late = waitForEnd(view, [&] { view.loadRequest(request); });
    ASSERT_TRUE(late.has_value());
    EXPECT_FALSE(*late) << "the held reply would have loaded: the time-out stopped it";
    EXPECT_EQ(view.request().url, request.url);
    EXPECT_EQ(view.request().timeoutInterval, 0.3);
    EXPECT_EQ(view.request().cachePolicy, ui::WebRequest::CachePolicy::ReturnCacheDataElseLoad);

    gateway().setPathDelay(QStringLiteral("/m/page"), 0);
    request.timeoutInterval = 20;
    const auto inTime = waitForEnd(view, [&] { view.loadRequest(request); });
    ASSERT_TRUE(inTime.has_value());
    EXPECT_TRUE(*inTime);

    // A plain load forgets the request.
    view.load(pageUrl());
    EXPECT_TRUE(view.request().url.isEmpty());
}

TEST_F(WebRequestTest, APageWithItsScriptsOffRunsNoneOfItsOwn)
{
    const QString html = QStringLiteral("<html><body><p id='p'>text</p>"
                                        "<script>document.getElementById('p').textContent = 'ran';</script>"
                                        "</body></html>");
    ui::WebView view;
    EXPECT_TRUE(view.isJavaScriptEnabled());
    view.setJavaScriptEnabled(false);
    const auto off = waitForEnd(view, [&] { view.setHtml(html); });
    ASSERT_TRUE(off.has_value() && *off);
    const auto text = evaluate(view, QStringLiteral("document.getElementById('p').textContent"));
    ASSERT_TRUE(text.has_value());
    EXPECT_EQ(text->toString(), QStringLiteral("text"));

    view.setJavaScriptEnabled(true);
    const auto on = waitForEnd(view, [&] { view.setHtml(html); });
    ASSERT_TRUE(on.has_value() && *on);
    const auto ran = evaluate(view, QStringLiteral("document.getElementById('p').textContent"));
    ASSERT_TRUE(ran.has_value());
    EXPECT_EQ(ran->toString(), QStringLiteral("ran"));
}

} // namespace
