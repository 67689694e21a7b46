#pragma once

#include <QColor>
#include <QFont>
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <optional>

class QPainter;

namespace ui {

// A run of a label's text with its own colour and/or font (an attributed string's
// range). Later ranges win where ranges overlap.
struct TextRange {
    int start = 0;
    int length = 0;
    std::optional<QColor> color;
    std::optional<QFont> font;

    // The range of the first occurrence of `part` in `text`; an empty range when absent.
    [[nodiscard]] static TextRange of(const QString &text, const QString &part);
};

// The text cut into runs of one colour and font each, in order.
struct TextRun {
    QString text;
    QColor color;
    QFont font;
};
[[nodiscard]] QList<TextRun> textRuns(const QString &text, const QFont &font, const QColor &color,
                                      const QList<TextRange> &ranges);

// The runs' size on one line: their advances side by side, as high as the tallest font's
// ascent and descent.
[[nodiscard]] QSizeF sizeOfTextRuns(const QList<TextRun> &runs);

// Draws the runs on one line, aligned horizontally in `area` and centred vertically; what
// reaches past `area` is cut only by the painter's own clip.
void drawTextRuns(QPainter &painter, const QRectF &area, const QList<TextRun> &runs, Qt::Alignment alignment);

} // namespace ui
