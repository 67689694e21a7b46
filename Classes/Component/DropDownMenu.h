#pragma once

#include "Platform/Reactive/Disposable.h"
#include "Platform/Reactive/Signal.h"
#include "Platform/Reactive/Subject.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/View.h"

#include <QList>
#include <QPainterPath>
#include <QPointer>
#include <QStringList>

namespace component {

// A small popup list in a speech-bubble outline: a black rounded box of equal items
// and an arrow pointing at the anchor. The menu itself is a transparent control that
// covers its frame (usually its host's bounds): a tap on an item selects it, a tap
// anywhere else hides the menu.
//
// Showing is unhiding; the menu hides itself after a choice or an outside tap and keeps
// its selection between showings.
class DropDownMenu : public ui::View {
    Q_OBJECT
public:
    enum ArrowOrientation : int { ArrowOnTop = 0, ArrowAtBottom = 1 };

    DropDownMenu(const QRectF &frame, const QStringList &titles, QWidget *parent = nullptr);

    // Adds the menu to `view` (on top, shown unless hidden on purpose) and sets the
    // anchor, in the menu's coordinates.
    void showMenuInView(QWidget *view, const QPointF &point);
    void setShowPoint(const QPointF &point);

    // -1 clears the selection quietly. The selected index again just hides the menu.
    // Any other item becomes selected, is reported on buttonSelectedSignal, and the
    // menu hides. An index outside the items is ignored.
    void setSelectedIndex(int index);
    [[nodiscard]] int selectedIndex() const { return _selectedIndex; }
    // Each choice, as the item's index.
    [[nodiscard]] reactive::Signal<int> buttonSelectedSignal() const { return _buttonSelectedSignal.signal(); }

    // Colours the selected item's title (nothing when none is selected); selectedColor
    // stays as it was.
    void setSelectedItemColor(const QColor &color);
    void setArrowPosition(qreal x) { _arrowPositionX = x; }
    // Also moves the box to the side of the arrow.
    void setArrowOrientation(int orientation);

    // Stored values only: existing items keep their frames and colours. The border
    // colour is kept but never drawn.
    void setBorderColor(const QColor &color) { _borderColor = color; }
    void setItemWidth(qreal width);
    void setItemHeight(qreal height) { _itemHeight = height; }
    void setTitleColor(const QColor &color) { _titleColor = color; }
    void setSelectedColor(const QColor &color) { _selectedColor = color; }

    // Asks for a drawing pass: in the next event-loop turn while the menu is visible,
    // else when it is next shown, the box is placed at the anchor and the outline is
    // redrawn. Requests within one turn make one pass; the first showing makes one too.
    // A pass with the arrow at the bottom moves the stored anchor up above the box, so
    // that user sets the anchor again before every request.
    void setNeedsDisplay();
    // Runs a requested pass now if the menu is visible.
    void displayIfNeeded();

    [[nodiscard]] qreal arrowSize() const { return _arrowSize; }
    [[nodiscard]] qreal itemHeight() const { return _itemHeight; }
    [[nodiscard]] qreal itemWidth() const { return _itemWidth; }
    [[nodiscard]] qreal arrowPositionX() const { return _arrowPositionX; }
    [[nodiscard]] int arrowOrientation() const { return _arrowOrientation; }
    [[nodiscard]] int itemsCount() const { return _itemsCount; }
    [[nodiscard]] ui::View *buttonMainView() const { return _buttonMainView; }
    [[nodiscard]] QColor borderColor() const { return _borderColor; }
    [[nodiscard]] QColor titleColor() const { return _titleColor; }
    [[nodiscard]] QColor selectedColor() const { return _selectedColor; }
    [[nodiscard]] QPointF point() const { return _point; }
    // Item i carries the tag 99999 + i.
    [[nodiscard]] ui::Button *buttonAt(int index) const;

protected:
    void paint(QPainter &painter) override;
    void showEvent(QShowEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void scheduleDisplay();
    void placeBox();
    [[nodiscard]] QPainterPath outlinePath() const;

    qreal _arrowSize = 0;
    qreal _itemHeight = 0;
    qreal _itemWidth = 0;
    qreal _arrowPositionX = 0;
    int _arrowOrientation = ArrowOnTop;
    int _itemsCount = 0;
    reactive::Subject<int> _buttonSelectedSignal;
    int _selectedIndex = 0;
    QPointer<ui::View> _buttonMainView;
    QColor _borderColor;
    QColor _titleColor;
    QColor _selectedColor;
    QPointF _point;
    bool _needsDisplay = true; // the first showing draws
    bool _displayQueued = false;
    bool _pressed = false;
    reactive::CompositeDisposable _disposables; // keep last: stops callbacks first
};

} // namespace component
