/*
 * A pop-up menu with an arrow. The constructor scales the arrow, item height and item width from
 * the screen over the 375 by 667 design. It builds a rounded box with one button per title, tagged
 * from 99999, and each button's click calls setSelectedIndex. showMenuInView attaches the menu and
 * records the anchor. setNeedsDisplay marks it dirty and queues at most one displayIfNeeded at a
 * time; that pass places the box from the anchor and repaints, but only while the menu is visible.
 * paint draws only the outline, with the arrow. A new choice recolours the titles, sends the index
 * and hides the menu.
 */
#include "Classes/Component/DropDownMenu.h"

#include "Classes/Core/BaseUI/AdaptFont.h"
#include "Classes/Component/ComponentStyle.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Screen.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace component {

namespace {

using namespace component::style;

// The item box: black, rounded, with a hairline between items.
class MenuBoxView : public ui::View {
public:
    MenuBoxView(int count, qreal itemHeight, QWidget *parent)
        : ui::View(parent)
        , _count(count)
        , _itemHeight(itemHeight)
    {
        setBackgroundColor(kMenuBoxColor);
        setCornerRadius(kMenuCornerRadius);
        setClipsToBounds(true);
    }

protected:
    void paint(QPainter &painter) override
    {
        painter.setRenderHint(QPainter::Antialiasing);
        const qreal width = frame().width();
        // There are count - 1 separators, each drawn at the bottom of its item band. With items 32
        // high, the first line covers 31.5 to 32.
        for (int i = 1; i < _count; ++i) {
            painter.fillRect(QRectF(0, i * _itemHeight - kMenuSeparatorHeight, width,
                                    kMenuSeparatorHeight),
                             kAccentBlue);
        }
    }

private:
    int _count;
    qreal _itemHeight;
};

// Adds a quarter circle of the outline's corner around `center`, starting at
// `startDegrees` measured clockwise from the right on screen and turning clockwise.
void addCorner(QPainterPath &path, const QPointF &center, qreal startDegrees)
{
    constexpr qreal kQuarterTurn = 90;
    // The square around the corner's circle of radius 4. With start 270 the arc runs from the top
    // of the circle, clockwise, to its right side.
    const QRectF box(center.x() - kMenuCornerRadius, center.y() - kMenuCornerRadius,
                     2 * kMenuCornerRadius, 2 * kMenuCornerRadius);
    // Qt counts angles counter-clockwise on screen.
    path.arcTo(box, -startDegrees, -kQuarterTurn);
}

} // namespace

DropDownMenu::DropDownMenu(const QRectF &frame, const QStringList &titles, QWidget *parent)
    : ui::View(parent)
    , _arrowSize(ui::Screen::width() * kMenuArrowSize / kDesignScreen.width())
    , _itemHeight(ui::Screen::height() * kMenuItemHeight / kDesignScreen.height())
    , _itemWidth(ui::Screen::width() * kMenuItemWidth / kDesignScreen.width())
    , _itemsCount(int(titles.size()))
    , _titleColor(kAccentBlue)
    , _selectedColor(kTextGrey)
{
    setFrame(frame);
    // The arrow is centred on the item width until setItemWidth changes it.
    _arrowPositionX = _itemWidth / 2;

    auto *box = new MenuBoxView(_itemsCount, _itemHeight, this);
    // The box starts below the arrow's height, leaving room for an arrow on top.
    box->setFrame(0, _arrowSize, _itemWidth, _itemsCount * _itemHeight);
    _buttonMainView = box;

    for (int i = 0; i < _itemsCount; ++i) {
        auto *button = new ui::Button(box);
        button->setFrame(0, i * _itemHeight, _itemWidth, _itemHeight);
        // Item 0 starts in the selected colour and every other item in the title colour.
        button->setTitleColor(i == 0 ? _selectedColor : _titleColor);
        button->setTitleFont(core::baseui::adaptiveFont(kMenuItemFontSize));
        button->setTitle(titles.at(i));
        // buttonAt finds each button again through this tag: item i has tag 99999 + i.
        button->setTag(kMenuItemTagBase + i);
        // The lambda captures this. It stays safe because the subscriptions are kept in the menu's
        // own _disposables.
        _disposables += button->clicks().subscribe([this, i](reactive::Unit) { setSelectedIndex(i); });
    }
    scheduleDisplay();
}

