#pragma once

#include "Platform/UI/Button.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/ScrollView.h"
#include "Platform/UI/View.h"
#include "tests/support/ShownTexts.h"
#include "tests/support/ViewTestAccess.h"

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QRectF>
#include <QStringList>
#include <QTextLayout>
#include <QWidget>

#include <cmath>
#include <functional>

namespace qmtest {

// What a window shows wrong against the phone, read from its views: a label's glyphs (a
// drawn label's, a button's title) or a button's image cut by a frame that the phone
// would not clip with, a character drawn without a glyph in any font, a caption or a
// number cut with "…" although it fits at the smallest size it may shrink to.
//
// The phone clips only at views that say so: scroll views (tables, grids) clip their
// content, a view with rounded corners that clips does, and an image view crops its
// picture to its frame. What those cut is left alone, as are hidden and faded views and
// what lies outside the window.
namespace framecuts {

// Below this share of its size a caption that does not shrink on purpose would be too
// small to read: one that fits at it is given the room or shrinks, never cut.
constexpr qreal kCaptionFloor = 0.8;
// Rounding of frames to whole pixels moves an edge by less than this.
constexpr qreal kEdge = 0.05;

// Shown, not faded out, and drawn where its frame says (a turned ribbon is left alone).
inline bool shownWhole(QWidget *widget)
{
    if (!widget->isVisible())
        return false;
    for (QWidget *w = widget; w; w = w->parentWidget()) {
        if (const auto *view = qobject_cast<const ui::View *>(w);
            view && (view->alpha() < 0.01 || !view->transform().isIdentity()))
            return false;
        if (w->isWindow())
            break;
    }
    return true;
}

// Where `view`'s bounds lie in its window, in the whole pixels it paints in.
inline QRectF boundsInWindow(const ui::View *view)
{
    return view->convertRect(QRectF(view->rect()), view->window());
}

// The part of the window where Qt lets `widget` paint: its widget and its ancestors'.
inline QRectF paintableArea(QWidget *widget)
{
    QRectF area(QPointF(), QSizeF(widget->window()->size()));
    for (QWidget *w = widget; w && !w->isWindow(); w = w->parentWidget())
        area &= QRectF(QRect(w->mapTo(w->window(), QPoint()), w->QWidget::size()));
    return area;
}

inline bool clipsAsThePhoneDoes(const ui::View *view)
{
    return qobject_cast<const ui::ScrollView *>(view)
        || (view->clipsToBounds() && (view->cornerRadius() > 0 || qobject_cast<const ui::ImageView *>(view)));
}

// The part of the window where the phone shows what `widget` draws: inside the window and
// the ancestors that clip (`widget` itself too when `self` says so).
inline QRectF phoneArea(QWidget *widget, bool self)
{
    QRectF area(QPointF(), QSizeF(widget->window()->size()));
    for (QWidget *w = self ? widget : widget->parentWidget(); w && !w->isWindow(); w = w->parentWidget()) {
        if (const auto *view = qobject_cast<const ui::View *>(w); view && clipsAsThePhoneDoes(view))
            area &= boundsInWindow(view);
    }
    return area;
}

inline QString where(QWidget *widget)
{
    QStringList chain;
    for (QWidget *w = widget; w && !w->isWindow() && chain.size() < 4; w = w->parentWidget())
        chain.append(QString::fromLatin1(w->metaObject()->className()));
    return chain.join(QStringLiteral(" < "));
}

// `ink` (window coordinates) drawn by `owner`: a failure's text when a frame cuts what the phone shows.
inline QString cutText(QWidget *owner, const QRectF &ink, bool ownerClips, const QString &what)
{
    const QRectF shown = ink & phoneArea(owner, ownerClips);
    if (shown.isEmpty())
        return {};
    const QRectF paintable = paintableArea(owner);
    if (paintable.adjusted(-kEdge, -kEdge, kEdge, kEdge).contains(shown))
        return {};
    return QStringLiteral("%1 in %2: drawn at %3,%4 %5x%6, shown only in %7,%8 %9x%10")
        .arg(what, where(owner))
        .arg(shown.x()).arg(shown.y()).arg(shown.width()).arg(shown.height())
        .arg(paintable.x()).arg(paintable.y()).arg(paintable.width()).arg(paintable.height());
}

// How many characters of `text` have no glyph in `font` or in any font Qt falls back to.
inline int missingGlyphs(const QString &text, const QFont &font)
{
    if (text.trimmed().isEmpty())
        return 0;
    QTextLayout layout(text, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    int missing = 0;
    for (const QGlyphRun &run : layout.glyphRuns()) {
        for (const quint32 glyph : run.glyphIndexes())
            missing += glyph == 0 ? 1 : 0;
    }
    return missing;
}

inline QFont sizedAt(QFont font, qreal share)
{
    if (font.pixelSize() > 0)
        font.setPixelSize(qMax(1, int(std::ceil(font.pixelSize() * share))));
    else
        font.setPointSizeF(std::ceil(font.pointSizeF() * share));
    return font;
}

// Cut with its mark although the text fits at the smallest size it may take.
inline bool elidedThoughItFits(const QString &text, const QString &drawn, const QFont &font, qreal width,
                               bool shrinks, qreal minimumScale)
{
    const QChar mark(0x2026);
    if (!drawn.contains(mark) || text.contains(mark))
        return false;
    const qreal floor = shrinks ? minimumScale : (isNumberText(text) ? ui::Label::kDefaultMinimumScaleFactor : kCaptionFloor);
    return ui::Label::widthOfText(text, sizedAt(font, floor)) <= width;
}

// One line of `text` in `font` as a label paints it in `area` (window coordinates): centred
// vertically, aligned across.
inline QRectF lineInk(const QRectF &area, const QString &text, const QFont &font, Qt::Alignment alignment,
                      int lines = 1, qreal fixedLineHeight = 0)
{
    const QFontMetricsF metrics(font);
    const qreal lineHeight = fixedLineHeight > 0 ? fixedLineHeight : metrics.height();
    const qreal spacing = fixedLineHeight > 0 ? fixedLineHeight : metrics.lineSpacing();
    const qreal height = lineHeight + (lines - 1) * spacing;
    const qreal width = qMin(area.width(), metrics.horizontalAdvance(text));
    qreal x = area.left();
    if (alignment & Qt::AlignRight)
        x = area.right() - width;
    else if (alignment & Qt::AlignHCenter)
        x = area.left() + (area.width() - width) / 2;
    return {x, area.top() + (area.height() - height) / 2, width, height};
}

} // namespace framecuts

// Every fault of the kinds above in `window`, one line each.
inline QStringList framesCutWhatThePhoneShows(QWidget *window)
{
    using namespace framecuts;
    QStringList out;
    const auto add = [&](const QString &line) {
        if (!line.isEmpty())
            out.append(line);
    };
    const auto glyphs = [&](QWidget *owner, const QString &text, const QFont &font) {
        if (const int missing = missingGlyphs(text, font))
            add(QStringLiteral("\"%1\" in %2: %3 character(s) without a glyph").arg(text, where(owner)).arg(missing));
    };
    QList<QWidget *> widgets = window->findChildren<QWidget *>();
    widgets.prepend(window);
    for (QWidget *widget : std::as_const(widgets)) {
        auto *view = qobject_cast<ui::View *>(widget);
        if (!view || !shownWhole(view))
            continue;
        const QRectF bounds = boundsInWindow(view);
        if (auto *label = qobject_cast<ui::Label *>(view); label && !label->text().trimmed().isEmpty()
            && !(label->textAlignment() & Qt::AlignJustify)) {
            const QStringList lines = ui::ViewTestAccess::displayedLines(*label);
            const QFont font = ui::ViewTestAccess::displayedFont(*label);
            QString widest;
            for (const QString &line : lines) {
                if (QFontMetricsF(font).horizontalAdvance(line) > QFontMetricsF(font).horizontalAdvance(widest))
                    widest = line;
            }
            const QRectF ink = lineInk(bounds, widest, font, label->textAlignment(), int(lines.size()), label->lineHeight());
            add(cutText(label, ink, clipsAsThePhoneDoes(label),
                        QStringLiteral("label \"%1\"").arg(lines.join(QStringLiteral(" / ")))));
            for (const QString &line : lines)
                glyphs(label, line, font);
            if (label->numberOfLines() == 1 && label->textRanges().isEmpty()
                && elidedThoughItFits(label->text(), lines.value(0), label->font(), label->width(),
                                      label->adjustsFontSizeToFitWidth(), label->minimumScaleFactor()))
                add(QStringLiteral("label \"%1\" in %2 drawn \"%3\": it fits at its smallest size")
                        .arg(label->text(), where(label), lines.value(0)));
        }
        for (const ui::DrawnLabel *drawn : ui::ViewTestAccess::drawnLabels(*view)) {
            const QString shown = ui::ViewTestAccess::displayedText(*drawn);
            if (shown.trimmed().isEmpty())
                continue;
            const QFont font = ui::ViewTestAccess::displayedFont(*drawn);
            const QRectF area = drawn->frame().translated(bounds.topLeft());
            add(cutText(view, lineInk(area, shown, font, drawn->textAlignment()), false,
                        QStringLiteral("drawn label \"%1\"").arg(shown)));
            glyphs(view, shown, font);
            if (elidedThoughItFits(drawn->text(), shown, drawn->font(), drawn->frame().width(),
                                   drawn->adjustsFontSizeToFitWidth(), drawn->minimumScaleFactor()))
                add(QStringLiteral("drawn label \"%1\" in %2 drawn \"%3\": it fits at its smallest size")
                        .arg(drawn->text(), where(view), shown));
        }
        if (auto *button = qobject_cast<ui::Button *>(view)) {
            if (!button->currentImage().isNull())
                add(cutText(button, button->imageRect().translated(bounds.topLeft()), clipsAsThePhoneDoes(button),
                            QStringLiteral("button image")));
            const QString title = button->currentTitle();
            if (!title.trimmed().isEmpty()) {
                add(cutText(button, button->titleRect().translated(bounds.topLeft()), clipsAsThePhoneDoes(button),
                            QStringLiteral("button title \"%1\"").arg(title)));
                glyphs(button, title, button->titleFont());
            }
        }
        // A view that paints its own ground (a bar, a card) cut by an ancestor that does not clip.
        const bool ground = (view->backgroundColor().isValid() && view->backgroundColor().alpha() > 0)
            || (view->borderWidth() > 0 && view->borderColor().isValid());
        if (ground && view->parentWidget()) {
            const QRectF shown = bounds & phoneArea(view, false);
            if (!shown.isEmpty() && !paintableArea(view->parentWidget()).adjusted(-kEdge, -kEdge, kEdge, kEdge).contains(shown))
                add(QStringLiteral("the ground of %1 cut by a view that does not clip").arg(where(view)));
        }
    }
    out.removeDuplicates();
    return out;
}

} // namespace qmtest
