#include "Platform/UI/View.h"

#include "Platform/UI/Animation.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/PixelRect.h"
#include "Platform/UI/Style.h"
#include "Platform/UI/TouchRouter.h"
#include "Platform/UI/TransformEffect.h"
#include "Platform/UI/ViewController.h"

#include <QBasicTimer>
#include <QChildEvent>
#include <QCoreApplication>
#include <QGraphicsOpacityEffect>
#include <QLoggingCategory>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QResizeEvent>

#include <QtMath>

#include <algorithm>
#include <typeinfo>
#include <utility>
#include <vector>

namespace ui {

namespace {

Q_LOGGING_CATEGORY(lcInk, "qm.ui.ink")

// Points of cached layer kept past each side of a view: what a view draws across its
// edges ends in the margin, so the view's own edge pixels blend as on the window.
constexpr int kLayerMargin = 2;

QMargins largerOf(const QMargins &a, const QMargins &b)
{
    return {qMax(a.left(), b.left()), qMax(a.top(), b.top()), qMax(a.right(), b.right()),
            qMax(a.bottom(), b.bottom())};
}

// Whole pixels that hold a reach of `points` on each side.
QMargins wholePixels(const QMarginsF &points)
{
    return {qMax(0, qCeil(points.left())), qMax(0, qCeil(points.top())), qMax(0, qCeil(points.right())),
            qMax(0, qCeil(points.bottom()))};
}

// Whether an ancestor draws `widget` through its transform: then `widget` is drawn
// elsewhere than its rectangle, and hides nothing there.
bool insideTransform(const QWidget *widget)
{
    for (const QWidget *w = widget->parentWidget(); w; w = w->parentWidget()) {
        if (qobject_cast<const TransformEffect *>(w->graphicsEffect()))
            return true;
    }
    return false;
}

// A child widget that is not a view (a line edit, a web view), once made: its owner places it
// in the holder's bounds.
bool isForeignChild(const QObject *object)
{
    if (!object->isWidgetType() || qobject_cast<const View *>(object))
        return false;
    const auto *widget = static_cast<const QWidget *>(object);
    // Still being made, it may yet be a view: it counts once polished (shown).
    return !widget->isWindow() && widget->testAttribute(Qt::WA_WState_Polished);
}

} // namespace

// Measures the ink of the views marked stale once, before what they draw is painted: a
// screen being made and set up marks its views as often as it likes and measures nothing.
// A pass runs as a posted event and, should a paint come first, ahead of the window's
// update or expose. Views off screen then are measured in a pass after the paint, and
// outsets left larger than the ink needs are trimmed a moment after the last change.
class InkSchedule : public QObject {
public:
    static InkSchedule &instance()
    {
        static QPointer<InkSchedule> schedule;
        if (!schedule)
            schedule = new InkSchedule(QCoreApplication::instance());
        return *schedule;
    }

    void queue(View *view)
    {
        _pending.emplace_back(view);
        if (!_filtering && QCoreApplication::instance()) {
            _filtering = true;
            QCoreApplication::instance()->installEventFilter(this);
        }
        post(_passPosted, kPass, Qt::NormalEventPriority);
    }

    void trimLater(View *view)
    {
        if (view->_inkTrimQueued)
            return;
        view->_inkTrimQueued = true;
        _trims.emplace_back(view);
        if (!_trimTimer.isActive())
            _trimTimer.start(kTrimDelayMs, this);
    }

    // Every stale view, or (`everything` false) those on screen; the others wait for a pass
    // after the paint.
    void measure(bool everything)
    {
        if (_measuring)
            return;
        _measuring = true;
        std::vector<QPointer<View>> later;
        while (!_pending.empty()) {
            std::vector<QPointer<View>> batch;
            batch.swap(_pending);
            // Latest first: a view is marked after its parent was made, so children are
            // mostly measured before the parents that hold what they reach.
            for (auto it = batch.rbegin(); it != batch.rend(); ++it) {
                View *view = *it;
                if (!view || !view->_inkQueued)
                    continue;
                if (!everything && !view->widgetOnScreen()) {
                    later.emplace_back(view);
                    continue;
                }
                view->_inkQueued = false;
                view->refreshInk();
            }
        }
        _pending = std::move(later);
        _measuring = false;
        if (!_pending.empty()) {
            post(_laterPosted, kLaterPass, Qt::LowEventPriority);
        } else if (_filtering) {
            _filtering = false;
            QCoreApplication::instance()->removeEventFilter(this);
        }
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::UpdateRequest:
        case QEvent::Expose:
            measure(false);
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }

