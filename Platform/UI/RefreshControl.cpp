/*
 * Drives the shared pull-to-refresh state. It listens to its scroll view's scrolling, drag ends,
 * content-size changes and resizes, and repositions itself through place(). While the user drags,
 * the pull distance sets Idle or Pulling. Releasing in Pulling calls beginRefreshing: the
 * subclass's showRefreshing makes room and a request is sent. endRefreshing gives the room back.
 * setState swaps the label text and starts or stops the timer that turns the painted arc.
 */
#include "Platform/UI/RefreshControl.h"

#include "Platform/UI/Font.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/ScrollView.h"
#include "Platform/UI/Style.h"

#include <QEvent>
#include <QPainter>
#include <QTimer>

namespace ui {

namespace {
constexpr int kSpinnerStepDegrees = 30;
constexpr int kFullTurn = 360;
constexpr int kSpinnerSpanDegrees = 270;
constexpr qreal kSpinnerPen = 2;
constexpr int kQtAngleUnits = 16; // QPainter arcs count sixteenths of a degree
} // namespace

RefreshControl::RefreshControl(ScrollView *scrollView, qreal height)
    : View(scrollView)
    , _scrollView(scrollView)
{
    _label = new Label(this);
    _label->setFont(Font::systemFontOfSize(style::kRefreshFontSize));
    _label->setTextColor(style::kRefreshTextColor);
    _label->setTextAlignment(Qt::AlignHCenter);
    _spinner = new QTimer(this);
    _spinner->setInterval(style::kRefreshSpinnerStepMs);
    connect(_spinner, &QTimer::timeout, this, [this] {
        _spinnerAngle = (_spinnerAngle + kSpinnerStepDegrees) % kFullTurn;
        setNeedsDisplay();
    });
    // The width follows the scroll view's bounds. The height is fixed by the subclass.
    setFrame(0, 0, scrollView->bounds().width(), height);
    // A plain pointer is kept only for identity checks in eventFilter.
    _watched = scrollView;
    scrollView->installEventFilter(this);
    // _disposables is the last member, so it is destroyed first. That ends these subscriptions
    // before the fields their callbacks touch go away.
    _disposables += scrollView->didScroll().subscribe([this](const QPointF &) { scrolled(); });
    _disposables += scrollView->didEndDragging().subscribe([this](bool) { dragEnded(); });
    _disposables += scrollView->contentSizeChanges().subscribe([this](const QSizeF &) { place(); });
}

RefreshControl::~RefreshControl() = default;

void RefreshControl::beginRefreshing()
{
    // Calls while refreshing, after no-more-data or without a scroll view do nothing, so repeated
    // calls send a single request.
    if (_state == State::Refreshing || _state == State::NoMoreData || !_scrollView)
        return;
    setState(State::Refreshing);
    showRefreshing();
    _requests.sendNext(reactive::Unit{});
}

void RefreshControl::endRefreshing()
{
    // This only acts from Refreshing. An endRefreshing without a beginRefreshing, or a second one,
    // does nothing.
    if (_state != State::Refreshing)
        return;
    setState(State::Idle);
    // The state still returns to Idle when the scroll view is gone; only the inset handling is
    // skipped.
    if (_scrollView)
        hideRefreshing();
}

void RefreshControl::setTitle(const QString &title, State state)
{
    _titles.insert(state, title);
    // The label changes at once only when the title belongs to the current state.
    if (state == _state)
        _label->setText(title);
}

QString RefreshControl::displayedTitle() const
{
    return _label->text();
}

void RefreshControl::setState(State state)
{
    _state = state;
    // A state with no title shows an empty label.
    _label->setText(_titles.value(state));
    if (state == State::Refreshing)
        _spinner->start();
    else
        _spinner->stop();
    setNeedsDisplay();
}

void RefreshControl::paint(QPainter &painter)
{
    if (_state != State::Refreshing)
        return;
    const QRectF area = bounds();
    const qreal textWidth = Label::widthOfText(_label->text(), _label->font());
    const qreal size = style::kRefreshSpinnerSize;
    // The spinner sits left of the centred text, separated from it by the gap, and centred
    // vertically.
    const QRectF circle((area.width() - textWidth) / 2 - style::kRefreshSpinnerGap - size,
                        (area.height() - size) / 2, size, size);
    painter.setPen(QPen(style::kRefreshTextColor, kSpinnerPen, Qt::SolidLine, Qt::RoundCap));
    painter.drawArc(circle, -_spinnerAngle * kQtAngleUnits, kSpinnerSpanDegrees * kQtAngleUnits);
}

void RefreshControl::layoutSubviews()
{
    _label->setFrame(bounds());
}

bool RefreshControl::eventFilter(QObject *watched, QEvent *event)
{
    // Compared as plain objects: the filter also sees events while the scroll view is
    // being destroyed, when it is no longer a ScrollView.
    if (event->type() == QEvent::Resize && watched == _watched)
        place();
    return View::eventFilter(watched, event);
}

void RefreshControl::scrolled()
{
    if (!_scrollView)
        return;
    place();
    // place() runs on every scroll. The state follows the pull only while the user drags, and
    // never while refreshing or after no-more-data.
    if (_state == State::Refreshing || _state == State::NoMoreData || !_scrollView->isDragging())
        return;
    // A pull of exactly the strip's height arms the control. Any less returns it to Idle.
    const State pulled = pulledDistance() >= frame().height() ? State::Pulling : State::Idle;
    if (pulled != _state)
        setState(pulled);
}

void RefreshControl::dragEnded()
{
    // Only a release while armed starts refreshing.
    if (_state == State::Pulling)
        beginRefreshing();
}

} // namespace ui
