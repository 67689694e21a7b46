/*
 * Builds the popup that explains the web-wide influence score. A dimming overlay covers the whole
 * frame and does not close on tap. A white rounded box of kBoxWidth by kBoxHeight sits centred
 * over it and holds the title, a close button, a divider and the wrapped explanation text.
 * Vertical positions inside the box hang off one `unit`, which is 18 design points scaled to the
 * current screen height. Clicking the close button removes the whole view, overlay included.
 */
#include "Classes/Alerts/InfluenceHelpView.h"

#include "Classes/Alerts/AlertsStyle.h"
#include "Classes/Core/BaseUI/AdaptFont.h"
#include "Platform/Reactive/Guard.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/OverlayView.h"
#include "Platform/UI/Screen.h"

namespace alerts {

namespace {

const QColor kDimming(0, 0, 0, 153); // black at 60 %
constexpr qreal kCornerRadius = 8;
constexpr qreal kHelpInset = 15;
constexpr qreal kTitleTop = 17.5;
constexpr qreal kCloseSide = 18;
constexpr qreal kCloseRight = 33;
const QString kExplanation = QStringLiteral(
    "通过大数据技术，持续挖掘股市内参新闻，并使用人工智能算法，持续监测该新闻事件对股票市场的影响力度，挖掘相关个股，预测个股发展趋势。");

} // namespace

InfluenceHelpView::InfluenceHelpView(const QRectF &frame, QWidget *parent)
    : ui::View(parent)
{
    setFrame(frame);
    const qreal w = kBoxWidth;
    const qreal h = kBoxHeight;
    // Example: if the screen is exactly kDesignHeight tall, unit is 18. The title is then 18 high,
    // the divider sits at 45.5 and the text starts at 55.5.
    const qreal unit = 18 / kDesignHeight * ui::Screen::height();

    _dimming = new ui::OverlayView(this);
    // Only the close button dismisses the popup; taps on the dimmed area do nothing.
    _dimming->setTapToDismiss(false);
    _dimming->setFrame(bounds());
    _dimming->setBackgroundColor(kDimming);

    _backgroundView = new ui::View(this);
    // The box is centred within the given frame, not within the screen.
    _backgroundView->setFrame((frame.width() - w) / 2, (frame.height() - h) / 2, w, h);
    _backgroundView->setBackgroundColor(Qt::white);
    _backgroundView->setCornerRadius(kCornerRadius);
    _backgroundView->setClipsToBounds(true);

    _titleLabel = createLabelWithFont(core::baseui::adaptiveFont(18), kOrange, Qt::AlignLeft);
    _titleLabel->setText(QStringLiteral("全网影响力"));
    _titleLabel->setFrame(kHelpInset, kTitleTop, w - unit - kHelpInset, unit);

    _cancelButton = new ui::Button(_backgroundView);
    _cancelButton->setImage(ui::Image::named(QStringLiteral("cancel_x.png")));
    _cancelButton->setFrame(w - kCloseRight, kTitleTop, kCloseSide, kCloseSide);
    // The guard drops the click once this view is gone. Removing self from the superview also
    // takes the overlay away, because it is a child.
    _disposables += _cancelButton->clicks().subscribe(reactive::guard(this, [this](const reactive::Unit &) {
        removeFromSuperview();
    }));

    _dividerLine = new ui::View(_backgroundView);
    _dividerLine->setBackgroundColor(kTextGrey);
    _dividerLine->setFrame(kHelpInset, unit + 27.5, w - 2 * kHelpInset, 0.5);

    _contentLabel = createLabelWithFont(core::baseui::adaptiveFont(13), kTextGrey, Qt::AlignHCenter);
    _contentLabel->setNumberOfLines(0);
    _contentLabel->setLineHeight(kTextLineHeight);
    _contentLabel->setLineBreakMode(ui::Label::LineBreakMode::TruncateTail);
    // The text starts 10 below the divider (27.5 + 10) and fills the rest of the box. Longer text
    // is cut at the tail rather than overflowing.
    const qreal textTop = unit + 37.5;
    _contentLabel->setFrame(kHelpInset, textTop, w - 2 * kHelpInset, h - textTop);
    _contentLabel->setText(kExplanation);
}

// Adds the label to `_backgroundView`, so it is only usable after the constructor has created that
// box.
ui::Label *InfluenceHelpView::createLabelWithFont(const QFont &font, const QColor &textColor,
                                                      Qt::Alignment textAlignment)
{
    auto *label = new ui::Label(_backgroundView);
    label->setFont(font);
    label->setTextColor(textColor);
    label->setTextAlignment(textAlignment);
    return label;
}

} // namespace alerts