    bool event(QEvent *event) override
    {
        if (event->type() == kPass) {
            _passPosted = false;
            measure(false);
            return true;
        }
        if (event->type() == kLaterPass) {
            _laterPosted = false;
            measure(true);
            return true;
        }
        return QObject::event(event);
    }

    void timerEvent(QTimerEvent *event) override
    {
        if (event->timerId() != _trimTimer.timerId())
            return QObject::timerEvent(event);
        _trimTimer.stop();
        std::vector<QPointer<View>> trims;
        trims.swap(_trims);
        for (const QPointer<View> &view : trims) {
            if (view) {
                view->_inkTrimQueued = false;
                view->_childrenInkStale = true;
                view->_shrinkInkNow = true;
                view->queueInkUpdate();
            }
        }
    }

private:
    explicit InkSchedule(QObject *parent)
        : QObject(parent)
    {
    }

    void post(bool &posted, QEvent::Type type, Qt::EventPriority priority)
    {
        if (posted || !QCoreApplication::instance())
            return;
        posted = true;
        QCoreApplication::postEvent(this, new QEvent(type), priority);
    }

    // Long enough that a finger dragging a read-out along an edge keeps the outsets it
    // widened, short enough that they are gone before anyone looks.
    static constexpr int kTrimDelayMs = 500;
    static inline const QEvent::Type kPass = QEvent::Type(QEvent::registerEventType());
    static inline const QEvent::Type kLaterPass = QEvent::Type(QEvent::registerEventType());

