#pragma once

#include "Platform/UI/Label.h"
#include "Platform/UI/View.h"

#include <QFont>
#include <QList>
#include <QString>
#include <QStringList>

namespace ui {

// What tests read of a view's painting that the product itself never asks: the texts and
// fonts as painted, the labels a view draws in its own paint. The views name this class
// as a friend; it lives with the tests.
class ViewTestAccess {
public:
    // The labels `view` draws in its own paint, in the order they were made.
    [[nodiscard]] static const QList<const DrawnLabel *> &drawnLabels(const View &view) { return view._drawnLabels; }
    // The lines as painted at the label's size (a truncated last line with its mark).
    [[nodiscard]] static QStringList displayedLines(const Label &label) { return label.displayedLines(); }
    // The font they are painted in: the label's own, or a smaller size of it that fits.
    [[nodiscard]] static QFont displayedFont(const Label &label) { return label.displayedFont(); }
    // A text with styled ranges: each line's runs as painted (fitted, cut with the mark);
    // empty for a plain text.
    [[nodiscard]] static QList<QList<TextRun>> displayedRuns(const Label &label) { return label.displayedRuns(); }
    // What the drawn label paints: its text, or the part before the truncation mark and the mark.
    [[nodiscard]] static QString displayedText(const DrawnLabel &label) { return label.displayedText(); }
    [[nodiscard]] static QFont displayedFont(const DrawnLabel &label) { return label.displayedFont(); }
    // The view's own drawing (background, paint(), paint handler, border) on `painter`, in
    // its bounds' coordinates, as its paint event makes it.
    static void paintOwnDrawing(View &view, QPainter &painter) { view.paintContent(painter); }
    // Where the drawn label's frame lies in its holder, in whole pixels, and its holder.
    [[nodiscard]] static QRect placedRect(const DrawnLabel &label) { return label._rect; }
};

} // namespace ui
