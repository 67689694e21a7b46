/*
 * Draws one stock-search match. configureCell reads a CodeMatchRecord from the variant, strips the
 * market prefix from its code, and passes the name, code and followed flag to the base cell's
 * showResult. layoutTexts then centres both text lines vertically.
 */
#include "Classes/WatchList/StockSearchCell.h"

#include "Classes/Core/Models/CodeMatchRecord.h"
#include "Platform/UI/Label.h"

namespace watchlist {

namespace {
constexpr qreal kSideMargin = 10;
// Name and code lines are 1.2 times their font sizes (17 and 15) high.
constexpr qreal kNameLineHeight = 17 * 1.2;
constexpr qreal kCodeLineHeight = 15 * 1.2;
} // namespace

StockSearchCell::StockSearchCell(const QString &reuseIdentifier, QWidget *parent)
    : SearchResultCell(reuseIdentifier, parent)
{
}

QString StockSearchCell::displayCode(const QString &daiMa)
{
    for (const QString &market : {QStringLiteral("SH"), QStringLiteral("SZ")}) {
        const qsizetype at = daiMa.indexOf(market);
        if (at >= 0)
            return daiMa.mid(at + market.size());
    }
    return daiMa;
}

void StockSearchCell::configureCell(const QVariant &model)
{
    const auto stock = model.value<core::models::CodeMatchRecord>();
    showResult(stock.MingCheng, displayCode(stock.DaiMa), stock.hasAdd);
}

void StockSearchCell::layoutTexts(qreal w, qreal h)
{
    // The name is inset 10 on each side, while the code line spans the full width with no inset.
    // In a 50-high row the name (20.4 high) starts at y 14.8 and the code (18 high) at y 16.
    nameLabel()->setFrame(kSideMargin, (h - kNameLineHeight) / 2, w - 2 * kSideMargin, kNameLineHeight);
    codeLabel()->setFrame(0, (h - kCodeLineHeight) / 2, w, kCodeLineHeight);
}

} // namespace watchlist