    std::vector<QPointer<View>> _pending;
    std::vector<QPointer<View>> _trims;
    QBasicTimer _trimTimer;
    bool _filtering = false;
    bool _passPosted = false;
    bool _laterPosted = false;
    bool _measuring = false;
};

QRect pixelRect(const QRectF &r)
{
    int left = qRound(r.left());
    int top = qRound(r.top());
    int right = qRound(r.left() + r.width());
    int bottom = qRound(r.top() + r.height());
    // A hairline takes the pixel it starts in, so one along a bottom edge stays inside.
    if (r.width() > 0 && right <= left) {
        left = qFloor(r.left());
        right = left + 1;
    }
    if (r.height() > 0 && bottom <= top) {
        top = qFloor(r.top());
        bottom = top + 1;
    }
    return {QPoint(left, top), QSize(qMax(0, right - left), qMax(0, bottom - top))};
}

View::View(QWidget *parent)
    : QWidget(parent)
{
    TouchRouter::install();
    setGeometry(QRect(0, 0, 0, 0));
    _appliedGeometry = geometry();
    if (parent)
        setVisible(true); // shown with its parent, as a new subview is
    setNeedsLayout();
}

View::~View() = default;

QRectF View::frame() const
{
    if (geometry() != _appliedGeometry) { // moved by plain QWidget calls
        const View *parent = superview();
        const QPoint shift = parent ? parent->inkOrigin() : QPoint();
        return QRectF(geometry().marginsRemoved(_inkOutsets).translated(-shift)).translated(superviewOrigin());
    }
    return _frame;
}

QSize View::size() const
{
    if (geometry() != _appliedGeometry)
        return QWidget::size().shrunkBy(_inkOutsets);
    return _boundsGeometry.size();
}

void View::setFrame(const QRectF &frame)
{
    const QRectF old = this->frame();
    if (Animation::isRecording())
        Animation::recordFrame(this, _presentationFrame.value_or(old));
    _frame = frame;
    ++_frameGeneration;
    _presentationFrame.reset();
    applyFrame();
    if (old.size() != frame.size())
        setNeedsLayout();
}

void View::setCenter(const QPointF &center)
{
    const QSizeF size = frame().size();
    setFrame(QRectF(center.x() - size.width() / 2, center.y() - size.height() / 2, size.width(),
                    size.height()));
}

void View::setBackgroundColor(const QColor &color)
{
    // Table cells are given their colour each time they are filled: only a change repaints.
    if (_backgroundColor == color)
        return;
    _backgroundColor = color;
    updateOpaquePainting();
    setNeedsDisplay();
}

void View::setAlpha(qreal alpha)
{
    alpha = qBound(0.0, alpha, 1.0);
    if (Animation::isRecording())
        Animation::recordAlpha(this, _presentationAlpha.value_or(_alpha));
    _alpha = alpha;
    ++_alphaGeneration;
    _presentationAlpha.reset();
    applyAlpha(alpha);
    updateMouseTransparency();
}

void View::setTransform(const QTransform &transform)
{
    if (_transform == transform && !_presentationTransform)
        return;
    if (Animation::isRecording())
        Animation::recordTransform(this, _presentationTransform.value_or(_transform));
    _transform = transform;
    ++_transformGeneration;
    _presentationTransform.reset();
    applyTransform(transform);
}

void View::setPresentationTransform(const QTransform &transform)
{
    _presentationTransform = transform;
    applyTransform(transform);
}

void View::clearPresentationTransform()
{
    _presentationTransform.reset();
    applyTransform(_transform);
}

void View::applyTransform(const QTransform &transform)
{
    auto *effect = qobject_cast<TransformEffect *>(graphicsEffect());
    const bool had = effect;
    if (transform.isIdentity()) {
        if (effect)
            setGraphicsEffect(nullptr);
    } else {
        if (!effect) {
            effect = new TransformEffect(this);
            setGraphicsEffect(effect);
        }
        effect->setTransform(transform);
    }
    updateOpaquePainting();
    if (had == !transform.isIdentity())
        return;
    // Views drawn through a transform cover nothing where they stand untransformed: else
    // the ground under them is left unpainted, and one that repaints alone is drawn there,
    // unscaled.
    const QList<View *> views = findChildren<View *>();
    for (View *view : views)
        view->updateOpaquePainting();
}

void View::setCornerRadius(qreal radius)
{
    _cornerRadius = qMax(0.0, radius);
    updateOpaquePainting();
    updateMask();
    setNeedsDisplay();
}

void View::setBorderWidth(qreal width)
{
    _borderWidth = qMax(0.0, width);
    setNeedsDisplay();
}

void View::setBorderColor(const QColor &color)
{
    if (_borderColor == color)
        return;
    _borderColor = color;
    setNeedsDisplay();
}

void View::setClipsToBounds(bool clips)
{
    if (_clipsToBounds == clips)
        return;
    _clipsToBounds = clips;
    // A view that clips shows nothing past its bounds at once; one that stops clipping
    // shows what its children reach once they are measured.
    _childrenInkStale = true;
    _shrinkInkNow = true;
    if (clips)
        updateInkOutsets();
    queueInkUpdate();
    updateMask();
}

QMargins View::ownInk() const
{
    QMargins ink = wholePixels(inkOverhang());
    for (const DrawnLabel *label : _drawnLabels)
        ink = largerOf(ink, wholePixels(label->reachPast(size())));
    return ink;
}

void View::setNeedsInkUpdate()
{
    _ownInkStale = true;
    queueInkUpdate();
}

void View::queueInkUpdate()
{
    if (_inkQueued)
        return;
    _inkQueued = true;
    InkSchedule::instance().queue(this);
}

void View::refreshInk()
{
    if (std::exchange(_ownInkStale, false))
        _ownInk = ownInk();
    if (std::exchange(_childrenInkStale, false))
        updateChildrenInk();
    updateInkOutsets();
}

bool View::widgetOnScreen() const
{
    if (!isVisible())
        return false;
    QRect area = QWidget::rect();
    for (const QWidget *widget = this; !widget->isWindow(); widget = widget->parentWidget()) {
        area = area.translated(widget->pos()) & widget->parentWidget()->rect();
        if (area.isEmpty())
            return false;
    }
    return true;
}

QMargins View::spillOf(const View *child) const
{
    // In this view's bounds coordinates, whatever the outsets of either are now.
    const QRect extent = child->_boundsGeometry.marginsAdded(child->_inkOutsets);
    const QSize bounds = size();
    return {qMax(0, -extent.left()), qMax(0, -extent.top()), qMax(0, extent.x() + extent.width() - bounds.width()),
            qMax(0, extent.y() + extent.height() - bounds.height())};
}

void View::childExtentChanged(const View *child)
{
    if (_clipsToBounds || isWindow() || _placingChildren)
        return;
    if (_childrenInkStale) {
        _shrinkInkNow |= child->isHidden();
        return; // all of them are looked at before the next paint
    }
    if (child->isHidden()) {
        // What a hidden child reached goes with it, at once.
        if (!_childrenInk.isNull()) {
            _childrenInkStale = true;
            _shrinkInkNow = true;
            queueInkUpdate();
        }
        return;
    }
    // What reaches further out widens the widget before the next paint. Otherwise the widget
    // keeps its outsets for now, and the children are all looked at again a moment later,
    // when they may shrink: a child moving along an edge costs a comparison.
    const QMargins spill = spillOf(child);
    const QMargins reach = largerOf(_childrenInk, spill);
    if (reach != _childrenInk) {
        _childrenInk = reach;
        queueInkUpdate();
    } else if (spill != _childrenInk) {
        InkSchedule::instance().trimLater(this);
    }
}

void View::updateChildrenInk()
{
    QMargins ink;
    if (!_clipsToBounds) {
        for (QObject *object : children()) {
            if (auto *child = qobject_cast<View *>(object); child && !child->isHidden())
                ink = largerOf(ink, spillOf(child));
        }
    }
    _childrenInk = ink;
}

void View::updateInkOutsets()
{
    QMargins outsets = inkOutsetsNow();
    if (!std::exchange(_shrinkInkNow, false)) {
        const QMargins kept = atBoundsCorner(largerOf(outsets, _inkOutsets));
        if (kept != outsets) {
            InkSchedule::instance().trimLater(this);
            outsets = kept;
        }
    }
    if (outsets == _inkOutsets)
        return;
    _inkOutsets = outsets;
    placeWidget();
}

void View::setUserInteractionEnabled(bool enabled)
{
    _userInteractionEnabled = enabled;
    updateMouseTransparency();
}

View *View::viewWithTag(int tag)
{
    if (_tag == tag)
        return this;
    for (QWidget *child : subviews()) {
        if (auto *view = qobject_cast<View *>(child)) {
            if (View *found = view->viewWithTag(tag))
                return found;
        }
    }
    return nullptr;
}

void View::addSubview(QWidget *view)
{
    if (!view || view == this)
        return;
    const bool hiddenOnPurpose = view->isHidden() && view->testAttribute(Qt::WA_WState_ExplicitShowHide);
    if (view->parentWidget() != this)
        view->setParent(this);
    view->raise();
    if (_overlay && view != _overlay)
        _overlay->raise();
    if (!hiddenOnPurpose)
        view->show();
}

void View::insertSubview(QWidget *view, int index)
{
    addSubview(view);
    if (!view)
        return;
    QList<QWidget *> siblings = subviews();
    siblings.removeAll(view);
    if (index >= 0 && index < siblings.size() && siblings.at(index) != _overlay)
        view->stackUnder(siblings.at(index));
}

QList<QWidget *> View::subviews() const
{
    return findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
}

View *View::superview() const
{
    return qobject_cast<View *>(parentWidget());
}

void View::removeFromSuperview()
{
    hide();
    setParent(nullptr);
    deleteLater();
}

void View::setNeedsLayout()
{
    _needsLayout = true;
    if (_layoutQueued)
        return;
    _layoutQueued = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            _layoutQueued = false;
            layoutIfNeeded();
        },
        Qt::QueuedConnection);
}

