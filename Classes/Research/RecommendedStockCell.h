#pragma once

#include "Classes/Core/BaseUI/BaseListCell.h"
#include "Classes/Research/RecommendedStockRecord.h"

#include "Platform/UI/Label.h"
#include "Platform/UI/Button.h"

#include <QPointer>

namespace ui {
class Button;
class Label;
}

namespace research { // namespace ui

// One recommended stock of the analyst page, in the list header's four columns: name
// and code, recommendation date, highest rise, and the report button.
class RecommendedStockCell : public core::baseui::BaseListCell {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("cell");
    static constexpr qreal kRowHeight = 53;

    explicit RecommendedStockCell(const QString &reuseIdentifier = kIdentifier, QWidget *parent = nullptr);

    void configureDetailCell(const RecommendedStockRecord &model);

    ui::Label *analystDetailName() const { return _name; }
    ui::Label *analystDetailCode() const { return _code; }
    ui::Label *analystDate() const { return _date; }
    ui::Label *analystZhangFu() const { return _rise; }
    ui::Button *lockBtn() const { return _lockBtn; }

private:
    QPointer<ui::Label> _name;
    QPointer<ui::Label> _code;
    QPointer<ui::Label> _date;
    QPointer<ui::Label> _rise;
    QPointer<ui::Button> _lockBtn;
};

} // namespace research
