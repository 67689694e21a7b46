// The alert-setting screens: their rows, the empty influence switches, nothing kept
// after leaving, and the influence popup's close button.
#include "Classes/Alerts/AlertSettingsScreen.h"
#include "Classes/Alerts/AlertSwitchCell.h"
#include "Classes/Alerts/InfluenceHelpView.h"
#include "Classes/Alerts/MessageSettingsScreen.h"
#include "Classes/Alerts/StockAlertScreen.h"
#include "Classes/Alerts/ThemeAlertScreen.h"
#include "Classes/Alerts/ThresholdInputCell.h"
#include "Platform/UI/AlertController.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Switch.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/TextField.h"
#include "tests/Classes/Alerts/AlertsTestSupport.h"
#include "tests/support/ScopedSubscription.h"
#include "tests/support/Taps.h"
#include "tests/support/TestHelpers.h"

namespace {

using alerts_test::kWaitMs;

// One row as shown: the caption and, for inputs, the field and unit; for switches "on"/"off".
struct Shown {
    QString name;
    QString value;
    bool operator==(const Shown &) const = default;
};

QList<QList<Shown>> rowsOf(ui::TableView *table)
{
    QList<QList<Shown>> sections;
    for (int section = 0; section < table->numberOfSections(); ++section) {
        QList<Shown> rows;
        for (int row = 0; row < table->numberOfRowsInSection(section); ++row) {
            const ui::IndexPath ip = ui::IndexPath::forRow(row, section);
            table->scrollToRowAtIndexPath(ip, ui::TableView::ScrollPosition::Top, false);
            ui::TableViewCell *cell = table->cellForRowAtIndexPath(ip);
            EXPECT_EQ(table->rectForRowAtIndexPath(ip).height(), table->delegate()->heightForRowAtIndexPath(table, ip));
            if (auto *input = qobject_cast<alerts::ThresholdInputCell *>(cell))
                rows.append(Shown{input->nameLabel()->text(), input->inputField()->text() + "|" + input->unitLabel()->text()});
            else if (auto *toggle = qobject_cast<alerts::AlertSwitchCell *>(cell))
                rows.append(Shown{toggle->nameLabel()->text(), toggle->switchButton()->isOn() ? "on" : "off"});
            else
                rows.append(Shown{"?", "?"});
        }
        sections.append(rows);
    }
    return sections;
}

class AlertSettingScreensTest : public alerts_test::AlertsTest {};

} // namespace

