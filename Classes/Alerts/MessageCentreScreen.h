#pragma once

#include "Classes/Alerts/AlertRequests.h"
#include "Classes/Core/BaseUI/BaseListScreen.h"

#include <QColor>
#include <memory>

namespace alerts {

// The message centre ("消息"): three category rows opening the message lists, and the
// push switch as the right bar item ("关闭提醒" while alerts are on, "打开提醒" while
// off). Opening it marks every stored message read.
class MessageCentreScreen : public core::baseui::BaseListScreen {
    Q_OBJECT
public:
    static inline const QColor kAccentBlue{90, 150, 255};
    static inline const QColor kBackground{241, 241, 241};

    explicit MessageCentreScreen(QObject *parent = nullptr);
    ~MessageCentreScreen() override;

    [[nodiscard]] AlertRequests *viewModel() const { return _viewModel.get(); }

    // Alerts count as on when settings key 4 holds YES or was never stored.
    [[nodiscard]] static bool alertsOn();
    // The switch's title for that state.
    [[nodiscard]] static QString switchTitle(bool on);
    // The category a row opens: 31, 11, 21 for rows 0, 1, 2.
    [[nodiscard]] static int categoryOfRow(int row);

    void loadDataSource() override;
    // The push switch: asks the server to stop (or resume) pushing, then stores and
    // shows the new state; an error changes nothing.
    void rightButtonClick(ui::View *sender) override;

    int numberOfRowsInSection(ui::TableView *tableView, int section) override;
    ui::TableViewCell *cellForRowAtIndexPath(ui::TableView *tableView, const ui::IndexPath &indexPath) override;
    qreal heightForRowAtIndexPath(ui::TableView *tableView, const ui::IndexPath &indexPath) override;
    qreal heightForHeaderInSection(ui::TableView *tableView, int section) override;
    qreal heightForFooterInSection(ui::TableView *tableView, int section) override;
    void didSelectRowAtIndexPath(ui::TableView *tableView, const ui::IndexPath &indexPath) override;

protected:
    void viewDidLoad() override;
    void viewWillLayoutSubviews() override;

private:
    std::unique_ptr<AlertRequests> _viewModel;
};

} // namespace alerts
