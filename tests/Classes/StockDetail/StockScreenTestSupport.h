#pragma once

#include "Classes/Core/RealTime/MarketDataStore.h"
#include "Classes/Core/Storage/SettingsStore.h"
#include "Classes/StockDetail/StockTitleView.h"
#include "Classes/WatchList/WatchListStore.h"
#include "Platform/UI/Animation.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/Window.h"
#include "Resources/Resources.h"
#include "tests/Classes/StockDetail/StockDetailTestSupport.h"
#include "tests/support/AnimationClock.h"
#include "tests/support/AppTest.h"
#include "tools/gateway/MarketData.h"

#include <QElapsedTimer>
#include <QJsonObject>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

namespace qmtest {

constexpr int kScreenWaitMs = kStockDetailWaitMs;

// A test of screens on a shown window's navigation stack, with the app's market socket
// open on the fixture's gateway.
class ScreenTest : public StockDetailTest {
protected:
    void SetUp() override
    {
        StockDetailTest::SetUp();
        if (HasFatalFailure())
            return;
        qmres::init();
        // Pushes and pops end at once on every platform, as offscreen: a test that
        // wants them to run steps a manual clock.
        _wasInstant = ui::Animation::instant();
        ui::Animation::setInstant(true);
        watchlist::WatchListStore::resetShared();
        _window = std::make_unique<ui::Window>();
    }

    void TearDown() override
    {
        _window.reset();
        watchlist::WatchListStore::resetShared();
        ui::Animation::setInstant(_wasInstant);
        StockDetailTest::TearDown();
    }

    // The quote request text of `code` (request 17, with pushes).
    static bool isQuoteRequest(const QString &frame, const QString &code)
    {
        return frame.startsWith(QStringLiteral("/stkdata?obj=%1&field=").arg(code))
            && frame.endsWith(QStringLiteral("&sub=1&qid=17"));
    }

    [[nodiscard]] bool waitForQuoteRequest(const QString &code)
    {
        return QTest::qWaitFor(
            [&] {
                const QStringList frames = gateway().wsFrames();
                return std::any_of(frames.begin(), frames.end(),
                                   [&](const QString &f) { return isQuoteRequest(f, code); });
            },
            kScreenWaitMs);
    }

    // Sends `sentinel` through the market socket after `ms` and waits until the gateway
    // has it: every frame sent before then has arrived too.
    void waitPast(int ms, const QString &sentinel = QStringLiteral("/cancel?qid=99"))
    {
        QTimer::singleShot(ms, _window.get(), [sentinel] { core::realtime::MarketDataStore::shareManager().sendData(sentinel); });
        EXPECT_TRUE(waitForFrame(sentinel));
    }

    // A security of the gateway's whose change, after the ticks so far, satisfies `pick`.
    QString stockWhere(const std::function<bool(double change)> &pick)
    {
        const gateway::MarketData &market = gateway().market();
        for (const gateway::Security &security : market.securities()) {
            if (!security.code.startsWith(QStringLiteral("SH6")) && !security.code.startsWith(QStringLiteral("SZ0")))
                continue;
            if (security.code == gateway::MarketData::suspendedStockCode())
                continue;
            if (pick(market.fullRecord(security).value(QStringLiteral("ZhangDie")).toDouble()))
                return security.code;
        }
        return {};
    }

    // The frames since the last clearLog() that cancel the live quote.
    [[nodiscard]] qsizetype quoteCancels()
    {
        return gateway().wsFrames().count(QStringLiteral("/cancel?qid=17"));
    }

    [[nodiscard]] QJsonObject fullRecord(const QString &code)
    {
        const gateway::Security *security = gateway().market().find(code);
        return security ? gateway().market().fullRecord(*security) : QJsonObject{};
    }

private:
    bool _wasInstant = ui::Animation::instant();
};

// Streams a finger's scroll of a stock screen's `table` from `from` to `to` over the header's
// height, one frame of 20 ms at a time on the manual `clock`, and checks the title's second
// line as drawn: its animation starts once, at the crossing, and the line stands at `shown`
// (0: the code, the row height: the price line) from the title's animation time after the
// crossing on, while the scroll still goes on; then the title reads `shown`.
inline void expectTitleLineFollowsTheCrossingOnce(ManualAnimationClock &clock, ui::TableView *table,
                                                  const stockdetail::StockTitleView *title, qreal from, qreal to,
                                                  qreal shown)
{
    constexpr qreal kFrame = 0.02;
    constexpr int kFrames = 50;
    const qreal header = qreal(float(93) / 667.0f * 667.0f);
    // Where the rows are drawn: the price line's row lies one row down the content.
    const auto drawn = [title] { return stockdetail::StockTitleView::kRowHeight - title->latestLabel()->y(); };
    const int before = ui::Animation::runningCount();
    int most = 0;
    int crossedAt = -1;
    QStringList late;
    for (int frame = 0; frame <= kFrames; ++frame) {
        const qreal y = from + (to - from) * frame / kFrames;
        table->setContentOffset(QPointF(0, y));
        if (crossedAt < 0 && (to > from ? y > header : y <= header))
            crossedAt = frame;
        most = std::max(most, ui::Animation::runningCount() - before);
        clock.step(kFrame);
        if (crossedAt >= 0 && (frame + 1 - crossedAt) * kFrame >= stockdetail::StockTitleView::kOffsetDuration - 1e-9
            && drawn() != shown)
            late.append(QStringLiteral("%1 s: %2").arg((frame + 1 - crossedAt) * kFrame).arg(drawn()));
    }
    ASSERT_GE(crossedAt, 0) << "the scroll crossed the header";
    EXPECT_EQ(most, 1) << "one animation for the crossing, not one for each scroll event";
    EXPECT_TRUE(late.isEmpty()) << "drawn elsewhere after the crossing: " << late.join(QStringLiteral(", ")).toStdString();
    EXPECT_EQ(title->titleScrollView()->contentOffset(), QPointF(0, shown));
}

} // namespace qmtest
