#pragma once

#include "Platform/Reactive/Signal.h"
#include "Platform/Reactive/Variable.h"
#include "Platform/UI/ScrollView.h"

#include <QColor>
#include <QFont>
#include <QSizeF>
#include <QString>

#include <vector>

namespace ui {

// A block of wrapped text inside insets, whose content size (the width, and the height
// the text needs at that width) can be observed: a page that places the view at its
// text's height follows contentSizeValue(). An editable view takes typing while it is
// the first responder (a click on it makes it one); a read-only one never does.
//
// As on the phone, the view is a scroll view: text taller than the view is clipped at its
// bounds and dragged or wheeled into sight. While it holds the keyboard a caret (in the
// tint colour, not blinking) stands where typing goes, at the end of the text, and every
// edit scrolls the caret's line into sight.
class TextView : public ScrollView {
    Q_OBJECT
public:
    static constexpr qreal kInsetTop = 8;
    static constexpr qreal kInsetBottom = 8;
    static constexpr qreal kPadding = 5;

    explicit TextView(QWidget *parent = nullptr);

    [[nodiscard]] QString text() const { return _text; }
    void setText(const QString &text);
    [[nodiscard]] QFont font() const { return _font; }
    void setFont(const QFont &font);
    [[nodiscard]] QColor textColor() const { return _textColor; }
    void setTextColor(const QColor &color);
    // The caret's colour.
    [[nodiscard]] QColor tintColor() const { return _tintColor; }
    void setTintColor(const QColor &color);
    [[nodiscard]] bool isEditable() const { return _editable; }
    void setEditable(bool editable);
    [[nodiscard]] bool showsVerticalScrollIndicator() const { return _showsIndicator; }
    void setShowsVerticalScrollIndicator(bool shows) { _showsIndicator = shows; }

    // The keyboard: one text view at a time holds it, and taking it resigns the text
    // field that held it. A read-only view does not take it.
    bool becomeFirstResponder();
    bool resignFirstResponder();
    [[nodiscard]] bool isFirstResponder() const;
    [[nodiscard]] static TextView *currentFirstResponder();
    // User edits at the end of the text (what typing and pasting do). Each one lays out
    // again only the last lines of the text, so a key costs the same at any length.
    void insertText(const QString &text);
    void deleteBackward();
    // The wrapped lines of the text at the current width, top to bottom (tests).
    [[nodiscard]] int lineCount() const { return int(_lines.size()); }
    // Where the line at `index` and the caret stand, in the bounds as scrolled now (tests).
    [[nodiscard]] QRectF lineRect(int index) const;
    [[nodiscard]] QRectF caretRect() const;

    // The current content size (the text's and the insets' height) at once, then every change.
    [[nodiscard]] reactive::Signal<QSizeF> contentSizeValue() const { return _contentSize.value(); }

protected:
    void paint(QPainter &painter) override;
    void contentOffsetDidChange() override;
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    // One wrapped line: its characters in _text and its place below the top inset.
    struct Line {
        int start = 0;
        int length = 0;
        qreal y = 0;
        qreal height = 0;
        qreal ascent = 0;
    };

    // Lays the text out again from the start of line `first` on; the lines above it stay.
    void layOutFrom(int first);
    void updateContentSize();
    // The caret's rectangle in content coordinates.
    [[nodiscard]] QRectF caretInContent() const;
    // Scrolls the least that shows the caret's line with the insets around it.
    void scrollCaretIntoSight();

    QString _text;
    std::vector<Line> _lines;
    QFont _font;
    QColor _textColor = Qt::black;
    QColor _tintColor = QColor(0, 122, 255);
    qreal _caretX = 0; // after the last character, from the text's left edge
    bool _editable = true;
    bool _showsIndicator = true;
    reactive::Variable<QSizeF> _contentSize;
};

} // namespace ui
