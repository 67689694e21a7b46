#include "Classes/Themes/DrivenEventCell.h"

#include "Classes/Core/BaseUI/DateFormatter.h"
#include "Classes/Core/BaseUI/AdaptFont.h"
#include "Classes/Core/MarketClock/MarketClock.h"
#include "Classes/Headlines/HeadlineRecord.h"
#include "Platform/UI/Label.h"

#include <QResizeEvent>

namespace {

const QColor kGrey(160, 160, 160);
constexpr qreal kSide = 10;
constexpr qreal kEdge = 15;
constexpr qreal kSmallLine = 20;

} // namespace

QVNDrivenEventCell::QVNDrivenEventCell(const QString &reuseIdentifier, QWidget *parent)
    : QVNBaseTableViewCell(reuseIdentifier, parent)
{
    setBackgroundColor(Qt::black);
    contentView()->setBackgroundColor(Qt::black);
    _title = createLabelWithFont(qvnAdaptFontWithSize(15), Qt::white, Qt::AlignLeft);
    _title->setNumberOfLines(2);
    _time = createLabelWithFont(qvnAdaptFontWithSize(12), kGrey, Qt::AlignLeft);
    _source = createLabelWithFont(qvnAdaptFontWithSize(12), kGrey, Qt::AlignRight);
    _underline = new ui::View(this);
    QColor line = kGrey;
    line.setAlphaF(0.2F);
    _underline->setBackgroundColor(line);
    layoutLabels();
}

void QVNDrivenEventCell::configureCell(const QVariant &model)
{
    if (model.canConvert<QVNHeadLineNewsModel>())
        configureCell(model.value<QVNHeadLineNewsModel>());
}

void QVNDrivenEventCell::configureCell(const QVNHeadLineNewsModel &headline)
{
    _title->setText(headline.title);
    _time->setText(dayText(headline.publishedAt));
    _source->setText(headline.source);
    layoutLabels();
}

QString QVNDrivenEventCell::dayText(const QString &publishedAt)
{
    // A formatter of its own: the shared one's zone stays what the app set.
    DateFormatter formatter;
    formatter.setTimeZone(QTimeZone::utc());
    formatter.setDateFormat(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss.sss'Z'"));
    const std::optional<QDateTime> at = formatter.dateFromString(publishedAt);
    if (!at)
        return {};
    formatter.setTimeZone(market_clock::zone());
    formatter.setDateFormat(QStringLiteral("yyyy-MM-dd"));
    return formatter.stringFromDate(*at);
}

void QVNDrivenEventCell::resizeEvent(QResizeEvent *event)
{
    QVNBaseTableViewCell::resizeEvent(event);
    layoutLabels();
}

void QVNDrivenEventCell::layoutLabels()
{
    const qreal w = width();
    const qreal h = height();
    const qreal textWidth = std::max<qreal>(0, w - 2 * kSide);
    const qreal titleHeight = ui::Label::heightOfText(_title->text(), _title->font(), textWidth, 2);
    _title->setFrame(QRectF(kSide, kEdge, textWidth, std::max<qreal>(titleHeight, 1)));
    _time->setFrame(QRectF(kSide, h - kEdge - kSmallLine, textWidth / 2, kSmallLine));
    _source->setFrame(QRectF(w / 2, h - kEdge - kSmallLine, textWidth / 2, kSmallLine));
    _underline->setFrame(QRectF(kSide, 0, textWidth, 0.3));
}
