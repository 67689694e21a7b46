#pragma once

#include "Platform/Reactive/Signal.h"
#include "Platform/UI/TableViewCell.h"

#include <QColor>
#include <QFont>
#include <QVariant>

#include <optional>

namespace ui {
class Label;
}

namespace core::baseui {

// The base of the app's list cells: a createSubviews() hook, a label factory and a
// configureCell() hook for the row's model.
//
// The constructor only makes the cell: a cell that builds subviews calls its own
// createSubviews() (or builds inline) in its constructor.
class BaseListCell : public ui::TableViewCell {
    Q_OBJECT
public:
    explicit BaseListCell(const QString &reuseIdentifier = {}, QWidget *parent = nullptr);

    virtual void createSubviews() {}
    // A label with an empty text, already added to the cell itself (not its content view).
    ui::Label *createLabelWithFont(const QFont &font, const QColor &textColor, Qt::Alignment textAlignment);
    // A label showing `text`, added to `parent` (a cell's content view, say).
    static ui::Label *createLabelWithFont(QWidget *parent, const QFont &font, const QColor &textColor,
                                          Qt::Alignment textAlignment, const QString &text = {});
    // Shows the row's model; the base shows nothing.
    virtual void configureCell(const QVariant &model);

    // A signal a cell may hand out for all its buttons at once; none until a cell sets one.
    std::optional<reactive::Signal<reactive::Unit>> allButtonSignal;
};

} // namespace core::baseui
