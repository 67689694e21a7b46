/*
 * Makes a single-line text field around a QLineEdit. It filters the edit's mouse, key and
 * input-method events so that each user edit goes through insertText or deleteBackward, where the
 * delegate may refuse it. Each accepted edit then goes to edited(), which raises EditingChanged
 * and posts the change notification. One static pointer holds the single first-responder field.
 * Becoming or resigning first responder moves the Qt focus and docks or removes the input view on
 * the enclosing Window. Handlers reached from signals and the delegate may delete the field, so
 * the code checks a QPointer to the field after calling them.
 */
#include "Platform/UI/TextField.h"

#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/TextView.h"
#include "Platform/UI/Window.h"

#include <QApplication>
#include <QCoreApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPalette>

#include <algorithm>

namespace ui {
namespace {

constexpr int kDefaultFontPixels = 14;

// A single static pointer is shared by every field. Being a QPointer, it reads null once that
// field is destroyed.
QPointer<TextField> &firstResponder()
{
    static QPointer<TextField> field;
    return field;
}

Window *windowOf(const QWidget *widget)
{
    // The search starts at the parent and returns the nearest Window ancestor, or null when the
    // field is not in a window.
    for (QWidget *w = widget ? widget->parentWidget() : nullptr; w; w = w->parentWidget()) {
        if (auto *window = qobject_cast<Window *>(w))
            return window;
    }
    return nullptr;
}

} // namespace

bool TextFieldDelegate::shouldChangeCharacters(TextField *, int, int, const QString &)
{
    return true;
}

bool TextFieldDelegate::shouldReturn(TextField *)
{
    return true;
}

TextField::TextField(QWidget *parent)
    : View(parent)
    , _edit(new QLineEdit(this))
{
    _edit->setFrame(false);
    // The keyboard comes only from a tap (or code making the field first responder):
    // never from the window's activation or the Tab key.
    _edit->setFocusPolicy(Qt::ClickFocus);
    _edit->setAttribute(Qt::WA_MacShowFocusRect, false);
    QFont font = _edit->font();
    // Only the pixel size is changed, so the edit keeps its default font family.
    font.setPixelSize(kDefaultFontPixels);
    _edit->setFont(font);
    // With this filter, eventFilter sees the edit's events before the QLineEdit handles them.
    _edit->installEventFilter(this);
    _edit->setContextMenuPolicy(Qt::NoContextMenu);
    // A drop would put text in past the delegate.
    _edit->setAcceptDrops(false);
    // Shown with the field, also when the field is made inside a view already on screen.
    _edit->show();
    applyPalette();
}

TextField::~TextField()
{
    // Only the first responder has state to clear. The input view is taken off the window only if
    // the window still docks it, so another field's keyboard stays. No EditingEnded is raised
    // here.
    if (firstResponder() == this) {
        firstResponder() = nullptr;
        if (Window *window = windowOf(this); window && _inputView && window->dockedInputView() == _inputView)
            window->setDockedInputView(nullptr);
    }
}

QString TextField::text() const
{
    return _edit->text();
}

void TextField::setText(const QString &text)
{
    _edit->setText(text);
}

QString TextField::placeholder() const
{
    return _edit->placeholderText();
}

void TextField::setPlaceholder(const QString &placeholder)
{
    _edit->setPlaceholderText(placeholder);
}

void TextField::setPlaceholderColor(const QColor &color)
{
    _placeholderColor = color;
    applyPalette();
}

void TextField::setTextColor(const QColor &color)
{
    _textColor = color;
    applyPalette();
}

void TextField::setTintColor(const QColor &color)
{
    _tintColor = color;
    applyPalette();
}

void TextField::setFont(const QFont &font)
{
    _edit->setFont(font);
}

QFont TextField::font() const
{
    return _edit->font();
}

void TextField::applyPalette()
{
    QPalette palette = _edit->palette();
    // The base and window colours are transparent so the field's own background shows through.
    // Highlight takes the tint colour for the selection.
    palette.setColor(QPalette::Base, Qt::transparent);
    palette.setColor(QPalette::Window, Qt::transparent);
    palette.setColor(QPalette::Text, _textColor);
    palette.setColor(QPalette::PlaceholderText, _placeholderColor);
    palette.setColor(QPalette::Highlight, _tintColor);
    _edit->setPalette(palette);
    _edit->setAutoFillBackground(false);
}

void TextField::setLeftView(View *view)
{
    // Setting the same view again does nothing.
    if (_leftView == view)
        return;
    if (_leftView)
        _leftView->removeFromSuperview();
    _leftView = view;
    if (view) {
        // The field becomes the view's Qt parent, which makes the field its owner.
        view->setParent(this);
        view->show();
    }
    setNeedsLayout();
    // Laying out at once moves the edit to the right of the new left view.
    layoutSubviews();
}

void TextField::setInputView(View *view)
{
    _inputView = view;
}

void TextField::layoutSubviews()
{
    // With a field 200 wide and 40 high and a 24 by 24 left view, the left view sits at y 8 and
    // the edit starts at x 24 with a width of 176. A left view wider than the field leaves the
    // edit 0 wide.
    qreal left = 0;
    if (_leftView) {
        const QSizeF size = _leftView->frame().size();
        _leftView->setFrame(0, (height() - size.height()) / 2, size.width(), size.height());
        left = size.width();
    }
    _edit->setGeometry(QRectF(left, 0, qMax<qreal>(0, width() - left), height()).toRect());
}

bool TextField::isFirstResponder() const
{
    return firstResponder() == this;
}

TextField *TextField::currentFirstResponder()
{
    return firstResponder();
}

bool TextField::becomeFirstResponder()
{
    // A field that is already first responder raises no second EditingBegan.
    if (isFirstResponder())
        return true;
    // The previous field resigns first, so its EditingEnded comes before this field's
    // EditingBegan.
    if (TextField *other = firstResponder())
        other->resignFirstResponder();
    // One view holds the keyboard: a text view that had it loses its caret.
    if (TextView *view = TextView::currentFirstResponder())
        view->resignFirstResponder();
    // The pointer is set before focus and docking, so isFirstResponder already holds while they
    // run.
    firstResponder() = this;
    _edit->setFocus(Qt::OtherFocusReason);
    if (Window *window = windowOf(this))
        window->setDockedInputView(_inputView);
    QPointer<TextField> self(this);
    _events.sendNext(Event::EditingBegan);
    return true;
}

bool TextField::resignFirstResponder()
{
    // A field that is not first responder raises no EditingEnded.
    if (!isFirstResponder())
        return true;
    firstResponder() = nullptr;
    _edit->clearFocus();
    // The input view is taken off only if the window still docks this field's view.
    if (Window *window = windowOf(this); window && window->dockedInputView() == _inputView)
        window->setDockedInputView(nullptr);
    _events.sendNext(Event::EditingEnded);
    return true;
}

void TextField::insertText(const QString &text)
{
    // Empty text is dropped without asking the delegate.
    if (text.isEmpty())
        return;
    // The replaced range is the selection, or nothing at the cursor. For "abcdef" with "cd"
    // selected, location is 2 and length is 2. With the cursor at 3 and no selection, location is
    // 3 and length is 0.
    const int location = _edit->hasSelectedText() ? _edit->selectionStart() : _edit->cursorPosition();
    const int length = _edit->hasSelectedText() ? int(_edit->selectedText().size()) : 0;
    if (_delegate && !_delegate->shouldChangeCharacters(this, location, length, text))
        return;
    // insert replaces any selection with the text, matching the range the delegate saw.
    _edit->insert(text);
    edited();
}

bool TextField::isTypedText(const QString &text)
{
    if (text.isEmpty())
        return false;
    // Keys such as Tab, Escape or Return give control characters and return false. Arrows and
    // shortcuts give empty text and also return false.
    return std::none_of(text.begin(), text.end(), [](QChar c) { return c.category() == QChar::Other_Control; });
}

void TextField::deleteBackward()
{
    int location = 0;
    int length = 0;
    if (_edit->hasSelectedText()) {
        location = _edit->selectionStart();
        length = int(_edit->selectedText().size());
    } else {
        // With the caret at the start there is nothing to delete, and the delegate is not asked.
        if (_edit->cursorPosition() == 0)
            return;
        // With the cursor at 5, the range is location 4 and length 1.
        location = _edit->cursorPosition() - 1;
        length = 1;
    }
    if (_delegate && !_delegate->shouldChangeCharacters(this, location, length, QString()))
        return;
    _edit->backspace();
    edited();
}

void TextField::takeInputMethodEvent(const QInputMethodEvent &event)
{
    const QString committed = event.commitString();
    const QString preedit = event.preeditString();
    QPointer<TextField> self(this);
    // Qt deletes the selection as a composition begins, past the delegate: that edit goes
    // through deleteBackward instead, and one the delegate refuses leaves the text whole.
    if (!preedit.isEmpty() && !_hasComposition && _edit->hasSelectedText()) {
        deleteBackward();
        // The delegate or an EditingChanged handler may have deleted the field.
        if (!self)
            return;
        // Deselecting keeps the edit from deleting a selection the delegate refused when the
        // composition is forwarded.
        _edit->deselect();
    }
    // What the method commits is typed text, at the caret the composition stood at. The
    // text around the caret it may ask to replace stays: that would pass the delegate by.
    if (!committed.isEmpty()) {
        // The shown preedit is cleared first, so the committed text goes in where the composition
        // stood and not after it.
        if (_hasComposition)
            showComposition(QString(), {});
        insertText(committed);
        if (!self)
            return;
    }
    // The event is forwarded when there is a preedit, when an earlier composition must be cleared,
    // or when only attributes such as the cursor changed.
    if (!preedit.isEmpty() || _hasComposition || !event.attributes().isEmpty())
        showComposition(preedit, event.attributes());
}

void TextField::showComposition(const QString &preedit, const QList<QInputMethodEvent::Attribute> &attributes)
{
    // The rebuilt event carries no commit string, so the edit never commits text on its own.
    QInputMethodEvent event(preedit, attributes);
    _forwardingComposition = true;
    // The flag lets eventFilter pass this event on to the edit instead of taking it again.
    QCoreApplication::sendEvent(_edit, &event);
    _forwardingComposition = false;
    // An empty preedit ends the composition.
    _hasComposition = !preedit.isEmpty();
}

void TextField::edited()
{
    QPointer<TextField> self(this);
    _events.sendNext(Event::EditingChanged);
    // The notification is not posted if an EditingChanged handler deleted the field.
    if (!self)
        return;
    foundation::NotificationCenter::defaultCenter().post(QString::fromLatin1(kTextDidChangeNotification),
                                                  QVariant::fromValue<QObject *>(this));
}

void TextField::pressReturn()
{
    // With enablesReturnKeyAutomatically set and empty text, return does nothing and the delegate
    // is not asked.
    if (!isReturnKeyEnabled())
        return;
    QPointer<TextField> self(this);
    // A refusal keeps the field first responder.
    if (_delegate && !_delegate->shouldReturn(this))
        return;
    // shouldReturn may have deleted the field or made it resign.
    if (!self || !isFirstResponder())
        return;
    // These are the same steps as resignFirstResponder, but they raise EditingEndedOnReturn
    // instead of EditingEnded.
    firstResponder() = nullptr;
    _edit->clearFocus();
    if (Window *window = windowOf(this); window && window->dockedInputView() == _inputView)
        window->setDockedInputView(nullptr);
    _events.sendNext(Event::EditingEndedOnReturn);
}

void TextField::holdKeyboardFocus()
{
    // Qt's focus reaches a widget only in the active window: a field made first responder
    // before that (or that lost the focus as its screen was put in the window) takes it now.
    if (isFirstResponder() && _edit->isVisible() && _edit->isActiveWindow() && !_edit->hasFocus())
        _edit->setFocus(Qt::OtherFocusReason);
}

void TextField::showEvent(QShowEvent *event)
{
    View::showEvent(event);
    if (isFirstResponder()) {
        // The first responder re-docks its input view as it comes on screen.
        if (Window *window = windowOf(this))
            window->setDockedInputView(_inputView);
        holdKeyboardFocus();
    }
}

void TextField::hideEvent(QHideEvent *event)
{
    View::hideEvent(event);
    if (isFirstResponder()) {
        // firstResponder is left set, so showing the field again re-docks its view and restores
        // focus.
        if (Window *window = windowOf(this); window && window->dockedInputView() == _inputView)
            window->setDockedInputView(nullptr);
    }
}

void TextField::mousePressEvent(QMouseEvent *event)
{
    // This handles presses on the field outside the edit, such as over the left view.
    becomeFirstResponder();
    View::mousePressEvent(event);
}

bool TextField::eventFilter(QObject *watched, QEvent *event)
{
    // Events of any other watched object go to View.
    if (watched != _edit)
        return View::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        becomeFirstResponder();
        // Returning false lets the edit still handle the press, for example to place the caret.
        return false;
    case QEvent::KeyPress: {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            pressReturn();
            // Return and Enter are consumed, so the edit never handles them itself.
            return true;
        }
        if (key->key() == Qt::Key_Backspace) {
            // Backspace is routed through deleteBackward so the delegate is asked.
            deleteBackward();
            return true;
        }
        if (key->matches(QKeySequence::Paste)) {
            // Newlines are removed because the field holds one line, so pasting "a\nb" inserts
            // "ab". The paste is consumed so the edit's own paste cannot go past the delegate.
            insertText(QApplication::clipboard()->text().remove(QLatin1Char('\n')));
            return true;
        }
        const QString text = key->text();
        if (isTypedText(text)) {
            insertText(text);
            return true;
        }
        // Keys with no typed text reach the edit, which handles them itself.
        return false;
    }
    case QEvent::InputMethod:
        // The field's own forwarded composition passes through to the edit.
        if (_forwardingComposition)
            return false;
        takeInputMethodEvent(*static_cast<QInputMethodEvent *>(event));
        event->accept();
        return true;
    default:
        return false;
    }
}

} // namespace ui
