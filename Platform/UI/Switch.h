#pragma once

#include "Platform/Reactive/Signal.h"
#include "Platform/Reactive/Subject.h"
#include "Platform/UI/View.h"

#include <QColor>

namespace ui {

// An on/off switch: a rounded track with a round knob, off at first. A tap (press and
// release inside) flips it and sends the new value; setOn() from code sends nothing,
// as on the phone platform.
class Switch : public View {
    Q_OBJECT
public:
    explicit Switch(QWidget *parent = nullptr);

    [[nodiscard]] bool isOn() const { return _on; }
    void setOn(bool on);
    // The track's colour while on (green by default).
    [[nodiscard]] QColor onTintColor() const { return _onTint; }
    void setOnTintColor(const QColor &color);
    // One value per change made by the user, the new state.
    [[nodiscard]] reactive::Signal<bool> valueChanges() const { return _valueChanges.signal(); }

protected:
    void paint(QPainter &painter) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    bool _on = false;
    bool _pressed = false;
    QColor _onTint{76, 217, 100};
    reactive::Subject<bool> _valueChanges;
};

} // namespace ui
