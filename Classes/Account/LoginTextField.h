#pragma once

#include "Platform/UI/TextField.h"

#include <QString>

namespace account {

// The login form's field: an icon at the left in a white box twice its size, and a
// grey underline when asked. A digits-only field refuses every edit that is not made
// of digits (the physical keyboard and pasting included).
class LoginTextField : public ui::TextField, private ui::TextFieldDelegate {
    Q_OBJECT
public:
    static constexpr qreal kUnderLineWidth = 0.5;

    explicit LoginTextField(const QString &leftImageName, QWidget *parent = nullptr);

    [[nodiscard]] bool showUnderLine() const { return _showUnderLine; }
    void setShowUnderLine(bool show);
    [[nodiscard]] bool isDigitsOnly() const { return _digitsOnly; }
    void setDigitsOnly(bool digitsOnly) { _digitsOnly = digitsOnly; }
    // The most characters the field holds; an edit that would make it longer is refused
    // whole (a paste is not cut). 0: no limit.
    [[nodiscard]] int maxLength() const { return _maxLength; }
    void setMaxLength(int length) { _maxLength = length; }

private:
    bool shouldChangeCharacters(ui::TextField *field, int location, int length, const QString &replacement) override;

    bool _showUnderLine = false;
    bool _digitsOnly = false;
    int _maxLength = 0;
};

} // namespace account
