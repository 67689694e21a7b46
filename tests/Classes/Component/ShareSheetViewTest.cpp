// The share sheet on a shown window: six targets, each tapped through the window; a share
// the kit reports as done is told to a delegate that still lives.
#include "Classes/Component/ShareSheetView.h"

#include "Platform/Services/ShareKitShare.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Window.h"
#include "tests/support/Taps.h"
#include "tests/support/TestHelpers.h"

#include <QObject>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

class CountingDelegate : public QObject, public component::ShareSheetDelegate {
public:
    int successes = 0;
    void shareSuccessClick() override { ++successes; }
};

class ShareSheetViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        services::ShareKitShare::reset();
        _window = std::make_unique<ui::Window>();
        _window->makeKeyAndVisible();
    }
    void TearDown() override
    {
        _window.reset();
        services::ShareKitShare::reset();
    }

    // A sheet at the window's foot, laid out as it is shown.
    component::ShareSheetView *openSheet(const QString &title, const QString &url)
    {
        auto *sheet = new component::ShareSheetView(QRectF(0, 437, 375, 230), QString(), title, url, ui::Image(), _window.get());
        sheet->show();
        sheet->layoutIfNeeded();
        return sheet;
    }

    std::unique_ptr<ui::Window> _window;
};

TEST_F(ShareSheetViewTest, EachTargetReportsAShareToTheDelegate)
{
    component::ShareSheetView &sheet =
        *openSheet(QStringLiteral("标题"), QStringLiteral("http://127.0.0.1/m/news/SH600000/2"));
    EXPECT_EQ(sheet.backgroundColor(), QColor(Qt::white));
    CountingDelegate delegate;
    sheet.setPDelegate(&delegate);
    const QList<ui::Button *> targets = sheet.targetButtons();
    ASSERT_EQ(targets.size(), 6);
    for (int i = 0; i < targets.size(); ++i) {
        qmtest::tap(targets.at(i));
        EXPECT_EQ(sheet.lastSharedTarget(), component::ShareSheetView::targetTitles().at(i));
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return delegate.successes == 6; }, 5000));
    EXPECT_EQ(services::ShareKitShare::shares().size(), 6);
}

TEST_F(ShareSheetViewTest, DelegateThatIsGoneIsNotTold)
{
    component::ShareSheetView &sheet = *openSheet(QStringLiteral("t"), QStringLiteral("u"));
    auto delegate = std::make_unique<CountingDelegate>();
    sheet.setPDelegate(delegate.get());
    qmtest::tapWithoutTurningTheLoop(sheet.targetButtons().first());
    delegate.reset(); // gone before the kit answers; must not be reached
    ASSERT_TRUE(qmtest::runQueuedCalls()); // the answer has come
    EXPECT_EQ(sheet.lastSharedTarget(), QStringLiteral("微信朋友圈"));
    EXPECT_EQ(services::ShareKitShare::shares().size(), 1);
}

} // namespace