ui::Button *DropDownMenu::buttonAt(int index) const
{
    // There is no box to search, so there is no button.
    if (!_buttonMainView)
        return nullptr;
    return qobject_cast<ui::Button *>(_buttonMainView->viewWithTag(kMenuItemTagBase + index));
}

void DropDownMenu::showMenuInView(QWidget *view, const QPointF &point)
{
    _point = point;
    // A ui::View host adds the menu through addSubview. A plain QWidget becomes its parent
    // instead.
    if (auto *host = qobject_cast<ui::View *>(view)) {
        host->addSubview(this);
    } else if (view) {
        // setParent hides a widget. The menu is shown again unless it had been hidden on purpose
        // before the call.
        const bool hiddenOnPurpose = isHidden() && testAttribute(Qt::WA_WState_ExplicitShowHide);
        setParent(view);
        // Raised so the menu draws above the host's other children.
        raise();
        if (!hiddenOnPurpose)
            show();
    }
}

void DropDownMenu::setShowPoint(const QPointF &point)
{
    // Only records the anchor. The box moves at the next placeBox, which runs in a display pass.
    _point = point;
}

void DropDownMenu::setSelectedIndex(int index)
{
    // Indexes outside -1 to count - 1 are ignored. -1 only clears the selection: nothing is
    // recoloured, sent or hidden.
    if (index < -1 || index >= _itemsCount)
        return;
    if (index == -1) {
        _selectedIndex = -1;
        return;
    }
    // Choosing the item that is already selected only closes the menu, and no signal is sent.
    if (index == _selectedIndex) {
        setHidden(true);
        return;
    }
    if (auto *previous = buttonAt(_selectedIndex))
        previous->setTitleColor(_titleColor);
    if (auto *chosen = buttonAt(index))
        chosen->setTitleColor(_selectedColor);
    _selectedIndex = index;
    // A subscriber to the signal may delete the menu. The guard stops the menu from touching
    // itself after that.
    QPointer<DropDownMenu> alive(this);
    _buttonSelectedSignal.sendNext(index);
    if (alive) // a subscriber may have closed the menu's host
        setHidden(true);
}

void DropDownMenu::setSelectedItemColor(const QColor &color)
{
    // The colour lasts until the selection changes, because the previous button is then reset to
    // the title colour.
    if (auto *selected = buttonAt(_selectedIndex))
        selected->setTitleColor(color);
}

void DropDownMenu::setArrowOrientation(int orientation)
{
    _arrowOrientation = orientation;
    if (!_buttonMainView)
        return;
    QRectF box = _buttonMainView->frame();
    // Only the vertical position changes: arrowSize down when the arrow is on top, otherwise flush
    // with the top. The x position is kept.
    box.moveTop(orientation == ArrowOnTop ? _arrowSize : 0);
    _buttonMainView->setFrame(box);
}

void DropDownMenu::setItemWidth(qreal width)
{
    // The buttons keep their frames. The box takes the new width at the next placeBox, and the
    // outline at the next paint.
    _itemWidth = width;
    _arrowPositionX = width / 2;
}

void DropDownMenu::setNeedsDisplay()
{
    _needsDisplay = true;
    scheduleDisplay();
}

void DropDownMenu::displayIfNeeded()
{
    // A hidden menu keeps its dirty flag. showEvent queues the pass again, so it runs once the
    // menu is visible.
    if (!_needsDisplay || !isVisible())
        return;
    _needsDisplay = false;
    placeBox();
    update();
}

void DropDownMenu::scheduleDisplay()
{
    // Any number of requests before the event loop runs again collapse into one queued call. The
    // call is bound to this menu, so it is dropped if the menu is destroyed first.
    if (_displayQueued)
        return;
    _displayQueued = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            _displayQueued = false;
            displayIfNeeded();
        },
        Qt::QueuedConnection);
}

void DropDownMenu::showEvent(QShowEvent *event)
{
    ui::View::showEvent(event);
    if (_needsDisplay)
        scheduleDisplay();
}

