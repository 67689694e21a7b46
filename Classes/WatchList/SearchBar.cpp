/*
 * Wraps a text field styled as a search box, with a magnifier as its left view and a clear button
 * laid over its right end. Each editing event sends the current text to the delegate, and return
 * tells the delegate a search was asked for; the other accessors pass straight through to the
 * field.
 */
#include "Classes/WatchList/SearchBar.h"

#include "Platform/UI/Button.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/ImageView.h"

namespace watchlist {

namespace {

const QColor kBorderColor(68, 68, 68);
constexpr qreal kBorderWidth = 0.5;
constexpr qreal kCornerRadius = 2;
constexpr qreal kImageInset = 7;
constexpr qreal kVerticalMargin = 5;
constexpr qreal kHorizontalMargin = 10;
constexpr qreal kClearButtonInset = 10;

} // namespace

SearchBar::SearchBar(QWidget *parent)
    : ui::View(parent)
    , _searchTextField(new ui::TextField(this))
{
    _searchTextField->setDelegate(this);
    _searchTextField->setBorderColor(kBorderColor);
    _searchTextField->setBorderWidth(kBorderWidth);
    _searchTextField->setCornerRadius(kCornerRadius);
    _searchTextField->setTextColor(Qt::white);
    _searchTextField->setTintColor(Qt::white);
    _searchTextField->setEnablesReturnKeyAutomatically(true);
    _searchTextField->setPlaceholder(QStringLiteral("搜索"));

    _leftView = new ui::View();
    auto *magnifier = new ui::ImageView(_leftView);
    magnifier->setImage(ui::Image::named(QStringLiteral("search.png")));
    magnifier->setObjectName(QStringLiteral("magnifier"));
    _searchTextField->setLeftView(_leftView);

    _cancelButton = new ui::Button(this);
    _cancelButton->setImage(ui::Image::named(QStringLiteral("cancel_x.png")));
    _disposables += _cancelButton->clicks().subscribe([this](reactive::Unit) { _searchTextField->setText(QString()); });

    _disposables += _searchTextField->editingEvents().subscribe([this](ui::TextField::Event) {
        // The delegate is checked on each event, so a null delegate silences the bar.
        if (_delegate)
            _delegate->searchBarTextDidChange(this, _searchTextField->text());
    });
}

SearchBar::~SearchBar()
{
    // Nulled first so that an editing event raised while the members are torn down reaches no
    // delegate.
    _delegate = nullptr;
}

void SearchBar::layoutSubviews()
{
    const qreal h = height();
    // With height 44, the field is inset 10 at each side and 5 at top and bottom, making it 34
    // high; the left view is a 34-point square, and the magnifier a 20-point square at 7, 7.
    const QRectF field(kHorizontalMargin, kVerticalMargin, width() - 2 * kHorizontalMargin, h - 2 * kVerticalMargin);
    _searchTextField->setFrame(field);
    const qreal side = h - 2 * kVerticalMargin;
    _leftView->setFrame(0, 0, side, side);
    if (auto *magnifier = _leftView->findChild<ui::ImageView *>(QStringLiteral("magnifier")))
        magnifier->setFrame(kImageInset, kImageInset, side - 2 * kImageInset, side - 2 * kImageInset);
    // Asks the field to lay out again so it picks up the resized left view.
    _searchTextField->setNeedsLayout();
    const qreal imageWidth = _cancelButton->image().size().width();
    // The button is as wide as its image, sits 10 in from the field's right edge and is as tall as
    // the field; raise keeps it above the field so it gets the taps.
    _cancelButton->setFrame(field.right() - kClearButtonInset - imageWidth, field.top(), imageWidth, field.height());
    _cancelButton->raise();
}

QString SearchBar::text() const
{
    return _searchTextField->text();
}

void SearchBar::setText(const QString &text)
{
    _searchTextField->setText(text);
}

void SearchBar::setPlaceholder(const QString &placeholder)
{
    _searchTextField->setPlaceholder(placeholder);
}

void SearchBar::setTextColor(const QColor &color)
{
    _searchTextField->setTextColor(color);
}

QColor SearchBar::tinColor() const
{
    return _searchTextField->tintColor();
}

void SearchBar::setTinColor(const QColor &color)
{
    _searchTextField->setTintColor(color);
}

void SearchBar::setInputView(ui::View *inputView)
{
    _searchTextField->setInputView(inputView);
}

bool SearchBar::resignFirstResponder()
{
    return _searchTextField->resignFirstResponder();
}

bool SearchBar::shouldChangeCharacters(ui::TextField *, int, int, const QString &)
{
    // Every edit is accepted.
    return true;
}

bool SearchBar::shouldReturn(ui::TextField *)
{
    if (_delegate)
        _delegate->searchBarSearchButtonClicked(this);
    // Return is allowed after the delegate has been told.
    return true;
}

} // namespace watchlist
