/*
 * Builds a threshold row: a caption, a bordered text field and a unit, all on one 20-point line.
 * configureCell fills them from a row map. Each user edit is forwarded as the field's whole text
 * through the _input subject. The subscription lives in _disposables for as long as the cell does.
 */
#include "Classes/Alerts/ThresholdInputCell.h"

#include "Classes/Core/BaseUI/AdaptFont.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/TextField.h"

#include <QVariantMap>

namespace alerts {

namespace {

const QColor kFieldText(22, 136, 229);
const QColor kRowBackground(32, 39, 65);
constexpr qreal kInputCellLeft = 18;
constexpr qreal kInputCellTop = 19;
constexpr qreal kInputCellItemHeight = 20;
constexpr qreal kFieldOffset = 100;
constexpr qreal kFieldRightInset = 60;
constexpr qreal kUnitRightInset = 18;

} // namespace

ThresholdInputCell::ThresholdInputCell(const QString &reuseIdentifier, QWidget *parent)
    : core::baseui::BaseListCell(reuseIdentifier, parent)
{
    // There is no selection highlight, because touches on this row are meant for the text field.
    setSelectionStyle(SelectionStyle::None);
    setBackgroundColor(kRowBackground);
    createSubviews();
}

void ThresholdInputCell::createSubviews()
{
    // The labels and the field are children of contentView, not of the cell itself.
    ui::View *content = contentView();
    _nameLabel = new ui::Label(content);
    _nameLabel->setFont(core::baseui::adaptiveFont(15));
    _nameLabel->setTextColor(Qt::white);
    _nameLabel->setTextAlignment(Qt::AlignLeft);
    _inputField = new ui::TextField(content);
    _inputField->setFont(core::baseui::adaptiveFont(15));
    _inputField->setTextColor(kFieldText);
    _inputField->setBackgroundColor(kRowBackground);
    _inputField->setBorderColor(Qt::white);
    _inputField->setBorderWidth(0.5);
    _unitLabel = new ui::Label(content);
    _unitLabel->setFont(core::baseui::adaptiveFont(15));
    _unitLabel->setTextColor(Qt::white);
    _unitLabel->setTextAlignment(Qt::AlignRight);
    // Members are destroyed in reverse order, so _disposables, declared last, ends this
    // subscription before _input and the field are gone.
    _disposables += _inputField->editingEvents().subscribe([this](const ui::TextField::Event &event) {
        // Only EditingChanged is forwarded; other field events are dropped.
        if (event == ui::TextField::Event::EditingChanged)
            _input.sendNext(_inputField->text());
    });
}

void ThresholdInputCell::layoutSubviews()
{
    core::baseui::BaseListCell::layoutSubviews();
    const qreal w = bounds().width();
    // The caption is 100 points wide, starting at 18.
    _nameLabel->setFrame(kInputCellLeft, kInputCellTop, kFieldOffset, kInputCellItemHeight);
    const qreal fieldX = kInputCellLeft + kFieldOffset;
    // Example at width 320: the field starts at 118 and is 320 - 60 - 118 = 142 wide. The unit is
    // at 260, 42 wide, and ends 18 before the right edge.
    _inputField->setFrame(fieldX, kInputCellTop, qMax<qreal>(0, w - kFieldRightInset - fieldX), kInputCellItemHeight);
    const qreal unitX = w - kFieldRightInset;
    _unitLabel->setFrame(unitX, kInputCellTop, kFieldRightInset - kUnitRightInset, kInputCellItemHeight);
}

void ThresholdInputCell::configureCell(const QVariant &model)
{
    // A missing key gives an empty text. A model that is not a map gives an empty map, so all
    // three views are cleared.
    const QVariantMap row = model.toMap();
    _nameLabel->setText(row.value(QStringLiteral("name")).toString());
    _inputField->setText(row.value(QStringLiteral("defaultValue")).toString());
    _unitLabel->setText(row.value(QStringLiteral("unit")).toString());
}

} // namespace alerts
