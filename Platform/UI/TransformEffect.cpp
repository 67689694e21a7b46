#include "Platform/UI/TransformEffect.h"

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

QRectF TransformEffect::boundingRectFor(const QRectF &rect) const
{
    return aboutCentre(_transform, rect).mapRect(rect).united(rect);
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
    painter->setTransform(aboutCentre(_transform, source), true);
    painter->drawPixmap(offset, pixmap);
    painter->restore();
}

} // namespace ui
