#include "Platform/UI/TextView.h"

#include "Platform/UI/Font.h"
#include "Platform/UI/TextField.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QPointer>

#include <QPainter>
#include <QTextLayout>

#include <algorithm>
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
    setClipsToBounds(true); // the text scrolls inside it, as in a scroll view
    layOutFrom(0);
}

void TextView::setText(const QString &text)
{
    _text = text;
    layOutFrom(0);
    setNeedsDisplay();
}

void TextView::setFont(const QFont &font)
{
    _font = font;
    layOutFrom(0);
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
    _text += text;
    // Lines are broken greedily from their start: an edit at the end moves at most the
    // last line's first word up to the line before, so the lines above those two stay.
    layOutFrom(int(_lines.size()) - 2);
    setNeedsDisplay();
}

void TextView::deleteBackward()
{
    if (_text.isEmpty())
        return;
    // A surrogate pair is one character to the user.
    const int cut = _text.size() >= 2 && _text.at(_text.size() - 1).isLowSurrogate() ? 2 : 1;
    _text.chop(cut);
    // The deleted character may have been a whole line of its own.
    layOutFrom(int(_lines.size()) - 3);
    setNeedsDisplay();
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
    } else if (event->matches(QKeySequence::Paste)) {
        insertText(QApplication::clipboard()->text());
    } else if (TextField::isTypedText(event->text())) {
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
    // Only the width changes where lines break.
    if (event->size().width() != event->oldSize().width())
        layOutFrom(0);
    else
        updateContentSize();
}

void TextView::layOutFrom(int first)
{
    first = std::clamp(first, 0, int(_lines.size()));
    const int start = first < int(_lines.size()) ? _lines[first].start : (first > 0 ? int(_text.size()) : 0);
    qreal y = first > 0 ? _lines[first - 1].y + _lines[first - 1].height : 0;
    _lines.resize(first);
    const qreal textWidth = frame().width() - 2 * kPadding;
    if (textWidth > 0 && start < _text.size()) {
        // A new line in the text is a line separator to the layout; offsets stay the same.
        QString rest = _text.mid(start);
        rest.replace(u'\n', QChar::LineSeparator);
        QTextLayout layout(rest, _font);
        QTextOption option(Qt::AlignLeft);
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.setCacheEnabled(false);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(textWidth);
            _lines.push_back(Line{start + line.textStart(), line.textLength(), y, line.height(), line.ascent()});
            y += line.height();
        }
        layout.endLayout();
    }
    updateContentSize();
}

void TextView::updateContentSize()
{
    const qreal textHeight = _lines.empty() ? 0 : _lines.back().y + _lines.back().height;
    _contentSize.set(QSizeF(frame().width(), std::ceil(textHeight) + kInsetTop + kInsetBottom));
}

void TextView::paint(QPainter &painter)
{
    painter.setFont(_font);
    painter.setPen(_textColor);
    // Only the lines that show: the view shows the top of its text.
    const qreal bottom = bounds().height() - kInsetTop;
    for (const Line &line : _lines) {
        if (line.y >= bottom)
            break;
        QString text = _text.mid(line.start, line.length);
        text.remove(u'\n');
        painter.drawText(QPointF(kPadding, kInsetTop + line.y + line.ascent), text);
    }
}

} // namespace ui