void View::layoutIfNeeded()
{
    if (_needsLayout && !_layingOut) {
        _needsLayout = false;
        runLayout();
    }
    for (QWidget *child : subviews()) {
        if (auto *view = qobject_cast<View *>(child))
            view->layoutIfNeeded();
    }
}

void View::runLayout()
{
    _layingOut = true;
    if (_viewController)
        _viewController->viewWillLayoutSubviews();
    layoutSubviews();
    if (_viewController)
        _viewController->viewDidLayoutSubviews();
    _layingOut = false;
}

QSizeF View::sizeThatFits(const QSizeF &) const
{
    return frame().size();
}

void View::sizeToFit()
{
    const QRectF f = frame();
    setFrame(QRectF(f.topLeft(), sizeThatFits(f.size())));
}

void View::paint(QPainter &) {}

void View::setNeedsDisplay()
{
    if (_layerCached)
        _layerDirty = QRegion(rect().marginsAdded(_inkOutsets));
    update();
}

void View::setNeedsDisplayInRect(const QRectF &rect)
{
    const QRect area = rect.toAlignedRect() & this->rect().marginsAdded(_inkOutsets);
    if (area.isEmpty())
        return;
    if (_layerCached)
        _layerDirty += area;
    update(area.translated(inkOrigin()));
}

void View::setAntialiased(bool antialiased)
{
    if (_antialiased == antialiased)
        return;
    _antialiased = antialiased;
    setNeedsDisplay();
}

