/*
 * A table row with a grey caption on the left, a switch on the right and a hairline along its
 * foot. The constructor builds the three subviews once. layoutSubviews places them from the
 * current bounds on each layout pass, and configureCell fills the caption and switch from a row
 * map.
 */
#include "Classes/Alerts/AlertSwitchCell.h"

#include "Classes/Alerts/AlertsStyle.h"
#include "Classes/Core/BaseUI/AdaptFont.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Switch.h"

#include <QVariantMap>

namespace alerts {

namespace {

const QColor kCaption(160, 160, 160);
constexpr qreal kSwitchCellLeft = 18;
constexpr qreal kSwitchCellItemHeight = 20;
constexpr qreal kSwitchWidth = 36;
constexpr qreal kRightInset = 18;
constexpr qreal kHairlineInset = 10;

} // namespace

AlertSwitchCell::AlertSwitchCell(const QString &reuseIdentifier, QWidget *parent)
    : core::baseui::BaseListCell(reuseIdentifier, parent)
{
    setSelectionStyle(SelectionStyle::None);
    createSubviews();
}

reactive::Signal<bool> AlertSwitchCell::switchSignal() const
{
    return _switchButton->valueChanges();
}

void AlertSwitchCell::createSubviews()
{
    ui::View *content = contentView();
    _nameLabel = new ui::Label(content);
    _nameLabel->setFont(core::baseui::adaptiveFont(15));
    _nameLabel->setTextColor(kCaption);
    _nameLabel->setTextAlignment(Qt::AlignLeft);
    _switchButton = new ui::Switch(content);
    _underline = new ui::View(content);
    _underline->setBackgroundColor(kHairline);
}

void AlertSwitchCell::layoutSubviews()
{
    core::baseui::BaseListCell::layoutSubviews();
    const qreal w = bounds().width();
    const qreal h = bounds().height();
    const qreal top = (h - kSwitchCellItemHeight) / 2;
    // Caption and switch share one vertically centred 20-point band: in a 375 by 58 row, top is
    // 19, the caption is 303 wide and the switch sits at x 321; qMax keeps the width from going
    // negative.
    _nameLabel->setFrame(kSwitchCellLeft, top, qMax<qreal>(0, w - 2 * kSwitchCellLeft - kSwitchWidth), kSwitchCellItemHeight);
    _switchButton->setFrame(w - kRightInset - kSwitchWidth, top, kSwitchWidth, kSwitchCellItemHeight);
    // At the row's foot, between this row and the next.
    _underline->setFrame(kHairlineInset, h - kHairlineHeight, w - 2 * kHairlineInset, kHairlineHeight);
}

void AlertSwitchCell::configureCell(const QVariant &model)
{
    const QVariantMap row = model.toMap();
    _nameLabel->setText(row.value(QStringLiteral("name")).toString());
    // A missing "on" key reads as 0, leaving the switch off.
    _switchButton->setOn(row.value(QStringLiteral("on")).toInt() != 0);
}

} // namespace alerts
