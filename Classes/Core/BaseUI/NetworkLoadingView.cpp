/*
 * Builds a dimmed overlay with a centred frame animation and an optional caption, laid out from
 * the view's bounds and the screen's width. Subviews are made once in the constructor. The caller
 * starts and stops the animation and sets the text.
 */
#include "Classes/Core/BaseUI/NetworkLoadingView.h"

#include "Classes/Core/BaseUI/AdaptFont.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Screen.h"

#include <QStringList>

namespace core::baseui {

namespace {

const QColor kBackingColor{0, 0, 0};
constexpr qreal kBackingAlpha = 0.6;
// The animation is a square of 8/15 of the screen's width.
constexpr qreal kImageSideRatio = 8.0 / 15.0;
const QColor kLoadingTextColor{255, 255, 255};
constexpr int kTextFontSize = 14;
constexpr qreal kTextGap = 8;
constexpr qreal kTextHeight = 20;

} // namespace

NetworkLoadingView::NetworkLoadingView(const QRectF &frame, QWidget *parent)
    : ui::View(parent)
{
    setFrame(frame);
    createSubviews();
}

NetworkLoadingView *NetworkLoadingView::showLoadingViewInView(ui::View *host)
{
    if (!host)
        return nullptr;
    // Sized to the host's bounds as they are at this moment, and parented to the host.
    auto *loadingView = new NetworkLoadingView(host->bounds(), host);
    host->addSubview(loadingView);
    return loadingView;
}

void NetworkLoadingView::createSubviews()
{
    _backgroundView = new ui::View(this);
    _backgroundView->setBackgroundColor(kBackingColor);
    // The alpha is set on the backing alone, which is a sibling of the animation and the label, so
    // only the backing is see-through.
    _backgroundView->setAlpha(kBackingAlpha);

    _loadingImageView = new ui::ImageView(this);
    _loadingImageView->setContentMode(ui::ImageView::ContentMode::ScaleAspectFit);
    // A screen that loads as it first shows (the headlines at launch) reads the first
    // picture for its first frame, and the others as the animation reaches them.
    QStringList frames;
    // Names run from 1.png to 6.png, one per frame, in play order.
    for (int i = 1; i <= kFrameCount; ++i)
        frames.append(QStringLiteral("%1.png").arg(i));
    _loadingImageView->setAnimationImageNames(frames);
    _loadingImageView->setAnimationDuration(kAnimationDuration);
    _loadingImageView->setAnimationRepeatCount(0);

    _loadingLabel = new ui::Label(this);
    _loadingLabel->setFont(adaptiveFont(kTextFontSize));
    _loadingLabel->setTextColor(kLoadingTextColor);
    _loadingLabel->setTextAlignment(Qt::AlignHCenter);
    // Stays hidden until setText gives it a non-empty text.
    _loadingLabel->setHidden(true);

    setNeedsLayout();
}

void NetworkLoadingView::layoutSubviews()
{
    const QRectF area = bounds();
    _backgroundView->setFrame(area);
    // The side follows the screen's width, not the view's: on a 375-point-wide screen it is 200.
    const qreal side = ui::Screen::width() * kImageSideRatio;
    QRectF square(0, 0, side, side);
    square.moveCenter(area.center());
    _loadingImageView->setFrame(square);
    // In a 375 by 667 area the square spans y 233.5 to 433.5, and the label starts at y 441.5, 20
    // high, across the full width.
    _loadingLabel->setFrame(0, square.bottom() + kTextGap, area.width(), kTextHeight);
}

void NetworkLoadingView::startAnimation()
{
    // The constructor does not start the animation; the caller decides when it runs.
    _loadingImageView->startAnimating();
}

void NetworkLoadingView::stopAnimation()
{
    _loadingImageView->stopAnimating();
}

QString NetworkLoadingView::text() const
{
    return _loadingLabel->text();
}

void NetworkLoadingView::setText(const QString &text)
{
    _loadingLabel->setText(text);
    _loadingLabel->setHidden(text.isEmpty());
}

} // namespace core::baseui
