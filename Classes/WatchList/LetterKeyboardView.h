#pragma once

#include "Classes/WatchList/CodeKeyboardView.h"
#include "Classes/WatchList/LetterKeyboardDelegate.h"
#include "Platform/Reactive/Disposable.h"

#include <QList>
#include <QPointer>

namespace ui {
class Button;
class ImageView;
class TextField;
struct Touch;
}

namespace watchlist { // namespace ui

// The letter keyboard of the stock search: 26 letter keys (tags 100 to 125, q w e r t
// y u i o p a s d f g h j k l z x c v b n m) that a finger presses through the
// keyboard's own touch handling (a pop-up follows the finger; lifting it over a key
// types that letter), and shift, space, delete, return, alt (back to the number pad)
// and globe keys. It types straight into its target field.
class LetterKeyboardView : public CodeKeyboardView {
    Q_OBJECT
public:
    static constexpr int kFirstLetterTag = 100;
    static constexpr int kLetterCount = 26;
    static constexpr qreal kPopupY = -64;

    LetterKeyboardView();
    ~LetterKeyboardView() override;

    [[nodiscard]] const QList<ui::Button *> &characterKeys() const { return _characterKeys; }
    [[nodiscard]] ui::Button *shiftButton() const { return _shiftButton; }
    [[nodiscard]] ui::Button *altButton() const { return _altButton; }
    [[nodiscard]] ui::Button *returnButton() const { return _returnButton; }
    [[nodiscard]] ui::Button *deleteButton() const { return _deleteButton; }
    [[nodiscard]] ui::Button *spaceButton() const { return _spaceButton; }
    [[nodiscard]] ui::Button *earthButton() const { return _earthButton; }
    // The letter key with this tag, or null.
    [[nodiscard]] ui::Button *letterKey(int tag) const;

    // The target: a text field gets this keyboard as its input view and is watched for
    // text changes (which re-evaluate the return key). Not owned.
    void setTextView(ui::TextField *target);
    [[nodiscard]] ui::TextField *textView() const { return _textView; }
    void checkShouldEnableReturnButton();

    [[nodiscard]] LetterKeyboardDelegate *aDelegate() const { return _aDelegate; }
    void setADelegate(LetterKeyboardDelegate *delegate) { _aDelegate = delegate; }

    [[nodiscard]] bool isShifted() const { return _shifted; }
    [[nodiscard]] bool bUserUpper() const { return _bUserUpper; }

    // Key actions.
    void characterPressed(ui::Button *key);
    void spacePressed(ui::Button *key);
    void deletePressed(ui::Button *key);
    void shiftPressed(ui::Button *key);
    void altPressed(ui::Button *key);
    void returnPressed(ui::Button *key);
    void earthPressed(ui::Button *key);
    void unShift();
    void addPopupToButton(ui::Button *key);

    // The letter for a tag, lower-case; empty outside 100 to 125.
    [[nodiscard]] static QString letterForTag(int tag);
    // The pop-up a key shows now, or null.
    [[nodiscard]] ui::ImageView *popupOf(ui::Button *key) const;

    // The touch handling of the keyboard's own view, in its coordinates.
    void touchesBegan(const QPointF &point);
    void touchesMoved(const QPointF &point);
    void touchesEnded(const QPointF &point);

protected:
    void layoutSubviews() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    ui::Button *addFunctionKey(const QString &title);
    ui::Button *keyAt(const QPointF &point) const;
    void removePopups();
    void onTouch(const ui::Touch &touch);

    QList<ui::Button *> _characterKeys;
    QPointer<ui::Button> _shiftButton;
    QPointer<ui::Button> _altButton;
    QPointer<ui::Button> _returnButton;
    QPointer<ui::Button> _deleteButton;
    QPointer<ui::Button> _spaceButton;
    QPointer<ui::Button> _earthButton;
    QPointer<ui::TextField> _textView;
    LetterKeyboardDelegate *_aDelegate = nullptr;
    bool _shifted = false;
    bool _bUserUpper = false;
    // Our views clip their children, so a pop-up above the keyboard's top is also drawn
    // by this copy in the window, over everything.
    QPointer<ui::ImageView> _popupOverlay;
    reactive::CompositeDisposable _disposables; // keep last
};

} // namespace watchlist
