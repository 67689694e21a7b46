#pragma once

#include "Platform/UI/RefreshControl.h"

namespace ui {

// Load-more below a scroll view's content (or at the bottom of the view when the
// content is shorter): `new ui::RefreshFooter(tableView)`. After the last page,
// endRefreshingWithNoMoreData() shows its own text and stops it from triggering.
class RefreshFooter : public RefreshControl {
    Q_OBJECT
public:
    explicit RefreshFooter(ScrollView *scrollView);

    void endRefreshingWithNoMoreData();
    void resetNoMoreData();

protected:
    [[nodiscard]] qreal pulledDistance() const override;
    void place() override;
    void showRefreshing() override;
    void hideRefreshing() override;

private:
    [[nodiscard]] qreal restingTop() const;
    [[nodiscard]] qreal restingBottom() const;

    qreal _insetAdded = 0;
};

} // namespace ui
