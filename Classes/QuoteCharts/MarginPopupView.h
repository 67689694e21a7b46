#pragma once

#include "Classes/Core/BaseUI/BaseView.h"
#include "Platform/Reactive/Disposable.h"

#include <QPointer>

#include "Classes/QuoteCharts/MarginChartView.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/PageControl.h"
#include "Platform/UI/ScrollView.h"

namespace quotecharts {

// The margin-trading popup: a white card with the stock's name and code, a close
// button and two swipeable pages, financing ("融资") and securities lending ("融券").
//
// The host makes it once and shows it again and again: resetView(), set name and
// code, show it, refreshView(). Closing hides the card; the host keeps it.
class MarginPopupView : public core::baseui::BaseView {
    Q_OBJECT
public:
    static constexpr int kFinancingPageTag = 33333;
    static constexpr int kLendingPageTag = 33334;

    MarginPopupView(const QRectF &frame, QWidget *parent);

    QString sName;
    QString sCode;

    // Page 1, the first dot, and "--" as the title.
    void resetView();
    // "name code" as the title, and both pages asked for the code.
    void refreshView();

    [[nodiscard]] MarginChartView *page(int index) const;
    [[nodiscard]] ui::Label *titleLabel() const { return _titleLabel; }
    [[nodiscard]] ui::Button *closeButton() const { return _closeButton; }
    [[nodiscard]] ui::PageControl *pageControl() const { return _pageControl; }
    [[nodiscard]] ui::ScrollView *contentScrollView() const { return _contentScrollView; }

protected:
    void layoutSubviews() override;

private:
    void scrollViewDidEndDecelerating();

    QPointer<ui::ImageView> _iconImageView;
    QPointer<ui::Label> _titleLabel;
    QPointer<ui::Button> _closeButton;
    QPointer<ui::PageControl> _pageControl;
    QPointer<ui::ScrollView> _contentScrollView;
    reactive::CompositeDisposable _disposables; // keep last: stops callbacks first
};

} // namespace quotecharts
