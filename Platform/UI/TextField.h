#pragma once

#include "Platform/Reactive/Signal.h"
#include "Platform/Reactive/Subject.h"
#include "Platform/UI/View.h"

#include <QColor>
#include <QFont>
#include <QInputMethodEvent>
#include <QPointer>
#include <QString>

class QLineEdit;

namespace ui {

class TextField;

// The editing answers a text field asks of its delegate. Both default to yes.
class TextFieldDelegate {
public:
    virtual ~TextFieldDelegate() = default;
    // Before an edit replaces `length` characters at `location` with `replacement`.
    virtual bool shouldChangeCharacters(TextField *field, int location, int length, const QString &replacement);
    // The return key; the answer is not used to stop the field from ending editing.
    virtual bool shouldReturn(TextField *field);
};

// One line of editable text with a placeholder, a left view, a return key and an input
// view (a custom keyboard) that the window docks at its bottom while the field is the
// first responder. The physical keyboard types into the field as the system keyboard
// would.
//
// Edits by the user (typing, insertText(), deleteBackward()) ask the delegate, raise
// EditingChanged and post kTextDidChangeNotification with the field as object; text set
// by code (setText) raises nothing. Becoming first responder raises EditingBegan,
// resigning EditingEnded; the return key (enabled only with text when
// enablesReturnKeyAutomatically) asks shouldReturn, then resigns with EditingEndedOnReturn
// instead of EditingEnded.
class TextField : public View {
    Q_OBJECT
public:
    enum class Event { EditingBegan, EditingChanged, EditingEnded, EditingEndedOnReturn };
    static constexpr char kTextDidChangeNotification[] = "TextFieldTextDidChangeNotification";

    explicit TextField(QWidget *parent = nullptr);
    ~TextField() override;

    [[nodiscard]] QString text() const;
    void setText(const QString &text);
    [[nodiscard]] QString placeholder() const;
    void setPlaceholder(const QString &placeholder);
    [[nodiscard]] QColor placeholderColor() const { return _placeholderColor; }
    void setPlaceholderColor(const QColor &color);
    [[nodiscard]] QColor textColor() const { return _textColor; }
    void setTextColor(const QColor &color);
    [[nodiscard]] QColor tintColor() const { return _tintColor; }
    void setTintColor(const QColor &color);
    void setFont(const QFont &font);
    [[nodiscard]] QFont font() const;

    // Shown at the left at its own frame size, always; the field owns it.
    [[nodiscard]] View *leftView() const { return _leftView; }
    void setLeftView(View *view);

    [[nodiscard]] bool enablesReturnKeyAutomatically() const { return _autoReturn; }
    void setEnablesReturnKeyAutomatically(bool enables) { _autoReturn = enables; }
    // Whether the return key does anything now.
    [[nodiscard]] bool isReturnKeyEnabled() const { return !_autoReturn || !text().isEmpty(); }

    [[nodiscard]] TextFieldDelegate *delegate() const { return _delegate; }
    void setDelegate(TextFieldDelegate *delegate) { _delegate = delegate; }

    // Not owned: custom keyboards are shared. Null means the system keyboard.
    [[nodiscard]] View *inputView() const { return _inputView; }
    void setInputView(View *view);
    [[nodiscard]] View *inputAccessoryView() const { return _inputAccessoryView; }
    void setInputAccessoryView(View *view) { _inputAccessoryView = view; }

    // The first responder holds the keyboard focus whenever its window is shown and active,
    // however early it became first responder (before it was in a window, in a hidden
    // window or a hidden screen): it takes the focus as it comes on screen and as its window
    // is activated, and its caret shows.
    bool becomeFirstResponder();
    bool resignFirstResponder();
    [[nodiscard]] bool isFirstResponder() const;
    [[nodiscard]] static TextField *currentFirstResponder();
    // Gives the first responder the keyboard focus if its window is shown and active (the
    // window calls it as it is activated); anything else is left alone.
    void holdKeyboardFocus();

    // Edits as the keyboard makes them (at the cursor); each asks the delegate first.
    // Every way text comes in (keys, characters outside the basic plane, input methods,
    // pasting) goes through insertText, so the delegate sees it all.
    void insertText(const QString &text);
    // Whether a key's text is text to insert: not empty and without control characters
    // (a character outside the basic plane, an emoji, is two code units and counts).
    [[nodiscard]] static bool isTypedText(const QString &text);
    void deleteBackward();
    // The return key, as pressed on a keyboard.
    void pressReturn();

    [[nodiscard]] reactive::Signal<Event> editingEvents() const { return _events.signal(); }
    // The line edit inside, for tests that type with QTest.
    [[nodiscard]] QLineEdit *lineEdit() const { return _edit; }

protected:
    void layoutSubviews() override;
    void mousePressEvent(QMouseEvent *event) override;
    // A first responder that comes on screen docks its input view; one that goes off
    // screen (a screen pushed over it) takes it away and keeps its state.
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The composition is shown in the edit as Qt draws it; what is committed is typed text.
    void takeInputMethodEvent(const QInputMethodEvent &event);
    void showComposition(const QString &preedit, const QList<QInputMethodEvent::Attribute> &attributes);
    void edited();
    void applyPalette();

    QLineEdit *_edit = nullptr;
    QPointer<View> _leftView;
    QPointer<View> _inputView;
    QPointer<View> _inputAccessoryView;
    TextFieldDelegate *_delegate = nullptr;
    QColor _placeholderColor = QColor(199, 199, 205);
    QColor _textColor = Qt::black;
    QColor _tintColor = QColor(0, 122, 255);
    bool _autoReturn = false;
    bool _hasComposition = false;
    bool _forwardingComposition = false; // the edit's filter lets it through
    reactive::Subject<Event> _events;
};

} // namespace ui
