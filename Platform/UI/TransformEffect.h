#pragma once

#include <QGraphicsEffect>
#include <QTransform>

namespace ui {

// Paints a view and everything inside it through a 2D transform about the view's
// centre (a View's transform). Touches still land on the untransformed rectangle.
class TransformEffect : public QGraphicsEffect {
    Q_OBJECT
public:
    explicit TransformEffect(QObject *parent = nullptr);

    [[nodiscard]] QTransform transform() const { return _transform; }
    void setTransform(const QTransform &transform);

    // The transform about `rect`'s centre, in the coordinates `rect` is given in.
    [[nodiscard]] static QTransform aboutCentre(const QTransform &transform, const QRectF &rect);

protected:
    [[nodiscard]] QRectF boundingRectFor(const QRectF &rect) const override;
    void draw(QPainter *painter) override;

private:
    // The view's bounds within `rect`, its widget's rectangle (which also holds what the
    // view draws past its frame).
    [[nodiscard]] QRectF boundsIn(const QRectF &rect) const;
    // Draws the view again whole after a paint that reached only part of it.
    void askWholeAfterPart(QPainter *painter, const QRect &drawn);

    QTransform _transform;
    bool _wholeAsked = false; // a whole repaint is on its way
    bool _answer = false; // the next paint is that repaint
};

} // namespace ui
