#pragma once

#include "Classes/Research/HotStockRecord.h"
#include "Platform/UI/View.h"

#include "Platform/UI/Label.h"

#include <QPointer>

namespace ui {
class Label;
}

// The first-version judgment header: the stock's name and code, its six-month target
// range, the probability of reaching it, and the head of the report list.
class QVNreadView : public ui::View {
    Q_OBJECT
public:
    QVNreadView(const QRectF &frame, qreal intervalV, qreal tableHeaderHeightV, const QVNHotStockModel &hotModel,
                QWidget *parent = nullptr);

    [[nodiscard]] const QVNHotStockModel &hotModel() const { return _hotModel; }
    ui::Label *nameLabel() const { return _nameLabel; }
    ui::Label *bankNumberLabel() const { return _bankNumberLabel; }
    ui::Label *sharePriceLabel() const { return _sharePriceLabel; }
    ui::Label *mayLabel() const { return _mayLabel; }
    ui::Label *selectLabel() const { return _selectLabel; }

private:
    QVNHotStockModel _hotModel;
    QPointer<ui::Label> _nameLabel;
    QPointer<ui::Label> _bankNumberLabel;
    QPointer<ui::Label> _sharePriceLabel;
    QPointer<ui::Label> _mayLabel;
    QPointer<ui::Label> _selectLabel;
};
