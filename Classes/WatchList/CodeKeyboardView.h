#pragma once

#include "Platform/UI/View.h"

#include <QString>

// Told of every number-pad key: its style (1 delete, 2 hide, 6 clear, 3 search,
// 4 letters, 0 a character key) and its title.
class CustomKeyboardViewDelegate {
public:
    virtual ~CustomKeyboardViewDelegate() = default;
    virtual void keyboardPressedWithStyle(qint32 style, const QString &keyValueString) = 0;
};

// The base of the two code keyboards: a view of the screen's width and 216/667 of its
// height. Only the number pad calls the delegate.
class CustomKeyboardView : public ui::View {
    Q_OBJECT
public:
    // 216/667 as a single-precision value, as the keyboards have always been sized.
    static constexpr double kHeightRatio = 0.32383808493614197;

    explicit CustomKeyboardView(QWidget *parent = nullptr);

    // Not owned: the screen that sets itself clears it when it goes.
    [[nodiscard]] CustomKeyboardViewDelegate *delegate() const { return _delegate; }
    void setDelegate(CustomKeyboardViewDelegate *delegate) { _delegate = delegate; }

protected:
    // The platform's input click; our platform has none, so it is silent.
    static void playInputClick() {}

private:
    CustomKeyboardViewDelegate *_delegate = nullptr;
};
