#pragma once

#include "Platform/UI/View.h"

#include <QString>

namespace watchlist {

// Told of every number-pad key: its style (1 delete, 2 hide, 6 clear, 3 search,
// 4 letters, 0 a character key) and its title.
class NumberPadDelegate {
public:
    virtual ~NumberPadDelegate() = default;
    virtual void keyboardPressedWithStyle(qint32 style, const QString &keyValueString) = 0;
};

// The base of the two code keyboards: a view of the screen's width and 216/667 of its
// height. Only the number pad calls the delegate.
class CodeKeyboardView : public ui::View {
    Q_OBJECT
public:
    // 216/667 as a single-precision value, as the keyboards have always been sized.
    static constexpr double kHeightRatio = 0.32383808493614197;

    explicit CodeKeyboardView(QWidget *parent = nullptr);

    // Not owned: the screen that sets itself clears it when it goes.
    [[nodiscard]] NumberPadDelegate *delegate() const { return _delegate; }
    void setDelegate(NumberPadDelegate *delegate) { _delegate = delegate; }

protected:
    // The platform's input click; our platform has none, so it is silent.
    static void playInputClick() {}

private:
    NumberPadDelegate *_delegate = nullptr;
};

} // namespace watchlist
