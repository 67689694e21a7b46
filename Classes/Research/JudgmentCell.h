#pragma once

#include "Classes/Core/BaseUI/BaseListCell.h"
#include "Classes/Core/BaseUI/IndexPathButton.h"
#include "Classes/Research/AnalystJudgmentRecord.h"
#include "Platform/UI/IndexPath.h"

#include "Platform/UI/Label.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/View.h"

#include <QPointer>

namespace ui {
class Button;
class ImageView;
class Label;
class View;
}

namespace research { // namespace ui

// The judgment page's pieces, one variant each: an analyst's head row, a further report
// row of an open section, the page header's upper part, and the expand row of a closed
// section. Each variant has only its own outlets; the others are null.
class JudgmentCell : public core::baseui::BaseListCell {
    Q_OBJECT
public:
    enum class Variant { Head = 0, Report = 1, Header = 2, Expand = 3 };
    static inline const QString kHeadIdentifier = QStringLiteral("cell");
    static inline const QString kReportIdentifier = QStringLiteral("cell1");
    static inline const QString kExpandIdentifier = QStringLiteral("cell4");
    static constexpr qreal kHeaderHeight = 88;

    explicit JudgmentCell(Variant variant, QWidget *parent = nullptr);

    [[nodiscard]] Variant variant() const { return _variant; }
    // Fills the row from its analyst; report texts only for a row that has its report.
    void configureCell(const AnalystJudgmentRecord &model, const ui::IndexPath &indexPath);

    ui::Button *peopleBtn() const { return _peopleBtn; }
    ui::ImageView *peoplePhoto() const { return _peoplePhoto; }
    ui::Label *peopleName() const { return _peopleName; }
    ui::Label *zqlLabel() const { return _zqlLabel; }
    ui::Label *mbjLabel() const { return _mbjLabel; }
    ui::Label *dateLabel() const { return _dateLabel; }
    core::baseui::IndexPathButton *ybButton() const { return _ybButton; }
    ui::Label *mbj2Label() const { return _mbj2Label; }
    ui::Label *date2Label() const { return _date2Label; }
    core::baseui::IndexPathButton *yb2Button() const { return _yb2Button; }
    ui::ImageView *collapseImage() const { return _collapseImage; }
    ui::Label *targetPriceRangeLabel() const { return _targetPriceRangeLabel; }
    ui::Label *winLabel() const { return _winLabel; }
    ui::ImageView *dropDownImage() const { return _dropDownImage; }
    ui::View *backGroundView1() const { return _backGroundView1; }
    ui::View *backGroundView2() const { return _backGroundView2; }
    ui::View *backGroundView3() const { return _backGroundView3; }

private:
    void buildHead(qreal width);
    void buildReport(qreal width);
    void buildHeader(qreal width);
    void buildExpand(qreal width);
    core::baseui::IndexPathButton *makeReportButton(ui::View *parent, const QRectF &frame);

    Variant _variant;
    QPointer<ui::Button> _peopleBtn;
    QPointer<ui::ImageView> _peoplePhoto;
    QPointer<ui::Label> _peopleName;
    QPointer<ui::Label> _zqlLabel;
    QPointer<ui::Label> _mbjLabel;
    QPointer<ui::Label> _dateLabel;
    QPointer<core::baseui::IndexPathButton> _ybButton;
    QPointer<ui::Label> _mbj2Label;
    QPointer<ui::Label> _date2Label;
    QPointer<core::baseui::IndexPathButton> _yb2Button;
    QPointer<ui::ImageView> _collapseImage;
    QPointer<ui::Label> _targetPriceRangeLabel;
    QPointer<ui::Label> _winLabel;
    QPointer<ui::ImageView> _dropDownImage;
    QPointer<ui::View> _backGroundView1;
    QPointer<ui::View> _backGroundView2;
    QPointer<ui::View> _backGroundView3;
};

} // namespace research
