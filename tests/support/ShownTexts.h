#pragma once

#include "Platform/UI/Button.h"
#include "Platform/UI/Label.h"

#include <QRect>
#include <QStringList>
#include <QWidget>

namespace qmtest {

// The texts a person sees in `area` (a rectangle of `root`): those of the shown labels
// and the current titles of the shown buttons whose frame meets it, without the spaces
// around them. Empty texts are left out; a label scrolled out of the area does not count.
inline QStringList shownTexts(QWidget *root, const QRect &area)
{
    QStringList out;
    const auto meets = [&](QWidget *widget) {
        return widget->isVisible() && QRect(widget->mapTo(root, QPoint(0, 0)), widget->size()).intersects(area);
    };
    for (ui::Label *label : root->findChildren<ui::Label *>()) {
        if (!label->text().trimmed().isEmpty() && meets(label))
            out.append(label->text().trimmed());
    }
    for (ui::Button *button : root->findChildren<ui::Button *>()) {
        if (!button->currentTitle().trimmed().isEmpty() && meets(button))
            out.append(button->currentTitle().trimmed());
    }
    return out;
}

// The same over the whole of `root`.
inline QStringList shownTexts(QWidget *root)
{
    return shownTexts(root, root->rect());
}

} // namespace qmtest
