/*
 * A tappable index tile. configureView fills three centred labels from a quote, a thin divider on
 * the right edge can be hidden, and a tap gesture emits on _clicks. layoutSubviews scales the
 * label frames with the screen height against a 667-point reference.
 */
#include "Classes/WatchList/IndexTileView.h"

#include "Classes/Core/BaseUI/AdaptFont.h"
#include "Classes/WatchList/StockRowText.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/TapGesture.h"

namespace watchlist {

namespace {

ui::Label *makeTileLabel(ui::View *parent, int size)
{
    auto *label = new ui::Label(parent);
    label->setFont(core::baseui::adaptiveFont(size));
    label->setTextColor(Qt::white);
    label->setTextAlignment(Qt::AlignHCenter);
    return label;
}

} // namespace

IndexTileView::IndexTileView(const QRectF &frame, QWidget *parent)
    : ui::View(parent)
{
    setFrame(frame);
    // Size 24 for the value, 15 for name and change; adaptiveFont takes the requested size.
    _topLabel = makeTileLabel(this, 24);
    _bottomLeftLabel = makeTileLabel(this, 15);
    _bottomRightLabel = makeTileLabel(this, 15);
    _dividerView = new ui::View(this);
    _dividerView->setBackgroundColor(QColor(160, 160, 160, 51));
    auto *tap = new ui::TapGesture(this);
    // The destructor disposes this subscription, releasing the callback that captures this while
    // the tile is still whole.
    _disposables.add(tap->actions().subscribe([this](ui::GestureRecognizer *) { _clicks.sendNext(reactive::Unit{}); }));
    layoutSubviews();
}

IndexTileView::~IndexTileView()
{
    _disposables.dispose();
}

void IndexTileView::configureView(const core::realtime::CodeQuoteRecord &element)
{
    const row_text::WatchIndexTileTexts tile = row_text::tile(element);
    _bottomLeftLabel->setText(tile.shortName);
    // This one index's name gets a 12 font instead of 15.
    if (element.Obj == QLatin1String("SH000300"))
        _bottomLeftLabel->setFont(core::baseui::adaptiveFont(12));
    _topLabel->setText(tile.value);
    _bottomRightLabel->setText(tile.change);
    _topLabel->setTextColor(tile.colour);
    _bottomRightLabel->setTextColor(tile.colour);
}

void IndexTileView::hideDividerView()
{
    _dividerView->setHidden(true);
}

void IndexTileView::layoutSubviews()
{
    const qreal h = ui::Screen::height();
    const qreal w = bounds().width();
    const qreal tileHeight = bounds().height();
    // On a 667-point screen the top and bottom margins are 20, the value label is 24 high, and the
    // name starts at 20 + 24 + 8 = 52. On a 1334-point screen every figure doubles.
    const qreal top = h * 20 / 667;
    const qreal bottom = h * 20 / 667;
    _topLabel->setFrame(0, top, w, h * 24 / 667);
    const qreal nameTop = top + h * 24 / 667 + h * 8 / 667;
    _bottomLeftLabel->setFrame(0, nameTop, w / 2, std::max<qreal>(1, tileHeight - bottom - nameTop));
    const qreal changeHeight = h * 15 / 667;
    _bottomRightLabel->setFrame(w / 2, tileHeight - bottom - changeHeight, w / 2, changeHeight);
    // The divider is 1.1 wide and ends 0.3 short of the right edge. Both heights are kept at least
    // 1, so a short tile never gets a zero or negative frame.
    _dividerView->setFrame(w - 0.3 - 1.1, top, 1.1, std::max<qreal>(1, tileHeight - bottom - top));
}

} // namespace watchlist
