#pragma once

#include "Classes/Core/BaseUI/BaseListCell.h"
#include "Classes/Research/AnalystRecord.h"

#include "Platform/UI/Label.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/View.h"

#include <QPointer>

namespace ui {
class ImageView;
class Label;
class View;
}

namespace research { // namespace ui

// The analyst row of the research tab: portrait with crown and rank label, name,
// accuracy, institute, certificate number, and the latest recommended stock with its
// report date, current price and target range.
class AnalystCell : public core::baseui::BaseListCell {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("Analyst2Cell");
    static constexpr qreal kRowHeight = 123;

    explicit AnalystCell(const QString &reuseIdentifier = kIdentifier, QWidget *parent = nullptr);

    void configureCell(const AnalystRecord &analyst, const QString &analystMonthType);
    // The crown of the row's section; an empty name hides it.
    void setCrown(const QString &imageName);

    ui::View *backView() const { return _backView; }
    ui::ImageView *huangG() const { return _huangG; }
    ui::ImageView *peoplePhoto() const { return _peoplePhoto; }
    ui::Label *peopleName() const { return _peopleName; }
    ui::Label *accuracyLabel() const { return _accuracyLabel; }
    ui::Label *date() const { return _date; }
    ui::Label *instituteLabel() const { return _instituteLabel; }
    ui::Label *certificateLabel() const { return _certificateLabel; }
    ui::Label *stockName() const { return _stockName; }
    ui::Label *stockCode() const { return _stockCode; }
    ui::Label *dqjPrice() const { return _dqjPrice; }
    ui::Label *targetPrice() const { return _targetPrice; }
    ui::Label *rankLabel() const { return _rankLabel; }

private:
    ui::Label *makeLabel(const QString &text, const QColor &color);

    QPointer<ui::View> _backView;
    QPointer<ui::ImageView> _huangG;
    QPointer<ui::ImageView> _peoplePhoto;
    QPointer<ui::View> _lineView;
    QPointer<ui::Label> _peopleName;
    QPointer<ui::Label> _accuracyLabel;
    QPointer<ui::Label> _date;
    QPointer<ui::Label> _instituteLabel;
    QPointer<ui::Label> _certificateLabel;
    QPointer<ui::Label> _stockName;
    QPointer<ui::Label> _stockCode;
    QPointer<ui::Label> _dqjPrice;
    QPointer<ui::Label> _targetPrice;
    QPointer<ui::Label> _rankLabel;
};

} // namespace research
