// The share sheet: six targets; a share is reported to a delegate that still lives.
#include "Classes/Component/QVNStockShareView.h"

#include "Platform/UI/Button.h"

#include <QObject>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Inherits QObject as well as the delegate interface, and counts each success report.
class CountingDelegate : public QObject, public QVNStockShareViewDelgate {
public:
    int successes = 0;
    void shareSuccessClick() override { ++successes; }
};

TEST(QVNStockShareView, EachTargetReportsAShareToTheDelegate)
{
    QVNStockShareView sheet(QRectF(0, 437, 375, 230), QString(), QStringLiteral("标题"),
                            QStringLiteral("http://127.0.0.1/m/news/SH600000/2"), ui::Image());
    EXPECT_EQ(sheet.backgroundColor(), QColor(Qt::white));
    CountingDelegate delegate;
    sheet.setPDelegate(&delegate);
    const QList<ui::Button *> targets = sheet.targetButtons();
    ASSERT_EQ(targets.size(), 6);
    // The buttons are tapped in order, so each tap's recorded target must match the title at the
    // same index.
    for (int i = 0; i < targets.size(); ++i) {
        targets.at(i)->sendActionsForTap();
        EXPECT_EQ(sheet.lastSharedTarget(), QVNStockShareView::targetTitles().at(i));
    }
    // Every one of the six taps is reported exactly once.
    EXPECT_EQ(delegate.successes, 6);
}

TEST(QVNStockShareView, DelegateThatIsGoneIsNotTold)
{
    QVNStockShareView sheet(QRectF(0, 0, 375, 230), QString(), QStringLiteral("t"), QStringLiteral("u"), ui::Image());
    auto delegate = std::make_unique<CountingDelegate>();
    sheet.setPDelegate(delegate.get());
    // Destroys the delegate while the sheet still holds its pointer. The tap that follows must
    // still record its target.
    delegate.reset();
    sheet.targetButtons().first()->sendActionsForTap(); // must not reach the destroyed delegate
    EXPECT_EQ(sheet.lastSharedTarget(), QStringLiteral("微信朋友圈"));
}

} // namespace
