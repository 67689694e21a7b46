#include "Classes/Themes/DrivenEventCell.h"

#include "Classes/Core/BaseUI/AdaptFont.h"
#include "Classes/Core/BaseUI/DateFormatter.h"
#include "Classes/Headlines/HeadlineRecord.h"
#include "Classes/Themes/ThemeColors.h"
#include "Platform/UI/Label.h"

#include <QResizeEvent>

namespace themes {

namespace {

constexpr qreal kSide = 10;
constexpr qreal kEdge = 15;
constexpr qreal kSmallLine = 20;

} // namespace

DrivenEventCell::DrivenEventCell(const QString &reuseIdentifier, QWidget *parent)
    : core::baseui::BaseListCell(reuseIdentifier, parent)
{
    setBackgroundColor(Qt::black);
    contentView()->setBackgroundColor(Qt::black);
    _title = createLabelWithFont(core::baseui::adaptiveFont(15), Qt::white, Qt::AlignLeft);
    _title->setNumberOfLines(2);
    _time = createLabelWithFont(core::baseui::adaptiveFont(12), kTextGrey, Qt::AlignLeft);
    _source = createLabelWithFont(core::baseui::adaptiveFont(12), kTextGrey, Qt::AlignRight);
    _underline = new ui::View(this);
    QColor line = kTextGrey;
    line.setAlphaF(0.2F);
    _underline->setBackgroundColor(line);
    layoutLabels();
}

void DrivenEventCell::configureCell(const QVariant &model)
{
    if (model.canConvert<headlines::HeadlineRecord>())
        configureCell(model.value<headlines::HeadlineRecord>());
}

void DrivenEventCell::configureCell(const headlines::HeadlineRecord &headline)
{
    _title->setText(headline.title);
    _time->setText(dayText(headline.publishedAt));
    _source->setText(headline.source);
    layoutLabels();
}

QString DrivenEventCell::dayText(const QString &publishedAt)
{
    return core::baseui::serverTimeText(publishedAt, QStringLiteral("yyyy-MM-dd"));
}

void DrivenEventCell::resizeEvent(QResizeEvent *event)
{
    core::baseui::BaseListCell::resizeEvent(event);
    layoutLabels();
}

void DrivenEventCell::layoutLabels()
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

} // namespace themes
