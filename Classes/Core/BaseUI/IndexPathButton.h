#pragma once

#include "Platform/UI/Button.h"

namespace core::baseui {

// A button that carries the row and section it stands for, so that one action can tell
// which row's button was tapped.
class IndexPathButton : public ui::Button {
    Q_OBJECT
public:
    explicit IndexPathButton(QWidget *parent = nullptr);

    [[nodiscard]] qint64 row() const { return _row; }
    void setRow(qint64 row) { _row = row; }
    [[nodiscard]] qint64 section() const { return _section; }
    void setSection(qint64 section) { _section = section; }

private:
    qint64 _row = 0;
    qint64 _section = 0;
};

} // namespace core::baseui
