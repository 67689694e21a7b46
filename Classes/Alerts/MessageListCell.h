#pragma once

#include "Classes/Alerts/MessageBubbleView.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "Classes/Alerts/MessageRowTexts.h"
#include "Classes/Core/BaseUI/BaseListCell.h"
#include "Platform/Reactive/Signal.h"

#include <QPointer>

namespace alerts {

// One message of a message list: the category's icon and label above a speech bubble
// holding the title, the content (coloured part, 25-point lines), the time and the
// button ("查看行情", or "查看全文" with the document icon). 200 points high.
class MessageListCell : public core::baseui::BaseListCell {
    Q_OBJECT
public:
    static constexpr qreal kRowHeight = 200;
    static constexpr qreal kContentLineHeight = 25;
    static constexpr qreal kArrowX = 30;
    static inline const QString kIdentifier = QStringLiteral("cell");

    // initWithStyle:reuseIdentifier:messageType: the list's category, fixed for the cell.
    MessageListCell(const QString &reuseIdentifier, int messageType, QWidget *parent = nullptr);
    ~MessageListCell() override;

    [[nodiscard]] int messageType() const { return _messageType; }
    // Takes a AlertMessageRecord.
    void configureCell(const QVariant &model) override;
    void configureMessage(const core::models::AlertMessageRecord &message);
    // The button's taps. A data source subscribes into reuseDisposables(), so the taps of
    // a message end when the cell shows another one.
    [[nodiscard]] reactive::Signal<reactive::Unit> checkStockDetail() const;
    [[nodiscard]] QString getKeyStringByPolicyType(int policyType) const;

    [[nodiscard]] MessageBubbleView *bgView() const { return _bgView; }
    [[nodiscard]] ui::ImageView *iconImageView() const { return _iconImageView; }
    [[nodiscard]] ui::Label *nameLabel() const { return _nameLabel; }
    [[nodiscard]] ui::Label *titleLabel() const { return _titleLabel; }
    [[nodiscard]] ui::Label *contentLabel() const { return _contentLabel; }
    [[nodiscard]] ui::Label *timeLabel() const { return _timeLabel; }
    [[nodiscard]] ui::Button *checkMarketButton() const { return _checkMarketButton; }
    // Null in cells of categories 11 and 21.
    [[nodiscard]] ui::ImageView *pdfIcon() const { return _pdfIcon; }

protected:
    void layoutSubviews() override;

private:
    void createSubviews() override;

    int _messageType = 0;
    QPointer<MessageBubbleView> _bgView;
    QPointer<ui::ImageView> _iconImageView;
    QPointer<ui::Label> _nameLabel;
    QPointer<ui::Label> _titleLabel;
    QPointer<ui::Label> _contentLabel;
    QPointer<ui::Label> _timeLabel;
    QPointer<ui::Button> _checkMarketButton;
    QPointer<ui::ImageView> _pdfIcon;
};

} // namespace alerts
