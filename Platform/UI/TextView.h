#pragma once

#include "Platform/Reactive/Signal.h"
#include "Platform/Reactive/Variable.h"
#include "Platform/UI/View.h"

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
class TextView : public View {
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

    [[nodiscard]] QSizeF contentSize() const { return _contentSize.current(); }
    // The current content size at once, then every change.
    [[nodiscard]] reactive::Signal<QSizeF> contentSizeValue() const { return _contentSize.value(); }

protected:
    void paint(QPainter &painter) override;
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

    QString _text;
    std::vector<Line> _lines;
    QFont _font;
    QColor _textColor = Qt::black;
    bool _editable = true;
    bool _showsIndicator = true;
    reactive::Variable<QSizeF> _contentSize;
};

} // namespace ui