void View::setPaintHandler(std::function<void(QPainter &)> handler)
{
    _paintHandler = std::move(handler);
    setNeedsDisplay();
}

View *View::overlayView()
{
    if (!_overlay) {
        _overlay = new View(this);
        _overlay->setUserInteractionEnabled(false);
        _overlay->setFrame(bounds());
        _overlay->raise();
    }
    return _overlay;
}

void View::setLayerCached(bool cached)
{
    if (_layerCached == cached)
        return;
    _layerCached = cached;
    _layer = QImage();
    _layerDirty = QRegion();
    update();
}

qreal View::effectiveAlpha() const
{
    qreal alpha = _presentationAlpha.value_or(_alpha);
    for (const View *view = superview(); view && alpha > 0; view = view->superview())
        alpha *= view->_presentationAlpha.value_or(view->_alpha);
    return alpha;
}

void View::paintEvent(QPaintEvent *event)
{
    // A plain container with no colour, border or drawing of its own (a cell's content
    // view) has nothing to paint: no painter is set up for it.
    if (typeid(*this) == typeid(View) && !_layerCached && !_paintHandler
        && !(_backgroundColor.isValid() && _backgroundColor.alpha() > 0)
        && !(_borderWidth > 0 && _borderColor.isValid()))
        return;
    const qreal alpha = effectiveAlpha();
    if (alpha <= 0)
        return;
    // A child that covers its bounds but draws past them is not opaque to Qt, which then
    // paints this view under it wherever the child changed (a chart under its crosshair):
    // what the child covers is left out, and when that is all, nothing is painted.
    QRegion region = event->region();
    if (_childMayHaveOutsets) {
        bool any = false;
        for (QObject *object : children()) {
            auto *child = qobject_cast<View *>(object);
            if (!child || child->_inkOutsets.isNull())
                continue;
            any = true;
            if (!child->isHidden() && child->coversBounds())
                region -= child->_boundsGeometry.translated(inkOrigin());
        }
        _childMayHaveOutsets = any;
        if (region.isEmpty())
            return;
    }
    QPainter painter(this);
    if (alpha < 1)
        painter.setOpacity(alpha);
    // paint() draws in bounds coordinates; the widget starts at the ink outsets' corner.
    if (!_inkOutsets.isNull())
        painter.translate(inkOrigin());
    if (_layerCached) {
        drawLayer(painter, region.translated(-inkOrigin()));
        return;
    }
    paintContent(painter);
}

void View::paintContent(QPainter &painter)
{
    painter.setRenderHint(QPainter::Antialiasing, _antialiased);
    const QRectF r = QRectF(rect());
    if (_backgroundColor.isValid() && _backgroundColor.alpha() > 0) {
        if (_cornerRadius > 0) {
            QPainterPath path;
            path.addRoundedRect(r, _cornerRadius, _cornerRadius);
            painter.fillPath(path, _backgroundColor);
        } else {
            painter.fillRect(r, _backgroundColor);
        }
    }
    painter.save();
    paint(painter);
    painter.restore();
    if (_paintHandler) {
        painter.save();
        _paintHandler(painter);
        painter.restore();
    }
    if (_borderWidth > 0 && _borderColor.isValid()) {
        // The border lies inside the bounds, as the platform draws it.
        const qreal half = _borderWidth / 2;
        painter.setPen(QPen(_borderColor, _borderWidth));
        painter.setBrush(Qt::NoBrush);
        const qreal radius = qMax(0.0, _cornerRadius - half);
        painter.drawRoundedRect(r.adjusted(half, half, -half, -half), radius, radius);
    }
}

