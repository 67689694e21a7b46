/*
 * Builds eleven Buttons for the digits and delete from the kSlots order, lays them out in a 4 × 3
 * grid and turns each click into an edit on the current first-responder TextField. keys() and
 * layoutSubviews walk the same slot order, so the blank slot is skipped the same way in both.
 */
#include "Platform/UI/NumberPad.h"

#include "Platform/UI/Button.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/TextField.h"

namespace ui {
namespace {

// The hairline between keys, where the pad colour shows through.
constexpr qreal kGap = 0.5;
constexpr qreal kDigitFontSize = 26;
constexpr qreal kDeleteFontSize = 20;
const QColor kPadColor(210, 213, 219);
const QColor kKeyColor(Qt::white);
const QColor kDeleteKeyColor(172, 179, 188);
const QColor kKeyTextColor(Qt::black);
// Reading order of the twelve slots; -1 is the blank one.
constexpr int kSlots[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, -1, 0, NumberPad::kDeleteTag};

} // namespace

NumberPad::NumberPad(QWidget *parent)
    : View(parent)
{
    setBackgroundColor(kPadColor);
    setFrame(0, 0, 320, kHeight);
    // Ten slots, so a digit indexes its own key.
    _digits.resize(10);
    for (const int tag : kSlots) {
        if (tag < 0)
            continue;
        auto *key = new Button(this);
        key->setTag(tag);
        const bool isDelete = tag == kDeleteTag;
        key->setBackgroundColor(isDelete ? kDeleteKeyColor : kKeyColor);
        key->setTitle(isDelete ? QStringLiteral("⌫") : QString::number(tag));
        key->setTitleColor(kKeyTextColor);
        key->setTitleFont(Font::systemFontOfSize(isDelete ? kDeleteFontSize : kDigitFontSize));
        // Each click subscription is held in _disposables; the tag decides digit or delete in
        // type().
        _disposables += key->clicks().subscribe([this, tag](const reactive::Unit &) { type(tag); });
        if (isDelete)
            _delete = key;
        else
            _digits[tag] = key;
    }
}

QList<Button *> NumberPad::keys() const
{
    QList<Button *> keys;
    // The blank slot adds nothing, so the list holds eleven keys.
    for (const int tag : kSlots) {
        if (tag == kDeleteTag)
            keys.append(_delete);
        else if (tag >= 0)
            keys.append(_digits.value(tag));
    }
    return keys;
}

Button *NumberPad::keyForDigit(int digit) const
{
    return digit >= 0 && digit <= 9 ? _digits.value(digit).data() : nullptr;
}

bool NumberPad::isDigits(const QString &text)
{
    for (const QChar c : text) {
        // Only ASCII digits pass; other Unicode digits fail.
        if (c < u'0' || c > u'9')
            return false;
    }
    return true;
}

void NumberPad::layoutSubviews()
{
    // For a 320 × 216 pad: keyWidth = (320 − 1) / 3 ≈ 106.33 and keyHeight = (216 − 2) / 4 = 53.5.
    // Columns have gaps only between them, while every row has a gap above it.
    const qreal keyWidth = (width() - (kColumns - 1) * kGap) / kColumns;
    const qreal keyHeight = (frame().height() - kRows * kGap) / kRows;
    int slot = 0;
    for (const int tag : kSlots) {
        const int row = slot / kColumns;
        const int column = slot % kColumns;
        ++slot;
        Button *key = tag == kDeleteTag ? _delete.data() : (tag >= 0 ? _digits.value(tag).data() : nullptr);
        // Slot 10 (the 0 key) is row 3, column 1: x ≈ 106.83, y = 0.5 + 3 × 54 = 162.5.
        if (key)
            key->setFrame(column * (keyWidth + kGap), kGap + row * (keyHeight + kGap), keyWidth, keyHeight);
    }
}

void NumberPad::type(int tag)
{
    TextField *field = TextField::currentFirstResponder();
    // With no first responder a key press does nothing.
    if (!field)
        return;
    if (tag == kDeleteTag)
        field->deleteBackward();
    else
        field->insertText(QString::number(tag));
}

} // namespace ui
