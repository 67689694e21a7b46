/*
 * Builds and lays out a microblog post row. The constructor calls createSubviews once.
 * configureCell fills the labels from a MonitorPostRecord and the keyword list, then asks for
 * layout. layoutSubviews places the views from their measured sizes. The static helpers keep the
 * decisions: icon choice, time text, keyword colouring and the arrow frame. MonitorPostCell reuses
 * arrowFrame, so both rows put the arrow in the same place.
 */
#include "Classes/Alerts/MonitorMicroblogCell.h"

#include "Classes/Alerts/AlertsStyle.h"
#include "Classes/Core/BaseUI/AdaptFont.h"
#include "Classes/Core/BaseUI/DateFormatter.h"
#include "Classes/Core/MarketClock/MarketClock.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"


namespace alerts {

namespace {

// The colour of the found keywords in the summary.
const QColor kYellow{255, 255, 0};
constexpr int kMicroblogNameFontSize = 20;
constexpr int kSmallFontSize = 12;
constexpr qreal kMicroblogInset = 10;
constexpr qreal kIconSize = 24;
constexpr qreal kArrowRight = 20;
constexpr qreal kArrowWidth = 5;
constexpr qreal kArrowHeight = 10;
// Seconds per hour; secsTo is divided by it to get whole hours.
constexpr qint64 kHour = 3600;

} // namespace

MonitorMicroblogCell::MonitorMicroblogCell(const QString &reuseIdentifier, QWidget *parent)
    : core::baseui::BaseListCell(reuseIdentifier, parent)
{
    createSubviews();
}

void MonitorMicroblogCell::createSubviews()
{
    _iconImageView = new ui::ImageView(this);
    // A radius of half the 24-point icon (12) together with clipping makes the icon round.
    _iconImageView->setCornerRadius(kIconSize / 2);
    _iconImageView->setClipsToBounds(true);
    _nameLabel = createLabelWithFont(core::baseui::adaptiveFont(kMicroblogNameFontSize), kWhite, Qt::AlignLeft);
    _timeLabel = createLabelWithFont(core::baseui::adaptiveFont(kSmallFontSize), kTextGrey, Qt::AlignLeft);
    _rightArrowImageView = new ui::ImageView(this);
    _rightArrowImageView->setImage(ui::Image::named(QStringLiteral("rightArrow.png")));
    _contentLabel = createLabelWithFont(core::baseui::adaptiveFont(kMonitorContentFontSize), kWhite, Qt::AlignLeft);
    // Zero lines with word wrap lets the summary take as many lines as it needs. Its height is
    // measured in layoutSubviews at the real width.
    _contentLabel->setNumberOfLines(0);
    _contentLabel->setLineBreakMode(ui::Label::LineBreakMode::WordWrap);
    _sourceLabel = createLabelWithFont(core::baseui::adaptiveFont(kSmallFontSize), kTextGrey, Qt::AlignRight);
    _underline = new ui::View(this);
    QColor line = kTextGrey;
    // The separator is the grey text colour at 20% opacity.
    line.setAlphaF(0.2f);
    _underline->setBackgroundColor(line);
}

QString MonitorMicroblogCell::iconNameOfMedia(const QString &mediaName)
{
    // The names are checked in order, so a medium name that contains both names gets the Tencent
    // icon.
    if (mediaName.contains(QStringLiteral("腾讯")))
        return QStringLiteral("dyn_tencent.png");
    if (mediaName.contains(QStringLiteral("新浪")))
        return QStringLiteral("dyn_sina.png");
    return QStringLiteral("dyn_default.png");
}

QString MonitorMicroblogCell::timeTextOf(const QString &releaseDate, const QDateTime &now)
{
    const std::optional<QDateTime> release = core::baseui::beijingTime(releaseDate, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    // A release time that cannot be read leaves the time label empty rather than showing a wrong
    // age.
    if (!release)
        return QString();
    // Integer division truncates. A release at 09:15 and now at 12:40 on the same Beijing day
    // gives 12300 / 3600 = 3, so the text is "3小时前". A release on any other day shows only its
    // month and day.
    if (core::marketclock::dayOf(*release) == core::marketclock::dayOf(now))
        return QStringLiteral("%1小时前").arg(release->secsTo(now) / kHour);
    return core::marketclock::text(*release, QStringLiteral("MM/dd"));
}

std::optional<QList<ui::TextRange>> MonitorMicroblogCell::keywordRanges(const QString &summary,
                                                                          const QStringList &keywords)
{
    // The first range always covers the whole summary in grey. Each found keyword adds a yellow
    // range after it. Example: "ABCD" with keyword "BC" gives (0,4,grey) and (1,2,yellow).
    QList<ui::TextRange> ranges{{0, int(summary.size()), kTextGrey, std::nullopt}};
    for (const QString &word : keywords) {
        // An empty keyword is skipped, because indexOf would find it at 0 and add an empty range.
        if (word.isEmpty())
            continue;
        // indexOf finds only the first occurrence, so later repeats of a word stay grey. A keyword
        // listed twice adds the same range twice.
        const qsizetype at = summary.indexOf(word);
        if (at < 0)
            continue;
        ranges.append(ui::TextRange{int(at), int(word.size()), kYellow, std::nullopt});
    }
    // When only the grey base range is left, no keyword occurred. The caller then sets plain text,
    // which keeps the label's white.
    if (ranges.size() == 1)
        return std::nullopt;
    return ranges;
}

QRectF MonitorMicroblogCell::arrowFrame(qreal cellWidth, qreal cellHeight)
{
    // Example: a 320 by 100 cell gives an arrow at x = 320 - 20 - 5 = 295 and y = (100 - 10) / 2 =
    // 45, 5 wide and 10 high.
    return QRectF(cellWidth - kArrowRight - kArrowWidth, (cellHeight - kArrowHeight) / 2, kArrowWidth, kArrowHeight);
}

void MonitorMicroblogCell::configureCell(const MonitorPostRecord &model, const QStringList &keywords)
{
    _iconImageView->setImage(ui::Image::named(iconNameOfMedia(model.mediaName)));
    _nameLabel->setText(model.author);
    // A few words in a short text: found here, as the row is shown.
    if (const auto ranges = keywordRanges(model.summary, keywords))
        _contentLabel->setText(model.summary, *ranges);
    else
        _contentLabel->setText(model.summary);
    // The age is computed against the clock when the cell is configured. It changes only when the
    // row is configured again.
    _timeLabel->setText(timeTextOf(model.releaseDate, foundation::Clock::now()));
    _sourceLabel->setText(QStringLiteral("来自：%1").arg(model.mediaName));
    // The label texts have changed size, so the frames must be worked out again.
    setNeedsLayout();
}

void MonitorMicroblogCell::setUnderLineViewHidden(bool hidden)
{
    _underline->setHidden(hidden);
}

void MonitorMicroblogCell::layoutSubviews()
{
    core::baseui::BaseListCell::layoutSubviews();
    const qreal w = bounds().width();
    const qreal h = bounds().height();
    _iconImageView->setFrame(kMicroblogInset, kMicroblogInset, kIconSize, kIconSize);
    // The name and the time are centred vertically on the icon's centre line, at 10 + 12 = 22.
    const qreal iconCentre = kMicroblogInset + kIconSize / 2;
    const QSizeF name = _nameLabel->sizeThatFits(QSizeF(0, 0));
    const qreal nameX = kMicroblogInset + kIconSize + kMicroblogInset;
    _nameLabel->setFrame(nameX, iconCentre - name.height() / 2, name.width(), name.height());
    const QSizeF time = _timeLabel->sizeThatFits(QSizeF(0, 0));
    // The time label starts 10 points after the end of the name, so a long name pushes it to the
    // right.
    _timeLabel->setFrame(nameX + name.width() + kMicroblogInset, iconCentre - time.height() / 2, time.width(), time.height());
    const QRectF arrow = arrowFrame(w, h);
    _rightArrowImageView->setFrame(arrow);
    const qreal contentTop = _nameLabel->frame().bottom() + kMicroblogInset;
    // The text stops 10 points left of the arrow. With a 320-wide cell the arrow is at 295, so the
    // width is 295 - 20 = 275. The value is clamped at zero for very narrow cells.
    const qreal contentWidth = std::max<qreal>(0, arrow.x() - kMicroblogInset - kMicroblogInset);
    // The height is measured at the final width, so every wrapped line is counted.
    const qreal contentHeight = _contentLabel->sizeThatFits(QSizeF(contentWidth, 0)).height();
    _contentLabel->setFrame(kMicroblogInset, contentTop, contentWidth, contentHeight);
    const QSizeF source = _sourceLabel->sizeThatFits(QSizeF(0, 0));
    // The source is right-aligned 10 points in from the right edge and 10 points below the bottom
    // of the text.
    _sourceLabel->setFrame(w - kMicroblogInset - source.width(), contentTop + contentHeight + kMicroblogInset, source.width(),
                           source.height());
    // A 0.3-point hairline along the bottom edge, inset 10 points on each side.
    _underline->setFrame(kMicroblogInset, h - 0.3, std::max<qreal>(0, w - 2 * kMicroblogInset), 0.3);
}

} // namespace alerts
