/*
 * Builds the margin popup card. A header holds the icon, the title and a close button. A paging
 * scroll view holds two MarginChartView pages side by side, and page-control dots sit at the
 * bottom. Closing only hides the card. Ending a scroll moves the dot to the page now shown.
 * refreshView shows the card and passes the code to both pages, which page() finds by their tags.
 */
#include "Classes/QuoteCharts/MarginPopupView.h"

#include "Classes/Core/BaseUI/AdaptFont.h"
#include "Classes/QuoteCharts/MarginChartView.h"
#include "Classes/QuoteCharts/QuoteChartsStyle.h"
#include "Platform/Reactive/Guard.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/PageControl.h"
#include "Platform/UI/ScrollView.h"

namespace quotecharts {

namespace {

constexpr qreal kHeaderHeight = 50;
constexpr qreal kPagesInset = 100;
constexpr qreal kIconLeft = 15;
constexpr qreal kIconCentreY = 25;
constexpr qreal kTitleGap = 5;
constexpr qreal kCloseSize = 50;
constexpr qreal kDotsCentreFromBottom = 25;
constexpr qreal kCornerRadius = 8;
constexpr int kPopupTitleFontSize = 20;
constexpr qreal kInactiveDotAlpha = 0.3;

} // namespace

MarginPopupView::MarginPopupView(const QRectF &frame, QWidget *parent)
    : core::baseui::BaseView(frame, parent)
{
    const qreal W = frame.width();
    _iconImageView = new ui::ImageView(ui::Image::named(QStringLiteral("rzrq.png")), this);
    _titleLabel = new ui::Label(this);
    _titleLabel->setFont(core::baseui::adaptiveBoldFont(kPopupTitleFontSize));
    _titleLabel->setTextColor(quotecharts::style::kDarkText);
    _closeButton = new ui::Button(this);
    _closeButton->setImage(ui::Image::named(QStringLiteral("cancel_x.png")));
    // Closing hides the card; it and both pages keep their data for the next showing.
    _disposables += _closeButton->clicks().subscribe(reactive::guard(this, [this](reactive::Unit) {
        setHidden(true);
    }));

    _contentScrollView = new ui::ScrollView(this);
    // The scroll view sits below the 50-tall header, W wide and W - 100 tall. For example, W = 400
    // gives a 400x300 view at y 50.
    _contentScrollView->setFrame(0, kHeaderHeight, W, W - kPagesInset);
    _contentScrollView->setPagingEnabled(true);
    // The content is twice the view's width, so paging stops after the two pages.
    _contentScrollView->setContentSize(QSizeF(2 * W, W - kPagesInset));
    _contentScrollView->setBackgroundColor(quotecharts::style::kMarginPage);
    _disposables += _contentScrollView->didEndDecelerating().subscribe(reactive::guard(this, [this](reactive::Unit) {
        scrollViewDidEndDecelerating();
    }));
    // Page i sits at x = i*W with type i: 0 for financing, 1 for lending. Their tags let page()
    // find them.
    for (int i = 0; i < 2; ++i) {
        auto *chart = new MarginChartView(QRectF(i * W, 0, W, W - kPagesInset), _contentScrollView);
        chart->setTag(i == 0 ? kFinancingPageTag : kLendingPageTag);
        chart->type = i;
    }

    _pageControl = new ui::PageControl(this);
    _pageControl->setNumberOfPages(2);
    _pageControl->setCurrentPage(0);
    QColor dot = quotecharts::style::kOrange;
    dot.setAlphaF(kInactiveDotAlpha);
    _pageControl->setPageIndicatorTintColor(dot);
    _pageControl->setCurrentPageIndicatorTintColor(quotecharts::style::kOrange);

    setCornerRadius(kCornerRadius);
    setClipsToBounds(true);
    setBackgroundColor(quotecharts::style::kWhite);
    layoutSubviews();
}

void MarginPopupView::layoutSubviews()
{
    const QRectF b = bounds();
    // The icon takes its image's size and is centred vertically on y 25.
    const QSizeF icon = _iconImageView->image().size();
    _iconImageView->setFrame(kIconLeft, kIconCentreY - icon.height() / 2, icon.width(), icon.height());
    _closeButton->setFrame(b.width() - kCloseSize, 0, kCloseSize, kCloseSize);
    const qreal titleX = _iconImageView->frame().right() + kTitleGap;
    // The title fills the space between the icon and the close button.
    _titleLabel->setFrame(titleX, 0, b.width() - titleX - kCloseSize, kHeaderHeight);
    const QSizeF dots = _pageControl->sizeThatFits(b.size());
    // The dots are centred horizontally, with their centre 25 above the card's bottom edge.
    _pageControl->setFrame((b.width() - dots.width()) / 2, b.height() - kDotsCentreFromBottom - dots.height() / 2,
                           dots.width(), dots.height());
}

MarginChartView *MarginPopupView::page(int index) const
{
    // qobject_cast yields null if the tagged view is not a MarginChartView.
    return qobject_cast<MarginChartView *>(
        _contentScrollView->viewWithTag(index == 0 ? kFinancingPageTag : kLendingPageTag));
}

void MarginPopupView::resetView()
{
    // Back to the first page, to match the first dot.
    _contentScrollView->setContentOffset(QPointF(0, 0));
    _pageControl->setCurrentPage(0);
    _titleLabel->setText(QString::fromLatin1(quotecharts::style::kNoValue));
}

void MarginPopupView::refreshView()
{
    setHidden(false);
    _titleLabel->setText(QStringLiteral("%1 %2").arg(sName, sCode));
    // Each page empties itself first if the code differs from the one it shows.
    page(0)->refreshDataWithCode(sCode);
    page(1)->refreshDataWithCode(sCode);
}

void MarginPopupView::scrollViewDidEndDecelerating()
{
    const qreal width = _contentScrollView->frame().width();
    // The page index is the offset divided by the width, truncated: an offset of 400 at width 400
    // gives page 1. The width check avoids dividing by zero before the view has a size.
    if (width > 0)
        _pageControl->setCurrentPage(int(_contentScrollView->contentOffset().x() / width));
}

} // namespace quotecharts