TEST_F(AlertSettingScreensTest, ThresholdScreensShowTheirRowsAndKeepNothingEntered)
{
    struct Case {
        const char *name;
        std::function<ui::ViewController *()> make;
        QList<QList<Shown>> rows;
        QString screenshot;
    };
    const Case cases[] = {
        {"stock", [] { return new alerts::StockAlertScreen(); },
         {{{"股票涨至", "|元"}, {"股票跌至", "|元"}, {"日涨幅超过", "|%"}},
          {{"日跌幅超过", "|%"}, {"日成交量超过", "|万手"}},
          {{"卖点预警推送", "on"}, {"推送公告", "off"}, {"推送研报", "on"}, {"新闻推送", "off"}}},
         "alerts-stock-alert"},
        {"theme", [] { return new alerts::ThemeAlertScreen(); },
         {{{"题材涨至", "|元"}, {"题材跌至", "|元"}, {"日涨幅超过", "|%"}}, {{"题材卖点预警", "on"}}},
         "alerts-theme-alert"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto *screen = qobject_cast<core::baseui::BaseListScreen *>(c.make());
        showScreen(screen);
        EXPECT_EQ(screen->title(), QStringLiteral("个股提醒"));
        EXPECT_EQ(rightButton(screen)->title(), QStringLiteral("保存"));
        ui::TableView *table = screen->tableView();
        EXPECT_EQ(table->style(), ui::TableView::Style::Grouped);
        EXPECT_EQ(rowsOf(table), c.rows);
        EXPECT_EQ(table->rectForHeaderInSection(0).height(), 76);
        EXPECT_EQ(table->rectForHeaderInSection(1).height(), 12);
        qmtest::saveScreenshot(_window.get(), c.screenshot);

        // Type into the first field, flip a switch, save, leave, open again.
        table->scrollToRowAtIndexPath(ui::IndexPath::forRow(0, 0), ui::TableView::ScrollPosition::Top, false);
        auto *input = qobject_cast<alerts::ThresholdInputCell *>(table->cellForRowAtIndexPath(ui::IndexPath::forRow(0, 0)));
        ASSERT_NE(input, nullptr);
        QString typed;
        qmtest::ScopedSubscription d = input->inputSignal().subscribe([&](const QString &text) { typed = text; });
        input->inputField()->becomeFirstResponder();
        input->inputField()->insertText(QStringLiteral("12"));
        EXPECT_EQ(typed, QStringLiteral("12"));
        d.dispose();
        input->inputField()->resignFirstResponder();
        const int last = int(c.rows.size()) - 1;
        const ui::IndexPath switchRow = ui::IndexPath::forRow(0, last);
        table->scrollToRowAtIndexPath(switchRow, ui::TableView::ScrollPosition::Top, false);
        auto *toggle = qobject_cast<alerts::AlertSwitchCell *>(table->cellForRowAtIndexPath(switchRow));
        ASSERT_NE(toggle, nullptr);
        qmtest::tapAt(toggle->switchButton(), QPoint(5, 5));
        EXPECT_FALSE(toggle->switchButton()->isOn());
        EXPECT_TRUE(qmtest::tapTakenBy(rightButton(screen)));
        EXPECT_TRUE(ui::AlertController::visibleAlerts().isEmpty());

        auto *again = qobject_cast<core::baseui::BaseListScreen *>(c.make());
        showScreen(again);
        EXPECT_EQ(rowsOf(again->tableView()), c.rows) << "the next opening shows the rows as made";
    }
}

TEST_F(AlertSettingScreensTest, InfluenceSwitchesHaveNoRowsAndSaveShowsNothing)
{
    auto *screen = new alerts::AlertSettingsScreen();
    showScreen(screen);
    EXPECT_EQ(screen->title(), QStringLiteral("个股提醒"));
    EXPECT_EQ(screen->tableView()->numberOfSections(), 0);
    EXPECT_FALSE(screen->dictSetting().has_value());
    ui::Button *save = rightButton(screen);
    ASSERT_NE(save, nullptr);
    EXPECT_EQ(save->title(), QStringLiteral("保存"));
    EXPECT_TRUE(qmtest::tapTakenBy(save));
    QCoreApplication::processEvents();
    EXPECT_TRUE(ui::AlertController::visibleAlerts().isEmpty());
    EXPECT_EQ(_nav->topViewController(), screen);
    EXPECT_EQ(alerts::AlertSettingsScreen::settingKey(0, 0), QStringLiteral("StockSell"));
    EXPECT_EQ(alerts::AlertSettingsScreen::settingKey(0, 1), QStringLiteral("StockBuy"));
    EXPECT_EQ(alerts::AlertSettingsScreen::settingKey(1, 0), QStringLiteral("TopicSell"));
    EXPECT_EQ(alerts::AlertSettingsScreen::settingKey(1, 1), QStringLiteral("TopicBuy"));
    EXPECT_EQ(alerts::AlertSettingsScreen::settingKey(2, 0), QString());
    qmtest::saveScreenshot(_window.get(), QStringLiteral("alerts-influence-switches"));
}

TEST_F(AlertSettingScreensTest, MessageAlertSettingsShowTwoSwitches)
{
    auto *screen = new alerts::MessageSettingsScreen();
    showScreen(screen);
    EXPECT_EQ(screen->title(), QStringLiteral("提醒设置"));
    EXPECT_EQ(rowsOf(screen->tableView()),
              (QList<QList<Shown>>{{{"日涨跌幅超过(7%):", "on"}, {"涨跌停提醒", "off"}}}));
    EXPECT_EQ(screen->tableView()->rectForHeaderInSection(0).height(), 30);
    EXPECT_EQ(screen->tableView()->rectForRowAtIndexPath(ui::IndexPath::forRow(0, 0)).height(), 76);
    qmtest::saveScreenshot(_window.get(), QStringLiteral("alerts-message-settings"));
}

TEST_F(AlertSettingScreensTest, InfluencePopupCloseRemovesPopupAndBacking)
{
    auto *host = new ui::ViewController();
    showScreen(host);
    QCoreApplication::processEvents();
    const QRectF frame = host->view()->bounds();
    auto *popup = new alerts::InfluenceHelpView(frame);
    host->view()->addSubview(popup);
    QPointer<alerts::InfluenceHelpView> watched(popup);
    QPointer<ui::OverlayView> backing(popup->dimmingView());
    ASSERT_TRUE(backing);
    EXPECT_EQ(backing->frame(), QRectF(QPointF(), frame.size()));
    EXPECT_EQ(backing->backgroundColor(), QColor(0, 0, 0, 153));
    EXPECT_EQ(popup->backgroundView()->frame().size(), QSizeF(200, 190));
    EXPECT_EQ(popup->backgroundView()->frame().center(), QRectF(QPointF(), frame.size()).center());
    EXPECT_EQ(popup->titleLabel()->text(), QStringLiteral("全网影响力"));
    EXPECT_EQ(popup->contentLabel()->lineHeight(), 20);
    EXPECT_TRUE(popup->contentLabel()->text().startsWith(QStringLiteral("通过大数据技术")));
    qmtest::saveScreenshot(_window.get(), QStringLiteral("alerts-influence-popup"));

    // A tap on the backing outside the box leaves it up.
    qmtest::tapAt(_window.get(), QPoint(5, int(frame.height()) - 5));
    EXPECT_TRUE(watched);
    // The close button, tapped as a finger would.
    const QRectF close = popup->cancelButton()->convertRect(popup->cancelButton()->bounds(), _window.get());
    qmtest::tapAt(_window.get(), close.center().toPoint());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !watched && !backing; }, kWaitMs));
    EXPECT_TRUE(ui::OverlayView::visibleOverlays().isEmpty());
}
