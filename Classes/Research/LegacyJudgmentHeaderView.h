#pragma once

#include "Classes/Research/HotStockRecord.h"
#include "Platform/UI/View.h"

#include "Platform/UI/Label.h"

#include <QPointer>

namespace ui {
class Label;
}

namespace research {

// The first-version judgment header: the stock's name and code, its six-month target
// range, the probability of reaching it, and the head of the report list.
class LegacyJudgmentHeaderView : public ui::View {
    Q_OBJECT
public:
    LegacyJudgmentHeaderView(const QRectF &frame, qreal intervalV, qreal tableHeaderHeightV, const HotStockRecord &hotModel,
                QWidget *parent = nullptr);

    [[nodiscard]] const HotStockRecord &hotModel() const { return _hotModel; }
    ui::Label *nameLabel() const { return _nameLabel; }
    ui::Label *bankNumberLabel() const { return _bankNumberLabel; }
    ui::Label *sharePriceLabel() const { return _sharePriceLabel; }
    ui::Label *mayLabel() const { return _mayLabel; }
    ui::Label *selectLabel() const { return _selectLabel; }

private:
    HotStockRecord _hotModel;
    QPointer<ui::Label> _nameLabel;
    QPointer<ui::Label> _bankNumberLabel;
    QPointer<ui::Label> _sharePriceLabel;
    QPointer<ui::Label> _mayLabel;
    QPointer<ui::Label> _selectLabel;
};

} // namespace research
