/*
 * Builds the load-failed overlay: a centred cup image with a fixed-size refresh button under it,
 * placed from the overlay's width. A tap on the button takes the overlay off screen before it
 * sends the refresh signal.
 */
#include "Classes/Headlines/LoadFailedView.h"

#include "Platform/UI/Button.h"
#include "Platform/UI/ImageView.h"

namespace headlines {

LoadFailedView::LoadFailedView(const QRectF &frame, QWidget *parent)
    : ui::View(parent)
{
    setFrame(frame);
    setTag(kTag);
    _cup = new ui::ImageView(this);
    _cup->setImage(ui::Image::named(QStringLiteral("cup_lf.png")));
    _refreshButton = new ui::Button(this);
    _refreshButton->setImage(ui::Image::named(QStringLiteral("refresh_lf.png")));
    _disposables.add(_refreshButton->clicks().subscribe([this](reactive::Unit) {
        removeFromSuperview();
        _refresh.sendNext({});
    }));
    layoutSubviews();
}

void LoadFailedView::layoutSubviews()
{
    const QSizeF cup = _cup->image().size();
    _cup->setFrame((width() - cup.width()) / 2, 60, cup.width(), cup.height());
    // The button is 143 by 40, centred, 40 points below the cup's bottom; for example, a width of
    // 375 puts it at x 116.
    _refreshButton->setFrame((width() - 143) / 2, _cup->frame().bottom() + 40, 143, 40);
}

} // namespace headlines
