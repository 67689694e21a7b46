/*
 * Lays out one TabItemView per item in equal-width slots across the bar. A left-button press and
 * release on the same slot becomes a call to _tapHandler. The item views take no touches, so the
 * bar itself maps points to slots. setItems() rebuilds the views from the controller's list.
 * setSelectedIndex() passes the selection down, so each view picks its selected image and title
 * colour.
 */
#include "Platform/UI/TabBar.h"

#include "Platform/UI/DrawText.h"
#include "Platform/UI/Style.h"
#include "Platform/UI/TabBarItem.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>

namespace ui {

namespace {

// One tab's picture and title. It takes no touches: the bar handles them, so a tap
// anywhere on the bar (or on a view the app lays behind the items) reaches it.
class TabItemView : public View {
public:
    TabItemView(TabBarItem *item, QWidget *parent)
        : View(parent)
        , _item(item)
    {
        // Leaves every touch to the bar, whose mouse handlers map the point to a slot.
        setUserInteractionEnabled(false);
    }

    void setSelected(bool selected)
    {
        _selected = selected;
        setNeedsDisplay();
    }

protected:
    void paint(QPainter &painter) override
    {
        // The QPointer reads null once the item is deleted, and the view then draws nothing.
        if (!_item)
            return;
        const QRectF area = QRectF(rect());
        const Image image = _selected ? _item->selectedImage() : _item->image();
        if (!image.isNull()) {
            QSizeF size = image.size();
            // Only images larger than the limit shrink, and they keep their aspect ratio. With a
            // limit of 30, a 60x30 image draws at 30x15, centred horizontally at kTabBarImageTop.
            if (size.width() > style::kTabBarImageMaxSide || size.height() > style::kTabBarImageMaxSide)
                size.scale(style::kTabBarImageMaxSide, style::kTabBarImageMaxSide, Qt::KeepAspectRatio);
            image.draw(painter, QRectF((area.width() - size.width()) / 2, style::kTabBarImageTop, size.width(),
                                       size.height()));
        }
        if (!_item->title().isEmpty()) {
            const QFont font = _item->titleFont();
            const qreal height = QFontMetricsF(font).height();
            painter.setFont(font);
            painter.setPen(_item->titleColor(_selected ? TabBarItem::State::Selected : TabBarItem::State::Normal));
            // The title is one font line high and sits kTabBarTitleBottom above the view's bottom
            // edge.
            drawText(painter, QRectF(0, area.height() - style::kTabBarTitleBottom - height, area.width(), height),
                     Qt::AlignCenter | Qt::TextSingleLine, _item->title());
        }
    }

private:
    QPointer<TabBarItem> _item;
    bool _selected = false;
};

} // namespace

TabBar::TabBar(QWidget *parent)
    : View(parent)
{
    setBackgroundColor(style::kTabBarColor);
}

TabBarItem *TabBar::item(int index) const
{
    return index >= 0 && index < _items.size() ? _items.at(index).data() : nullptr;
}

QRectF TabBar::itemRect(int index) const
{
    if (index < 0 || index >= _items.size())
        return {};
    const QRectF area = bounds();
    // The width is split evenly. On a 320-wide bar with 4 items, item 2 spans x 160 to 240.
    const qreal width = area.width() / _items.size();
    return {index * width, 0, width, area.height()};
}

int TabBar::indexAt(const QPointF &point) const
{
    // An empty bar, or a point outside every slot, gives -1.
    for (int i = 0; i < _items.size(); ++i) {
        if (itemRect(i).contains(point))
            return i;
    }
    return -1;
}

void TabBar::layoutSubviews()
{
    layoutItems();
}

void TabBar::mousePressEvent(QMouseEvent *event)
{
    // The pressed slot is remembered so the release can require the same slot. A press on no slot,
    // or with another button, stays unaccepted and goes on to the parent.
    _pressedIndex = event->button() == Qt::LeftButton ? indexAt(event->position()) : -1;
    event->setAccepted(_pressedIndex >= 0);
}

void TabBar::mouseReleaseEvent(QMouseEvent *event)
{
    const int index = indexAt(event->position());
    // Pressing one tab and releasing on another selects neither.
    const bool tapped = event->button() == Qt::LeftButton && index >= 0 && index == _pressedIndex;
    _pressedIndex = -1;
    event->accept();
    if (tapped && _tapHandler)
        _tapHandler(index);
}

void TabBar::setItems(const QList<TabBarItem *> &items)
{
    // Tabs are often rebuilt from a tap on this bar: the old pictures go when the
    // event loop runs again.
    for (View *view : std::as_const(_itemViews))
        view->removeFromSuperview();
    _itemViews.clear();
    _items.clear();
    for (TabBarItem *item : items) {
        _items.append(item);
        auto *view = new TabItemView(item, this);
        _itemViews.append(view);
        // A null item still gets a view, which draws nothing, so slot indices stay aligned with
        // the controller's tabs. Only live items repaint on changed().
        if (item)
            connect(item, &TabBarItem::changed, view, [view] { view->setNeedsDisplay(); });
    }
    // The fresh views start unselected, so the stored selection is applied to them again.
    setSelectedIndex(_selectedIndex);
    layoutItems();
}

void TabBar::setSelectedIndex(int index)
{
    _selectedIndex = index;
    for (int i = 0; i < _itemViews.size(); ++i)
        static_cast<TabItemView *>(_itemViews.at(i))->setSelected(i == index);
}

void TabBar::layoutItems()
{
    for (int i = 0; i < _itemViews.size(); ++i)
        _itemViews.at(i)->setFrame(itemRect(i));
}

} // namespace ui
