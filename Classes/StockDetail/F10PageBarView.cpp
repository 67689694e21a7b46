/*
 * Builds the three page buttons at the top of the F10 tab, colours the chosen one and forwards
 * taps to a delegate. The constructor creates the buttons with the first one selected, then lays
 * them out. Each tap runs F10DataClick, which moves the selection colours from _allBtn to the
 * tapped button and reports that button's tag. showSelection recolours without reporting anything.
 * The delegate is always read through pDelegate, so a destroyed QObject delegate is never called.
 */
#include "Classes/StockDetail/F10PageBarView.h"

#include "Classes/StockDetail/F10PageBarDelegate.h"
#include "Platform/Reactive/Guard.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Font.h"

namespace stockdetail {

namespace {

constexpr qreal kMargin = 10;
constexpr qreal kButtonGap = 3;
constexpr qreal kButtonHeight = 30;
constexpr int kFontSize = 14;

} // namespace

F10PageBarView::F10PageBarView(const QRectF &frame, QWidget *parent)
    : ui::View(parent)
{
    setFrame(frame);
    setBackgroundColor(kBackground);
    topView();
}

void F10PageBarView::topView()
{
    const QStringList titles = {QStringLiteral("简况"), QStringLiteral("股本股东"), QStringLiteral("财务")};
    for (qsizetype i = 0; i < titles.size(); ++i) {
        ui::Button *button = createButtonWithFont(ui::Font::systemFontOfSize(kFontSize),
                                                  i == 0 ? kSelectedTitle : kTitleGrey);
        button->setBackgroundColor(i == 0 ? kSelectedBackground : kBackgroundGrey);
        button->setTag(int(i));
        button->setTitle(titles[i]);
        _disposables += button->clicks().subscribe(reactive::guard(button, [this, button](const reactive::Unit &) {
            F10DataClick(button);
        }));
        _buttons.append(button);
    }
    _allBtn = _buttons.first();
    layoutSubviews();
}

ui::Button *F10PageBarView::createButtonWithFont(const QFont &font, const QColor &textColor)
{
    auto *button = new ui::Button(this);
    button->setTitleFont(font);
    button->setTitleColor(textColor);
    return button;
}

void F10PageBarView::layoutSubviews()
{
    // Three equal widths after 29 is taken from the bar width: for a 320-wide bar w is 97, so the
    // buttons start at 10, 110 and 210, and the last one ends at 307.
    const float w = (float(bounds().width()) - 29.0f) / 3.0f;
    for (qsizetype i = 0; i < _buttons.size(); ++i)
        _buttons[i]->setFrame(kMargin + qreal(i) * (w + kButtonGap), kMargin, w, kButtonHeight);
}

void F10PageBarView::setPDelegate(F10PageBarDelegate *delegate)
{
    _delegate = delegate;
    _delegateObject = dynamic_cast<QObject *>(delegate);
    _delegateIsObject = _delegateObject != nullptr;
}

F10PageBarDelegate *F10PageBarView::pDelegate() const
{
    // A QObject delegate is watched by the QPointer, which turns null once that object is
    // destroyed; a plain delegate is returned as stored.
    if (_delegateIsObject && !_delegateObject)
        return nullptr;
    return _delegate;
}

void F10PageBarView::showSelection(qint64 index)
{
    for (ui::Button *button : std::as_const(_buttons)) {
        const bool selected = button->tag() == index;
        button->setBackgroundColor(selected ? kSelectedBackground : kBackgroundGrey);
        button->setTitleColor(selected ? kSelectedTitle : kTitleGrey);
        if (selected)
            _allBtn = button;
    }
}

void F10PageBarView::F10DataClick(ui::Button *sender)
{
    if (_allBtn) {
        _allBtn->setBackgroundColor(kBackgroundGrey);
        _allBtn->setTitleColor(kTitleGrey);
    }
    sender->setBackgroundColor(kSelectedBackground);
    sender->setTitleColor(kSelectedTitle);
    _allBtn = sender;
    if (F10PageBarDelegate *delegate = pDelegate())
        delegate->upDataTableView(sender->tag());
}

} // namespace stockdetail
