#pragma once

#include "Classes/Component/SegmentButton.h"
#include "Platform/Reactive/Disposable.h"
#include "Platform/Reactive/Signal.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/View.h"

#include <QList>
#include <QPointer>
#include <QStringList>

namespace component {

// The app's segmented bar: a row of equal items, 10 points in from each side.
//
// The bar reports taps and keeps the index its user last set; it never selects or
// recolours an item by itself. The one thing it does on its own is slide the indicator
// (underline variant) under a newly tapped item.
class SegmentedBarView : public ui::View {
    Q_OBJECT
public:
    enum SegmentStyle : int { SegmentStylePlain = 0, SegmentStyleUnderLine = 1 };

    // Plain: thin separators between the items.
    SegmentedBarView(const QRectF &frame, int selectIndex, const QStringList &titles,
                   QWidget *parent = nullptr);
    // Plain (0) or underline (1): a line across the bottom and an indicator under the
    // selected item.
    SegmentedBarView(const QRectF &frame, int selectIndex, const QStringList &titles, int segmentStyle,
                   QWidget *parent = nullptr);
    // Title and image per item, for sortable list headers. `images` names item i's image
    // at i; "" (or a missing entry) means none.
    SegmentedBarView(const QRectF &frame, int selectIndex, const QStringList &titles,
                   const QStringList &images, QWidget *parent = nullptr);
    // The underline variant.
    [[nodiscard]] static SegmentedBarView *initUnderLineWithFrame(const QRectF &frame, int selectIndex,
                                                                const QStringList &titles,
                                                                QWidget *parent);

    [[nodiscard]] int iSelectIndex() const { return _iSelectIndex; }
    [[nodiscard]] ui::ImageView *indicatorView() const { return _indicatorView; }
    [[nodiscard]] ui::ImageView *underLineView() const { return _underLineView; }
    [[nodiscard]] QList<SegmentButton *> buttons() const;
    [[nodiscard]] qreal itemWidth() const { return _itemWidth; }

    // The tapped item (its tag is its index), on every tap, also of the selected item.
    [[nodiscard]] reactive::Signal<SegmentButton *> selectedSignal() const { return _selectedSignal; }

    // Plain storage: setting it moves and recolours nothing.
    [[nodiscard]] int selectedIndex() const { return _selectedIndex; }
    void setSelectedIndex(int index) { _selectedIndex = index; }
    // A sortable header kept across its table's reloads shows the sort state again: the
    // selected index (stored, as above) and item i's image named `images` at i ("" or a
    // missing entry: none).
    void showSortState(int selectIndex, const QStringList &images);

    // Appearance, applied at once. An index outside the items is ignored.
    void setTextColor(const QColor &color);
    void setTextColor(const QColor &color, int index);
    void setTextFont(const QFont &font, int index);
    void setText(const QString &text, int index);
    void setImage(const ui::Image &image, int index);
    void setBackGroundColor(const QColor &color, int index);
    [[nodiscard]] QString getTextAtIndex(int index) const;
    void setTextAlignment(int alignment, int index);

    // Underline variant only; the other variants ignore them.
    void setIndicatorColor(const QColor &color);
    void setUnderlineColor(const QColor &color);
    // Shows the image in the indicator at the image's size, centred in the item it is
    // under, its bottom edge kept on the bar's bottom edge.
    void setIndicatorImage(const ui::Image &image);
    // Slides the indicator to the left edge of item `index` (a narrower indicator is
    // not centred). The selected index stays as it is.
    void setIndicatorPosition(int index);
    void setUnderlinePadding(qreal padding);

private:
    void buildItems(const QStringList &titles, const QStringList &images);
    void buildSeparators(int count);
    void buildUnderline();
    void slideIndicatorForTap(int index);
    void moveIndicatorToX(qreal x);
    [[nodiscard]] SegmentButton *buttonAt(int index) const;

    int _iSelectIndex = 0;
    QPointer<ui::ImageView> _indicatorView;
    QPointer<ui::ImageView> _underLineView;
    QList<QPointer<SegmentButton>> _buttons;
    qreal _itemWidth = 0;
    reactive::Signal<SegmentButton *> _selectedSignal;
    int _selectedIndex = 0;
    reactive::CompositeDisposable _disposables; // keep last: stops callbacks first
};

} // namespace component
