#pragma once

#include "Classes/Core/BaseUI/BaseListScreen.h"

#include <QVariantMap>

#include <optional>

namespace alerts {

// Sell and buy alert switches for stocks and themes ("个股提醒"). Loading builds no
// rows, so the grouped table is empty; "保存" has nothing to save and shows nothing.
// Nothing opens it.
class AlertSettingsScreen : public core::baseui::BaseListScreen {
    Q_OBJECT
public:
    static constexpr qreal kRowHeight = 58;
    static constexpr qreal kHeaderHeight = 12;

    explicit AlertSettingsScreen(QObject *parent = nullptr);

    // The key of a switch row: section x 2 + row, 0 "StockSell", 1 "StockBuy",
    // 2 "TopicSell", 3 "TopicBuy"; empty beyond.
    [[nodiscard]] static QString settingKey(int section, int row);
    // The switch states by key; never made, so no state survives a change.
    [[nodiscard]] const std::optional<QVariantMap> &dictSetting() const { return _dictSetting; }

    void loadDataSource() override;
    void rightButtonClick(ui::View *sender) override;

    int numberOfSectionsInTableView(ui::TableView *tableView) override;
    int numberOfRowsInSection(ui::TableView *tableView, int section) override;
    ui::TableViewCell *cellForRowAtIndexPath(ui::TableView *tableView, const ui::IndexPath &indexPath) override;
    qreal heightForRowAtIndexPath(ui::TableView *tableView, const ui::IndexPath &indexPath) override;
    qreal heightForHeaderInSection(ui::TableView *tableView, int section) override;
    qreal heightForFooterInSection(ui::TableView *tableView, int section) override;

protected:
    void viewDidLoad() override;
    void viewWillLayoutSubviews() override;

private:
    std::optional<QVariantMap> _dictSetting;
};

} // namespace alerts
