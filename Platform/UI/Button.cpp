/*
 * Draws a button from per-state background image, image and title, and turns a left-button press
 * and release inside its touch area into a click. Each per-state lookup falls back to the Normal
 * entry, and currentState ranks Disabled over Highlighted over Selected over Normal. layoutContent
 * places image and title inside the content rect and is shared by paint, the rect accessors and
 * inkOverhang. Setters that can move what is drawn call setNeedsInkUpdate so the overhang is
 * recomputed, and every change asks for a redraw.
 */
#include "Platform/UI/Button.h"

#include "Platform/UI/DrawText.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/Style.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

#include <cmath>

namespace ui {

namespace {

// A state with no entry uses the Normal entry; if Normal has none either, QHash::value gives a
// default-constructed T.
template <typename T>
T lookup(const QHash<Button::State, T> &map, Button::State state)
{
    if (auto it = map.constFind(state); it != map.constEnd())
        return *it;
    return map.value(Button::State::Normal);
}

} // namespace

Button::Button(QWidget *parent)
    : View(parent)
    , _titleFont(Font::systemFontOfSize(style::kButtonFontSize))
{
    // Only the Normal title colour is preset, so every other state falls back to it until set.
    _titleColors.insert(State::Normal, style::kButtonTitleColor);
}

void Button::setTitle(const QString &title, State state)
{
    // The same title again leaves the drawing as it is.
    const auto it = _titles.constFind(state);
    if (it != _titles.constEnd() && *it == title)
        return;
    // Where the title cannot leave the content across, only a title coming or going changes
    // what the button draws past its bounds (a read-out button retitled on every move).
    const bool wasEmpty = it == _titles.constEnd() || it->isEmpty();
    _titles.insert(state, title);
    // Example: "12" becoming "13" with titleInsideAcross() true changes neither emptiness nor
    // reach, so only a redraw is asked; "" becoming "OK" also updates the ink.
    if (wasEmpty != title.isEmpty() || !titleInsideAcross())
        setNeedsInkUpdate();
    setNeedsDisplay();
}

QString Button::title(State state) const
{
    return lookup(_titles, state);
}

void Button::setTitleColor(const QColor &color, State state)
{
    // Colour and background image leave the geometry as it is, so no ink update is needed for
    // them.
    _titleColors.insert(state, color);
    setNeedsDisplay();
}

QColor Button::titleColor(State state) const
{
    return lookup(_titleColors, state);
}

void Button::setImage(const Image &image, State state)
{
    _images.insert(state, image);
    setNeedsInkUpdate();
    setNeedsDisplay();
}

Image Button::image(State state) const
{
    return lookup(_images, state);
}

void Button::setBackgroundImage(const Image &image, State state)
{
    _backgroundImages.insert(state, image);
    setNeedsDisplay();
}

Image Button::backgroundImage(State state) const
{
    return lookup(_backgroundImages, state);
}

void Button::setTitleFont(const QFont &font)
{
    _titleFont = font;
    setNeedsInkUpdate();
    setNeedsDisplay();
}

void Button::setContentEdgeInsets(const QMarginsF &insets)
{
    _contentInsets = insets;
    setNeedsInkUpdate();
    setNeedsDisplay();
}

void Button::setImageEdgeInsets(const QMarginsF &insets)
{
    _imageInsets = insets;
    setNeedsInkUpdate();
    setNeedsDisplay();
}

void Button::setTitleEdgeInsets(const QMarginsF &insets)
{
    _titleInsets = insets;
    setNeedsInkUpdate();
    setNeedsDisplay();
}

void Button::setContentHorizontalAlignment(Qt::Alignment alignment)
{
    // Vertical bits are dropped: layoutContent always centres image and title vertically before
    // the inset shift.
    _horizontalAlignment = alignment & Qt::AlignHorizontal_Mask;
    setNeedsInkUpdate();
    setNeedsDisplay();
}

namespace {
Button::SelectedLookHook &selectedLookHook()
{
    // One hook shared by every button, run on each setSelected call, even when the value does not
    // change.
    static Button::SelectedLookHook hook;
    return hook;
}
} // namespace

void Button::setSelected(bool selected)
{
    _selected = selected;
    setNeedsInkUpdate();
    setNeedsDisplay();
    if (const auto &hook = selectedLookHook())
        hook(*this, selected);
}

void Button::setSelectedLookHook(SelectedLookHook hook)
{
    selectedLookHook() = std::move(hook);
}

bool Button::hasSelectedLookHook()
{
    return bool(selectedLookHook());
}

Button::State Button::currentState() const
{
    if (!isEnabled())
        return State::Disabled;
    if (_highlighted)
        return State::Highlighted;
    if (_selected)
        return State::Selected;
    return State::Normal;
}

QRectF Button::titleRect() const
{
    return layoutContent(QRectF(rect())).title;
}

QRectF Button::imageRect() const
{
    return layoutContent(QRectF(rect())).image;
}

void Button::sendActionsForTap()
{
    // Disabled buttons send no click; mouse release reaches the signal only through here.
    if (!isEnabled())
        return;
    _clicks.sendNext(reactive::Unit{});
}

// The proposed size is ignored. Example: a 20×20 image, a title advance of 30.4 and height 17, and
// content insets of 8 left and right and 4 top and bottom give width 66.4, rounded up to 67, and
// height max(20, 17) + 8 = 28. Image and title insets are not counted.
QSizeF Button::sizeThatFits(const QSizeF &) const
{
    const QString text = currentTitle();
    const QSizeF imageSize = currentImage().size();
    const qreal titleWidth = titleAdvance(text);
    const qreal titleHeight = text.isEmpty() ? 0 : QFontMetricsF(_titleFont).height();
    const qreal width = imageSize.width() + titleWidth + _contentInsets.left() + _contentInsets.right();
    const qreal height = qMax(imageSize.height(), titleHeight) + _contentInsets.top() + _contentInsets.bottom();
    return {std::ceil(width), std::ceil(height)};
}

qreal Button::titleAdvance(const QString &text) const
{
    if (text.isEmpty())
        return 0;
    // Caches one measurement, keyed on both text and font, so repeated layout and paint of the
    // same title measure it only once.
    if (!_measured || _measured->text != text || _measured->font != _titleFont)
        _measured = Measured{text, _titleFont, QFontMetricsF(_titleFont).horizontalAdvance(text)};
    return _measured->advance;
}

bool Button::titleInsideAcross() const
{
    // True when, under the current alignment, the image and title insets move nothing sideways and
    // the content insets do not widen the content past the bounds.
    return acrossShift(_titleInsets) == 0 && acrossShift(_imageInsets) == 0 && _contentInsets.left() >= 0
        && _contentInsets.right() >= 0;
}

qreal Button::acrossShift(const QMarginsF &insets) const
{
    if (_horizontalAlignment & Qt::AlignLeft)
        return insets.left();
    if (_horizontalAlignment & Qt::AlignRight)
        return -insets.right();
    // Centred content shifts by half the difference, e.g. left 10 and right 4 move it 3 to the
    // right.
    return (insets.left() - insets.right()) / 2;
}

Button::Layout Button::layoutContent(const QRectF &bounds, bool exactTitle) const
{
    const QRectF content = bounds.marginsRemoved(_contentInsets);
    const QString text = currentTitle();
    const QSizeF imageSize = currentImage().isNull() ? QSizeF(0, 0) : currentImage().size();
    const qreal room = content.width() - imageSize.width();
    // Without exactTitle, a non-empty title takes all the room the image leaves and no text is
    // measured. Example: content 100 wide, image 20, advance 50 and centred: exact gives title 50,
    // group 70 and x = left + 15, while inexact gives title 80, group 100 and x = left.
    qreal titleWidth = exactTitle || text.isEmpty() ? titleAdvance(text) : room;
    const qreal titleHeight = text.isEmpty() ? 0 : QFontMetricsF(_titleFont).height();
    // The title gives way to the image when both do not fit.
    titleWidth = qMax(0.0, qMin(titleWidth, room));
    const qreal groupWidth = imageSize.width() + titleWidth;

    qreal x = content.left() + (content.width() - groupWidth) / 2;
    if (_horizontalAlignment & Qt::AlignLeft)
        x = content.left();
    else if (_horizontalAlignment & Qt::AlignRight)
        x = content.right() - groupWidth;

    Layout layout;
    layout.image = QRectF(x, content.top() + (content.height() - imageSize.height()) / 2, imageSize.width(),
                          imageSize.height());
    layout.title = QRectF(x + imageSize.width(), content.top() + (content.height() - titleHeight) / 2,
                          titleWidth, titleHeight);

    const auto shift = [this](const QMarginsF &insets) {
        return QPointF(acrossShift(insets), (insets.top() - insets.bottom()) / 2);
    };
    layout.image.translate(shift(_imageInsets));
    layout.title.translate(shift(_titleInsets));
    return layout;
}

QMarginsF Button::inkOverhang() const
{
    // The insets may put the image or the title partly outside the button; they show whole.
    // Unless the insets move them across or widen the content past the bounds, the title
    // stays inside across whatever its width, and its text need not be measured.
    const QRectF bounds = QRectF(rect());
    // The title is measured exactly only when the insets can push it past the sides.
    const Layout layout = layoutContent(bounds, !titleInsideAcross());
    QRectF drawn;
    if (!layout.image.isEmpty())
        drawn = layout.image;
    if (!layout.title.isEmpty() && !currentTitle().isEmpty())
        drawn |= layout.title;
    if (drawn.isEmpty())
        return {};
    // Each side reports only how far the image and title reach past the bounds on that side, at
    // least zero.
    return {qMax<qreal>(0, bounds.left() - drawn.left()), qMax<qreal>(0, bounds.top() - drawn.top()),
            qMax<qreal>(0, drawn.right() - bounds.right()), qMax<qreal>(0, drawn.bottom() - bounds.bottom())};
}

void Button::paint(QPainter &painter)
{
    const QRectF bounds = QRectF(rect());
    const Image background = backgroundImage(currentState());
    background.draw(painter, bounds);
    const Layout layout = layoutContent(bounds);
    currentImage().draw(painter, layout.image);
    const QString text = currentTitle();
    if (!text.isEmpty()) {
        painter.setFont(_titleFont);
        painter.setPen(titleColor(currentState()));
        // A title that fits is shown whole, as eliding it would leave it.
        const qreal room = layout.title.width() + 1;
        const QString shown = titleAdvance(text) <= room
            ? text : QFontMetricsF(_titleFont).elidedText(text, Qt::ElideMiddle, room);
        drawText(painter, layout.title, Qt::AlignCenter | Qt::TextSingleLine, shown);
    }
}

void Button::mousePressEvent(QMouseEvent *event)
{
    // Other buttons are ignored so the press can go on to the parent widget.
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    setHighlighted(true);
    event->accept();
}

void Button::mouseMoveEvent(QMouseEvent *event)
{
    if (event->buttons() & Qt::LeftButton)
        setHighlighted(touchArea().toAlignedRect().contains(event->position().toPoint()));
    event->accept();
}

void Button::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    const bool inside = touchArea().toAlignedRect().contains(event->position().toPoint());
    const bool wasPressed = _highlighted;
    setHighlighted(false);
    event->accept();
    // A click needs both a release inside and a highlight still on at release; it is sent after
    // the highlight is cleared, so a handler sees the button in its normal state.
    if (inside && wasPressed)
        sendActionsForTap();
}

void Button::changeEvent(QEvent *event)
{
    // Enabling or disabling changes currentState and with it every per-state lookup.
    if (event->type() == QEvent::EnabledChange) {
        setNeedsInkUpdate();
        setNeedsDisplay();
    }
    View::changeEvent(event);
}

void Button::setHighlighted(bool highlighted)
{
    // Repeated values skip the ink update and redraw.
    if (_highlighted == highlighted)
        return;
    _highlighted = highlighted;
    setNeedsInkUpdate();
    setNeedsDisplay();
}

} // namespace ui