void DropDownMenu::placeBox()
{
    // Example: 3 items 32 high give a box 96 high. With a 10-point arrow at the bottom, an anchor
    // y of 200 moves to 94.
    const qreal boxHeight = _itemsCount * _itemHeight;
    if (_arrowOrientation == ArrowAtBottom) {
        // The anchor moves up above the box and stays there: a second pass without a
        // new anchor lifts the box again.
        _point = QPointF(_point.x(), _point.y() - boxHeight - _arrowSize);
        if (_buttonMainView)
            _buttonMainView->setFrame(_point.x(), _point.y(), _itemWidth, boxHeight);
    } else if (_buttonMainView) {
        // With the arrow on top, the anchor is the arrow's tip and the box starts arrowSize below
        // it.
        _buttonMainView->setFrame(_point.x(), _point.y() + _arrowSize, _itemWidth, boxHeight);
    }
}

QPainterPath DropDownMenu::outlinePath() const
{
    const qreal r = kMenuCornerRadius;
    const qreal a = _arrowSize;
    const qreal w = _itemWidth;
    const qreal h = _itemsCount * _itemHeight;
    const qreal x = _point.x();
    const qreal y = _point.y();
    // The arrow's left foot sits 4 points left of the arrow position.
    const qreal arrowLeft = x + _arrowPositionX - r;

    QPainterPath path;
    // The outline is traced clockwise from the top-left. The arrow dips a points below the bottom
    // edge, between arrowLeft + a and arrowLeft. Example: width 80 and a = 10 give arrowLeft = x +
    // 36 and the tip at x + 41.
    if (_arrowOrientation == ArrowAtBottom) {
        path.moveTo(x + r, y);
        path.lineTo(x + w - r, y);
        addCorner(path, {x + w - r, y + r}, 270);
        path.lineTo(x + w, y + h - r);
        addCorner(path, {x + w - r, y + h - r}, 0);
        path.lineTo(arrowLeft + a, y + h);
        path.lineTo(arrowLeft + a / 2, y + h + a);
        path.lineTo(arrowLeft, y + h);
        path.lineTo(x + r, y + h);
        addCorner(path, {x + r, y + h - r}, 90);
        path.lineTo(x, y + r);
        addCorner(path, {x + r, y + r}, 180);
    } else {
        // The top edge sits a points below the anchor, and the arrow's tip touches the anchor's y.
        const qreal top = y + a;
        path.moveTo(x + r, top);
        path.lineTo(arrowLeft, top);
        path.lineTo(arrowLeft + a / 2, y);
        path.lineTo(arrowLeft + a, top);
        path.lineTo(x + w - r, top);
        addCorner(path, {x + w - r, top + r}, 270);
        path.lineTo(x + w, top + h - r);
        addCorner(path, {x + w - r, top + h - r}, 0);
        path.lineTo(x + r, top + h);
        addCorner(path, {x + r, top + h - r}, 90);
        path.lineTo(x, top + r);
        addCorner(path, {x + r, top + r}, 180);
    }
    // Closes the path from the left edge's top corner back to the starting point.
    path.closeSubpath();
    return path;
}

void DropDownMenu::paint(QPainter &painter)
{
    painter.setRenderHint(QPainter::Antialiasing);
    // Only the outline is stroked. The box draws its own black background and separators.
    painter.setPen(QPen(kAccentBlue, kMenuOutlineWidth));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(outlinePath());
}

void DropDownMenu::mousePressEvent(QMouseEvent *event)
{
    // Accepting the press keeps it from reaching widgets beneath the menu. Only a left press can
    // lead to a close.
    _pressed = event->button() == Qt::LeftButton;
    event->accept();
}

void DropDownMenu::mouseReleaseEvent(QMouseEvent *event)
{
    // A left button pressed and released inside the menu's own rectangle closes it. Moving off
    // before release does not.
    const bool tapped = _pressed && event->button() == Qt::LeftButton
        && rect().contains(event->position().toPoint());
    _pressed = false;
    event->accept();
    if (tapped)
        setHidden(true);
}

} // namespace component
