#pragma once

#include "Platform/Reactive/Signal.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/View.h"

#include <QPointer>

namespace ui {
class GestureRecognizer;
class TapGesture;
}

namespace component {

// The "add" button of the watch-list and theme tabs: an image, centred at its own size,
// that reports taps. The title is kept but never shown, and no border is drawn.
class DashedBorderButton : public ui::View {
    Q_OBJECT
public:
    DashedBorderButton(const ui::Image &image, const QString &title, QWidget *parent = nullptr);

    [[nodiscard]] ui::ImageView *imageView() const { return _imageView; }
    // The button's tap recogniser, sent on every tap (where it landed: its locationInView()).
    [[nodiscard]] reactive::Signal<ui::GestureRecognizer *> buttonActionSignal() const;

protected:
    void layoutSubviews() override;

private:
    QPointer<ui::ImageView> _imageView;
    QPointer<ui::TapGesture> _tap;
};

} // namespace component
