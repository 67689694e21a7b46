#include "Platform/UI/NavigationBar.h"

#include "Platform/UI/BarButtonItem.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/NavigationItem.h"
#include "Platform/UI/Style.h"

#include <QPainter>
#include <QPainterPath>

namespace ui {

namespace {

constexpr int kChevronScale = 2;
constexpr qreal kChevronStroke = 2.5;

Image backChevron()
{
    const QSize size(qRound(style::kBackChevronWidth * kChevronScale),
                     qRound(style::kBackChevronHeight * kChevronScale));
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(style::kNavigationTitleColor, kChevronStroke * kChevronScale, Qt::SolidLine,
                        Qt::RoundCap, Qt::RoundJoin));
    const qreal inset = kChevronStroke * kChevronScale;
    QPainterPath path;
    path.moveTo(size.width() - inset, inset);
    path.lineTo(inset, size.height() / 2.0);
    path.lineTo(size.width() - inset, size.height() - inset);
    painter.drawPath(path);
    painter.end();
    return Image(image, kChevronScale);
}

} // namespace

NavigationBar::NavigationBar(QWidget *parent)
    : View(parent)
{
    setBackgroundColor(style::kNavigationBarColor);
    _titleLabel = new Label(this);
    _titleLabel->setTextColor(style::kNavigationTitleColor);
    _titleLabel->setFont(Font::boldSystemFontOfSize(style::kNavigationTitleFontSize));
    _titleLabel->setTextAlignment(Qt::AlignHCenter);
    _backButton = new Button(this);
    _backButton->setImage(backChevron());
    _backButton->hide();
    _disposables += _backButton->clicks().subscribe([this](const reactive::Unit &) {
        if (_backHandler)
            _backHandler();
    });
}

void NavigationBar::setBackgroundImage(const Image &image)
{
    _backgroundImage = image;
    setNeedsDisplay();
}

void NavigationBar::setTitleTextColor(const QColor &color)
{
    _titleLabel->setTextColor(color);
}

QColor NavigationBar::titleTextColor() const
{
    return _titleLabel->textColor();
}

void NavigationBar::setTitleFont(const QFont &font)
{
    _titleLabel->setFont(font);
    layoutBar();
}

QFont NavigationBar::titleFont() const
{
    return _titleLabel->font();
}

NavigationItem *NavigationBar::topItem() const
{
    return _item;
}

QString NavigationBar::displayedTitle() const
{
    return _titleLabel->isHidden() ? QString() : _titleLabel->text();
}

Button *NavigationBar::backButton() const
{
    return _backButton->isHidden() ? nullptr : _backButton;
}

qreal NavigationBar::barHeight()
{
    return style::kStatusBarHeight + style::kNavigationBarHeight;
}

void NavigationBar::paint(QPainter &painter)
{
    _backgroundImage.draw(painter, QRectF(rect()));
}

void NavigationBar::layoutSubviews()
{
    layoutBar();
}

void NavigationBar::setItem(NavigationItem *item, bool showsBackButton)
{
    if (_item != item) {
        QObject::disconnect(_itemConnection);
        _item = item;
        if (item)
            _itemConnection = connect(item, &NavigationItem::changed, this, [this] { adoptItemViews(); });
    }
    _showsBack = showsBackButton;
    adoptItemViews();
}

void NavigationBar::adoptItemViews()
{
    QList<View *> wanted;
    if (_item) {
        if (BarButtonItem *left = _item->leftBarButtonItem(); left && left->customView())
            wanted.append(left->customView());
        if (BarButtonItem *right = _item->rightBarButtonItem(); right && right->customView())
            wanted.append(right->customView());
        if (View *titleView = _item->titleView())
            wanted.append(titleView);
    }
    // Views of the screens below stay with their items, off screen, until shown again.
    for (const auto &view : std::as_const(_adopted)) {
        if (view && !wanted.contains(view.data())) {
            view->setParent(nullptr); // hides it without marking it hidden on purpose
            view->setTouchOutsets({});
        }
    }
    _adopted.clear();
    for (View *view : wanted) {
        addSubview(view);
        _adopted.append(view);
    }
    _titleLabel->setText(_item ? _item->title() : QString());
    _titleLabel->setHidden(_item && _item->titleView());
    const bool hasLeft = _item && _item->leftBarButtonItem() && _item->leftBarButtonItem()->customView();
    _backButton->setHidden(!_showsBack || hasLeft);
    layoutBar();
}

void NavigationBar::layoutBar()
{
    const qreal width = bounds().width();
    const qreal top = style::kStatusBarHeight;
    const qreal rowHeight = style::kNavigationBarHeight;
    const auto centredY = [top, rowHeight](qreal h) { return top + (rowHeight - h) / 2; };

    // An item at a side takes touches up to the bar's outer edge, top and bottom.
    const auto reachEdges = [top, rowHeight, width](View *view, bool left) {
        const QRectF frame = view->frame();
        view->setTouchOutsets(QMarginsF(left ? frame.left() : 0, qMax(0.0, frame.top() - top),
                                        left ? 0 : qMax(0.0, width - frame.right()),
                                        qMax(0.0, top + rowHeight - frame.bottom())));
    };
    qreal leftEdge = style::kBarItemMargin;
    qreal rightEdge = width - style::kBarItemMargin;
    if (!_backButton->isHidden()) {
        _backButton->setFrame(0, top, style::kBackButtonWidth, rowHeight);
        leftEdge = style::kBackButtonWidth;
    }
    if (_item) {
        if (BarButtonItem *left = _item->leftBarButtonItem(); left && left->customView()) {
            View *view = left->customView();
            const QSizeF size = view->frame().size();
            view->setFrame(style::kBarItemMargin, centredY(size.height()), size.width(), size.height());
            reachEdges(view, true);
            leftEdge = style::kBarItemMargin + size.width();
        }
        if (BarButtonItem *right = _item->rightBarButtonItem(); right && right->customView()) {
            View *view = right->customView();
            const QSizeF size = view->frame().size();
            view->setFrame(width - style::kBarItemMargin - size.width(), centredY(size.height()), size.width(),
                           size.height());
            reachEdges(view, false);
            rightEdge = width - style::kBarItemMargin - size.width();
        }
        if (View *titleView = _item->titleView()) {
            const QSizeF size = titleView->frame().size();
            titleView->setFrame((width - size.width()) / 2, centredY(size.height()), size.width(), size.height());
        }
    }
    // The title stays centred on the bar, narrowed to clear the items on both sides.
    const qreal sideSpace = qMax(leftEdge, width - rightEdge);
    const qreal titleWidth = qMax(0.0, qMin(width * style::kBarTitleMaxWidthRatio, width - 2 * sideSpace));
    _titleLabel->setFrame((width - titleWidth) / 2, top, titleWidth, rowHeight);
}

} // namespace ui
