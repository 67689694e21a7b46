#pragma once

#include "Platform/Reactive/Signal.h"
#include "Platform/Reactive/Subject.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/View.h"

#include <QPointer>

namespace component {

// The "add" button of the watch-list and theme tabs: an image, centred at its own size,
// that reports taps. The title is kept but never shown, and no border is drawn.
class DashedBorderButton : public ui::View {
    Q_OBJECT
public:
    DashedBorderButton(const ui::Image &image, const QString &title, QWidget *parent = nullptr);

    [[nodiscard]] ui::ImageView *imageView() const { return _imageView; }
    // Every tap on the button.
    [[nodiscard]] reactive::Signal<reactive::Unit> buttonActionSignal() const { return _buttonActionSignal.signal(); }

protected:
    void layoutSubviews() override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QPointer<ui::ImageView> _imageView;
    bool _pressed = false;
    reactive::Subject<reactive::Unit> _buttonActionSignal;
};

} // namespace component
