#pragma once

#include "Classes/Core/BaseUI/BaseListCell.h"
#include "Classes/Core/RealTime/StockQuoteRecord.h"

#include "Platform/UI/Label.h"

namespace market {

// The ranking row: name, latest price, change, change in percent. The five-minute row
// shows its own value in the third column.
//
// A push redraws the visible rows that changed, many times a second on a list of the
// whole market: the row draws its texts and underline itself, in its content view, so a
// changed row costs one paint rather than one per label.
class GainersCell : public core::baseui::BaseListCell {
    Q_OBJECT
public:
    explicit GainersCell(const QString &reuseIdentifier = {}, QWidget *parent = nullptr);
    ~GainersCell() override;

    void configureCell(const QVariant &model) override;
    virtual void configureCell(const core::realtime::StockQuoteRecord &record);

    [[nodiscard]] ui::DrawnLabel *nameLabel() { return &_nameLabel; }
    [[nodiscard]] ui::DrawnLabel *newestLabel() { return &_newestLabel; }
    [[nodiscard]] ui::DrawnLabel *priceChangeLabel() { return &_priceChangeLabel; }
    [[nodiscard]] ui::DrawnLabel *priceRateLabel() { return &_priceRateLabel; }

protected:
    void resizeEvent(QResizeEvent *event) override;

    ui::DrawnLabel _nameLabel;
    ui::DrawnLabel _newestLabel;
    ui::DrawnLabel _priceChangeLabel;
    ui::DrawnLabel _priceRateLabel;

private:
    void layoutLabels();
    void drawRow(QPainter &painter) const;

    QRectF _underLine;
};

} // namespace market
