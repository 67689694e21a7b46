/*
 * Draws one headline as a rounded white card and turns its taps into signals. The constructor
 * builds a picture with a rotated ribbon label, a title, a time, a summary and three rows: an
 * influence read-out, a related stock and a related theme. Each tap target sends on its own
 * subject. configureCell() fills these from a HeadlineRecord, while refreshInfluence() and
 * setRandomNumber() update the read-out from the shared store's power map through card_text.
 * layoutSubviews() takes the frames of the large parts from partsFor() and places each row's
 * contents with layoutRow().
 */
#include "Classes/Headlines/HeadlineCardView.h"

#include "Classes/Core/BaseUI/AdaptFont.h"
#include "Classes/Core/Network/UrlTable.h"
#include "Classes/Headlines/CardText.h"
#include "Classes/Headlines/HeadlineStore.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/TapGesture.h"

#include <QFontMetricsF>
#include <QUrl>

#include <cmath>
#include <numbers>

namespace headlines {

namespace {

const QColor kGrey160(160, 160, 160);
const QColor kGrey36(36, 36, 36);
const QColor kOrange(255, 148, 46);
const QColor kBlue(90, 150, 255);
const QString kLoadingImage = QStringLiteral("headline_loading.png");
// Heights designed for a screen 667 high are scaled by screenHeight / 667.
constexpr qreal kDesignHeight = 667;
constexpr qreal kSummaryLineHeight = 25;

ui::Label *makeLabel(QWidget *parent, const QFont &font, const QColor &color, Qt::Alignment alignment,
                     const QString &text = {})
{
    auto *label = new ui::Label(parent);
    label->setFont(font);
    label->setTextColor(color);
    label->setTextAlignment(alignment);
    label->setText(text);
    return label;
}

ui::View *makeLine(QWidget *parent)
{
    auto *line = new ui::View(parent);
    line->setBackgroundColor(kGrey160);
    return line;
}

qreal textWidth(const ui::Label *label)
{
    // Rounded up, so a frame made from this width is never narrower than the text.
    return std::ceil(ui::Label::widthOfText(label->text(), label->font()));
}

} // namespace

HeadlineCardView::Parts HeadlineCardView::partsFor(const QSizeF &size, qreal screenHeight, qreal titleHeight)
{
    const qreal w = size.width();
    // On a 667-high screen a row is 45 high; on an 812-high screen it is about 54.8.
    const qreal rowHeight = 45 / kDesignHeight * screenHeight;
    Parts parts;
    parts.picture = QRectF(10, 15, w - 20, 140 / kDesignHeight * screenHeight);
    // The ribbon starts left of the picture, and the picture clips its subviews, so only the part
    // of the turned label that lies inside the picture shows.
    parts.ribbon = QRectF(-36, 10, 120, 25);
    parts.title = QRectF(10, parts.picture.bottom() + 15, w - 20, titleHeight);
    // The three rows stack up from the bottom edge, with the theme row lowest and the influence
    // row above the stock row.
    parts.themeRow = QRectF(0, size.height() - rowHeight, w, rowHeight);
    parts.stockRow = QRectF(0, parts.themeRow.top() - rowHeight, w, rowHeight);
    parts.influenceRow = QRectF(0, parts.stockRow.top() - rowHeight, w, rowHeight);
    const qreal timeHeight = 12 / kDesignHeight * screenHeight;
    parts.time = QRectF(10, parts.influenceRow.top() - 10 - timeHeight, w - 20, timeHeight);
    const qreal summaryTop = parts.title.bottom();
    // Worked example with a 355 x 500 card, a 667-high screen and a 50-high title: the picture
    // ends at 155, the title spans 170 to 220, the rows start at 365, the time starts at 343, and
    // the summary is 343 - 10 - 220 = 113 high, never below 0.
    parts.summary = QRectF(10, summaryTop, w - 20, qMax<qreal>(0, parts.time.top() - 10 - summaryTop));
    return parts;
}

HeadlineCardView::HeadlineCardView(const QString &reuseIdentifier, QWidget *parent)
    : ui::View(parent)
    , _reuseIdentifier(reuseIdentifier)
{
    _imageView = new ui::ImageView(this);
    _imageView->setContentMode(ui::ImageView::ContentMode::ScaleAspectFill);
    _imageView->setClipsToBounds(true);
    _imageView->setImage(ui::Image::named(kLoadingImage));
    // A child of the picture, so the picture's clipping trims it.
    _markLabel = makeLabel(_imageView, ui::Font::boldSystemFontOfSize(12), Qt::white, Qt::AlignHCenter);
    _markLabel->setBackgroundColor(QColor(255, 0, 0));
    _markLabel->setTransform(QTransform().rotateRadians(-std::numbers::pi / 4));

    _titleLabel = makeLabel(this, core::baseui::adaptiveFont(18), Qt::black, Qt::AlignLeft);
    _titleLabel->setNumberOfLines(0);
    _titleLabel->setLineBreakMode(ui::Label::LineBreakMode::WordWrap);
    _timeLabel = makeLabel(this, core::baseui::adaptiveFont(12), kGrey160, Qt::AlignRight);
    _contentLabel = makeLabel(this, core::baseui::adaptiveFont(15), Qt::black, Qt::AlignLeft);
    _contentLabel->setNumberOfLines(0);
    _contentLabel->setLineHeight(kSummaryLineHeight);
    // Fixed 25-point lines; text that runs past the summary's frame is cut at its tail.
    _contentLabel->setLineBreakMode(ui::Label::LineBreakMode::TruncateTail);

    _influenceButton = new ui::Button(this);
    _influenceCaption =
        makeLabel(_influenceButton, core::baseui::adaptiveFont(15), kGrey160, Qt::AlignHCenter, QStringLiteral("全网影响力"));
    _percentCountLabel = makeLabel(_influenceButton, core::baseui::adaptiveBoldFont(15), kOrange, Qt::AlignHCenter,
                                   QStringLiteral("--"));
    _percentCountLabel->setBackgroundColor(Qt::white);
    _influenceLine = makeLine(_influenceButton);

    _stockButton = new ui::View(this);
    buildRow(_stockRow, _stockButton, QStringLiteral("相关个股"));
    _stockRow.caption->setTextAlignment(Qt::AlignRight);
    _companyNameLabel = makeLabel(_stockButton, core::baseui::adaptiveFont(15), kGrey36, Qt::AlignHCenter,
                                  card_text::kNoneRelated);
    _stockCodeLabel = makeLabel(_stockButton, core::baseui::adaptiveFont(12), kGrey36, Qt::AlignLeft);
    _stockDetailButton = new ui::Button(_stockButton);
    _stockMoreButton = new ui::Button(_stockButton);

    _themeButton = new ui::View(this);
    buildRow(_themeRow, _themeButton, QStringLiteral("相关题材"));
    _sectorLabel = makeLabel(_themeButton, core::baseui::adaptiveFont(15), kGrey36, Qt::AlignHCenter,
                             card_text::kNoneRelated);
    _topicDetailButton = new ui::Button(_themeButton);
    _topicMoreButton = new ui::Button(_themeButton);

    setBackgroundColor(Qt::white);
    setCornerRadius(8);
    setClipsToBounds(true);
    _tap = new ui::TapGesture(this);

    // Each tap target drives its own subject, and none of them sends a value.
    _disposables.add(_tap->actions().subscribe([this](ui::GestureRecognizer *) { _selectCell.sendNext({}); }));
    _disposables.add(_influenceButton->clicks().subscribe([this](reactive::Unit) { _power.sendNext({}); }));
    _disposables.add(_stockDetailButton->clicks().subscribe([this](reactive::Unit) { _stockDetail.sendNext({}); }));
    _disposables.add(_stockMoreButton->clicks().subscribe([this](reactive::Unit) { _relativeStock.sendNext({}); }));
    _disposables.add(_topicDetailButton->clicks().subscribe([this](reactive::Unit) { _topicDetail.sendNext({}); }));
    _disposables.add(_topicMoreButton->clicks().subscribe([this](reactive::Unit) { _relativeTopic.sendNext({}); }));
}

void HeadlineCardView::buildRow(Row &row, ui::View *container, const QString &caption)
{
    row.row = container;
    row.caption = makeLabel(container, core::baseui::adaptiveFont(15), kGrey160, Qt::AlignHCenter, caption);
    row.line = makeLine(container);
    row.more = makeLabel(container, core::baseui::adaptiveFont(12), kBlue, Qt::AlignLeft, QStringLiteral("更多"));
    auto *arrow = new ui::ImageView(container);
    arrow->setImage(ui::Image::named(QStringLiteral("more_hl.png")));
    arrow->setContentMode(ui::ImageView::ContentMode::ScaleAspectFit);
    row.arrow = arrow;
}

void HeadlineCardView::configureCell(const HeadlineRecord *model)
{
    // A null model is stored too, which makes refreshInfluence() and setRandomNumber() return
    // early, but the labels keep their last texts.
    _model = model;
    if (!model)
        return;
    _contentLabel->setText(model->summary);

    const card_text::CardTimes times = card_text::timesOf(model->publishedAt);
    _markLabel->setText(times.ribbon);
    _timeLabel->setText(times.time);
    _titleLabel->setText(model->title);

    // The picture's address is the ImageBase entry, a slash and imgKey, with the loading image
    // shown until it arrives; a record without a key shows only the loading image.
    if (!model->imgKey.isEmpty()) {
        _imageView->setImageWithUrl(QUrl(core::network::UrlTable::at(core::network::UrlTable::ImageBase) + QLatin1Char('/') + model->imgKey),
                                    ui::Image::named(kLoadingImage));
    } else {
        _imageView->setImage(ui::Image::named(kLoadingImage));
    }

    // Only the first stock and the first theme are shown; none of either shows
    // card_text::kNoneRelated.
    if (!model->stocks.isEmpty()) {
        _companyNameLabel->setText(model->stocks.first().name);
        _stockCodeLabel->setText(card_text::stockCodeOf(model->stocks.first().eCode));
    } else {
        _companyNameLabel->setText(card_text::kNoneRelated);
        _stockCodeLabel->setText(QString());
    }
    _sectorLabel->setText(model->themes.isEmpty() ? card_text::kNoneRelated : model->themes.first().name);

    refreshInfluence();
    setNeedsLayout();
}

void HeadlineCardView::refreshInfluence()
{
    if (!_model)
        return;
    _percentCountLabel->setTextColor(kOrange);
    _percentCountLabel->setBackgroundColor(Qt::white);
    const std::optional<QString> readOut =
        card_text::configureInfluence(HeadlineStore::shared().powerMap(), _model->_id);
    // No read-out leaves the label as it was; the plain "--" is set as is, while any other
    // read-out is restyled.
    if (readOut) {
        if (*readOut == QLatin1String("--")) {
            _percentCountLabel->setText(*readOut);
            setNeedsLayout();
        } else {
            mutableAttributedString(*readOut);
        }
    }
}

void HeadlineCardView::setRandomNumber(int n)
{
    if (!_model)
        return;
    // As in refreshInfluence(), no read-out from tickInfluence() leaves the label untouched.
    if (const auto readOut =
            card_text::tickInfluence(HeadlineStore::shared().powerMap(), _model->_id, n))
        mutableAttributedString(*readOut);
}

void HeadlineCardView::mutableAttributedString(const QString &text)
{
    // The text is set together with the ranges that card_text::restyleRanges() gives for a
    // 20-point system font.
    _percentCountLabel->setText(text, card_text::restyleRanges(text, ui::Font::systemFontOfSize(20)));
    // The read-out is framed to its text.
    setNeedsLayout();
}

void HeadlineCardView::layoutSubviews()
{
    const qreal screenHeight = ui::Screen::height();
    const qreal titleWidth = width() - 20;
    // The title is as tall as its wrapped text at the card width less 20, rounded up; partsFor()
    // places the summary below it from that height.
    const qreal titleHeight =
        std::ceil(ui::Label::heightOfText(_titleLabel->text(), _titleLabel->font(), titleWidth));
    const Parts parts = partsFor(bounds().size(), screenHeight, titleHeight);
    _imageView->setFrame(parts.picture);
    _markLabel->setFrame(parts.ribbon);
    _titleLabel->setFrame(parts.title);
    _contentLabel->setFrame(parts.summary);
    _timeLabel->setFrame(parts.time);
    _influenceButton->setFrame(parts.influenceRow);
    _stockButton->setFrame(parts.stockRow);
    _themeButton->setFrame(parts.themeRow);

    const QRectF row = parts.influenceRow;
    const qreal captionWidth = textWidth(_influenceCaption);
    _influenceCaption->setFrame(10, 0, captionWidth, row.height());
    // As wide as its text in its two fonts: it grows with the ticks from its left edge.
    const qreal readOutWidth = _percentCountLabel->sizeThatFits(QSizeF()).width();
    // The read-out sits 50 right of the caption, 24 high and centred vertically: in a 45-high row
    // its top is at 10.5.
    _percentCountLabel->setFrame(_influenceCaption->frame().right() + 50, (row.height() - 24) / 2, readOutWidth, 24);
    // A 0.3-high line runs along the top of the influence row, 1 below its edge.
    _influenceLine->setFrame(0, 1, row.width(), 0.3);

    // The stock row centres a name of scaled height with its code beside it and uses a 0.5-high
    // line; the theme row's name takes the full row height, has no code and uses a 0.3-high line.
    layoutRow(_stockRow, _companyNameLabel, _stockCodeLabel, _stockDetailButton, _stockMoreButton, 0.5, true);
    layoutRow(_themeRow, _sectorLabel, nullptr, _topicDetailButton, _topicMoreButton, 0.3, false);
}

void HeadlineCardView::layoutRow(const Row &row, ui::Label *name, ui::Label *code, ui::Button *detail,
                                ui::Button *more, qreal lineHeight, bool nameCentredVertically)
{
    const QRectF r = row.row->bounds();
    row.caption->setFrame(10, 0, textWidth(row.caption), r.height());
    const qreal nameWidth = textWidth(name);
    // On a 667-high screen a centred name is 15 high; in a 45-high row it starts at 15.
    const qreal nameHeight = nameCentredVertically ? 15 / kDesignHeight * ui::Screen::height() : r.height();
    name->setFrame((r.width() - nameWidth) / 2, (r.height() - nameHeight) / 2, nameWidth, nameHeight);
    qreal detailRight = name->frame().right();
    if (code) {
        const qreal codeWidth = textWidth(code);
        const qreal codeHeight = std::ceil(QFontMetricsF(code->font()).height());
        // The code sits 5 right of the name, with its bottom level with the name's bottom.
        code->setFrame(name->frame().right() + 5, name->frame().bottom() - codeHeight, codeWidth, codeHeight);
        detailRight = code->frame().right();
    }
    // The detail button spans the name and any code over the full row height, and is never
    // narrower than 1.
    detail->setFrame(name->frame().left(), 0, qMax<qreal>(1, detailRight - name->frame().left()), r.height());
    row.line->setFrame(0, 1, r.width(), lineHeight);
    const qreal moreWidth = textWidth(row.more);
    // The more label ends 27 from the right edge, clear of the 16-wide arrow that ends 10 from it:
    // in a 355-wide row the arrow starts at 329.
    row.more->setFrame(r.width() - 27 - moreWidth, 0, moreWidth, r.height());
    row.arrow->setFrame(r.width() - 10 - 16, (r.height() - 16) / 2, 16, 16);
    // The more button runs from the more label to the right edge, so it covers the arrow too.
    more->setFrame(row.more->frame().left(), 0, r.width() - row.more->frame().left(), r.height());
}

} // namespace headlines
