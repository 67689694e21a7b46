/*
 * Shows a centred white card over a dimmed overlay on the key window. `show()` returns null when
 * no overlay can be made; otherwise the constructor becomes a child of the overlay. The card holds
 * three equal rows (caption, range in red, OK button) with separator lines, and the overlay fades
 * in from transparent. The OK button dismisses the overlay with a fade, and the popup, as its
 * child, goes with it.
 */
#include "Classes/Research/TargetRangePopup.h"

#include "Platform/UI/Button.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/OverlayView.h"
#include "Platform/UI/Screen.h"

namespace research {

namespace {
const QColor kDimming(51, 51, 51, 128);
const QColor kCaption(144, 144, 144);
const QColor kRange(253, 0, 0);
const QColor kButton(54, 118, 255);
const QColor kSeparator(184, 184, 184);
constexpr qreal kCardCornerRadius = 8;
constexpr qreal kSeparatorHeight = 0.5;
} // namespace

TargetRangePopup *TargetRangePopup::show(const QRectF &frame, const QString &title, const QString &text)
{
    // The overlay is created already dimmed with `kDimming`; the constructor then drives its
    // alpha.
    ui::OverlayView *overlay = ui::OverlayView::showOnKeyWindow(kDimming);
    if (!overlay)
        return nullptr;
    return new TargetRangePopup(overlay, frame, title, text);
}

TargetRangePopup::TargetRangePopup(ui::OverlayView *overlay, const QRectF &frame, const QString &title,
                                       const QString &text)
    : QObject(overlay)
    , _title(title)
    , _text(text)
    , _frame(frame)
    , _overlay(overlay)
{
    const qreal screenWidth = ui::Screen::width();
    // For example, a 375-wide screen gives a 225 × 150 card with three 50-high rows.
    const qreal w = screenWidth * 3 / 5;
    const qreal h = screenWidth * 2 / 5;
    _card = new ui::View(overlay);
    _card->setFrame(0, 0, w, h);
    // The card is centred on the screen; the stored frame plays no part in the layout.
    _card->setCenter(ui::Screen::bounds().center());
    _card->setBackgroundColor(Qt::white);
    _card->setCornerRadius(kCardCornerRadius);
    // Clipping keeps the separators and labels inside the rounded corners.
    _card->setClipsToBounds(true);
    _card->setUserInteractionEnabled(true);

    const qreal row = h / 3;
    _caption = new ui::Label(_card);
    _caption->setFrame(0, 0, w, row);
    _caption->setText(QStringLiteral("六个月内目标价"));
    _caption->setTextColor(kCaption);
    _caption->setFont(ui::Font::systemFontOfSize(15));
    _caption->setTextAlignment(Qt::AlignHCenter);
    _titleLabel = new ui::Label(_card);
    _titleLabel->setFrame(0, row, w, row);
    _titleLabel->setText(title);
    _titleLabel->setTextColor(kRange);
    _titleLabel->setFont(ui::Font::systemFontOfSize(17));
    _titleLabel->setTextAlignment(Qt::AlignHCenter);
    _ok = new ui::Button(_card);
    _ok->setFrame(0, 2 * row, w, row);
    _ok->setTitle(QStringLiteral("OK 我知道了"));
    _ok->setTitleColor(kButton);
    _ok->setTitleFont(ui::Font::systemFontOfSize(15));
    // The lines sit at the top edges of the range row and the button row.
    for (const qreal y : {row, 2 * row}) {
        auto *line = new ui::View(_card);
        line->setFrame(0, y, w, kSeparatorHeight);
        line->setBackgroundColor(kSeparator);
    }
    _disposables += _ok->clicks().subscribe([this](const reactive::Unit &) {
        // `_overlay` is guarded because it may already be gone when the button is tapped.
        if (_overlay)
            _overlay->dismiss(kFadeOutSeconds);
    });
    // The overlay starts transparent and fades to 0.9 over 0.4 seconds.
    overlay->setAlpha(0);
    overlay->fadeTo(kDimmedAlpha, kFadeInSeconds);
}

} // namespace research
