#pragma once

#include "Platform/UI/TextRange.h"
#include "Platform/UI/View.h"

#include <QFont>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace ui {

// Text drawn in one or more lines, centred vertically in the label's bounds. Lines end at
// the text's line breaks ("\n", "\r", U+2028, U+2029) and wrap to the width; a one-line
// label draws the first line only, cut with its truncation mark when more text follows.
// Takes no touches unless user interaction is switched on. The lines laid out for a
// width are kept until the text, font, line count or break mode changes, so a repaint
// or a second measurement at the same width lays nothing out.
class Label : public View {
    Q_OBJECT
public:
    enum class LineBreakMode { WordWrap, CharWrap, Clip, TruncateHead, TruncateTail, TruncateMiddle };

    explicit Label(QWidget *parent = nullptr);
    Label(const QString &text, QWidget *parent);

    [[nodiscard]] QString text() const { return _text; }
    void setText(const QString &text);
    [[nodiscard]] QFont font() const { return _font; }
    void setFont(const QFont &font);
    [[nodiscard]] QColor textColor() const { return _textColor; }
    void setTextColor(const QColor &color);
    // Horizontal: Qt::AlignLeft (default), Qt::AlignHCenter or Qt::AlignRight.
    [[nodiscard]] Qt::Alignment textAlignment() const { return _alignment; }
    void setTextAlignment(Qt::Alignment alignment);
    // 1 by default; 0 means as many as the text needs.
    [[nodiscard]] int numberOfLines() const { return _numberOfLines; }
    void setNumberOfLines(int lines);
    [[nodiscard]] LineBreakMode lineBreakMode() const { return _lineBreakMode; }
    void setLineBreakMode(LineBreakMode mode);
    // Every line this many points high (a paragraph's fixed line height); 0, the
    // default, is the font's own. With a fixed line height, any number of lines (0) and
    // a truncating break mode, the text is cut on the last line that fits the label's
    // height.
    [[nodiscard]] qreal lineHeight() const { return _lineHeight; }
    void setLineHeight(qreal height);
    // Runs of the text in their own colour or font, on one line or on every line the
    // text wraps to; setText() clears them. On one line they shrink to fit as the text
    // does, every font by the same steps, and are cut at their end with the mark.
    [[nodiscard]] QList<TextRange> textRanges() const { return _textRanges; }
    void setText(const QString &text, const QList<TextRange> &ranges);
    // As a phone's label that adjusts its font size to fit its width: a one-line text
    // wider than the label is drawn in a smaller size of its font, the largest that fits,
    // but not below minimumScaleFactor() of the font's own size; only a text that does
    // not fit even then is cut with its truncation mark. Off by default.
    [[nodiscard]] bool adjustsFontSizeToFitWidth() const { return _adjustsFontSizeToFitWidth; }
    void setAdjustsFontSizeToFitWidth(bool adjusts);
    static constexpr qreal kDefaultMinimumScaleFactor = 0.5;
    [[nodiscard]] qreal minimumScaleFactor() const { return _minimumScaleFactor; }
    void setMinimumScaleFactor(qreal factor);

    // The text's size within `size` (a zero or negative width is unbounded), whole points; a
    // one-line text with ranges measures each run in its own font, on one unbounded line.
    [[nodiscard]] QSizeF sizeThatFits(const QSizeF &size) const override;

    // Width of the text unwrapped: of its widest line, lines ending only at its line breaks.
    [[nodiscard]] static qreal widthOfText(const QString &text, const QFont &font);
    // Height of the text wrapped at word boundaries within `width` (0 lines = no limit).
    [[nodiscard]] static qreal heightOfText(const QString &text, const QFont &font, qreal width,
                                            int numberOfLines = 0);
protected:
    void paint(QPainter &painter) override;
    [[nodiscard]] QMarginsF inkOverhang() const override;

private:
    // Tests read what is painted through this class of the test support code.
    friend class ViewTestAccess;
    // The lines as painted at the label's size (a truncated last line with its mark).
    [[nodiscard]] QStringList displayedLines() const;
    // The font they are painted in: the label's own, or a smaller size of it that fits.
    [[nodiscard]] QFont displayedFont() const;
    // A text with ranges: each line's runs as painted; empty for plain text.
    [[nodiscard]] QList<QList<TextRun>> displayedRuns() const;

