/*
 * Builds and fills one message row. createSubviews makes the icon, the name label and a
 * MessageBubbleView holding the title, content and time labels, plus a button and, for lists other
 * than price and strategy, a document icon. The list's category, fixed at construction, picks the
 * button's title and whether that icon exists. configureMessage takes every text and colour from
 * MessageRowTexts::make and then asks for layout; layoutSubviews places the labels inside the
 * bubble in bubble coordinates, and the button and icon in row coordinates.
 */
#include "Classes/Alerts/MessageListCell.h"

#include "Classes/Alerts/AlertsStyle.h"
#include "Classes/Alerts/MessageBubbleView.h"
#include "Classes/Core/BaseUI/AdaptFont.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Screen.h"

namespace alerts {

namespace {

const QColor kAccentBlue(90, 150, 255);
constexpr qreal kMessageCellEdge = 10;
constexpr qreal kMessageCellTop = 15;
constexpr qreal kIconSide = 16;
constexpr qreal kNameWidth = 120;
constexpr qreal kContentRightInset = 20;
constexpr qreal kButtonHeight = 12;

// Every label of the row is left aligned; the parent passed in decides whether it sits in the row
// or inside the bubble.
ui::Label *makeLabel(ui::View *parent, const QFont &font, const QColor &color)
{
    auto *label = new ui::Label(parent);
    label->setFont(font);
    label->setTextColor(color);
    label->setTextAlignment(Qt::AlignLeft);
    return label;
}

qreal lineHeightOf(const QFont &font)
{
    // Rounded up so frames fall on whole points: a font 17.4 high gives 18.
    return std::ceil(QFontMetricsF(font).height());
}

} // namespace

MessageListCell::MessageListCell(const QString &reuseIdentifier, int messageType, QWidget *parent)
    : core::baseui::BaseListCell(reuseIdentifier, parent)
    , _messageType(messageType)
{
    setSelectionStyle(SelectionStyle::None);
    setBackgroundColor(Qt::white);
    createSubviews();
}

MessageListCell::~MessageListCell() = default;

reactive::Signal<reactive::Unit> MessageListCell::checkStockDetail() const
{
    return _checkMarketButton->clicks();
}

void MessageListCell::createSubviews()
{
    ui::View *content = contentView();
    _iconImageView = new ui::ImageView(content);
    _nameLabel = makeLabel(content, core::baseui::adaptiveBoldFont(15), kTextGrey);
    _bgView = new MessageBubbleView(QPointF(kArrowX, 0), content);
    _titleLabel = makeLabel(_bgView, core::baseui::adaptiveBoldFont(18), kBodyText);
    _contentLabel = makeLabel(_bgView, core::baseui::adaptiveFont(15), kBodyText);
    _contentLabel->setNumberOfLines(0);
    _contentLabel->setLineBreakMode(ui::Label::LineBreakMode::WordWrap);
    _contentLabel->setLineHeight(kContentLineHeight);
    _timeLabel = makeLabel(_bgView, core::baseui::adaptiveFont(12), kTextGrey);
    _checkMarketButton = new ui::Button(content);
    _checkMarketButton->setTitleColor(kAccentBlue);
    _checkMarketButton->setTitleFont(core::baseui::adaptiveFont(12));
    // Announcement lists, and any other type, fall on the "查看全文" side and get the document icon.
    const bool quoteList = _messageType == core::models::AlertMessageRecord::kTypePrice
                           || _messageType == core::models::AlertMessageRecord::kTypeStrategy;
    _checkMarketButton->setTitle(quoteList ? QStringLiteral("查看行情") : QStringLiteral("查看全文"));
    // _pdfIcon stays null for price and strategy lists, and layoutSubviews checks for that.
    if (!quoteList)
        _pdfIcon = new ui::ImageView(ui::Image::named(QStringLiteral("pdf_icon.png")), content);
}

void MessageListCell::layoutSubviews()
{
    core::baseui::BaseListCell::layoutSubviews();
    const qreal w = bounds().width();
    const qreal h = bounds().height();
    const qreal screenH = ui::Screen::height();

    _iconImageView->setFrame(kMessageCellEdge, kMessageCellTop, kIconSide, kIconSide);
    const qreal nameHeight = lineHeightOf(_nameLabel->font());
    _nameLabel->setFrame(kMessageCellEdge + kIconSide + kMessageCellEdge, kMessageCellTop, kNameWidth, nameHeight);

    // Example with a 375-wide, 200-high row and an 18-high name line: bubbleTop is 15 + 18 + 2 =
    // 35, and the bubble is 355 by 165 at x 10.
    const qreal bubbleTop = kMessageCellTop + nameHeight + 2;
    _bgView->setFrame(kMessageCellEdge, bubbleTop, w - 2 * kMessageCellEdge, h - bubbleTop);
    // Inside the bubble: its left edge is the row's kMessageCellEdge.
    const qreal innerWidth = _bgView->frame().width() - 2 * kMessageCellEdge;
    const qreal titleHeight = lineHeightOf(_titleLabel->font());
    _titleLabel->setFrame(kMessageCellEdge, kMessageCellTop, innerWidth, titleHeight);
    const qreal timeHeight = lineHeightOf(_timeLabel->font());
    // Puts the time's bottom 15 above the row's bottom, converted to bubble coordinates: with a
    // 15-high time line, (200 - 15 - 15) - 35 = 135.
    const qreal timeTop = (h - kMessageCellTop - timeHeight) - bubbleTop;
    _timeLabel->setFrame(kMessageCellEdge, timeTop, innerWidth / 2, timeHeight);
    const qreal contentTop = kMessageCellTop + titleHeight + kMessageCellEdge;
    const qreal contentRight = (w - kContentRightInset) - kMessageCellEdge; // the row's right inset, in the bubble
    // As high as its lines (the label centres its text vertically), so the text starts
    // right under the title; never over the time.
    const qreal contentWidth = qMax<qreal>(0, contentRight - kMessageCellEdge);
    const qreal fitted = _contentLabel->sizeThatFits(QSizeF(contentWidth, 0)).height();
    // The fitted height is capped at the gap down to the time, for example 135 - 47 = 88 with a
    // 22-high title, and never goes below zero, so long text is cut instead of running over the
    // time.
    _contentLabel->setFrame(kMessageCellEdge, contentTop, contentWidth, qBound<qreal>(0, fitted, timeTop - contentTop));

    const qreal buttonBottom = h - kMessageCellTop;
    // Two points of slack over the measured title width.
    const qreal buttonWidth = ui::Label::widthOfText(_checkMarketButton->title(), _checkMarketButton->titleFont()) + 2;
    if (_pdfIcon) {
        // The icon side scales with screen height against kDesignHeight, and the button sits 5 to
        // the left of the icon; both are in row coordinates.
        const qreal side = 16 / kDesignHeight * screenH;
        const qreal iconX = w - kContentRightInset - side;
        _pdfIcon->setFrame(iconX, h - 13 / kDesignHeight * screenH - side, side, side);
        _checkMarketButton->setFrame(iconX - 5 - buttonWidth, buttonBottom - kButtonHeight, buttonWidth, kButtonHeight);
    } else {
        // Without the icon, the button's right edge is 20 from the row's right edge, the same
        // inset the icon uses.
        const qreal right = w - 2 * kMessageCellEdge;
        _checkMarketButton->setFrame(right - buttonWidth, buttonBottom - kButtonHeight, buttonWidth, kButtonHeight);
    }
}

void MessageListCell::configureCell(const QVariant &model)
{
    // A QVariant holding another type yields a default-constructed record.
    configureMessage(model.value<core::models::AlertMessageRecord>());
}

void MessageListCell::configureMessage(const core::models::AlertMessageRecord &message)
{
    const MessageRowTexts row = MessageRowTexts::make(message, _messageType);
    _nameLabel->setText(row.nameText);
    _nameLabel->setTextColor(row.nameColor);
    // Unknown categories give an empty icon name and so an empty image, which clears what a reused
    // cell showed before.
    _iconImageView->setImage(row.iconName.isEmpty() ? ui::Image() : ui::Image::named(row.iconName));
    _titleLabel->setText(row.title);
    _contentLabel->setText(row.content, row.contentRanges);
    _timeLabel->setText(row.timeText);
    // The content label's fitted height depends on the new text, so layout has to run again.
    setNeedsLayout();
}

QString MessageListCell::getKeyStringByPolicyType(int policyType) const
{
    return MessageRowTexts::keyStringByPolicyType(policyType);
}

} // namespace alerts