void View::drawLayer(QPainter &painter, const QRegion &region)
{
    const qreal ratio = devicePixelRatioF();
    const QSize pixels = (QSizeF(size()) * ratio).toSize();
    if (pixels.isEmpty())
        return;
    // The layer holds the view's own drawing: it reaches as far past the bounds as that drawing
    // does, and a little more. What the children reach past the bounds widens the widget, not
    // the layer, so a child moving past an edge (a read-out under a crosshair) keeps it.
    const QMargins margin = largerOf(QMargins(kLayerMargin, kLayerMargin, kLayerMargin, kLayerMargin), _ownInk);
    // A view that covers itself with an opaque square background keeps an opaque layer:
    // what it draws then blends as it would straight onto the window, pixel for pixel.
    const bool opaque = _backgroundColor.isValid() && _backgroundColor.alpha() == 255 && _cornerRadius <= 0;
    const QImage::Format format = opaque ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied;
    const QSize layerPixels = pixels + QSize(margin.left() + margin.right(), margin.top() + margin.bottom()) * ratio;
    if (_layer.size() != layerPixels || _layer.devicePixelRatio() != ratio || _layer.format() != format
        || _layerBounds != size() || _layerMargin != margin) {
        _layer = QImage(layerPixels, format);
        _layer.setDevicePixelRatio(ratio);
        _layerBounds = size();
        _layerMargin = margin;
        _layerDirty = QRegion(rect().marginsAdded(_ownInk));
    }
    if (!_layerDirty.isEmpty()) {
        QPainter layer(&_layer);
        layer.translate(margin.left(), margin.top());
        // A layer drawn whole is drawn without a clip: a clip changes how the rasterizer
        // rounds the coverage of edges, and the layer must show what painting straight
        // onto the window would, pixel for pixel.
        const QRect whole = rect().marginsAdded(_ownInk);
        const bool partial = !QRegion(whole).subtracted(_layerDirty).isEmpty();
        if (partial)
            layer.setClipRegion(_layerDirty);
        layer.setCompositionMode(QPainter::CompositionMode_Source);
        if (partial)
            layer.fillRect(_layerDirty.boundingRect(), Qt::transparent);
        else
            layer.fillRect(rect().marginsAdded(margin), Qt::transparent);
        layer.setCompositionMode(QPainter::CompositionMode_SourceOver);
        paintContent(layer);
        _layerDirty = QRegion();
    }
    // One rectangle at a time: a plain copy of rows, where the whole region as a clip
    // would blend span by span (handed to Qt's thread pool for tall strips).
    for (const QRect &area : region) {
        painter.setClipRect(area);
        const QPointF source = QPointF(area.topLeft() + QPoint(margin.left(), margin.top())) * ratio;
        painter.drawImage(QRectF(area), _layer, QRectF(source, QSizeF(area.size()) * ratio));
    }
}

void View::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    updateMask();
    // The layer is made again at the next paint when the bounds' size or its margin changed
    // (drawLayer); a widget that only grew for its children's outsets keeps it, and neither
    // the overlay nor the layout has anything to follow.
    if (size() == _laidOutSize && !_laidOutSize.isEmpty())
        return;
    _laidOutSize = size();
    if (_overlay)
        _overlay->setFrame(bounds());
    setNeedsLayout();
}

bool View::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::ParentAboutToChange:
        _frame = frame(); // keep the frame across the move, in the new parent's coordinates
        break;
    case QEvent::ParentChange:
        applyFrame(true); // placed for the new parent's outsets, which it tells
        applyAlpha(effectiveAlpha()); // the new ancestors' alpha: what shows through, what is opaque
        break;
    case QEvent::ChildAdded:
    case QEvent::ChildPolished: {
        QObject *child = static_cast<QChildEvent *>(event)->child();
        // Views made with `new X(this)` land on top; the overlay stays above them.
        if (_overlay && child != _overlay)
            _overlay->raise();
        if (event->type() == QEvent::ChildPolished && effectiveAlpha() < 1)
            fadeForeignWidgets();
        // A child still being made is no view yet: it is known once polished (shown) or,
        // moved here from elsewhere, at once.
        if (event->type() == QEvent::ChildPolished || (child->isWidgetType() && static_cast<QWidget *>(child)->testAttribute(Qt::WA_WState_Polished)))
            watchForeignChild(child);
        break;
    }
    case QEvent::ChildRemoved:
        if (!_childrenInk.isNull()) {
            _childrenInkStale = true;
            _shrinkInkNow = true;
            queueInkUpdate();
        } else if (inkOutsetsNow() != _inkOutsets) {
            queueInkUpdate(); // the widget that kept the corner at the bounds' went
        }
        break;
    case QEvent::ShowToParent:
    case QEvent::HideToParent:
        if (View *parent = superview())
            parent->childExtentChanged(this);
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease:
        if (!_inkOutsets.isNull() || !_touchOutsets.isNull())
            return mouseInBounds(static_cast<QMouseEvent *>(event));
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

