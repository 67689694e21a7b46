#include "Classes/Alerts/MonitorPostCell.h"

#include "Classes/Alerts/MonitorMicroblogCell.h"
#include "Classes/Core/BaseUI/AdaptFont.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"

namespace alerts {

namespace {

const QColor kGrey{160, 160, 160};
const QColor kWhite{255, 255, 255};
constexpr int kNameFontSize = 20;
constexpr int kContentFontSize = 14;
constexpr int kTimeFontSize = 12;
constexpr qreal kInset = 10;
constexpr qreal kNameTop = 15;
constexpr qreal kTimeBottom = 15;

} // namespace

MonitorPostCell::MonitorPostCell(const QString &reuseIdentifier, QWidget *parent)
    : core::BaseListCell(reuseIdentifier, parent)
{
    createSubviews();
}

void MonitorPostCell::createSubviews()
{
    _nameLabel = createLabelWithFont(core::qvnAdaptFontWithSize(kNameFontSize), kGrey, Qt::AlignLeft);
    _rightArrowImageView = new ui::ImageView(this);
    _rightArrowImageView->setImage(ui::Image::named(QStringLiteral("rightArrow.png")));
    _contentLabel = createLabelWithFont(core::qvnAdaptFontWithSize(kContentFontSize), kWhite, Qt::AlignLeft);
    _contentLabel->setNumberOfLines(0);
    _contentLabel->setLineBreakMode(ui::Label::LineBreakMode::WordWrap);
    _timeLabel = createLabelWithFont(core::qvnAdaptFontWithSize(kTimeFontSize), kGrey, Qt::AlignLeft);
    _underline = new ui::View(this);
    QColor line = kGrey;
    line.setAlphaF(0.2f);
    _underline->setBackgroundColor(line);
}

void MonitorPostCell::configureCell(const MonitorPostRecord &model)
{
    _nameLabel->setText(model.title);
    _contentLabel->setText(model.summary);
    _timeLabel->setText(QStringLiteral("%1 来自：%2").arg(model.releaseDate, model.mediaName));
    setNeedsLayout();
}

void MonitorPostCell::setUnderLineViewHidden(bool hidden)
{
    _underline->setHidden(hidden);
}

void MonitorPostCell::layoutSubviews()
{
    core::BaseListCell::layoutSubviews();
    const qreal w = bounds().width();
    const qreal h = bounds().height();
    const qreal nameHeight = _nameLabel->sizeThatFits(QSizeF(0, 0)).height();
    _nameLabel->setFrame(kInset, kNameTop, std::max<qreal>(0, w - 2 * kInset), nameHeight);
    const QRectF arrow = MonitorMicroblogCell::arrowFrame(w, h);
    _rightArrowImageView->setFrame(arrow);
    const qreal contentTop = kNameTop + nameHeight + kInset;
    const qreal contentWidth = std::max<qreal>(0, arrow.x() - kInset - kInset);
    const qreal contentHeight = _contentLabel->sizeThatFits(QSizeF(contentWidth, 0)).height();
    _contentLabel->setFrame(kInset, contentTop, contentWidth, contentHeight);
    const qreal timeHeight = _timeLabel->sizeThatFits(QSizeF(0, 0)).height();
    _timeLabel->setFrame(kInset, h - kTimeBottom - timeHeight, std::max<qreal>(0, w - 2 * kInset), timeHeight);
    _underline->setFrame(kInset, h - 0.3, std::max<qreal>(0, w - 2 * kInset), 0.3);
}

} // namespace alerts
