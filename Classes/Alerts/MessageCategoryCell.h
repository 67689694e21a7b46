#pragma once

#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "Classes/Core/BaseUI/BaseListCell.h"

#include <QPointer>

namespace alerts {

// A category row of the message centre: icon, title, arrow and a hairline. 50 high.
class MessageCategoryCell : public core::baseui::BaseListCell {
    Q_OBJECT
public:
    static constexpr qreal kRowHeight = 50;
    static inline const QString kIdentifier = QStringLiteral("cell");

    explicit MessageCategoryCell(const QString &reuseIdentifier = kIdentifier, QWidget *parent = nullptr);

    // Takes a row dictionary: the image named by "icon", the text of "title".
    void configureCell(const QVariant &model) override;

    [[nodiscard]] ui::ImageView *iconImageView() const { return _iconImageView; }
    [[nodiscard]] ui::Label *titleLabel() const { return _titleLabel; }
    [[nodiscard]] ui::ImageView *rightArrowImageView() const { return _rightArrowImageView; }
    [[nodiscard]] ui::View *underline() const { return _underline; }

protected:
    void layoutSubviews() override;

private:
    void createSubviews() override;

    QPointer<ui::ImageView> _iconImageView;
    QPointer<ui::Label> _titleLabel;
    QPointer<ui::ImageView> _rightArrowImageView;
    QPointer<ui::View> _underline;
};

} // namespace alerts
