#pragma once

#include "Platform/UI/View.h"

#include <QColor>
#include <QFont>

namespace ui {
class Label;
}

namespace core::baseui {

// The base of the app's composite views: a createSubviews() hook, a label factory and
// frame shorthands.
//
// C++ calls no override from a base constructor, so the base constructor runs only the
// base's (empty) createSubviews(); a view that overrides it calls it once, at the end
// of its own constructor.
class BaseView : public ui::View {
    Q_OBJECT
public:
    explicit BaseView(QWidget *parent = nullptr);
    BaseView(const QRectF &frame, QWidget *parent);

    virtual void createSubviews() {}

    // A label with the text "--", already added to this view.
    ui::Label *createLabelWithFont(const QFont &font, const QColor &textColor, Qt::Alignment textAlignment);

    [[nodiscard]] qreal width() const { return frame().width(); }
    [[nodiscard]] qreal height() const { return frame().height(); }
    [[nodiscard]] qreal originX() const { return frame().x(); }
    [[nodiscard]] qreal originY() const { return frame().y(); }
    [[nodiscard]] qreal maxX() const { return frame().right(); }
    [[nodiscard]] qreal maxY() const { return frame().bottom(); }
    [[nodiscard]] qreal minX() const { return frame().left(); }
    [[nodiscard]] qreal minY() const { return frame().top(); }
};

} // namespace core::baseui
