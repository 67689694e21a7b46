#pragma once

#include "Platform/UI/Button.h"
#include "Platform/UI/Label.h"

#include <QRect>
#include <QStringList>
#include <QWidget>

namespace qmtest {

// The texts a person sees in `area` (a rectangle of `root`): those of the shown labels
// and the current titles of the shown buttons whose frame meets it. Empty texts are left
// out; a label scrolled out of the area does not count.
inline QStringList shownTexts(QWidget *root, const QRect &area)
{
    QStringList out;
    const auto meets = [&](QWidget *widget) {
        return widget->isVisible() && QRect(widget->mapTo(root, QPoint(0, 0)), widget->size()).intersects(area);
    };
    for (ui::Label *label : root->findChildren<ui::Label *>()) {
        if (!label->text().isEmpty() && meets(label))
            out.append(label->text());
    }
    for (ui::Button *button : root->findChildren<ui::Button *>()) {
        if (!button->currentTitle().isEmpty() && meets(button))
            out.append(button->currentTitle());
    }
    return out;
}

// The same over the whole of `root`.
inline QStringList shownTexts(QWidget *root)
{
    return shownTexts(root, root->rect());
}

} // namespace qmtest
