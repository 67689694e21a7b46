#pragma once

#include "Platform/UI/RefreshControl.h"

namespace ui {

// Pull-to-refresh above a scroll view's content: `new ui::RefreshHeader(tableView)`.
class RefreshHeader : public RefreshControl {
    Q_OBJECT
public:
    explicit RefreshHeader(ScrollView *scrollView);

protected:
    [[nodiscard]] qreal pulledDistance() const override;
    void place() override;
    void showRefreshing() override;
    void hideRefreshing() override;

private:
    qreal _insetAdded = 0;
};

} // namespace ui
