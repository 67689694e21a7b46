#include "Platform/UI/TextView.h"

#include "Platform/UI/Font.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace ui {
namespace {
constexpr qreal kDefaultFontSize = 12;
} // namespace

TextView::TextView(QWidget *parent)
    : View(parent)
    , _font(Font::systemFontOfSize(kDefaultFontSize))
{
    updateContentSize();
}

void TextView::setText(const QString &text)
{
    _text = text;
    updateContentSize();
    setNeedsDisplay();
}

void TextView::setFont(const QFont &font)
{
    _font = font;
    updateContentSize();
    setNeedsDisplay();
}

void TextView::setTextColor(const QColor &color)
{
    _textColor = color;
    setNeedsDisplay();
}

void TextView::resizeEvent(QResizeEvent *event)
{
    View::resizeEvent(event);
    updateContentSize();
}

void TextView::updateContentSize()
{
    const qreal w = frame().width();
    const qreal textWidth = qMax<qreal>(0, w - 2 * kPadding);
    // Measured exactly as paint() lays the text out, so the last line is never cut.
    const qreal textHeight = _text.isEmpty() || textWidth <= 0
        ? 0
        : QFontMetricsF(_font).boundingRect(QRectF(0, 0, textWidth, 1e6), int(Qt::AlignLeft | Qt::TextWordWrap), _text).height();
    _contentSize.set(QSizeF(w, std::ceil(textHeight) + kInsetTop + kInsetBottom));
}

void TextView::paint(QPainter &painter)
{
    const QRectF area = QRectF(bounds()).adjusted(kPadding, kInsetTop, -kPadding, -kInsetBottom);
    painter.setFont(_font);
    painter.setPen(_textColor);
    painter.drawText(area, int(Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap), _text);
}

} // namespace ui
