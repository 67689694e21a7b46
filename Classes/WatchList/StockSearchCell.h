#pragma once

#include "Classes/WatchList/SearchResultCell.h"

namespace watchlist {

// One match of the stock search: name, code, "已加入" when followed, and the add or
// remove button.
class StockSearchCell : public SearchResultCell {
    Q_OBJECT
public:
    static constexpr qreal kRowHeight = 50;

    explicit StockSearchCell(const QString &reuseIdentifier = {}, QWidget *parent = nullptr);

    // A CodeMatchRecord.
    void configureCell(const QVariant &model) override;
    // The code shown for a market-prefixed code: what follows the first "SH", else the
    // first "SZ", else the code whole.
    [[nodiscard]] static QString displayCode(const QString &daiMa);

protected:
    void layoutTexts(qreal width, qreal height) override;
};

} // namespace watchlist
