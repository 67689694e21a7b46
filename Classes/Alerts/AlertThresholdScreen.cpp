/*
 * Base for grouped alert screens whose rows are threshold inputs or switches, told apart by the
 * keys of each row map. viewDidLoad calls loadDataSource and reloads. The table callbacks read
 * dataSource() as a list of sections, each a list of maps such as inputRow and switchRow make.
 * Section 0 gets a tall header of fixed sample labels whose layout follows the subclass's
 * showsSampleCode.
 */
#include "Classes/Alerts/AlertThresholdScreen.h"

#include "Classes/Alerts/AlertSwitchCell.h"
#include "Classes/Alerts/ThresholdInputCell.h"
#include "Classes/Core/BaseUI/AdaptFont.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/TableView.h"

namespace alerts {

namespace {

const QColor kLightGrey(200, 200, 200);
const QColor kRed(255, 0, 0);
constexpr qreal kNameX = 50;
constexpr qreal kNameHeight = 17;
constexpr qreal kThresholdNameTop = 15;
constexpr qreal kCodeHeight = 13;
constexpr qreal kCodeGap = 16;
constexpr qreal kSampleWidth = 100;
constexpr qreal kRateRightInset = 20;
const QString kSampleHeader = QStringLiteral("sample");

// Each label is created as a child of the header view it is placed in.
ui::Label *sampleLabel(ui::View *parent, const QString &text, const QFont &font, const QColor &color,
                       Qt::Alignment alignment)
{
    auto *label = new ui::Label(text, parent);
    label->setFont(font);
    label->setTextColor(color);
    label->setTextAlignment(alignment);
    return label;
}

} // namespace

AlertThresholdScreen::AlertThresholdScreen(QObject *parent)
    : core::baseui::BaseListScreen(parent)
{
    setTableViewStyle(kTableViewStyleGrouped);
}

QVariantMap AlertThresholdScreen::inputRow(const QString &name, const QString &unit)
{
    // With no "on" key, this map is built as a ThresholdInputCell by cellForRowAtIndexPath.
    return {{QStringLiteral("name"), name}, {QStringLiteral("defaultValue"), QString()}, {QStringLiteral("unit"), unit}};
}

QVariantMap AlertThresholdScreen::switchRow(const QString &name, bool on)
{
    // Stored as 1 or 0 because AlertSwitchCell reads it with toInt.
    return {{QStringLiteral("name"), name}, {QStringLiteral("on"), on ? 1 : 0}};
}

void AlertThresholdScreen::viewDidLoad()
{
    core::baseui::BaseListScreen::viewDidLoad();
    setTitle(QStringLiteral("个股提醒"));
    tableView()->setBackgroundColor(kTableBackground);
    setBackNavigationItem();
    setRightNavigationItemBarTitle(QStringLiteral("保存"), Qt::white);
    loadDataSource();
    tableView()->reloadData();
}

void AlertThresholdScreen::viewWillLayoutSubviews()
{
    core::baseui::BaseListScreen::viewWillLayoutSubviews();
    tableView()->setFrame(view()->bounds());
}

int AlertThresholdScreen::numberOfSectionsInTableView(ui::TableView *)
{
    return int(dataSource().size());
}

int AlertThresholdScreen::numberOfRowsInSection(ui::TableView *, int section)
{
    return section < dataSource().size() ? int(dataSource().at(section).toList().size()) : 0;
}

ui::TableViewCell *AlertThresholdScreen::cellForRowAtIndexPath(ui::TableView *tableView,
                                                             const ui::IndexPath &indexPath)
{
    const QVariantMap row = dataSource().value(indexPath.section).toList().value(indexPath.row).toMap();
    // The key's presence decides, not its value: a switch row that is off still has "on" set to 0.
    const bool isSwitch = row.contains(QStringLiteral("on"));
    core::baseui::BaseListCell *cell = nullptr;
    if (isSwitch)
        cell = tableView->dequeueReusableCell<AlertSwitchCell>(AlertSwitchCell::kIdentifier);
    else
        cell = tableView->dequeueReusableCell<ThresholdInputCell>(ThresholdInputCell::kIdentifier);
    cell->setBackgroundColor(kRowBackground);
    cell->configureCell(row);
    return cell;
}

qreal AlertThresholdScreen::heightForRowAtIndexPath(ui::TableView *, const ui::IndexPath &)
{
    return kRowHeight;
}

qreal AlertThresholdScreen::heightForHeaderInSection(ui::TableView *, int section)
{
    // The first header holds the 76-point sample; later sections get a 12-point gap.
    return section == 0 ? kFirstHeaderHeight : kHeaderHeight;
}

qreal AlertThresholdScreen::heightForFooterInSection(ui::TableView *, int)
{
    return 0;
}

ui::View *AlertThresholdScreen::viewForHeaderInSection(ui::TableView *tableView, int section)
{
    // Only the first section has a custom header; the others get none from here.
    if (section != 0)
        return nullptr;
    // The sample never changes: a reload keeps it as it is.
    if (ui::View *sample = tableView->dequeueReusableHeaderFooterView(kSampleHeader))
        return sample;
    // Sized from the screen width: at 375 the price label sits at x 137.5 and the change label at
    // x 255, 20 from the right edge.
    const qreal w = ui::Screen::width();
    const qreal h = kFirstHeaderHeight;
    auto *header = new ui::View();
    header->setFrame(0, 0, w, h);
    ui::Label *name = sampleLabel(header, QStringLiteral("国电安瑞"), core::baseui::adaptiveFont(17), Qt::white, Qt::AlignLeft);
    // With the code shown, the name starts 15 down and the code at 15 + 17 + 16 = 48; without it,
    // the name is centred at (76 - 17) / 2 = 29.5.
    const qreal nameTop = showsSampleCode() ? kThresholdNameTop : (h - kNameHeight) / 2;
    name->setFrame(kNameX, nameTop, kSampleWidth, kNameHeight);
    if (showsSampleCode()) {
        ui::Label *code = sampleLabel(header, QStringLiteral("300215"), core::baseui::adaptiveFont(13), Qt::white, Qt::AlignLeft);
        code->setFrame(kNameX, nameTop + kNameHeight + kCodeGap, kSampleWidth, kCodeHeight);
    }
    ui::Label *price = sampleLabel(header, QStringLiteral("5.83"), ui::Font::systemFontOfSize(17), kLightGrey,
                                   Qt::AlignHCenter);
    // Price and change keep the centred row whatever showsSampleCode says.
    price->setFrame((w - kSampleWidth) / 2, (h - kNameHeight) / 2, kSampleWidth, kNameHeight);
    ui::Label *rate = sampleLabel(header, QStringLiteral("+10.06%"), core::baseui::adaptiveFont(17), kRed, Qt::AlignRight);
    rate->setFrame(w - kRateRightInset - kSampleWidth, (h - kNameHeight) / 2, kSampleWidth, kNameHeight);
    return header;
}

} // namespace alerts
