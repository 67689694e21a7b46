/*
 * Builds the hot-stock row's fixed layout once in the constructor and then fills it in two passes
 * for each use. showStock writes the record's code, name, count and rank, and showQuote writes the
 * price and change columns from a live quote or from a null one. The two public configure methods
 * differ only in which quote they hand to showQuote, so every label is rewritten each time a
 * reused cell is configured.
 */
#include "Classes/Research/HotStockCell.h"

#include "Classes/Research/ResearchLabel.h"
#include "Classes/Research/ResearchTexts.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Screen.h"

namespace research {

namespace {
// Shared by the count, price and change columns so the three figure columns keep one text size.
constexpr qreal kFigureFontSize = 13;
const QColor kRowLine(40, 40, 40);

// Outlined blue button used for both of the row's right-hand buttons; it is parented to `parent`,
// so it lives as long as the content view does.
ui::Button *button(ui::View *parent, const QRectF &frame, const QString &title)
{
    auto *b = new ui::Button(parent);
    b->setFrame(frame);
    b->setTitle(title);
    b->setTitleColor(research::kBlue);
    b->setTitleFont(ui::Font::systemFontOfSize(12));
    b->setBorderWidth(1);
    b->setBorderColor(research::kBlue);
    b->setCornerRadius(4);
    return b;
}
} // namespace

HotStockCell::HotStockCell(const QString &reuseIdentifier, QWidget *parent)
    : core::baseui::BaseListCell(reuseIdentifier, parent)
{
    setSelectionStyle(SelectionStyle::None);
    setBackgroundColor(Qt::black);
    // The two buttons are placed from the screen width, not from the columns: the first spans w -
    // 88 to w - 44 and the second spans w - 40 to w - 5, which leaves a 4-point gap between them
    // and 5 points at the right edge.
    const qreal w = ui::Screen::width();
    ui::View *content = contentView();
    _rank = makeLabel(content, {5, 0, 30, kRowHeight}, research::kBlue, 15, Qt::AlignHCenter);
    _name = makeLabel(content, {40, 5, 85, 20}, Qt::white, 14, Qt::AlignLeft);
    _code = makeLabel(content, {40, 25, 85, 15}, research::kGrey, 11, Qt::AlignLeft);
    _count = makeLabel(content, {125, 0, 40, kRowHeight}, Qt::white, kFigureFontSize, Qt::AlignHCenter);
    _price = makeLabel(content, {165, 0, 60, kRowHeight}, research::kGrey, kFigureFontSize, Qt::AlignHCenter);
    _rate = makeLabel(content, {225, 0, 60, kRowHeight}, research::kGrey, kFigureFontSize, Qt::AlignHCenter);
    _predict = button(content, {w - 88, 10, 44, 25}, QStringLiteral("目标价"));
    _applies = button(content, {w - 40, 10, 35, 25}, QStringLiteral("行情"));
    auto *line = new ui::View(content);
    // Half-point separator on the row's bottom edge; with the 45-point row height it starts at y
    // 44.5.
    line->setFrame(0, kRowHeight - 0.5, w, 0.5);
    line->setBackgroundColor(kRowLine);
}

void HotStockCell::showStock(const HotStockRecord &hot)
{
    _code->setText(hot.sCode);
    // A missing count or rank sets an empty text rather than a number, so a reused cell does not
    // keep the figure from its previous row.
    _count->setText(hot.count ? research::numberText(*hot.count) : QString());
    _name->setText(hot.sName);
    _rank->setText(hot.rank ? research::numberText(*hot.rank) : QString());
}

void HotStockCell::showQuote(const core::realtime::StockQuoteRecord *quote)
{
    // One color from hotRowQuote is applied to both the price and the change, so the two always
    // match; a null quote takes the no-quote path of that helper.
    const research::HotRowQuote texts = research::hotRowQuote(quote);
    _price->setText(texts.price);
    _price->setTextColor(texts.color);
    _rate->setText(texts.change);
    _rate->setTextColor(texts.color);
}

void HotStockCell::configureCell(const HotStockRecord &hot)
{
    showStock(hot);
    showQuote(nullptr);
}

void HotStockCell::configureCellWithGatewayModel(const core::realtime::StockQuoteRecord &quote, const HotStockRecord &hot)
{
    showStock(hot);
    showQuote(&quote);
}

} // namespace research
