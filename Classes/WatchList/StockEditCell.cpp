/*
 * Builds the edit row's widgets in the content view and lays them out by hand for a given size.
 * The pick button is a square as tall as the row at the left, the name and code stack beside it,
 * and the set-top button takes a 44-wide strip 10 from the right edge. Taps on the two buttons go
 * out through the _select and _settop subjects.
 */
#include "Classes/WatchList/StockEditCell.h"

#include "Classes/Core/BaseUI/AdaptFont.h"
#include "Classes/WatchList/StockRowText.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/View.h"

namespace watchlist {

namespace {

constexpr qreal kTextTop = 9;
constexpr qreal kNameHeight = 18;
constexpr qreal kCodeHeight = 15;
constexpr qreal kSetTopRightMargin = 10;
constexpr qreal kSetTopWidth = 44;
constexpr qreal kUnderLineHeight = 0.3;
constexpr qreal kUnderLineBottom = 0.5;
const QColor kUnderLineColour(160, 160, 160, 51); // grey at alpha 0.2

} // namespace

StockEditCell::StockEditCell(const QString &reuseIdentifier, QWidget *parent)
    : core::baseui::BaseListCell(reuseIdentifier, parent)
{
    ui::View *content = contentView();
    _selectButton = new ui::Button(content);
    _selectButton->setImage(ui::Image::named(QStringLiteral("select_u.png")));
    // Highlighted and Selected share the picked image, so the button looks picked while pressed as
    // well as while picked.
    _selectButton->setImage(ui::Image::named(QStringLiteral("select_s.png")), ui::Button::State::Highlighted);
    _selectButton->setImage(ui::Image::named(QStringLiteral("select_s.png")), ui::Button::State::Selected);
    _nameLabel = new ui::Label(content);
    _nameLabel->setFont(core::baseui::adaptiveFont(15));
    _nameLabel->setTextColor(Qt::white);
    _codeLabel = new ui::Label(content);
    _codeLabel->setFont(core::baseui::adaptiveFont(12));
    _codeLabel->setTextColor(Qt::white);
    _setTopButton = new ui::Button(content);
    _setTopButton->setImage(ui::Image::named(QStringLiteral("settop_u.png")));
    _setTopButton->setImage(ui::Image::named(QStringLiteral("settop_s.png")), ui::Button::State::Highlighted);
    _underLineView = new ui::View(content);
    _underLineView->setBackgroundColor(kUnderLineColour);
    setBackgroundColor(Qt::black);

    // The subscriptions sit in _disposables, declared last, so members are destroyed in reverse
    // order and these go before the buttons and subjects their closures use.
    _disposables.add(_selectButton->clicks().subscribe([this](reactive::Unit) {
        // The flip comes before sendNext, so a subscriber reading isSelected() on the sent button
        // sees the new state.
        _selectButton->setSelected(!_selectButton->isSelected());
        _select.sendNext(_selectButton);
    }));
    _disposables.add(_setTopButton->clicks().subscribe([this](reactive::Unit) { _settop.sendNext(_setTopButton); }));
    // A first layout at screen width and row height gives the cell frames before any resize event
    // arrives.
    layoutSubviewsForWidth(ui::Screen::width(), kRowHeight);
}

StockEditCell::~StockEditCell() = default;

void StockEditCell::configureCell(const core::models::WatchedStockRecord &entry)
{
    configureRow(entry.name, row_text::shownCode(entry.eCode), entry.selected);
}

void StockEditCell::configureRow(const QString &name, const QString &shownCode, bool selected)
{
    _nameLabel->setText(name);
    _codeLabel->setText(shownCode);
    _selectButton->setSelected(selected);
}

void StockEditCell::resizeEvent(QResizeEvent *event)
{
    core::baseui::BaseListCell::resizeEvent(event);
    layoutSubviewsForWidth(width(), height());
}

void StockEditCell::layoutSubviewsForWidth(qreal w, qreal h)
{
    // A widget not yet sized keeps its last frames rather than getting negative widths.
    if (w <= 0 || h <= 0)
        return;
    _selectButton->setFrame(0, 0, h, h);
    const qreal textLeft = h;
    // Example: w = 375, h = 55 puts the text at x = 55, 375 - 55 - 44 - 10 = 266 wide, and the
    // set-top button at x = 321.
    const qreal textWidth = w - textLeft - kSetTopWidth - kSetTopRightMargin;
    _nameLabel->setFrame(textLeft, kTextTop, textWidth, kNameHeight);
    // The code label sits kTextTop above the bottom as the name sits below the top: y = 55 - 9 -
    // 15 = 31.
    _codeLabel->setFrame(textLeft, h - kTextTop - kCodeHeight, textWidth, kCodeHeight);
    _setTopButton->setFrame(w - kSetTopRightMargin - kSetTopWidth, 0, kSetTopWidth, h);
    _underLineView->setFrame(0, h - kUnderLineBottom - kUnderLineHeight, w, kUnderLineHeight);
}

} // namespace watchlist
