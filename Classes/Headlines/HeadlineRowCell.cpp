/*
 * Builds and lays out the list row of one headline. The constructor makes the title, the time and
 * three caption-over-value fields, and wires each field's clicks to its subject. configureCell
 * fills the texts from a record and from the shared influence map, and every resize lays the parts
 * out again from the new width. The fields are plain buttons; layout finds each caption label
 * again by its object name.
 */
#include "Classes/Headlines/HeadlineRowCell.h"

#include "Classes/Headlines/CardText.h"
#include "Classes/Headlines/HeadlineStore.h"

#include "Platform/UI/Button.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/View.h"

namespace headlines {

namespace {

const QColor kGrey(128, 128, 128);
const QColor kYellow(255, 255, 0);
const QString kNoInfluence = QStringLiteral("--");
constexpr qreal kMargin = 10;
constexpr qreal kTitleFont = 16;
constexpr qreal kTitleHeight = 16;
constexpr qreal kTimeFont = 10;
constexpr qreal kTimeGap = 10;
constexpr qreal kTimeHeight = 12;
constexpr qreal kFieldGap = 20;
// A field is 32 high: a 12-high caption, a 5 gap, and 15 left for the value label.
constexpr qreal kFieldHeight = 32;
constexpr qreal kCaptionFont = 12;
constexpr qreal kCaptionHeight = 12;
constexpr qreal kValueFont = 14;
constexpr qreal kValueGap = 5;
constexpr qreal kBandHeight = 10;
constexpr int kFieldCount = 3;

} // namespace

HeadlineRowCell::HeadlineRowCell(const QString &reuseIdentifier, QWidget *parent)
    : ui::TableViewCell(reuseIdentifier, parent)
{
    ui::View *content = contentView();
    _titleLabel = new ui::Label(content);
    _titleLabel->setFont(ui::Font::systemFontOfSize(kTitleFont));
    _titleLabel->setTextColor(Qt::white);
    _titleLabel->setNumberOfLines(1);
    _timeLabel = new ui::Label(content);
    _timeLabel->setFont(ui::Font::systemFontOfSize(kTimeFont));
    _timeLabel->setTextColor(kGrey);
    // makeField sets the value label through its reference argument, so these calls must come
    // before the default texts below dereference those labels.
    _influenceButton = makeField(QStringLiteral("全网影响力"), kYellow, _percentCountLabel);
    _stockButton = makeField(QStringLiteral("相关个股"), Qt::white, _companyNameLabel);
    _themeButton = makeField(QStringLiteral("相关主题"), Qt::white, _sectorLabel);
    _percentCountLabel->setText(kNoInfluence);
    _companyNameLabel->setText(card_text::kNoneRelated);
    _sectorLabel->setText(card_text::kNoneRelated);
    _underLineView = new ui::View(content);
    _underLineView->setBackgroundColor(Qt::black);

    // Each tap sends the tapped button itself. Being declared last, _disposables is destroyed
    // first, which ends these subscriptions before the subjects they feed are destroyed.
    _disposables.add(_influenceButton->clicks().subscribe([this](reactive::Unit) { _power.sendNext(_influenceButton); }));
    _disposables.add(_stockButton->clicks().subscribe([this](reactive::Unit) { _stock.sendNext(_stockButton); }));
    _disposables.add(_themeButton->clicks().subscribe([this](reactive::Unit) { _topic.sendNext(_themeButton); }));
}

HeadlineRowCell::~HeadlineRowCell() = default;

ui::Button *HeadlineRowCell::makeField(const QString &caption, const QColor &valueColour,
                                             QPointer<ui::Label> &value)
{
    auto *button = new ui::Button(contentView());
    auto *captionLabel = new ui::Label(button);
    captionLabel->setFont(ui::Font::systemFontOfSize(kCaptionFont));
    captionLabel->setTextColor(kGrey);
    captionLabel->setTextAlignment(Qt::AlignHCenter);
    captionLabel->setText(caption);
    // This name is the only way layoutFields tells the caption from the value label; renaming it
    // would lay both labels out as values.
    captionLabel->setObjectName(QStringLiteral("caption"));
    value = new ui::Label(button);
    value->setFont(ui::Font::systemFontOfSize(kValueFont));
    value->setTextColor(valueColour);
    value->setTextAlignment(Qt::AlignHCenter);
    return button;
}

void HeadlineRowCell::configureCell(const HeadlineRecord &model)
{
    _titleLabel->setText(model.title);
    _timeLabel->setText(model.publishTime);
    // Only the first related stock and the first related theme are shown; an empty list shows the
    // none-related text.
    _companyNameLabel->setText(model.stocks.isEmpty() ? card_text::kNoneRelated : model.stocks.first().name);
    _sectorLabel->setText(model.themes.isEmpty() ? card_text::kNoneRelated : model.themes.first().name);
    _percentCountLabel->setText(influenceText(model._id));
}

QString HeadlineRowCell::influenceText(const QString &newsId)
{
    // Read only: the cards scale and tick the entries, the row just shows the current one.
    const core::models::InfluenceMap &map = HeadlineStore::shared().powerMap();
    // An empty id counts as absent without a lookup.
    const auto it = newsId.isEmpty() ? map.cend() : map.constFind(newsId);
    if (it == map.cend())
        return kNoInfluence;
    // For example, an effect of 0.1234 shows as "12.34%".
    return QString::asprintf("%0.2f%%", it->effect * 100);
}

void HeadlineRowCell::resizeEvent(QResizeEvent *event)
{
    ui::TableViewCell::resizeEvent(event);
    // The layout also reads the current height, because the bottom band is placed from it.
    layoutForWidth(width());
}

void HeadlineRowCell::layoutForWidth(qreal w)
{
    const qreal h = height();
    // With a width of 375: the title is 355 wide at y 10, the time sits at y 36, and the fields
    // start at y 68, each 118.33 wide.
    _titleLabel->setFrame(kMargin, kMargin, w - 2 * kMargin, kTitleHeight);
    const qreal timeTop = kMargin + kTitleHeight + kTimeGap;
    _timeLabel->setFrame(kMargin, timeTop, w - 2 * kMargin, kTimeHeight);
    const qreal fieldTop = timeTop + kTimeHeight + kFieldGap;
    const qreal fieldWidth = (w - 2 * kMargin) / kFieldCount;
    layoutFields({_influenceButton.data(), _stockButton.data(), _themeButton.data()}, QPointF(kMargin, fieldTop),
                 QSizeF(fieldWidth, kFieldHeight), kCaptionHeight, kValueGap);
    _underLineView->setFrame(0, h - kBandHeight, w, kBandHeight);
}

void HeadlineRowCell::layoutFields(const QList<ui::Button *> &fields, QPointF origin, QSizeF size,
                                         qreal captionHeight, qreal valueGap)
{
    qreal x = origin.x();
    for (ui::Button *field : fields) {
        field->setFrame(x, origin.y(), size.width(), size.height());
        // Only label children are placed; any other child keeps its frame. The value label takes
        // what remains below the caption and the gap.
        for (QObject *child : field->children()) {
            auto *label = qobject_cast<ui::Label *>(child);
            if (!label)
                continue;
            if (label->objectName() == QLatin1String("caption"))
                label->setFrame(0, 0, size.width(), captionHeight);
            else
                label->setFrame(0, captionHeight + valueGap, size.width(), size.height() - captionHeight - valueGap);
        }
        // Fields abut with no gap, so three of them fill the inner width exactly.
        x += size.width();
    }
}

} // namespace headlines
