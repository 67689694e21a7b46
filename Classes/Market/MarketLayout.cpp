/*
 * Pure geometry functions: each one takes the screen size and a cell or tile size and returns a
 * struct of frames, with no shared state. Horizontal measures scale with screen width over 375 and
 * vertical ones with screen height over 667, mostly through the float helper `of`. Margins of 5,
 * 10 and 20 points stay fixed. Frames are chained from one another, so moving one frame often
 * moves its neighbours.
 */
#include "Classes/Market/MarketLayout.h"

namespace market {

namespace layout {
namespace {

// n/d of a screen measure, in single precision.
qreal of(qreal measure, float n, float d)
{
    // For example, on a screen 667 points high, of(h, 15, 667) gives about 15, subject to float
    // rounding.
    return qreal(float(measure) * (n / d));
}

constexpr qreal kLabelHeight = 22;
constexpr qreal kNameHeight = 20;

QRectF underLine(QSizeF cell)
{
    // The line is half a point high with its bottom half a point above the cell's bottom, and it
    // is inset 10 points on each side.
    return {10, cell.height() - 0.5 - 0.5, cell.width() - 20, 0.5};
}

} // namespace

MarketRowLayout marketRow(QSizeF screen, QSizeF cell, QSizeF iconSize)
{
    const qreal w = screen.width();
    const qreal h = screen.height();
    MarketRowLayout f;
    // An empty size, with either side zero or negative, is zeroed so the icon takes no room and
    // the name starts at x 10 (5 + 5).
    if (iconSize.isEmpty())
        iconSize = QSizeF(0, 0);
    const qreal iconX = iconSize.width() > 0 ? 10 : 5;
    f.icon = {iconX, (cell.height() - iconSize.height()) / 2, iconSize.width(), iconSize.height()};
    f.name = {f.icon.right() + 5, of(h, 15, 667), (w - 20) / 3, kNameHeight};
    const qreal rateWidth = of(w, 83, 375);
    // The rate is anchored 10 points from the right, and the price sits to its left with a gap of
    // 20/375 of the width; on a screen 375 wide, the rate is 83 wide and the price 88.75.
    f.rate = {cell.width() - 10 - rateWidth, (cell.height() - kLabelHeight) / 2, rateWidth, kLabelHeight};
    const qreal priceWidth = (w - 20) / 4;
    f.price = {f.rate.left() - of(w, 20, 375) - priceWidth, (cell.height() - kLabelHeight) / 2, priceWidth,
               kLabelHeight};
    f.underLine = underLine(cell);
    return f;
}

SectorRowLayout sectorRow(QSizeF screen, QSizeF cell)
{
    const qreal w = screen.width();
    const qreal h = screen.height();
    const qreal q = w / 4;
    SectorRowLayout f;
    f.name = {10, of(h, 15, 667), q, kNameHeight};
    // The lead stock's name fills the top half of the right-hand quarter, and its rate and price
    // share the bottom half.
    f.leadName = {cell.width() - 10 - q, 0, q, cell.height() / 2};
    // Out to the cell's edge: a signed two-decimal rate needs the 10 points of margin.
    f.leadRate = {cell.width() - (q / 2 + 10), f.leadName.bottom(), q / 2 + 10, f.leadName.height()};
    f.leadPrice = {f.leadRate.left() - 5 - q / 2, f.leadName.bottom(), q / 2, f.leadName.height()};
    // The sector's price column sits to the left of the lead block, 20/375 of the width away from
    // it.
    f.price = {f.leadName.left() - of(w, 20, 375) - q, (cell.height() - kLabelHeight) / 2, q, kLabelHeight};
    f.underLine = underLine(cell);
    return f;
}

IndexTileLayout indexTile(QSizeF screen, QSizeF tile)
{
    const qreal w = screen.width();
    const qreal h = screen.height();
    IndexTileLayout f;
    // Label heights follow the font sizes 15, 18 and 12, scaled by width, while the gaps scale by
    // height; on a 375 × 667 screen the name sits at y 20, the level at 45 and the change at 73.
    f.name = {0, of(h, 20, 667), tile.width(), of(w, 15, 375)};
    f.index = {0, f.name.bottom() + of(h, 10, 667), tile.width(), of(w, 18, 375)};
    f.change = {0, f.index.bottom() + of(h, 10, 667), tile.width(), of(w, 12, 375)};
    const qreal bottom = tile.height() - of(h, 15, 667);
    f.divider = {tile.width() - 0.2 - 0.6, f.name.top(), 0.6, bottom - f.name.top()};
    return f;
}

RankingRowLayout rankingRow(QSizeF screen, QSizeF cell)
{
    const qreal s = screen.width();
    const qreal h = screen.height();
    const qreal quarter = cell.width() / 4;
    RankingRowLayout f;
    f.name = {10, 0, quarter, cell.height()};
    f.price = {f.name.right(), 0, quarter, cell.height()};
    f.third = {f.price.right(), 0, quarter, cell.height()};
    // This function scales in double precision, and its columns are quarters of the cell rather
    // than of the screen.
    const qreal rateWidth = 83.0 / 375 * s;
    const qreal rateHeight = 22.0 / 667 * h;
    f.rate = {cell.width() - 10.0 / 375 * s - rateWidth, (cell.height() - rateHeight) / 2, rateWidth, rateHeight};
    f.underLine = {0, cell.height() - 0.5 - 0.3, cell.width(), 0.3};
    return f;
}

PageHeaderLayout pageHeader(QSizeF screen, qreal pageWidth)
{
    const qreal w = screen.width();
    const qreal t = of(screen.height(), 100, 667);
    PageHeaderLayout f;
    // The backing covers two rows of tiles of height t with a 0.6 gap, plus the 40-point IPO
    // button below them.
    f.backing = {0, 0, w, 2 * t + 0.6 + 40};
    for (int row = 0; row < 2; ++row) {
        for (int col = 0; col < 3; ++col)
            f.tiles.append({col * w / 3, row * (t + 0.6), w / 3, t});
    }
    f.ipoButton = {0, 2 * t + 1, pageWidth, 40};
    return f;
}

qreal pageRowHeight(QSizeF screen)
{
    return of(screen.height(), 45, 667);
}

} // namespace layout

} // namespace market
