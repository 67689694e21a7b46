// The native article view of a gateway headline: its texts, fonts and frames, the
// content height with its capped measures, and the repeated request by id.
#include "Classes/Core/BaseUI/AdaptFont.h"
#include "Classes/Headlines/HeadlineStore.h"
#include "Classes/Headlines/NativeArticleScreen.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/ScrollView.h"
#include "Platform/UI/Window.h"
#include "Resources/Resources.h"
#include "tests/support/AppTest.h"
#include "tests/support/ScopedSubscription.h"
#include "tests/support/TestHelpers.h"
#include "tools/gateway/HeadlineRoutes.h"

#include <QTest>

namespace {

constexpr int kArticleWaitMs = 5000;

class NativeArticleScreenTest : public qmtest::AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        qmres::init();
        const QString id = gateway().headlines().days().at(0).at(0).toObject().value(QStringLiteral("_id")).toString();
        QJsonObject reply;
        qmtest::ScopedSubscription d = headlines::HeadlineStore::shared().getNewsInfoById(id).subscribe(
            [&](const QJsonObject &r) { reply = r; });
        ASSERT_TRUE(QTest::qWaitFor([&] { return !reply.isEmpty(); }, kArticleWaitMs));
        _headline = headlines::HeadlineRecord::mapHeadLines(QJsonArray{reply.value(QStringLiteral("payload"))}).value(0);
        ASSERT_EQ(_headline._id, id);
    }

    // Shows the view of `headline` in a window and returns it.
    headlines::NativeArticleScreen *show(const headlines::HeadlineRecord &headline)
    {
        _window = std::make_unique<ui::Window>();
        auto *vc = new headlines::NativeArticleScreen();
        vc->newsModel = headline;
        _window->setRootViewController(vc);
        _window->makeKeyAndVisible();
        _window->layoutIfNeeded();
        return vc;
    }

    headlines::HeadlineRecord _headline;
    std::unique_ptr<ui::Window> _window;
};

TEST_F(NativeArticleScreenTest, ShowsTitleSourceLineAndBodyInTheirFontsAndPlaces)
{
    headlines::NativeArticleScreen *vc = show(_headline);
    const qreal w = ui::Screen::width();
    EXPECT_EQ(vc->scrollView()->frame(), vc->view()->bounds());
    EXPECT_EQ(vc->scrollView()->backgroundColor(), QColor(Qt::black));
    EXPECT_FALSE(vc->scrollView()->bounces());
    EXPECT_EQ(vc->headerImageView()->frame(), QRectF(0, 0, w, 150));

    EXPECT_EQ(vc->titleLabel()->text(), _headline.title);
    EXPECT_EQ(vc->titleLabel()->font(), core::baseui::adaptiveBoldFont(18));
    EXPECT_EQ(vc->titleLabel()->textColor(), QColor(Qt::white));
    EXPECT_EQ(vc->titleLabel()->numberOfLines(), 0);
    EXPECT_EQ(vc->titleLabel()->frame().topLeft(), QPointF(10, 160));
    EXPECT_DOUBLE_EQ(vc->titleLabel()->frame().width(), w - 20);

    EXPECT_EQ(vc->otherInfoLabel()->text(),
              _headline.source + QStringLiteral("   ") + _headline.publishTime + QStringLiteral("   ") + _headline.author);
    EXPECT_EQ(vc->otherInfoLabel()->font(), core::baseui::adaptiveFont(10));
    EXPECT_EQ(vc->otherInfoLabel()->textColor(), QColor(160, 160, 160));
    EXPECT_DOUBLE_EQ(vc->otherInfoLabel()->frame().top(), vc->titleLabel()->frame().bottom() + 10);

    EXPECT_EQ(vc->contentLabel()->text(), _headline.content);
    EXPECT_EQ(vc->contentLabel()->font(), core::baseui::adaptiveFont(12));
    EXPECT_DOUBLE_EQ(vc->contentLabel()->frame().top(), vc->otherInfoLabel()->frame().bottom() + 10);
    EXPECT_GT(vc->contentLabel()->frame().height(), 0);

    qmtest::saveScreenshot(_window.get(), QStringLiteral("headline_native_article"));
}

TEST_F(NativeArticleScreenTest, ContentHeightMeasuresBothTextsWithTheTitleFontAndCapsThem)
{
    struct Case {
        const char *name;
        int titleRepeat;
        int bodyRepeat;
    };
    const QFont measure = core::baseui::adaptiveBoldFont(18);
    const qreal width = ui::Screen::width() - 20;
    for (const Case &c : {Case{"short", 1, 1}, Case{"long body capped", 1, 4000}, Case{"long title capped", 300, 1}}) {
        headlines::HeadlineRecord headline = _headline;
        headline.title = _headline.title.repeated(c.titleRepeat);
        headline.content = QStringLiteral("正文内容 text ").repeated(c.bodyRepeat);
        headlines::NativeArticleScreen *vc = show(headline);
        const qreal t = std::min<qreal>(1000, ui::Label::heightOfText(headline.title, measure, width));
        const qreal b = std::min<qreal>(10000, ui::Label::heightOfText(headline.content, measure, width));
        EXPECT_DOUBLE_EQ(vc->scrollView()->contentSize().height(), t + 160 + 30 + b) << c.name;
        EXPECT_DOUBLE_EQ(vc->scrollView()->contentSize().width(), ui::Screen::width()) << c.name;
        if (c.bodyRepeat > 1) {
            EXPECT_DOUBLE_EQ(b, 10000);
        }
        if (c.titleRepeat > 1) {
            EXPECT_DOUBLE_EQ(t, 1000);
        }
    }
}

TEST_F(NativeArticleScreenTest, MissingFieldsLeaveEmptySlotsAndLoadNewsInfoAsksById)
{
    headlines::HeadlineRecord bare;
    bare._id = _headline._id;
    headlines::NativeArticleScreen *vc = show(bare);
    EXPECT_EQ(vc->otherInfoLabel()->text(), QStringLiteral("      "));
    EXPECT_TRUE(vc->titleLabel()->text().isEmpty());

    const QString path = QStringLiteral("/main/infos/topInfos/") + bare._id;
    auto asked = [&] {
        int n = 0;
        for (const auto &request : gateway().requests())
            n += request.path == path ? 1 : 0;
        return n;
    };
    const int before = asked();
    vc->loadNewsInfo();
    EXPECT_TRUE(QTest::qWaitFor([&] { return asked() == before + 1; }, kArticleWaitMs));
}

} // namespace
