#include "Platform/UI/TextView.h"

#include "Platform/UI/Font.h"
#include "Platform/UI/TextField.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QPointer>

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace ui {
namespace {
constexpr qreal kDefaultFontSize = 12;
constexpr qreal kCaretWidth = 2;

QPointer<TextView> &current()
{
    static QPointer<TextView> view;
    return view;
}
} // namespace

TextView::TextView(QWidget *parent)
    : ScrollView(parent)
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

void TextView::setTintColor(const QColor &color)
{
    _tintColor = color;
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
    if (TextView *other = current(); other && other != this)
        other->resignFirstResponder();
    current() = this;
    setFocusPolicy(Qt::StrongFocus);
    setFocus(Qt::OtherFocusReason);
    setNeedsDisplay(); // the caret
    return true;
}

bool TextView::resignFirstResponder()
{
    if (current() == this) {
        current() = nullptr;
        clearFocus();
        setNeedsDisplay();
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
    scrollCaretIntoSight();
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
    scrollCaretIntoSight();
    setNeedsDisplay();
}

void TextView::keyPressEvent(QKeyEvent *event)
{
    if (!_editable || !isFirstResponder()) {
        ScrollView::keyPressEvent(event);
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
        ScrollView::keyPressEvent(event);
        return;
    }
    event->accept();
}

void TextView::mousePressEvent(QMouseEvent *event)
{
    if (_editable)
        becomeFirstResponder();
    ScrollView::mousePressEvent(event);
}

void TextView::resizeEvent(QResizeEvent *event)
{
    ScrollView::resizeEvent(event);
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
        QTextLine last;
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(textWidth);
            _lines.push_back(Line{start + line.textStart(), line.textLength(), y, line.height(), line.ascent()});
            y += line.height();
            last = line;
        }
        layout.endLayout();
        // A new line at the end of the text is followed by an empty line of its own, so the
        // last line never ends in one: the caret stands after its last character.
        if (last.isValid())
            _caretX = std::min(last.cursorToX(last.textStart() + last.textLength()), textWidth);
    }
    if (_lines.empty())
        _caretX = 0;
    updateContentSize();
}

void TextView::updateContentSize()
{
    const qreal textHeight = _lines.empty() ? 0 : _lines.back().y + _lines.back().height;
    const QSizeF size(frame().width(), std::ceil(textHeight) + kInsetTop + kInsetBottom);
    setContentSize(size);
    _contentSize.set(size);
    // Text that got shorter (or a wider view) must not leave the view scrolled past its end;
    // a finger holding the content keeps it where it is.
    if (!isDragging() && !isDecelerating()) {
        const QPointF offset = contentOffset();
        const qreal most = maximumContentOffset().y();
        if (offset.y() > most)
            setContentOffset(QPointF(offset.x(), most));
    }
}

QRectF TextView::caretInContent() const
{
    qreal y = 0;
    qreal height = 0;
    if (_lines.empty()) {
        height = QFontMetricsF(_font).height();
    } else {
        y = _lines.back().y;
        height = _lines.back().height;
    }
    return {kPadding + _caretX, kInsetTop + y, kCaretWidth, height};
}

QRectF TextView::caretRect() const
{
    return caretInContent().translated(-presentationContentOffset());
}

QRectF TextView::lineRect(int index) const
{
    if (index < 0 || index >= int(_lines.size()))
        return {};
    const Line &line = _lines[size_t(index)];
    return QRectF(kPadding, kInsetTop + line.y, frame().width() - 2 * kPadding, line.height)
        .translated(-presentationContentOffset());
}

void TextView::scrollCaretIntoSight()
{
    const QRectF caret = caretInContent();
    const qreal top = caret.top() - kInsetTop;
    const qreal bottom = caret.bottom() + kInsetBottom;
    const QPointF offset = contentOffset();
    qreal y = offset.y();
    if (bottom > y + bounds().height())
        y = bottom - bounds().height();
    if (top < y)
        y = top;
    y = std::clamp(y, minimumContentOffset().y(), std::max(minimumContentOffset().y(), maximumContentOffset().y()));
    if (y != offset.y())
        setContentOffset(QPointF(offset.x(), y));
}

void TextView::contentOffsetDidChange()
{
    setNeedsDisplay();
}

void TextView::paint(QPainter &painter)
{
    painter.setFont(_font);
    painter.setPen(_textColor);
    const QPointF offset = presentationContentOffset();
    // Only the lines that show, found by halves: a pasted book has tens of thousands.
    const qreal top = offset.y() - kInsetTop;
    const qreal bottom = offset.y() + bounds().height() - kInsetTop;
    auto line = std::partition_point(_lines.begin(), _lines.end(),
                                     [top](const Line &l) { return l.y + l.height <= top; });
    for (; line != _lines.end() && line->y < bottom; ++line) {
        QString text = _text.mid(line->start, line->length);
        text.remove(u'\n');
        painter.drawText(QPointF(kPadding, kInsetTop + line->y + line->ascent) - offset, text);
    }
    if (_editable && isFirstResponder())
        painter.fillRect(caretInContent().translated(-offset), _tintColor);
}

} // namespace ui
