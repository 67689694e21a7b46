#pragma once

#include "Platform/UI/View.h"

#include <QStringList>

namespace ui {

// A short message in white on a dark grey rounded box with a light edge, seen on black
// and white grounds alike, at the centre of a view (usually the window), gone by itself
// after `seconds`. Takes no touches.
class Toast : public View {
    Q_OBJECT
public:
    static constexpr double kDefaultSeconds = 1.5;

    // Shows `text` over `view`; the view owns the toast.
    static Toast *show(QWidget *view, const QString &text, double seconds = kDefaultSeconds);
    // The texts of the toasts on show, oldest first (tests).
    [[nodiscard]] static QStringList visibleTexts();

    [[nodiscard]] QString text() const { return _text; }

protected:
    void paint(QPainter &painter) override;

private:
    Toast(QWidget *parent, const QString &text);

    QString _text;
};

} // namespace ui
