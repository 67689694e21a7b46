#pragma once

#include "Classes/Alerts/AlertRequests.h"
#include "Classes/Core/BaseUI/BaseListScreen.h"
#include "Classes/Core/BaseUI/ScreenRole.h"
#include "Classes/Core/Models/AlertMessageRecord.h"
#include "Platform/Reactive/Disposable.h"

#include <QList>
#include <memory>

namespace alerts {

// The stored alert messages of one category, newest first, one speech-bubble row per
// message; a row's button opens the announcement document (category 31 lists) or the
// stock's screen. Reloads on "NotificationReloadAlertMessage".
//
// The push routing recognizes it on screen by its role and reads its message type
// (core::baseui::HasScreenRole).
class MessageListScreen : public core::baseui::BaseListScreen, public core::baseui::HasScreenRole {
    Q_OBJECT

public:
    static constexpr char kReloadNotification[] = "NotificationReloadAlertMessage";

    explicit MessageListScreen(QObject *parent = nullptr);
    ~MessageListScreen() override;

    [[nodiscard]] core::baseui::ScreenRole screenRole() const override { return core::baseui::ScreenRole::AlertMessageList; }
    // Set by the opener before the screen loads.
    [[nodiscard]] int alertMessageType() const override { return _alertMessageType; }
    void setAlertMessageType(int type) { _alertMessageType = type; }
    [[nodiscard]] AlertRequests *viewModel() const { return _viewModel.get(); }
    // The rows, as AlertMessageRecord values (also in dataSource()).
    [[nodiscard]] QList<core::models::AlertMessageRecord> messages() const;

    void loadDataSource() override;
    // Pushes the message alert settings; the list shows no control that sends it.
    void rightButtonClick(ui::View *sender) override;
    // The row button's action for `message`: the document reader (category 31 lists) or
    // the stock's screen; nothing without a name and a code.
    void openMessage(const core::models::AlertMessageRecord &message);

    int numberOfRowsInSection(ui::TableView *tableView, int section) override;
    ui::TableViewCell *cellForRowAtIndexPath(ui::TableView *tableView, const ui::IndexPath &indexPath) override;
    qreal heightForRowAtIndexPath(ui::TableView *tableView, const ui::IndexPath &indexPath) override;
    qreal heightForHeaderInSection(ui::TableView *tableView, int section) override;
    qreal heightForFooterInSection(ui::TableView *tableView, int section) override;

protected:
    void viewDidLoad() override;
    void viewWillLayoutSubviews() override;

private:
    int _alertMessageType = 0;
    std::unique_ptr<AlertRequests> _viewModel;
    reactive::SerialDisposable _load; // keep last
};

} // namespace alerts