    struct Layout;
    // maxLines < 0: the label's numberOfLines.
    [[nodiscard]] const Layout &layoutFor(qreal width, int maxLines = -1) const;
    [[nodiscard]] int linesThatFit(qreal height) const;
    // The share of its font's size a text may shrink to; none when it does not shrink.
    [[nodiscard]] std::optional<qreal> fitScale() const;
    // The part of the label the text's glyphs can reach; none when that is not worth
    // knowing (the label is not shown) or not known (justified text).
    [[nodiscard]] std::optional<QRect> inkRect() const;
    void dropLayouts();

    QString _text;
    QFont _font;
    QColor _textColor{0, 0, 0};
    Qt::Alignment _alignment = Qt::AlignLeft;
    int _numberOfLines = 1;
    LineBreakMode _lineBreakMode = LineBreakMode::TruncateTail;
    qreal _lineHeight = 0;
    QList<TextRange> _textRanges;
    bool _adjustsFontSizeToFitWidth = false;
    qreal _minimumScaleFactor = kDefaultMinimumScaleFactor;
    // Newest first; a label is measured and painted at few widths.
    mutable QList<std::shared_ptr<const Layout>> _layouts;
};

// A one-line label without a widget of its own, drawn by the view that holds it from that
// view's paint: a row of several texts is one widget and one paint, not one of each per
// text. It is laid out and drawn as a one-line Label (tail truncated) with the same frame,
// font, colour and alignment, so the pixels are the same. A change of text, font or colour
// asks the holder to paint again only the part the old and the new text can reach.
class DrawnLabel {
public:
    // `holder` draws the label (draw()) and outlives it; frames are in its coordinates.
    explicit DrawnLabel(View *holder);
    ~DrawnLabel();
    DrawnLabel(const DrawnLabel &) = delete;
    DrawnLabel &operator=(const DrawnLabel &) = delete;

    [[nodiscard]] QString text() const { return _text; }
    void setText(const QString &text);
    [[nodiscard]] QFont font() const { return _font; }
    void setFont(const QFont &font);
    [[nodiscard]] QColor textColor() const { return _textColor; }
    void setTextColor(const QColor &color);
    // Horizontal: Qt::AlignLeft (default), Qt::AlignHCenter or Qt::AlignRight.
    [[nodiscard]] Qt::Alignment textAlignment() const { return _alignment; }
    void setTextAlignment(Qt::Alignment alignment);
    [[nodiscard]] QRectF frame() const { return _frame; }
    void setFrame(const QRectF &frame);
    // As Label's.
    [[nodiscard]] bool adjustsFontSizeToFitWidth() const { return _adjustsFontSizeToFitWidth; }
    void setAdjustsFontSizeToFitWidth(bool adjusts);
    [[nodiscard]] qreal minimumScaleFactor() const { return _minimumScaleFactor; }
    void setMinimumScaleFactor(qreal factor);

    // Draws the text in the holder's painter; nothing when the part being painted misses it.
    void draw(QPainter &painter) const;

private:
    // Tests read what is painted through this class of the test support code.
    friend class ViewTestAccess;
    // What draw() paints: the text, or its part before the truncation mark and the mark;
    // and the font it is painted in.
    [[nodiscard]] QString displayedText() const;
    [[nodiscard]] QFont displayedFont() const;

    struct Layout;
    [[nodiscard]] const Layout &layout() const;
    // Where the text's glyphs can reach, in the holder's coordinates; none while the
    // holder is not shown.
    [[nodiscard]] std::optional<QRect> inkRect() const;
    // How far the text reaches past the frame: a font taller than it draws whole.
    [[nodiscard]] QMarginsF overhang() const;
    // How far it reaches past a holder of `bounds`.
    [[nodiscard]] QMarginsF reachPast(const QSize &bounds) const;
    friend class View;
    // The holder paints again what `change` alters.
    template<typename Change> void changing(Change &&change);

    View *_holder;
    QString _text;
    QFont _font;
    QColor _textColor{0, 0, 0};
    Qt::Alignment _alignment = Qt::AlignLeft;
    QRectF _frame;
    QRect _rect; // the frame in whole pixels, as a label's is placed
    bool _adjustsFontSizeToFitWidth = false;
    qreal _minimumScaleFactor = Label::kDefaultMinimumScaleFactor;
    mutable std::unique_ptr<Layout> _layout;
    mutable qreal _fontHeight = -1; // of _font, measured on first use
};

} // namespace ui
