/*
 * Declares the sector row cell on BaseListCell: two configureCell entry points, one unwrapping a
 * QVariant holding a StockQuoteRecord, plus configureCellWithStockModel for every text but the
 * name; read-only accessors for the five labels; and a resizeEvent override that reruns the
 * private layout.
 */
#pragma once

#include "Classes/Core/BaseUI/BaseListCell.h"
#include "Classes/Core/RealTime/StockQuoteRecord.h"

#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/View.h"

#include <QPointer>

namespace market {


// The sector row of the A-share page: the sector's name and change, and on the right
// its leading stock's name, price and change.
class SectorCell : public core::baseui::BaseListCell {
    Q_OBJECT
public:
    // Both defaults allow construction with no reuse identifier and no parent.
    explicit SectorCell(const QString &reuseIdentifier = {}, QWidget *parent = nullptr);

    void configureCell(const QVariant &model) override;
    void configureCell(const core::realtime::StockQuoteRecord &record);
    // Sets the rate and leading-stock labels only, leaving the name label as it is.
    void configureCellWithStockModel(const core::realtime::StockQuoteRecord &record);

    [[nodiscard]] ui::Label *nameLabel() const { return _nameLabel; }
    [[nodiscard]] ui::Label *priceLabel() const { return _priceLabel; }
    [[nodiscard]] ui::Label *leadNameLabel() const { return _leadNameLabel; }
    [[nodiscard]] ui::Label *leadRateLabel() const { return _leadRateLabel; }
    [[nodiscard]] ui::Label *leadPriceLabel() const { return _leadPriceLabel; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void layoutLabels();

    // QPointer members become null if their label is destroyed elsewhere.
    QPointer<ui::Label> _nameLabel;
    QPointer<ui::Label> _priceLabel;
    QPointer<ui::Label> _leadNameLabel;
    QPointer<ui::Label> _leadRateLabel;
    QPointer<ui::Label> _leadPriceLabel;
    QPointer<ui::View> _underLineView;
};

} // namespace market
