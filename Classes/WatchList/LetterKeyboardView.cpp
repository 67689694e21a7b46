/*
 * Builds the letter keyboard's keys, lays them out in four rows, and turns touches and key clicks
 * into edits of the target field or calls to the delegate. Letter keys ignore mouse events: a
 * TouchTracker on the keyboard reports touch phases to onTouch, which finds the letter key under
 * the point, shows its pop-up while the finger is down and types the letter on release. The other
 * keys are buttons whose clicks go to the matching pressed method. Shift is a two-step toggle:
 * touch-down through the event filter selects the key, the click then flips _shifted, and typing a
 * letter or space clears it.
 */
#include "Classes/WatchList/LetterKeyboardView.h"

#include "Classes/WatchList/KeyboardStyle.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Reactive/Guard.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/TextField.h"
#include "Platform/UI/TouchTracker.h"

#include <QMouseEvent>

namespace watchlist {

namespace {

// Indexed by tag minus kFirstLetterTag; the first 10 form the top row, the next 9 the middle row
// and the last 7 the bottom row, so kFirstRow and kSecondRow must match this order.
constexpr char kLetters[] = "qwertyuiopasdfghjklzxcvbnm";
constexpr int kFirstRow = 10;
constexpr int kSecondRow = 9;
constexpr qreal kLetterKeyGap = 5;
constexpr qreal kRowGap = 12;
constexpr qreal kTopMargin = 6;
constexpr qreal kLetterFontSize = 20;
constexpr qreal kLetterFunctionFontSize = 14;
constexpr qreal kKeyRadius = 4;
// q and p, the row's end keys, get their own pop-up offsets from the key's left edge; every other
// letter uses kPopupCentredX.
constexpr qreal kPopupLeftX = 0;       // the q key's pop-up opens to the right
constexpr qreal kPopupRightX = -26;    // the p key's to the left
constexpr qreal kPopupCentredX = -13;
// The tag of p: kFirstLetterTag 100 plus its index 9 in kLetters.
constexpr int kPTag = 109;
const QColor kShiftSelectedColor(90, 150, 255);

} // namespace

LetterKeyboardView::LetterKeyboardView()
{
    setBackgroundColor(keyboard::kBackgroundColor);
    // Letter keys are created first and in kLetters order, so _characterKeys[i] has tag 100 + i;
    // layoutSubviews, letterKey and popupOf rely on this order and on the label being each key's
    // first child.
    for (int i = 0; i < kLetterCount; ++i) {
        auto *key = new ui::Button(this);
        key->setTag(kFirstLetterTag + i);
        key->setBackgroundColor(keyboard::kKeyColor);
        key->setCornerRadius(kKeyRadius);
        // The keyboard's own touch handling presses letters, not the keys.
        key->setAttribute(Qt::WA_TransparentForMouseEvents);
        auto *title = new ui::Label(key);
        title->setText(QString(QLatin1Char(kLetters[i])));
        title->setFont(ui::Font::systemFontOfSize(kLetterFontSize));
        title->setTextColor(Qt::white);
        title->setTextAlignment(Qt::AlignHCenter);
        _characterKeys.append(key);
    }
    _shiftButton = addFunctionKey(QStringLiteral("⇧"));
    _shiftButton->setBackgroundImage(ui::Image(), ui::Button::State::Selected);
    _shiftButton->setTitleColor(kShiftSelectedColor, ui::Button::State::Selected);
    _shiftButton->installEventFilter(this); // touch-down goes to shiftPressed
    _deleteButton = addFunctionKey(QStringLiteral("⌫"));
    _altButton = addFunctionKey(QStringLiteral("123"));
    // A picture: no installed font has a globe.
    _earthButton = addFunctionKey(QString());
    _earthButton->setImage(ui::Image::named(QStringLiteral("keyboardGlobe")));
    _spaceButton = addFunctionKey(QStringLiteral("空格"));
    _returnButton = addFunctionKey(QStringLiteral("搜索"));

    // Routes a button's clicks to one of the pressed methods through a member-function pointer,
    // guarded by the key. Shift is not wired here because its click runs unShift and its press is
    // caught in eventFilter.
    const auto wire = [this](ui::Button *key, void (LetterKeyboardView::*action)(ui::Button *)) {
        _disposables += key->clicks().subscribe(reactive::guard(key, [this, key, action](reactive::Unit) {
            (this->*action)(key);
        }));
    };
    wire(_spaceButton, &LetterKeyboardView::spacePressed);
    wire(_deleteButton, &LetterKeyboardView::deletePressed);
    wire(_altButton, &LetterKeyboardView::altPressed);
    wire(_returnButton, &LetterKeyboardView::returnPressed);
    wire(_earthButton, &LetterKeyboardView::earthPressed);
    _disposables += _shiftButton->clicks().subscribe([this](reactive::Unit) { unShift(); });

    // Touches on the keyboard's own view drive letter typing, since the letter keys let mouse
    // events pass through.
    auto *tracker = new ui::TouchTracker(this);
    _disposables += tracker->touches().subscribe([this](const ui::Touch &touch) { onTouch(touch); });
    // Lays out once with the current size so the keys have frames right away.
    layoutSubviews();
}

LetterKeyboardView::~LetterKeyboardView()
{
    // The overlay is parented to the window, not to this view, so it is not deleted with the
    // keyboard's children and is deleted here; deleting a null QPointer does nothing.
    delete _popupOverlay.data();
}

ui::Button *LetterKeyboardView::addFunctionKey(const QString &title)
{
    auto *key = new ui::Button(this);
    key->setTitle(title);
    key->setTitleColor(Qt::white);
    key->setTitleColor(QColor(110, 110, 120), ui::Button::State::Disabled);
    key->setTitleFont(ui::Font::systemFontOfSize(kLetterFunctionFontSize));
    key->setBackgroundColor(keyboard::kFunctionKeyColor);
    key->setCornerRadius(kKeyRadius);
    return key;
}

void LetterKeyboardView::layoutSubviews()
{
    const qreal w = width();
    // With width 375, keyW = (375 - 11 * 5) / 10 = 32: ten keys and eleven gaps fill the top row.
    // With height 216, keyH = (216 - 12 - 36) / 4 = 42 for four rows.
    const qreal keyW = (w - (kFirstRow + 1) * kLetterKeyGap) / kFirstRow;
    const qreal keyH = (height() - 2 * kTopMargin - 3 * kRowGap) / 4;
    const auto rowY = [&](int row) { return kTopMargin + row * (keyH + kRowGap); };
    const auto place = [&](ui::Button *key, qreal x, qreal y, qreal kw) {
        key->setFrame(x, y, kw, keyH);
        // Centres a key's label vertically in a band 1.3 times the letter font size, 26 points;
        // other children, such as a pop-up image, are not Labels and keep their frames.
        for (QWidget *child : key->subviews()) {
            if (auto *label = qobject_cast<ui::Label *>(child))
                label->setFrame(0, (keyH - kLetterFontSize * 1.3) / 2, kw, kLetterFontSize * 1.3);
        }
    };
    int index = 0;
    for (int i = 0; i < kFirstRow; ++i, ++index)
        place(_characterKeys[index], kLetterKeyGap + i * (keyW + kLetterKeyGap), rowY(0), keyW);
    // The middle row starts half a key-plus-gap further in: with keyW 32 that is 5 + 18.5 = 23.5.
    const qreal secondStart = kLetterKeyGap + (keyW + kLetterKeyGap) / 2;
    for (int i = 0; i < kSecondRow; ++i, ++index)
        place(_characterKeys[index], secondStart + i * (keyW + kLetterKeyGap), rowY(1), keyW);
    const int thirdRow = kLetterCount - kFirstRow - kSecondRow;
    // Centres the seven bottom letters: (375 - 224 - 30) / 2 = 60.5.
    const qreal thirdStart = (w - thirdRow * keyW - (thirdRow - 1) * kLetterKeyGap) / 2;
    for (int i = 0; i < thirdRow; ++i, ++index)
        place(_characterKeys[index], thirdStart + i * (keyW + kLetterKeyGap), rowY(2), keyW);
    // Shift and delete fill the space beside the bottom letters, less a gap on each side: 60.5 -
    // 10 = 50.5, so shift runs from 5 to 55.5 and delete from 319.5 to 370.
    const qreal sideW = thirdStart - 2 * kLetterKeyGap;
    place(_shiftButton, kLetterKeyGap, rowY(2), sideW);
    place(_deleteButton, w - kLetterKeyGap - sideW, rowY(2), sideW);
    const qreal bottomSide = keyW * 1.5;
    place(_altButton, kLetterKeyGap, rowY(3), bottomSide);
    place(_earthButton, 2 * kLetterKeyGap + bottomSide, rowY(3), keyW);
    const qreal returnW = keyW * 2.5;
    place(_returnButton, w - kLetterKeyGap - returnW, rowY(3), returnW);
    // Space takes what is left between earth and return: with keyW 32, alt is 48 wide, earth ends
    // at 90, return starts at 290, and space runs from 95 to 285.
    const qreal spaceX = 3 * kLetterKeyGap + bottomSide + keyW;
    place(_spaceButton, spaceX, rowY(3), w - kLetterKeyGap - returnW - kLetterKeyGap - spaceX);
}

ui::Button *LetterKeyboardView::letterKey(int tag) const
{
    const int i = tag - kFirstLetterTag;
    // Tags outside 100 to 125 give null rather than an out-of-range index.
    return i >= 0 && i < kLetterCount ? _characterKeys.at(i) : nullptr;
}

QString LetterKeyboardView::letterForTag(int tag)
{
    const int i = tag - kFirstLetterTag;
    if (i < 0 || i >= kLetterCount)
        return {};
    return QString(QLatin1Char(kLetters[i]));
}

void LetterKeyboardView::setTextView(ui::TextField *target)
{
    auto &center = foundation::NotificationCenter::defaultCenter();
    // Removing the previous registration first stops repeated calls from stacking observers;
    // passing null only unregisters and clears the target.
    center.removeObserver(this, QString::fromLatin1(ui::TextField::kTextDidChangeNotification));
    if (target) {
        target->setInputView(this);
        center.addObserver(QString::fromLatin1(ui::TextField::kTextDidChangeNotification), this,
                           reactive::guard(target, [this, target](const foundation::Notification &notice) {
                               // The notification is posted for any text field, so only changes to
                               // this target re-check the return key.
                               if (notice.object.value<QObject *>() == target)
                                   checkShouldEnableReturnButton();
                           }));
    }
    _textView = target;
}

void LetterKeyboardView::checkShouldEnableReturnButton()
{
    // Return is enabled only when there is a target with text; a null or deleted target disables
    // it.
    _returnButton->setEnabled(_textView && !_textView->text().isEmpty());
}

void LetterKeyboardView::characterPressed(ui::Button *key)
{
    QString letter = key ? letterForTag(key->tag()) : QString();
    // _shifted upper-cases just this letter and is cleared below; _bUserUpper is not cleared here.
    if (_bUserUpper || _shifted)
        letter = letter.toUpper();
    // A null key or a tag outside the letters gives an empty string, which inserts nothing but
    // still ends a pending shift.
    if (!letter.isEmpty() && _textView)
        _textView->insertText(letter); // the field reports the edit and posts its change
    if (_shifted)
        unShift();
}

void LetterKeyboardView::spacePressed(ui::Button *)
{
    playInputClick();
    if (_textView)
        _textView->insertText(QStringLiteral(" "));
    if (_shifted)
        unShift();
}

void LetterKeyboardView::deletePressed(ui::Button *)
{
    playInputClick();
    // Delete leaves shift as it is.
    if (_textView)
        _textView->deleteBackward();
}

void LetterKeyboardView::shiftPressed(ui::Button *)
{
    playInputClick();
    // Runs on touch-down from eventFilter, before the click's unShift. If unshifted, this selects
    // the key and the click flips _shifted to true. If shifted, nothing happens here, and the
    // click deselects the key and flips _shifted to false.
    if (!_shifted)
        _shiftButton->setSelected(true);
}

void LetterKeyboardView::altPressed(ui::Button *)
{
    playInputClick();
    // Leaving for the number pad drops any pending shift.
    _shiftButton->setSelected(false);
    _shifted = false;
    if (_aDelegate)
        _aDelegate->altPressed();
}

void LetterKeyboardView::returnPressed(ui::Button *)
{
    playInputClick();
    if (_aDelegate)
        _aDelegate->returnPressed();
}

void LetterKeyboardView::earthPressed(ui::Button *)
{
    playInputClick();
    if (_aDelegate)
        _aDelegate->earthPressed();
}

void LetterKeyboardView::unShift()
{
    // Toggles rather than clears: from false it only sets _shifted and leaves the selection to
    // shiftPressed; from true it also deselects the key.
    if (_shifted)
        _shiftButton->setSelected(false);
    _shifted = !_shifted;
}

ui::ImageView *LetterKeyboardView::popupOf(ui::Button *key) const
{
    const QList<QWidget *> children = key ? key->subviews() : QList<QWidget *>();
    // Child 0 is the letter label, so a pop-up is the second child; a second child that is not an
    // ImageView gives null.
    return children.size() > 1 ? qobject_cast<ui::ImageView *>(children.at(1)) : nullptr;
}

void LetterKeyboardView::addPopupToButton(ui::Button *key)
{
    const QString letter = key ? letterForTag(key->tag()) : QString();
    if (letter.isEmpty())
        return;
    const ui::Image image = ui::Image::named(QStringLiteral("common_stock_customKeyboard_us_%1_down").arg(letter));
    // Only q and p, the first and tenth letters, get edge offsets; all others are centred at -13.
    const qreal x = key->tag() == kFirstLetterTag ? kPopupLeftX : key->tag() == kPTag ? kPopupRightX : kPopupCentredX;
    auto *popup = new ui::ImageView(key);
    popup->setImage(image);
    popup->setFrame(x, kPopupY, image.size().width(), image.size().height());
    popup->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Raising the key draws its pop-up, which reaches above the key by kPopupY, over the
    // neighbouring keys.
    key->raise();

    QWidget *top = window();
    // When the keyboard is itself the top-level window, only the in-key pop-up is shown; otherwise
    // any previous overlay is replaced, so at most one exists.
    if (top != this) {
        delete _popupOverlay.data();
        _popupOverlay = new ui::ImageView(top);
        _popupOverlay->setImage(image);
        // Mapped through convertRect so the window copy sits exactly over the in-key pop-up.
        _popupOverlay->setFrame(popup->convertRect(popup->bounds(), top));
        _popupOverlay->setAttribute(Qt::WA_TransparentForMouseEvents);
        _popupOverlay->show();
        _popupOverlay->raise();
    }
}

void LetterKeyboardView::removePopups()
{
    for (ui::Button *key : std::as_const(_characterKeys)) {
        const QList<QWidget *> children = key->subviews();
        if (children.size() > 1) {
            QWidget *popup = children.at(1);
            popup->hide();
            // Detaching now, and not only at deleteLater, takes the pop-up out of the key's
            // children at once, so an addPopupToButton right after puts the new one at index 1,
            // where popupOf looks.
            popup->setParent(nullptr);
            popup->deleteLater();
        }
    }
    delete _popupOverlay.data();
}

ui::Button *LetterKeyboardView::keyAt(const QPointF &point) const
{
    // Only letter keys are hit-tested, in this view's coordinates; a point in a gap or on a
    // function key finds nothing.
    for (ui::Button *key : _characterKeys) {
        if (key->frame().contains(point))
            return key;
    }
    return nullptr;
}

void LetterKeyboardView::touchesBegan(const QPointF &point)
{
    // Each phase first clears every pop-up, so at most one key shows one.
    removePopups();
    if (ui::Button *key = keyAt(point)) {
        addPopupToButton(key);
        // The click sound plays on touch-down only; moving to another key shows its pop-up
        // silently.
        playInputClick();
    }
}

void LetterKeyboardView::touchesMoved(const QPointF &point)
{
    removePopups();
    if (ui::Button *key = keyAt(point))
        addPopupToButton(key);
}

void LetterKeyboardView::touchesEnded(const QPointF &point)
{
    removePopups();
    // The letter typed is the one under the finger on release, not where the touch began;
    // releasing in a gap types nothing.
    if (ui::Button *key = keyAt(point))
        characterPressed(key);
}

void LetterKeyboardView::onTouch(const ui::Touch &touch)
{
    switch (touch.phase) {
    case ui::Touch::Phase::Began:
        touchesBegan(touch.point);
        break;
    case ui::Touch::Phase::Moved:
        touchesMoved(touch.point);
        break;
    case ui::Touch::Phase::Ended:
        touchesEnded(touch.point);
        break;
    case ui::Touch::Phase::Cancelled:
        // A cancelled touch types nothing.
        removePopups();
        break;
    }
}

bool LetterKeyboardView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == _shiftButton && event->type() == QEvent::MouseButtonPress
        && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        shiftPressed(_shiftButton);
    }
    // The event is passed on, not consumed, so the shift button still gets its press and later
    // emits the click that runs unShift.
    return CodeKeyboardView::eventFilter(watched, event);
}

} // namespace watchlist
