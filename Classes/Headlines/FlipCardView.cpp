/*
 * Builds one card of the flip deck with fixed placeholder content and lays it out from top to
 * bottom. The constructor creates a picture, three labels and three fields, each with a caption
 * and a value. makeField() builds each field as a button that holds two labels with object names
 * and logs its caption when tapped. layoutSubviews() stacks the picture, title, time and wrapped
 * text down from the top. It then hands the three fields to HeadlineRowCell::layoutFields() to
 * place along the bottom edge.
 */
#include "Classes/Headlines/FlipCardView.h"

#include "Classes/Headlines/HeadlineRowCell.h"

#include "Platform/UI/Button.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"

#include <QLoggingCategory>

namespace headlines {

Q_LOGGING_CATEGORY(lcPageViewItem, "qm.headlines.pageviews")

namespace {

constexpr qreal kPictureHeight = 200;
constexpr qreal kSide = 23;
constexpr qreal kFieldMargin = 10;
constexpr qreal kCardFieldHeight = 32;
constexpr qreal kCardCaptionHeight = 12;
const QColor kCaptionGrey(128, 128, 128); // white at 50 %
const QColor kValueYellow(255, 255, 0);

} // namespace

FlipCardView::FlipCardView(ui::View *parent)
    : ui::View(parent)
{
    _imageView = new ui::ImageView(this);
    // The picture comes from a bundled image and is stretched to fill its frame, whatever the
    // image's aspect.
    _imageView->setImage(ui::Image::named(QStringLiteral("eg3.jpg")));
    _imageView->setContentMode(ui::ImageView::ContentMode::ScaleToFill);

    _titleLabel = new ui::Label(this);
    _titleLabel->setFont(ui::Font::systemFontOfSize(16));
    _titleLabel->setTextColor(Qt::white);
    _titleLabel->setTextAlignment(Qt::AlignHCenter);
    _titleLabel->setText(QStringLiteral("头条标题"));

    _timeLabel = new ui::Label(this);
    _timeLabel->setFont(ui::Font::systemFontOfSize(12));
    _timeLabel->setTextColor(Qt::white);
    _timeLabel->setText(QStringLiteral("2016-05-20 09:30"));

    _contentLabel = new ui::Label(this);
    _contentLabel->setFont(ui::Font::systemFontOfSize(14));
    _contentLabel->setTextColor(Qt::white);
    // Zero lines sets no line limit, so the text wraps by word across as many lines as it needs.
    _contentLabel->setNumberOfLines(0);
    _contentLabel->setLineBreakMode(ui::Label::LineBreakMode::WordWrap);
    _contentLabel->setText(QStringLiteral("头条摘要"));

    _influenceButton = makeField(QStringLiteral("全网影响力"), QStringLiteral("--"));
    _stockButton = makeField(QStringLiteral("相关个股"), QStringLiteral("无"));
    _themeButton = makeField(QStringLiteral("相关题材"), QStringLiteral("无"));
}

ui::Button *FlipCardView::makeField(const QString &caption, const QString &value)
{
    auto *button = new ui::Button(this);
    auto *captionLabel = new ui::Label(button);
    // The object names tell the caption and value labels apart inside the button.
    captionLabel->setObjectName(QStringLiteral("caption"));
    captionLabel->setFont(ui::Font::systemFontOfSize(10));
    captionLabel->setTextColor(kCaptionGrey);
    captionLabel->setTextAlignment(Qt::AlignHCenter);
    captionLabel->setText(caption);
    auto *valueLabel = new ui::Label(button);
    valueLabel->setObjectName(QStringLiteral("value"));
    valueLabel->setFont(ui::Font::systemFontOfSize(14));
    valueLabel->setTextColor(kValueYellow);
    valueLabel->setTextAlignment(Qt::AlignHCenter);
    valueLabel->setText(value);
    // The caption is captured by value, so each field logs its own caption; the subscription is
    // kept in _disposables.
    _disposables += button->clicks().subscribe([caption](reactive::Unit) { qCInfo(lcPageViewItem) << "tapped" << caption; });
    return button;
}

void FlipCardView::layoutSubviews()
{
    ui::View::layoutSubviews();
    const qreal w = frame().width();
    const qreal h = frame().height();
    _imageView->setFrame(0, 0, w, kPictureHeight);
    // The title starts 20 below the 200-high picture at 220 and is 16 high; the time follows at
    // 246 and is 10 high; the text starts at 266.
    const qreal titleTop = kPictureHeight + 20;
    _titleLabel->setFrame(kSide, titleTop, w - 2 * kSide, 16);
    const qreal timeTop = titleTop + 16 + 10;
    _timeLabel->setFrame(kSide, timeTop, w - 2 * kSide, 10);
    const qreal contentTop = timeTop + 10 + 10;
    // The fields sit 10 above the bottom edge: in a card 380 high they start at 338.
    const qreal fieldTop = h - 10 - kCardFieldHeight;
    // As tall as its text at that width: the text starts under the time, whatever its length.
    const qreal contentWidth = w - 2 * kSide;
    const qreal contentHeight = _contentLabel->sizeThatFits(QSizeF(contentWidth, QWIDGETSIZE_MAX)).height();
    _contentLabel->setFrame(kSide, contentTop, contentWidth, contentHeight);
    // Three equal columns inside a margin of 10 on each side: a card 290 wide gives columns 90
    // wide.
    const qreal fieldWidth = (w - 2 * kFieldMargin) / 3;
    // The raw buttons are passed in order; the first field starts at (10, fieldTop), and in the
    // example each field is 90 x 32.
    HeadlineRowCell::layoutFields({_influenceButton.data(), _stockButton.data(), _themeButton.data()},
                                        QPointF(kFieldMargin, fieldTop), QSizeF(fieldWidth, kCardFieldHeight),
                                        kCardCaptionHeight, 0);
}

} // namespace headlines
