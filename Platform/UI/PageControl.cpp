/*
 * Draws one dot per page as a row centred in the view, with the current page's dot in its own
 * colour; the setters clamp the page and repaint.
 */
#include "Platform/UI/PageControl.h"

#include <QPainter>

#include <algorithm>

namespace ui {
namespace {

constexpr qreal kDotSize = 7;
constexpr qreal kDotSpacing = 9;
constexpr qreal kControlHeight = 37;

} // namespace

PageControl::PageControl(QWidget *parent)
    : View(parent)
{
    // Touches pass through to the views behind.
    setUserInteractionEnabled(false);
}

void PageControl::setNumberOfPages(int pages)
{
    _numberOfPages = std::max(0, pages);
    // Re-clamps the current page to the new count.
    setCurrentPage(_currentPage);
    update();
}

void PageControl::setCurrentPage(int page)
{
    // With 0 pages the range is 0 … 0, so the page becomes 0.
    _currentPage = std::clamp(page, 0, std::max(0, _numberOfPages - 1));
    update();
}

void PageControl::setPageIndicatorTintColor(const QColor &color)
{
    _tint = color;
    update();
}

void PageControl::setCurrentPageIndicatorTintColor(const QColor &color)
{
    _currentTint = color;
    update();
}

QRectF PageControl::dotRect(int page) const
{
    // For 3 pages in a view 100 wide: row = 3 × 7 + 2 × 9 = 39, so page 0 sits at x = 30.5 and
    // page 1 at 46.5.
    const qreal rowWidth = _numberOfPages * kDotSize + std::max(0, _numberOfPages - 1) * kDotSpacing;
    const qreal x = (bounds().width() - rowWidth) / 2 + page * (kDotSize + kDotSpacing);
    return {x, (bounds().height() - kDotSize) / 2, kDotSize, kDotSize};
}

QSizeF PageControl::sizeThatFits(const QSizeF &) const
{
    // Counts a spacing after every dot: 3 pages give 48 × 37.
    return {_numberOfPages * (kDotSize + kDotSpacing), kControlHeight};
}

void PageControl::paint(QPainter &painter)
{
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    for (int page = 0; page < _numberOfPages; ++page) {
        painter.setBrush(page == _currentPage ? _currentTint : _tint);
        painter.drawEllipse(dotRect(page));
    }
}

} // namespace ui
