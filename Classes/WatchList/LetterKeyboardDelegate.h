#pragma once

namespace watchlist {

// What the letter keyboard tells its screen. Each answer is optional: a screen
// overrides only those it answers, the others do nothing.
class LetterKeyboardDelegate {
public:
    virtual ~LetterKeyboardDelegate() = default;
    virtual void altPressed() {}
    virtual void returnPressed() {}
    virtual void earthPressed() {}
};

} // namespace watchlist
