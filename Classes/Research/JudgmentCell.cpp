/*
 * Builds one of four row layouts for an analyst judgment list and fills them from an
 * AnalystJudgmentRecord. The constructor picks the reuse identifier and the build step from the
 * variant. Each build step creates only its own views, so the members that belong to other
 * variants stay null. configureCell writes only to Head and Report rows; Header and Expand rows
 * keep what their build step set.
 */
#include "Classes/Research/JudgmentCell.h"

#include "Classes/Core/BaseUI/DateFormatter.h"
#include "Classes/Research/ResearchLabel.h"
#include "Classes/Research/ResearchTexts.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Screen.h"

#include <QUrl>

namespace research {

namespace {
const QColor kPanel(30, 30, 30);
const QColor kBorder(184, 184, 184);
constexpr qreal kPanelRadius = 3;
constexpr qreal kPeoplePhotoSize = 50;
constexpr qreal kTextLeft = 72;
constexpr qreal kMarkWidth = 16;
constexpr qreal kMarkHeight = 10;
// Turns the server's report time into a date-only text.
const QString kDateFormat = QStringLiteral("yyyy-MM-dd");

// Rounded dark panel drawn under the content of the Head, Report and Header variants; the Expand
// variant has no panel.
ui::View *panel(ui::View *parent, const QRectF &frame)
{
    auto *view = new ui::View(parent);
    view->setFrame(frame);
    view->setBackgroundColor(kPanel);
    view->setCornerRadius(kPanelRadius);
    return view;
}
} // namespace

// Header matches none of the three tests and falls through to an empty reuse identifier.
JudgmentCell::JudgmentCell(Variant variant, QWidget *parent)
    : core::baseui::BaseListCell(variant == Variant::Head     ? kHeadIdentifier
                           : variant == Variant::Report ? kReportIdentifier
                           : variant == Variant::Expand ? kExpandIdentifier
                                                        : QString(),
                           parent)
    , _variant(variant)
{
    setSelectionStyle(SelectionStyle::None);
    setBackgroundColor(Qt::black);
    // Content is 20 points narrower than the screen. On a 375-point screen, width is 355 and the
    // Head report button starts at 355 - 75 = 280.
    const qreal width = ui::Screen::width() - 20;
    switch (variant) {
    case Variant::Head:
        buildHead(width);
        break;
    case Variant::Report:
        buildReport(width);
        break;
    case Variant::Header:
        buildHeader(width);
        break;
    case Variant::Expand:
        buildExpand(width);
        break;
    }
}

// The Head and Report rows build their report buttons here, so the two look alike and differ only
// in frame.
core::baseui::IndexPathButton *JudgmentCell::makeReportButton(ui::View *parent, const QRectF &frame)
{
    auto *button = new core::baseui::IndexPathButton(parent);
    button->setFrame(frame);
    button->setTitle(QStringLiteral("研报"));
    button->setTitleColor(research::kBlue);
    button->setTitleFont(ui::Font::systemFontOfSize(13));
    button->setImage(ui::Image::named(QStringLiteral("report_icon")));
    button->setBorderWidth(1);
    button->setBorderColor(research::kBlue);
    button->setCornerRadius(4);
    return button;
}

void JudgmentCell::buildHead(qreal width)
{
    _backGroundView1 = panel(contentView(), {0, 5, width, 96});
    _peopleBtn = new ui::Button(_backGroundView1);
    _peopleBtn->setFrame(10, 18, kPeoplePhotoSize, kPeoplePhotoSize);
    // A corner radius of half the 50-point size makes the button a circle, and clipping keeps the
    // photo inside it.
    _peopleBtn->setCornerRadius(kPeoplePhotoSize / 2);
    _peopleBtn->setClipsToBounds(true);
    _peopleBtn->setBorderWidth(1);
    _peopleBtn->setBorderColor(kBorder);
    _peopleBtn->setBackgroundColor(Qt::white);
    _peoplePhoto = new ui::ImageView(_peopleBtn);
    _peoplePhoto->setFrame(0, 0, kPeoplePhotoSize, kPeoplePhotoSize);
    _peoplePhoto->setContentMode(ui::ImageView::ContentMode::ScaleAspectFit);
    // The photo lets touches pass through, so the button underneath receives them.
    _peoplePhoto->setUserInteractionEnabled(false);
    _peopleName = makeLabel(_backGroundView1, {kTextLeft, 8, 150, 20}, Qt::white, 15);
    makeLabel(_backGroundView1, {kTextLeft, 32, 50, 18}, research::kGrey, 12)->setText(QStringLiteral("准确率"));
    // Captions sit at kTextLeft (72), and their values start 50 points further right, at 122.
    _zqlLabel = makeLabel(_backGroundView1, {kTextLeft + 50, 32, 90, 18}, research::kRed, 13);
    makeLabel(_backGroundView1, {kTextLeft, 54, 50, 18}, research::kGrey, 12)->setText(QStringLiteral("目标价"));
    _mbjLabel = makeLabel(_backGroundView1, {kTextLeft + 50, 54, 140, 18}, research::kRed, 13);
    _dateLabel = makeLabel(_backGroundView1, {kTextLeft, 74, 150, 16}, research::kGrey, 11);
    _ybButton = makeReportButton(_backGroundView1, {width - 75, 33, 64, 30});
}

void JudgmentCell::buildReport(qreal width)
{
    _backGroundView2 = panel(contentView(), {0, 0, width, 55});
    _mbj2Label = makeLabel(_backGroundView2, {kTextLeft, 8, 150, 18}, research::kRed, 13);
    _date2Label = makeLabel(_backGroundView2, {kTextLeft, 28, 150, 16}, research::kGrey, 11);
    _yb2Button = makeReportButton(_backGroundView2, {width - 75, 12, 64, 30});
    _collapseImage = new ui::ImageView(ui::Image::named(QStringLiteral("judgment_up")), _backGroundView2);
    // Centered horizontally. With width 355 the mark starts at x 169.5 and spans y 43 to 53, at
    // the bottom of the 55-point panel. It starts hidden.
    _collapseImage->setFrame((width - kMarkWidth) / 2, 43, kMarkWidth, kMarkHeight);
    _collapseImage->setHidden(true);
}

void JudgmentCell::buildHeader(qreal width)
{
    // Inset 5 points at the top, and the height is reduced by 10, so 5 points are left below as
    // well.
    _backGroundView3 = panel(contentView(), {0, 5, width, kHeaderHeight - 10});
    makeLabel(_backGroundView3, {10, 8, width / 2, 18}, research::kGrey, 13)->setText(QStringLiteral("分析师目标价"));
    _targetPriceRangeLabel = makeLabel(_backGroundView3, {10, 30, width / 2, 30}, research::kRed, 18);
    _targetPriceRangeLabel->setText(QStringLiteral("--"));
    // The right column spans width / 2 to width - 10 and is right-aligned, which mirrors the left
    // column's 10-point inset.
    auto *caption = makeLabel(_backGroundView3, {width / 2, 8, width / 2 - 10, 18}, research::kGrey, 13);
    caption->setText(QStringLiteral("达到目标价可能性"));
    caption->setTextAlignment(Qt::AlignRight);
    _winLabel = makeLabel(_backGroundView3, {width / 2, 30, width / 2 - 10, 30}, research::kRed, 18);
    _winLabel->setText(QStringLiteral("--"));
    _winLabel->setTextAlignment(Qt::AlignRight);
}

void JudgmentCell::buildExpand(qreal width)
{
    _dropDownImage = new ui::ImageView(ui::Image::named(QStringLiteral("judgment_down")), contentView());
    _dropDownImage->setFrame((width - kMarkWidth) / 2, 5, kMarkWidth, kMarkHeight);
    _dropDownImage->setHidden(true);
}

void JudgmentCell::configureCell(const AnalystJudgmentRecord &model, const ui::IndexPath &indexPath)
{
    // A row's index selects a report, so row n shows reports[n]. A row past the end uses a default
    // record, and its empty target texts convert to 0.
    const bool hasReport = indexPath.row < model.reports.size();
    const JudgmentReportRecord report = hasReport ? model.reports.at(indexPath.row) : JudgmentReportRecord();
    const double low = report.fTargetPriceL.trimmed().toDouble();
    const double high = report.fTargetPriceH.trimmed().toDouble();
    // The date text is formatted only when a report exists, and it stays empty otherwise.
    const QString date = hasReport ? core::baseui::serverTimeText(report.reportDate, kDateFormat) : QString();
    if (_variant == Variant::Head) {
        // The photo is loaded from photo2's URL, and the named image is shown in its place until
        // the load succeeds.
        _peoplePhoto->setImageWithUrl(QUrl(model.photo2), ui::Image::named(QStringLiteral("analyst_Graff")));
        _peopleName->setText(model.name);
        _zqlLabel->setText(twoDecimals(model.winRate.trimmed().toDouble()) + QLatin1Char('%'));
        // An analyst without reports shows no report texts (a reused row keeps none).
        _mbjLabel->setText(hasReport ? QStringLiteral("%1元-%2元").arg(twoDecimals(low), twoDecimals(high)) : QString());
        _dateLabel->setText(date);
        // The report button is disabled when this row has no report, so there is nothing to open.
        _ybButton->setEnabled(hasReport);
    } else if (_variant == Variant::Report && hasReport) {
        // A Report row with no report at its index is left as it was built or last configured.
        _mbj2Label->setText(QStringLiteral("%1-%2").arg(twoDecimals(low), twoDecimals(high)));
        _date2Label->setText(date);
    }
}

} // namespace research
