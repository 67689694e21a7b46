#pragma once

#include "Classes/Core/BaseUI/BaseListCell.h"
#include "Classes/Core/RealTime/StockQuoteRecord.h"

#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/View.h"

#include <QPointer>

namespace market {

// The ranking row: name, latest price, change, change in percent. The five-minute row
// shows its own value in the third column.
class GainersCell : public core::BaseListCell {
    Q_OBJECT
public:
    explicit GainersCell(const QString &reuseIdentifier = {}, QWidget *parent = nullptr);

    void configureCell(const QVariant &model) override;
    virtual void configureCell(const core::StockQuoteRecord &record);

    [[nodiscard]] ui::Label *nameLabel() const { return _nameLabel; }
    [[nodiscard]] ui::Label *newestLabel() const { return _newestLabel; }
    [[nodiscard]] ui::Label *priceChangeLabel() const { return _priceChangeLabel; }
    [[nodiscard]] ui::Label *priceRateLabel() const { return _priceRateLabel; }

protected:
    void resizeEvent(QResizeEvent *event) override;

    QPointer<ui::Label> _nameLabel;
    QPointer<ui::Label> _newestLabel;
    QPointer<ui::Label> _priceChangeLabel;
    QPointer<ui::Label> _priceRateLabel;

private:
    void createSubViews();
    void layoutLabels();

    QPointer<ui::View> _underLineView;
};

} // namespace market
