#include "Platform/UI/TransformEffect.h"

#include "Platform/UI/View.h"

#include <QPaintEngine>
#include <QPainter>

namespace ui {

TransformEffect::TransformEffect(QObject *parent)
    : QGraphicsEffect(parent)
{
}

void TransformEffect::setTransform(const QTransform &transform)
{
    if (_transform == transform)
        return;
    _transform = transform;
    updateBoundingRect();
    update();
}

QTransform TransformEffect::aboutCentre(const QTransform &transform, const QRectF &rect)
{
    const QPointF centre = rect.center();
    return QTransform::fromTranslate(-centre.x(), -centre.y()) * transform
        * QTransform::fromTranslate(centre.x(), centre.y());
}

QRectF TransformEffect::boundsIn(const QRectF &rect) const
{
    // A view's widget also holds what it draws past its frame; it turns about its bounds.
    const auto *view = qobject_cast<const View *>(parent());
    if (!view)
        return rect;
    const QMargins outsets = view->inkOutsets();
    return {rect.topLeft() + QPointF(outsets.left(), outsets.top()), QSizeF(view->size())};
}

QRectF TransformEffect::boundingRectFor(const QRectF &rect) const
{
    return aboutCentre(_transform, boundsIn(rect)).mapRect(rect).united(rect);
}

void TransformEffect::draw(QPainter *painter)
{
    QPoint offset;
    const QPixmap pixmap = sourcePixmap(Qt::LogicalCoordinates, &offset, QGraphicsEffect::NoPad);
    if (pixmap.isNull())
        return;
    const QRectF source = sourceBoundingRect(Qt::LogicalCoordinates);
    painter->save();
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setTransform(aboutCentre(_transform, boundsIn(source)), true);
    painter->drawPixmap(offset, pixmap);
    const QRect drawn = painter->deviceTransform().mapRect(source).toAlignedRect();
    painter->restore();
    askWholeAfterPart(painter, drawn);
}

void TransformEffect::askWholeAfterPart(QPainter *painter, const QRect &drawn)
{
    if (_answer) {
        _answer = false; // the whole view drawn again as asked (or as much as its ancestors show)
        return;
    }
    // A view inside that repaints alone marks only its own rectangle dirty, untransformed,
    // and this view is drawn clipped to it: where that view shows, transformed, would keep
    // what it showed before. The whole view is drawn again then, once.
    const QRegion clip = painter->paintEngine() ? painter->paintEngine()->systemClip() : QRegion();
    if (_wholeAsked || clip.isEmpty() || (QRegion(drawn) - clip).isEmpty())
        return;
    _wholeAsked = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            _wholeAsked = false;
            _answer = true;
            update();
        },
        Qt::QueuedConnection);
}

} // namespace ui
