#pragma once

#include "Classes/Core/BaseUI/BaseListCell.h"
#include "Classes/Research/LegacyReportRecord.h"

#include "Platform/UI/Label.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/ImageView.h"

#include <QPointer>

namespace ui {
class Button;
class ImageView;
class Label;
}

namespace research { // namespace ui

// A first-version report card: the analyst's photo and name, accuracy, the report's
// period and target range, and the button to the report.
class LegacyReportCell : public core::baseui::BaseListCell {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("cell");
    static constexpr qreal kRowHeight = 125;

    explicit LegacyReportCell(const QString &reuseIdentifier = kIdentifier, QWidget *parent = nullptr);

    void configureCell(const LegacyReportRecord &record);

    ui::ImageView *performersImage() const { return _photo; }
    ui::Label *stocksDetailName() const { return _name; }
    ui::Label *stocksDetailWinRate() const { return _winRate; }
    ui::Label *stocksDetaildate() const { return _date; }
    ui::Label *stocksDetailPrice() const { return _price; }
    ui::Button *researchReportBtn() const { return _reportBtn; }

private:
    QPointer<ui::ImageView> _photo;
    QPointer<ui::Label> _name;
    QPointer<ui::Label> _winRate;
    QPointer<ui::Label> _date;
    QPointer<ui::Label> _price;
    QPointer<ui::Button> _reportBtn;
};

} // namespace research
