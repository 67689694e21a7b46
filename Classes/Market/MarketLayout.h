#pragma once

#include <QList>
#include <QRectF>
#include <QSizeF>

namespace market {

// Frames of the market rows, the index tile and the A-share page's header for a
// screen size (W × H) and a cell or tile size. The "/667" and "/375" factors of the
// market row, sector row, tile and header are taken in single precision.
namespace layout {

struct MarketRowLayout {
    QRectF icon;
    QRectF name;
    QRectF price;
    QRectF rate;
    QRectF underLine;
};
// `iconSize` is the icon image's size (empty without one).
[[nodiscard]] MarketRowLayout marketRow(QSizeF screen, QSizeF cell, QSizeF iconSize);

struct SectorRowLayout {
    QRectF name;
    QRectF price;
    QRectF leadName;
    QRectF leadRate;
    QRectF leadPrice;
    QRectF underLine;
};
[[nodiscard]] SectorRowLayout sectorRow(QSizeF screen, QSizeF cell);

struct IndexTileLayout {
    QRectF name;
    QRectF index;
    QRectF change;
    QRectF divider;
};
[[nodiscard]] IndexTileLayout indexTile(QSizeF screen, QSizeF tile);

struct RankingRowLayout {
    QRectF name;
    QRectF price;
    QRectF third;
    QRectF rate;
    QRectF underLine;
};
[[nodiscard]] RankingRowLayout rankingRow(QSizeF screen, QSizeF cell);

// The A-share page's table header: the backing, six tiles (top row, then bottom row,
// left to right) and the IPO button.
struct PageHeaderLayout {
    QRectF backing;
    QList<QRectF> tiles;
    QRectF ipoButton;
};
[[nodiscard]] PageHeaderLayout pageHeader(QSizeF screen, qreal pageWidth);
// The A-share page's row height.
[[nodiscard]] qreal pageRowHeight(QSizeF screen);

} // namespace layout

} // namespace market
