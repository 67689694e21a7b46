/*
 * Implements the segmented bar. buildItems spreads equal-width SegmentButtons between the side
 * insets and merges their clicks into _selectedSignal, whose first subscriber slides the
 * indicator. The plain style adds hairline separators, the underline style adds an underline and
 * an item-wide indicator, and the images constructor adds neither, so the indicator methods do
 * nothing for it. Per-item setters go through buttonAt, which ignores indexes outside the items.
 */
#include "Classes/Component/SegmentedBarView.h"

#include "Classes/Component/ComponentStyle.h"
#include "Classes/Component/SegmentButton.h"
#include "Platform/Reactive/Guard.h"
#include "Platform/UI/Animation.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/ImageView.h"

#include <QPainter>

namespace component {

namespace {

using namespace component::style;

// A hairline between two items. Its 0.3-point width is drawn as partial coverage of
// the one pixel the view occupies.
class SegmentSeparatorView : public ui::View {
public:
    using ui::View::View;

protected:
    void paint(QPainter &painter) override
    {
        painter.setRenderHint(QPainter::Antialiasing);
        // The hairline is drawn with antialiasing so that its fractional width can show as partial
        // coverage.
        const qreal offset = pixelOffset().x();
        painter.fillRect(QRectF(offset, 0, kSegmentSeparatorWidth, height()), kTextGrey);
    }
};

} // namespace

SegmentedBarView::SegmentedBarView(const QRectF &frame, int selectIndex, const QStringList &titles,
                               QWidget *parent)
    : SegmentedBarView(frame, selectIndex, titles, SegmentStylePlain, parent)
{
}

// Both index fields start from selectIndex.
SegmentedBarView::SegmentedBarView(const QRectF &frame, int selectIndex, const QStringList &titles,
                               int segmentStyle, QWidget *parent)
    : ui::View(parent)
    , _iSelectIndex(selectIndex)
    , _selectedIndex(selectIndex)
{
    setFrame(frame);
    buildItems(titles, {});
    // Every style other than the underline style gets separators.
    if (segmentStyle == SegmentStyleUnderLine)
        buildUnderline();
    else
        buildSeparators(int(titles.size()));
}

SegmentedBarView::SegmentedBarView(const QRectF &frame, int selectIndex, const QStringList &titles,
                               const QStringList &images, QWidget *parent)
    : ui::View(parent)
    , _iSelectIndex(selectIndex)
    , _selectedIndex(selectIndex)
{
    setFrame(frame);
    buildItems(titles, images);
}

SegmentedBarView *SegmentedBarView::initUnderLineWithFrame(const QRectF &frame, int selectIndex,
                                                       const QStringList &titles, QWidget *parent)
{
    return new SegmentedBarView(frame, selectIndex, titles, SegmentStyleUnderLine, parent);
}

void SegmentedBarView::buildItems(const QStringList &titles, const QStringList &images)
{
    const QSizeF size = frame().size();
    const int count = int(titles.size());
    // With a 320-wide frame, an inset of 10 and 3 titles, each item is (320−20)/3 = 100 wide. Zero
    // titles give 0 and avoid a division by zero.
    _itemWidth = count > 0 ? (size.width() - 2 * kSegmentSideInset) / count : 0;

    QList<reactive::Signal<SegmentButton *>> taps;
    for (int i = 0; i < count; ++i) {
        const QRectF itemFrame(kSegmentSideInset + i * _itemWidth, 0, _itemWidth, size.height());
        // images.value(i) is empty past the end of the list, so those items have no image.
        auto *item = new SegmentButton(itemFrame, titles.at(i), images.value(i), this);
        // Replaces the adaptive font set by the item's constructor with a system font half the
        // bar's height.
        item->setTitleFont(ui::Font::systemFontOfSize(size.height() / 2));
        item->setBorderWidth(0);
        // The tag is the item's index, read back by the subscription below and by
        // slideIndicatorForTap.
        item->setTag(i);
        _buttons.append(item);
        taps.append(item->clicks());
    }
    _selectedSignal = reactive::Signal<SegmentButton *>::merge(taps);

    // Subscribed before any user of the bar, so the indicator has moved by the time
    // they hear of the tap.
    _disposables += _selectedSignal.subscribe([this](SegmentButton *item) {
        slideIndicatorForTap(item->tag());
    });
}

void SegmentedBarView::buildSeparators(int count)
{
    const qreal height = frame().height();
    // count−1 separators, one at each boundary between items, shifted half a point left and
    // covering the middle half of the height. With 3 items of width 100 and an inset of 10 they
    // sit at x = 109.5 and 209.5.
    for (int i = 0; i + 1 < count; ++i) {
        auto *separator = new SegmentSeparatorView(this);
        separator->setFrame(kSegmentSideInset + (i + 1) * _itemWidth - 0.5, height / 4,
                            kSegmentSeparatorWidth, height / 2);
    }
}

void SegmentedBarView::buildUnderline()
{
    const QSizeF size = frame().size();
    // The line starts at the first item but runs on to the bar's right edge.
    _underLineView = new ui::ImageView(this);
    _underLineView->setFrame(kSegmentSideInset, size.height() - kSegmentLineThickness,
                             size.width() - kSegmentSideInset, kSegmentLineThickness);
    _indicatorView = new ui::ImageView(this);
    // The indicator starts under the selected item, with the item's full width.
    _indicatorView->setFrame(kSegmentSideInset + _selectedIndex * _itemWidth,
                             size.height() - kSegmentLineThickness, _itemWidth,
                             kSegmentLineThickness);
}

QList<SegmentButton *> SegmentedBarView::buttons() const
{
    QList<SegmentButton *> buttons;
    // Destroyed items are skipped, so positions in the returned list can differ from item indexes.
    for (const auto &button : _buttons) {
        if (button)
            buttons.append(button);
    }
    return buttons;
}

SegmentButton *SegmentedBarView::buttonAt(int index) const
{
    if (index < 0 || index >= _buttons.size())
        return nullptr;
    return _buttons.at(index);
}

void SegmentedBarView::setTextColor(const QColor &color)
{
    for (SegmentButton *button : buttons())
        button->setTitleColor(color);
}

void SegmentedBarView::setTextColor(const QColor &color, int index)
{
    if (auto *button = buttonAt(index))
        button->setTitleColor(color);
}

void SegmentedBarView::setTextFont(const QFont &font, int index)
{
    if (auto *button = buttonAt(index))
        button->setTitleFont(font);
}

void SegmentedBarView::setText(const QString &text, int index)
{
    if (auto *button = buttonAt(index))
        button->setTitle(text);
}

void SegmentedBarView::setImage(const ui::Image &image, int index)
{
    if (auto *button = buttonAt(index))
        button->setImage(image);
}

void SegmentedBarView::showSortState(int selectIndex, const QStringList &images)
{
    setSelectedIndex(selectIndex);
    for (int i = 0; i < _buttons.size(); ++i) {
        const QString name = images.value(i);
        // A missing or empty name clears that item's image.
        setImage(name.isEmpty() ? ui::Image() : ui::Image::named(name), i);
    }
}

void SegmentedBarView::setBackGroundColor(const QColor &color, int index)
{
    if (auto *button = buttonAt(index))
        button->setBackgroundColor(color);
}

QString SegmentedBarView::getTextAtIndex(int index) const
{
    auto *button = buttonAt(index);
    return button ? button->getTitle() : QString();
}

void SegmentedBarView::setTextAlignment(int alignment, int index)
{
    if (auto *button = buttonAt(index))
        button->setSegmentAlignment(alignment);
}

void SegmentedBarView::setIndicatorColor(const QColor &color)
{
    if (_indicatorView)
        _indicatorView->setBackgroundColor(color);
}

void SegmentedBarView::setUnderlineColor(const QColor &color)
{
    if (_underLineView)
        _underLineView->setBackgroundColor(color);
}

void SegmentedBarView::setIndicatorImage(const ui::Image &image)
{
    if (!_indicatorView)
        return;
    const QRectF old = _indicatorView->frame();
    const QSizeF size = image.size();
    _indicatorView->setImage(image);
    // Centres the image over the item, measured from the indicator's old x, and lowers it so that
    // its bottom meets the line's bottom. For a 100-wide item and a 20×8 image, x moves right by
    // 40 and y moves up by 8 minus the line thickness.
    _indicatorView->setFrame(old.x() + (_itemWidth - size.width()) / 2,
                             old.y() - size.height() + kSegmentLineThickness, size.width(),
                             size.height());
}

void SegmentedBarView::setIndicatorPosition(int index)
{
    if (!buttonAt(index))
        return;
    // Puts the indicator's left edge at the item's start, from the index times the item's width
    // plus the inset.
    moveIndicatorToX(index * buttonAt(index)->frame().width() + kSegmentSideInset);
}

void SegmentedBarView::setUnderlinePadding(qreal padding)
{
    if (!_underLineView)
        return;
    const QRectF old = _underLineView->frame();
    // The same padding is applied on both sides, so the line shrinks by twice the padding.
    _underLineView->setFrame(padding, old.y(), frame().width() - 2 * padding, old.height());
}

void SegmentedBarView::slideIndicatorForTap(int index)
{
    // Nothing moves without an indicator or when the tapped index equals _selectedIndex.
    if (!_indicatorView || index == _selectedIndex)
        return;
    const qreal width = _indicatorView->frame().width();
    // Centres the indicator in the tapped item: index 2, items 100 wide, an inset of 10 and a
    // 20-wide indicator give 200 + 10 + 40 = 250.
    moveIndicatorToX(index * _itemWidth + kSegmentSideInset + (_itemWidth - width) / 2);
}

void SegmentedBarView::moveIndicatorToX(qreal x)
{
    if (!_indicatorView)
        return;
    // A QPointer is captured rather than the member, so the block reaches the indicator through a
    // pointer that becomes null if the indicator is deleted.
    QPointer<ui::ImageView> indicator = _indicatorView;
    ui::Animation::animate(this, kIndicatorSlideSeconds, reactive::guard(indicator, [indicator, x] {
        QRectF f = indicator->frame();
        // moveLeft keeps the width and y, so only x animates.
        f.moveLeft(x);
        indicator->setFrame(f);
    }));
}

} // namespace component