bool View::mouseInBounds(QMouseEvent *event)
{
    const QPointF point = event->position() - QPointF(inkOrigin());
    // Touches keep to the frame (and the touch outsets): a press on what the view draws
    // past it goes to the view's parent, as one beside the view would.
    const bool press = event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick;
    if (press && !touchArea().contains(point)) {
        event->ignore();
        return false;
    }
    QMouseEvent moved(event->type(), point, event->scenePosition(), event->globalPosition(), event->button(),
                      event->buttons(), event->modifiers(), event->pointingDevice());
    moved.setTimestamp(event->timestamp());
    moved.setAccepted(event->isAccepted());
    const bool handled = QWidget::event(&moved);
    event->setAccepted(moved.isAccepted());
    return handled;
}

QPointF View::superviewOrigin() const
{
    const View *parent = superview();
    return parent ? parent->boundsOrigin() : QPointF();
}

void View::applyFrame(bool recomputeInk)
{
    const QRectF shown = _presentationFrame.value_or(_frame).translated(-superviewOrigin());
    const QRect bounds = pixelRect(shown);
    const bool resized = bounds.size() != _boundsGeometry.size();
    _boundsGeometry = bounds;
    if (resized || recomputeInk) {
        // What the view and its children draw past the bounds depends on their size; the
        // widget is placed again anyway, so the outsets may shrink at once.
        _ownInkStale = true;
        _childrenInkStale = true;
        _shrinkInkNow = true;
        queueInkUpdate();
    }
    const QSize widgetBefore = QWidget::size();
    placeWidget();
    if (resized && QWidget::size() == widgetBefore) {
        // New bounds in an unchanged widget (what the view draws past them makes up the
        // difference): what follows the view's size hears of it all the same.
        QResizeEvent event(widgetBefore, widgetBefore);
        QCoreApplication::sendEvent(this, &event);
    }
}

QMargins View::inkOutsetsNow() const
{
    // A window is as large as it is, and a view that clips shows nothing past its bounds.
    if (isWindow() || _clipsToBounds)
        return {};
    return atBoundsCorner(largerOf(_ownInk, _childrenInk));
}

QMargins View::atBoundsCorner(QMargins outsets) const
{
    if (outsets.left() <= 0 && outsets.top() <= 0)
        return outsets;
    // A widget that is not a view is placed by its owner in the widget's coordinates, which
    // are the bounds' only while the widget's corner is the bounds' corner: its owner reads
    // and sets its place there, exactly, and a move to where it stands is no move at all.
    // So a view that holds one reaches past its bounds only right and down.
    const QObjectList objects = children();
    if (std::none_of(objects.cbegin(), objects.cend(), isForeignChild))
        return outsets;
    qCDebug(lcInk).nospace() << "ink past the left and top of a " << metaObject()->className()
                             << " that holds a widget of its owner is not shown: " << outsets;
    return {0, 0, outsets.right(), outsets.bottom()};
}

void View::placeWidget()
{
    View *parent = superview();
    const QPoint shift = parent ? parent->inkOrigin() : QPoint();
    _appliedGeometry = _boundsGeometry.marginsAdded(_inkOutsets).translated(shift);
    if (geometry() != _appliedGeometry)
        setGeometry(_appliedGeometry);
    if (_placedOutsets != _inkOutsets) {
        const QPoint moved = inkOrigin() - QPoint(_placedOutsets.left(), _placedOutsets.top());
        _placedOutsets = _inkOutsets;
        if (!moved.isNull()) {
            // The children keep their places on screen and what they reach past the bounds:
            // none of them has this view look at all of them again.
            _placingChildren = true;
            const QObjectList objects = children();
            for (QObject *object : objects) {
                auto *child = qobject_cast<QWidget *>(object);
                if (!child || child->isWindow())
                    continue;
                // A widget that is not a view stays where its owner put it: the corner moves
                // only while there is none.
                auto *view = qobject_cast<View *>(child);
                if (view && view->geometry() == view->_appliedGeometry)
                    view->placeWidget();
                else if (view)
                    child->move(child->pos() + moved);
            }
            _placingChildren = false;
        }
        updateMask();
        updateOpaquePainting();
        update();
    }
    if (parent) {
        if (!_inkOutsets.isNull())
            parent->_childMayHaveOutsets = true;
        parent->childExtentChanged(this);
    }
}

void View::setPresentationFrame(const QRectF &frame)
{
    _presentationFrame = frame;
    applyFrame();
}

void View::clearPresentationFrame()
{
    _presentationFrame.reset();
    applyFrame();
}

void View::setPresentationAlpha(qreal alpha)
{
    _presentationAlpha = alpha;
    applyAlpha(alpha);
}

void View::clearPresentationAlpha()
{
    _presentationAlpha.reset();
    applyAlpha(_alpha);
}

