/*
 * Declares the switch list screen. The table is given rows 76 points high and headers 30 points
 * high, plus the data-source override and the table callbacks. The view lifecycle hooks are
 * protected, so only the base screen calls them.
 */
#pragma once

#include "Classes/Core/BaseUI/BaseListScreen.h"

namespace alerts {

// Two alert switches for the message lists ("提醒设置"). Switch changes are not kept.
class MessageSettingsScreen : public core::baseui::BaseListScreen {
    Q_OBJECT
public:
    static constexpr qreal kRowHeight = 76;
    static constexpr qreal kHeaderHeight = 30;

    explicit MessageSettingsScreen(QObject *parent = nullptr);

    void loadDataSource() override;

    int numberOfRowsInSection(ui::TableView *tableView, int section) override;
    ui::TableViewCell *cellForRowAtIndexPath(ui::TableView *tableView, const ui::IndexPath &indexPath) override;
    qreal heightForRowAtIndexPath(ui::TableView *tableView, const ui::IndexPath &indexPath) override;
    qreal heightForHeaderInSection(ui::TableView *tableView, int section) override;
    qreal heightForFooterInSection(ui::TableView *tableView, int section) override;

protected:
    void viewDidLoad() override;
    void viewWillLayoutSubviews() override;
};

} // namespace alerts
