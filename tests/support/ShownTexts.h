#pragma once

#include "Platform/UI/Button.h"
#include "Platform/UI/Label.h"
#include "tests/support/ViewTestAccess.h"

#include <QRect>
#include <QRegularExpression>
#include <QStringList>
#include <QWidget>

namespace qmtest {

// The texts a person sees in `area` (a rectangle of `root`): those of the shown labels,
// of the labels that shown views draw themselves, and the current titles of the shown
// buttons, whose frame meets it, without the spaces around them. Empty texts are left
// out; a label scrolled out of the area does not count.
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
    QList<ui::View *> holders = root->findChildren<ui::View *>();
    if (auto *self = qobject_cast<ui::View *>(root))
        holders.prepend(self);
    for (ui::View *holder : std::as_const(holders)) {
        if (!holder->isVisible())
            continue;
        // A drawn label's frame is in its holder's bounds, which start at the ink outsets'
        // corner of the holder's widget.
        const QPoint boundsCorner(holder->inkOutsets().left(), holder->inkOutsets().top());
        for (const ui::DrawnLabel *drawn : ui::ViewTestAccess::drawnLabels(*holder)) {
            const QRect frame = drawn->frame().toAlignedRect();
            if (!drawn->text().trimmed().isEmpty() && !frame.isEmpty()
                && QRect(holder->mapTo(root, boundsCorner + frame.topLeft()), frame.size()).intersects(area))
                out.append(drawn->text().trimmed());
        }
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

// Whether `root` shows its data as a picture of it would: `wanted` among the texts a person
// sees, and none of them still "--", the placeholder of a value not come or not drawn yet
// ("-- --" and "--%" too). Reads only what is laid out on screen, so it waits for the
// screen's own layout pass rather than forcing one.
inline bool showsData(QWidget *root, const QStringList &wanted)
{
    const QStringList texts = shownTexts(root);
    for (const QString &text : texts) {
        if (text.startsWith(QStringLiteral("--")))
            return false;
    }
    for (const QString &text : wanted) {
        if (!texts.contains(text))
            return false;
    }
    return !texts.isEmpty();
}

// Whether `text` is a number as the screens write one: words of digits with a sign, a
// decimal point, separators and a unit ("1237.45", "+1.50   +0.05%", "18.99万").
inline bool isNumberText(const QString &text)
{
    static const QRegularExpression number(
        QStringLiteral("^\\s*[+-]?\\d[\\d,]*(\\.\\d+)?(%|万|亿|万手|手|元|万元|亿元)?"
                       "(\\s+[+-]?\\d[\\d,]*(\\.\\d+)?(%|万|亿|万手|手|元|万元|亿元)?)*\\s*$"));
    return number.match(text).hasMatch();
}

// The numbers that the labels shown in `root`'s window paint cut with a truncation
// mark, each as its text, what is drawn of it and where: what is painted (the label's
// displayed lines, a drawn label's displayed text), not the text it was given.
inline QStringList elidedNumbers(QWidget *root)
{
    const QRect window = root->window()->rect();
    const auto onScreen = [&](QWidget *widget, const QRect &rect) {
        return widget->isVisible() && !rect.isEmpty()
            && QRect(widget->mapTo(root->window(), rect.topLeft()), rect.size()).intersects(window);
    };
    const auto describe = [](const QString &text, const QString &drawn, QWidget *where) {
        return QStringLiteral("\"%1\" drawn \"%2\" in %3 (%4)")
            .arg(text, drawn, QString::fromLatin1(where->metaObject()->className()), where->objectName());
    };
    const QChar mark(0x2026);
    QStringList out;
    QList<QWidget *> widgets = root->findChildren<QWidget *>();
    widgets.prepend(root);
    for (QWidget *widget : std::as_const(widgets)) {
        if (auto *label = qobject_cast<ui::Label *>(widget)) {
            const QString drawn = ui::ViewTestAccess::displayedLines(*label).join(QString());
            if (isNumberText(label->text()) && drawn.contains(mark) && onScreen(label, label->rect()))
                out.append(describe(label->text(), drawn, label->parentWidget()));
        }
        if (auto *holder = qobject_cast<ui::View *>(widget)) {
            for (const ui::DrawnLabel *drawnLabel : ui::ViewTestAccess::drawnLabels(*holder)) {
                const QString drawn = ui::ViewTestAccess::displayedText(*drawnLabel);
                if (isNumberText(drawnLabel->text()) && drawn.contains(mark)
                    && onScreen(holder, drawnLabel->frame().toAlignedRect()))
                    out.append(describe(drawnLabel->text(), drawn, holder));
            }
        }
    }
    return out;
}

} // namespace qmtest
