#pragma once

#include "Platform/Reactive/Signal.h"
#include "Platform/Reactive/Variable.h"
#include "Platform/UI/ScrollView.h"

#include <QColor>
#include <QFont>
#include <QSizeF>
#include <QString>

class QKeyEvent;

namespace ui {

// A block of wrapped text inside insets, whose content size (the width, and the height
// the text needs at that width) can be observed: a page that places the view at its
// text's height follows contentSizeValue().
//
// Editing is Qt's own (a QTextEdit inside): input methods with their preedit at the caret,
// the caret moved by taps and the arrow keys, selection (the keys, a double tap on a
// word), copy, cut, paste, select-all and undo by the desktop's usual keys. An editable
// view takes typing while it is the first responder (a tap on it makes it one); a
// read-only one never does, but a tap or double tap gives it the keyboard focus for its
// selection keys, so its text can be selected and copied.
//
// As on the phone, the view is a scroll view: text taller than the view is clipped at its
// bounds and dragged or wheeled into sight, and a drag over it scrolls, never selects. The
// edit is a window onto the document the size of the view, which the scroll view moves to
// what it shows; the edit never scrolls by itself. While it holds the keyboard a caret (in
// the tint colour, not blinking) stands where typing goes, and every edit and caret move
// scrolls the least that shows the caret's line.
class TextView : public ScrollView {
    Q_OBJECT
public:
    static constexpr qreal kInsetTop = 8;
    static constexpr qreal kInsetBottom = 8;
    static constexpr qreal kPadding = 5;

    explicit TextView(QWidget *parent = nullptr);
    ~TextView() override;

    // The text as typed; the caret goes to its end when it is set.
    [[nodiscard]] QString text() const;
    void setText(const QString &text);
    [[nodiscard]] QFont font() const { return _font; }
    void setFont(const QFont &font);
    [[nodiscard]] QColor textColor() const { return _textColor; }
    void setTextColor(const QColor &color);
    // The caret's colour, and the selection's (lighter).
    [[nodiscard]] QColor tintColor() const { return _tintColor; }
    void setTintColor(const QColor &color);
    [[nodiscard]] bool isEditable() const { return _editable; }
    void setEditable(bool editable);
    [[nodiscard]] bool showsVerticalScrollIndicator() const { return _showsIndicator; }
    void setShowsVerticalScrollIndicator(bool shows) { _showsIndicator = shows; }

    // The keyboard: one text view at a time holds it, and taking it resigns the text
    // field that held it. A read-only view does not take it. As a text field's, the first
    // responder's edit holds the keyboard focus whenever its window is shown and active,
    // however early it became first responder.
    bool becomeFirstResponder();
    bool resignFirstResponder();
    [[nodiscard]] bool isFirstResponder() const;
    [[nodiscard]] static TextView *currentFirstResponder();
    // Gives the first responder the keyboard focus if its window is shown and active (the
    // window calls it as it is activated); anything else is left alone.
    void holdKeyboardFocus();
    // User edits at the caret (what typing and pasting do): a selection is replaced or
    // deleted, and the edit can be undone.
    void insertText(const QString &text);
    void deleteBackward();
    // The wrapped lines of the text at the current width, top to bottom (tests).
    [[nodiscard]] int lineCount() const;
    // Where the line at `index` and the caret stand, in the bounds as scrolled now (tests).
    [[nodiscard]] QRectF lineRect(int index) const;
    [[nodiscard]] QRectF caretRect() const;

    // The current content size (the text's and the insets' height) at once, then every change.
    [[nodiscard]] reactive::Signal<QSizeF> contentSizeValue() const { return _contentSize.value(); }

protected:
    void contentOffsetDidChange() override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    // Keys sent to the view itself go to its edit while it holds the keyboard.
    void keyPressEvent(QKeyEvent *event) override;

private:
    class Editor;

    // A tap or double tap on the text: the keyboard for an editable view, the focus for
    // the selection keys for a read-only one.
    void takeFocusForTouch();
    // After any change of the text, its preedit, the font or the size: the width the
    // text wraps at, the content size, the offset kept within it, the edit placed.
    void layOutText();
    // Places the edit over the bounds and shows in it the part of the document that the
    // content offset puts there.
    void placeEditor();
    void applyInsets();
    void applyPalette();
    void textDidChange();
    [[nodiscard]] bool showsCaret() const;
    // The caret's rectangle in content coordinates (the document's).
    [[nodiscard]] QRectF caretInContent() const;
    // Scrolls the least that shows the caret's line with the insets around it.
    void scrollCaretIntoSight();

    View *_content = nullptr; // holds the edit, over the bounds, in content coordinates
    Editor *_edit = nullptr;
    QFont _font;
    QColor _textColor = Qt::black;
    QColor _tintColor = QColor(0, 122, 255);
    int _shownTop = 0; // the document's line at the edit's top
    bool _editable = true;
    bool _showsIndicator = true;
    bool _settingText = false;
    // A key the edit left, on its way up through this view: not handed back to the edit.
    const QKeyEvent *_keyLeftByEdit = nullptr;
    reactive::Variable<QSizeF> _contentSize;
};

} // namespace ui
