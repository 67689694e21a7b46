#include "Platform/UI/ValueTableViewCell.h"

#include "Platform/UI/Font.h"
#include "Platform/UI/Label.h"

#include <QPainter>
#include <QPainterPath>

namespace ui {
namespace {
constexpr qreal kMargin = 15;
constexpr qreal kArrowWidth = 8;
constexpr qreal kArrowHeight = 13;
constexpr qreal kArrowGap = 10;
constexpr qreal kValueFontSize = 17;
const QColor kArrowColor(199, 199, 204);
const QColor kDetailColor(142, 142, 147);
} // namespace

ValueTableViewCell::ValueTableViewCell(const QString &reuseIdentifier, QWidget *parent)
    : TableViewCell(reuseIdentifier, parent)
    , _textLabel(new Label(contentView()))
    , _detailTextLabel(new Label(contentView()))
    , _arrow(new View(contentView()))
{
    _textLabel->setFont(Font::systemFontOfSize(kValueFontSize));
    _detailTextLabel->setFont(Font::systemFontOfSize(kValueFontSize));
    _detailTextLabel->setTextColor(kDetailColor);
    _detailTextLabel->setTextAlignment(Qt::AlignRight);
    _arrow->setPaintHandler([arrow = _arrow](QPainter &painter) {
        painter.setPen(QPen(kArrowColor, 2));
        QPainterPath path;
        path.moveTo(1, 1);
        path.lineTo(arrow->width() - 1, arrow->height() / 2);
        path.lineTo(1, arrow->height() - 1);
        painter.drawPath(path);
    });
}

void ValueTableViewCell::layoutSubviews()
{
    TableViewCell::layoutSubviews();
    const qreal w = width();
    const qreal h = height();
    _arrow->setFrame(w - kMargin - kArrowWidth, (h - kArrowHeight) / 2, kArrowWidth, kArrowHeight);
    const qreal detailRight = w - kMargin - kArrowWidth - kArrowGap;
    const qreal detailWidth = Label::widthOfText(_detailTextLabel->text(), _detailTextLabel->font());
    _detailTextLabel->setFrame(detailRight - detailWidth, 0, detailWidth, h);
    _textLabel->setFrame(kMargin, 0, qMax<qreal>(0, detailRight - detailWidth - 2 * kMargin), h);
}

} // namespace ui
