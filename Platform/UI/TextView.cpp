#include "Platform/UI/TextView.h"

#include "Platform/UI/Font.h"
#include "Platform/UI/TextField.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace ui {
namespace {
constexpr qreal kDefaultFontSize = 12;

QPointer<TextView> &current()
{
    static QPointer<TextView> view;
    return view;
}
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

void TextView::setEditable(bool editable)
{
    _editable = editable;
    if (!editable && isFirstResponder())
        resignFirstResponder();
}

bool TextView::becomeFirstResponder()
{
    if (!_editable)
        return false;
    if (TextField *field = TextField::currentFirstResponder())
        field->resignFirstResponder();
    current() = this;
    setFocusPolicy(Qt::StrongFocus);
    setFocus(Qt::OtherFocusReason);
    return true;
}

bool TextView::resignFirstResponder()
{
    if (current() == this) {
        current() = nullptr;
        clearFocus();
    }
    return true;
}

bool TextView::isFirstResponder() const
{
    return current() == this;
}

TextView *TextView::currentFirstResponder()
{
    return current();
}

void TextView::insertText(const QString &text)
{
    if (text.isEmpty())
        return;
    setText(_text + text);
}

void TextView::deleteBackward()
{
    if (_text.isEmpty())
        return;
    // A surrogate pair is one character to the user.
    const int cut = _text.size() >= 2 && _text.at(_text.size() - 1).isLowSurrogate() ? 2 : 1;
    setText(_text.left(_text.size() - cut));
}

void TextView::keyPressEvent(QKeyEvent *event)
{
    if (!_editable || !isFirstResponder()) {
        View::keyPressEvent(event);
        return;
    }
    if (event->key() == Qt::Key_Backspace) {
        deleteBackward();
    } else if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        insertText(QStringLiteral("\n"));
    } else if (!event->text().isEmpty() && event->text().at(0).isPrint()) {
        insertText(event->text());
    } else {
        View::keyPressEvent(event);
        return;
    }
    event->accept();
}

void TextView::mousePressEvent(QMouseEvent *event)
{
    if (_editable)
        becomeFirstResponder();
    View::mousePressEvent(event);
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
