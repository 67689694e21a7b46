// The share sheet: six targets; a share the kit reports as done is told to a delegate
// that still lives.
#include "Classes/Component/ShareSheetView.h"

#include "Platform/Services/ShareKitShare.h"
#include "Platform/UI/Button.h"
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
    void SetUp() override { services::ShareKitShare::reset(); }
    void TearDown() override { services::ShareKitShare::reset(); }
};

TEST_F(ShareSheetViewTest, EachTargetReportsAShareToTheDelegate)
{
    component::ShareSheetView sheet(QRectF(0, 437, 375, 230), QString(), QStringLiteral("标题"),
                            QStringLiteral("http://127.0.0.1/m/news/SH600000/2"), ui::Image());
    EXPECT_EQ(sheet.backgroundColor(), QColor(Qt::white));
    CountingDelegate delegate;
    sheet.setPDelegate(&delegate);
    const QList<ui::Button *> targets = sheet.targetButtons();
    ASSERT_EQ(targets.size(), 6);
    for (int i = 0; i < targets.size(); ++i) {
        targets.at(i)->sendActionsForTap();
        EXPECT_EQ(sheet.lastSharedTarget(), component::ShareSheetView::targetTitles().at(i));
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return delegate.successes == 6; }, 5000));
    EXPECT_EQ(services::ShareKitShare::shares().size(), 6);
}

TEST_F(ShareSheetViewTest, DelegateThatIsGoneIsNotTold)
{
    component::ShareSheetView sheet(QRectF(0, 0, 375, 230), QString(), QStringLiteral("t"), QStringLiteral("u"), ui::Image());
    auto delegate = std::make_unique<CountingDelegate>();
    sheet.setPDelegate(delegate.get());
    sheet.targetButtons().first()->sendActionsForTap();
    delegate.reset(); // gone before the kit answers; must not be reached
    ASSERT_TRUE(qmtest::runQueuedCalls()); // the answer has come
    EXPECT_EQ(sheet.lastSharedTarget(), QStringLiteral("微信朋友圈"));
    EXPECT_EQ(services::ShareKitShare::shares().size(), 1);
}

} // namespace