void View::applyAlpha(qreal)
{
    update(); // the whole subtree paints again with the new product
    // A fade or a new parent changes the alpha that this view and every view below paint with,
    // and so what is opaque.
    fadeForeignWidgets();
}

void View::fadeForeignWidgets()
{
    // Widgets that are not views cannot take the alpha while painting; they keep an
    // effect at the alpha of the view that holds them. Views below a faded one let what
    // lies under them show through.
    updateOpaquePainting();
    const QList<QWidget *> widgets = findChildren<QWidget *>();
    for (QWidget *widget : widgets) {
        if (auto *view = qobject_cast<View *>(widget)) {
            view->updateOpaquePainting();
            continue;
        }
        auto *holder = qobject_cast<View *>(widget->parentWidget());
        if (!holder)
            continue;
        const qreal alpha = holder->effectiveAlpha();
        auto *effect = qobject_cast<QGraphicsOpacityEffect *>(widget->graphicsEffect());
        if (widget->graphicsEffect() && !effect)
            continue; // an effect of its own: leave it
        if (alpha >= 1) {
            if (effect)
                widget->setGraphicsEffect(nullptr);
            continue;
        }
        if (!effect) {
            effect = new QGraphicsOpacityEffect(widget);
            widget->setGraphicsEffect(effect);
        }
        effect->setOpacity(alpha);
    }
}

void View::updateMouseTransparency()
{
    setAttribute(Qt::WA_TransparentForMouseEvents,
                 !_userInteractionEnabled || _alpha < style::kAlphaHiddenThreshold);
}

void View::updateOpaquePainting()
{
    // Its square background covers the view whole, at full alpha: what lies below is hidden.
    // A transform (its own or an ancestor's) draws the view elsewhere, and a fade lets the
    // ground show through.
    const bool opaque = _inkOutsets.isNull() && coversBounds();
    if (testAttribute(Qt::WA_OpaquePaintEvent) != opaque)
        setAttribute(Qt::WA_OpaquePaintEvent, opaque);
}

bool View::coversBounds() const
{
    return _backgroundColor.isValid() && _backgroundColor.alpha() == 255 && _cornerRadius <= 0 && !graphicsEffect()
        && effectiveAlpha() >= 1 && !insideTransform(this);
}

void View::updateMask()
{
    if (_clipsToBounds && _cornerRadius > 0 && !size().isEmpty()) {
        QPainterPath path;
        path.addRoundedRect(QRectF(rect().translated(inkOrigin())), _cornerRadius, _cornerRadius);
        setMask(QRegion(path.toFillPolygon().toPolygon()));
    } else if (!mask().isEmpty()) {
        clearMask();
    }
}

LayoutView::LayoutView(std::function<void()> layout, QWidget *parent)
    : View(parent)
    , _layout(std::move(layout))
{
}

void LayoutView::layoutSubviews()
{
    if (_layout)
        _layout();
}

void View::watchForeignChild(QObject *child)
{
    if (!isForeignChild(child) || inkOrigin().isNull())
        return;
    // Its owner places it in the bounds: the widget's corner goes back to theirs now.
    _shrinkInkNow = true;
    updateInkOutsets();
}

QWidget *View::hitTest(const QPointF &point)
{
    if (isHidden() || testAttribute(Qt::WA_TransparentForMouseEvents) || !touchArea().contains(point))
        return nullptr;
    if (!QRectF(rect()).contains(point))
        return this; // its children are looked for inside its bounds
    QWidget *hit = ui::hitTestInside(this, point + QPointF(inkOrigin()));
    return hit ? hit : this;
}

QPointF View::pixelOffset() const
{
    const QRectF shown = _presentationFrame.value_or(_frame).translated(-superviewOrigin());
    return shown.topLeft() - QPointF(_boundsGeometry.topLeft());
}

QPointF View::convertPoint(const QPointF &point, const QWidget *view) const
{
    return convertRect(QRectF(point, QSizeF()), view).topLeft();
}

QRectF View::convertRect(const QRectF &rect, const QWidget *view) const
{
    if (!view)
        return rect;
    const auto corner = [](const QWidget *widget) {
        const auto *asView = qobject_cast<const View *>(widget);
        return QPointF(widget->mapTo(widget->window(), asView ? asView->inkOrigin() : QPoint()));
    };
    const QPointF offset = corner(this) - corner(view);
    return rect.translated(offset);
}

} // namespace ui
