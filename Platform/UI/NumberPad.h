#pragma once

#include "Platform/Reactive/Disposable.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/View.h"

#include <QList>
#include <QPointer>
#include <QString>

namespace ui {

class TextField;

// The phone's number pad: the ten digits and a delete key in four rows of three
// ("1 2 3", "4 5 6", "7 8 9", blank, "0", delete), for fields that take only digits.
// Set it as a field's input view; the window docks it at its bottom, full width, while
// the field is first responder. Its keys type into the current first responder
// through the field's own edit path (the delegate is asked, the change reported), and
// nothing happens when no field is first responder.
//
// A pad can serve several fields (it is never owned by them). The physical keyboard
// still types into the field: a field that must hold digits only refuses the rest in its
// delegate, with isDigits() as the test.
class NumberPad : public View {
    Q_OBJECT
public:
    static constexpr qreal kHeight = 216;
    static constexpr int kRows = 4;
    static constexpr int kColumns = 3;
    static constexpr int kDeleteTag = 10;

    explicit NumberPad(QWidget *parent = nullptr);

    // The keys in reading order; the blank slot has none. A digit key's tag is its
    // digit, the delete key's kDeleteTag.
    [[nodiscard]] QList<Button *> keys() const;
    [[nodiscard]] Button *keyForDigit(int digit) const;
    [[nodiscard]] Button *deleteKey() const { return _delete; }

    // Whether every character of `text` is one of "0" to "9" (an empty text is).
    [[nodiscard]] static bool isDigits(const QString &text);

protected:
    void layoutSubviews() override;

private:
    void type(int tag);

    QList<QPointer<Button>> _digits; // index = digit
    QPointer<Button> _delete;
    reactive::CompositeDisposable _disposables; // keep last
};

} // namespace ui
