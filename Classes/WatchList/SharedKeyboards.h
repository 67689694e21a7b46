#pragma once

#include "Classes/WatchList/LetterKeyboardView.h"
#include "Classes/WatchList/NumberPadView.h"

#include <QPointer>

#include <memory>

namespace watchlist {

// The code keyboards that every stock search shares: one number pad and one letter
// keyboard. They are widgets, so they are made, used and freed on the main thread.
//
// They live while someone holds them: each stock search holds them for its life, and the
// app delegate from the window's first frame until it goes (AppServices::makeSharedKeyboards),
// so that the first search finds them made. When the last hold goes they are freed
// (undocked from a window first, if one still shows them); a later hold makes a new pair.
class SharedKeyboards {
public:
    // A hold on the current pair, made now when nobody holds one. Null off the main
    // thread or without an application: nothing is made there.
    [[nodiscard]] static std::shared_ptr<SharedKeyboards> hold();
    // Whether a pair lives now.
    [[nodiscard]] static bool exist();

    SharedKeyboards(const SharedKeyboards &) = delete;
    SharedKeyboards &operator=(const SharedKeyboards &) = delete;
    ~SharedKeyboards();

    [[nodiscard]] NumberPadView *numberPad() const { return _numberPad; }
    [[nodiscard]] LetterKeyboardView *letterKeyboard() const { return _letterKeyboard; }

private:
    SharedKeyboards();

    // Tracked, not trusted: a parent widget that deletes one leaves a null here.
    QPointer<NumberPadView> _numberPad;
    QPointer<LetterKeyboardView> _letterKeyboard;
};

} // namespace watchlist
