/*
 * Declares the five-minute ranking cell: configureCell takes either a QVariant holding a
 * QVNGatewayStockModel or the record itself, the accessors expose the four labels to callers, and
 * resizeEvent keeps their frames in step with the cell's size.
 */
#pragma once

#include "Classes/Core/BaseUI/QVNBaseTableViewCell.h"
#include "Classes/Core/RealTime/QVNGatewayStockModel.h"

#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/View.h"

#include <QPointer>


// The five-minute ranking row: name, latest price, five-minute change, change in percent.
class QVNMore5MinZhangFuCell : public QVNBaseTableViewCell {
    Q_OBJECT
public:
    // Both arguments may be left out, giving an empty reuse identifier and no parent.
    explicit QVNMore5MinZhangFuCell(const QString &reuseIdentifier = {}, QWidget *parent = nullptr);

    void configureCell(const QVariant &model) override;
    void configureCell(const QVNGatewayStockModel &record);

    [[nodiscard]] ui::Label *nameLabel() const { return _nameLabel; }
    [[nodiscard]] ui::Label *newestLabel() const { return _newestLabel; }
    [[nodiscard]] ui::Label *fiveMineRateLabel() const { return _fiveMineRateLabel; }
    [[nodiscard]] ui::Label *priceRateLabel() const { return _priceRateLabel; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void createSubViews();
    void layoutLabels();

    // QPointer fields read as null once the label they point at is destroyed.
    QPointer<ui::Label> _nameLabel;
    QPointer<ui::Label> _newestLabel;
    QPointer<ui::Label> _fiveMineRateLabel;
    QPointer<ui::Label> _priceRateLabel;
    QPointer<ui::View> _underLineView;
};
