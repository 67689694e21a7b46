#pragma once

// What the letter keyboard tells its screen. Each answer is optional: a screen
// overrides only those it answers, the others do nothing.
class QVNCustomKeyboardDelegate {
public:
    virtual ~QVNCustomKeyboardDelegate() = default;
    virtual void altPressed() {}
    virtual void returnPressed() {}
    virtual void earthPressed() {}
};
