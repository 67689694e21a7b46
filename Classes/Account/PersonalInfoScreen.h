#pragma once

#include "Classes/Core/BaseUI/BaseListScreen.h"

namespace account {

// The personal-information page ("个人信息"): avatar, nickname and e-mail rows, without
// actions. Nothing in the app opens this screen.
class PersonalInfoScreen : public core::baseui::BaseListScreen {
    Q_OBJECT

public:
    static constexpr char kPlaceholderNickname[] = "青榕用户";

    explicit PersonalInfoScreen(QObject *parent = nullptr);

    int numberOfRowsInSection(ui::TableView *tableView, int section) override;
    ui::TableViewCell *cellForRowAtIndexPath(ui::TableView *tableView, const ui::IndexPath &indexPath) override;
    qreal heightForRowAtIndexPath(ui::TableView *tableView, const ui::IndexPath &indexPath) override;
    qreal heightForHeaderInSection(ui::TableView *tableView, int section) override;

protected:
    void viewDidLoad() override;
};

} // namespace account
