/*
 * A tappable index tile made of a name label, a level label, a change label and a thin divider.
 * The constructors build the subviews with their placeholder texts. The configure methods copy the
 * texts and colours from cell_text::indexTile into the labels, and layoutSubviews places
 * everything using layout::indexTile. Taps reach clickSignal through a gesture subscription held
 * in _disposables, which the destructor disposes.
 */
#include "Classes/Market/MarketIndexButton.h"

#include "Classes/Core/BaseUI/AdaptFont.h"
#include "Classes/Market/MarketCellText.h"
#include "Classes/Market/MarketLayout.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/TapGesture.h"

namespace market {

namespace {

ui::Label *makeIndexLabel(ui::View *parent, const QFont &font, const QColor &colour, const QString &text)
{
    // The label is parented to the tile, so it is destroyed with the tile, and the QPointer
    // members then read null.
    auto *label = new ui::Label(parent);
    label->setFont(font);
    label->setTextColor(colour);
    label->setTextAlignment(Qt::AlignHCenter);
    label->setText(text);
    return label;
}

} // namespace

MarketIndexButton::MarketIndexButton(QWidget *parent)
    : MarketIndexButton(QRectF(), parent)
{
}

MarketIndexButton::MarketIndexButton(const QRectF &frame, QWidget *parent)
    : ui::View(parent)
{
    // An empty rect, which the one-argument constructor passes, leaves the view's default frame
    // untouched.
    if (!frame.isEmpty())
        setFrame(frame);
    _nameLabel = makeIndexLabel(this, core::baseui::adaptiveFont(15), Qt::white, QString());
    _indexLabel = makeIndexLabel(this, core::baseui::adaptiveBoldFont(18), cell_text::kRed, QStringLiteral("--"));
    _changRateLabel = makeIndexLabel(this, core::baseui::adaptiveFont(12), cell_text::kRed, QStringLiteral("-- --"));
    // The level and its change shrink to the tile rather than lose digits.
    _indexLabel->setAdjustsFontSizeToFitWidth(true);
    _changRateLabel->setAdjustsFontSizeToFitWidth(true);
    _dividerView = new ui::View(this);
    _dividerView->setBackgroundColor(QColor(160, 160, 160, 51));
    auto *tap = new ui::TapGesture(this);
    // The lambda captures this, so the subscription must end no later than the tile; the
    // destructor disposes it explicitly.
    _disposables.add(tap->actions().subscribe([this](ui::GestureRecognizer *) { _clicks.sendNext(reactive::Unit{}); }));
    // Laying out once here gives the labels frames before any later layout pass; with an empty
    // frame, every width derives from a zero-sized tile.
    layoutSubviews();
}

MarketIndexButton::~MarketIndexButton()
{
    _disposables.dispose();
}

void MarketIndexButton::setName(const QString &name)
{
    _nameLabel->setText(name);
}

void MarketIndexButton::configureViewWithData(const core::realtime::CodeQuoteRecord &element)
{
    // An unknown code yields an empty name, and that empty name overwrites any name set earlier
    // with setName.
    configureViewWithData(element, cell_text::indexName(element.Obj));
}

void MarketIndexButton::configureViewWithData(const core::realtime::CodeQuoteRecord &element, const QString &name)
{
    configureViewWithStockModel(element.Data, name);
}

void MarketIndexButton::configureViewWithStockModel(const core::realtime::StockQuoteRecord &record, const QString &name)
{
    const cell_text::IndexTileTexts tile = cell_text::indexTile(record);
    _nameLabel->setText(name);
    _indexLabel->setText(tile.index);
    _changRateLabel->setText(tile.change);
    // The level and the change take the same colour, chosen by the sign of the change.
    _indexLabel->setTextColor(tile.colour);
    _changRateLabel->setTextColor(tile.colour);
}

void MarketIndexButton::hideDividerView()
{
    _dividerView->setHidden(true);
}

void MarketIndexButton::layoutSubviews()
{
    // Heights and vertical gaps come from the screen size and widths come from this tile's bounds,
    // so the layout must run again when either changes.
    const layout::IndexTileLayout f = layout::indexTile(ui::Screen::bounds().size(), bounds().size());
    _nameLabel->setFrame(f.name);
    _indexLabel->setFrame(f.index);
    _changRateLabel->setFrame(f.change);
    _dividerView->setFrame(f.divider);
}

} // namespace market
