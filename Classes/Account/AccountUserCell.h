#pragma once

#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/View.h"
#include "Classes/Core/BaseUI/BaseListCell.h"

#include <QPointer>

namespace account {

// A user row: avatar, "昵称" and a placeholder account number, and a right arrow. It
// has no configuration; nothing in the app uses it.
class AccountUserCell : public core::baseui::BaseListCell {
    Q_OBJECT
public:
    static constexpr char kPlaceholderAccount[] = "138****0000";

    explicit AccountUserCell(const QString &reuseIdentifier = {}, QWidget *parent = nullptr);

    [[nodiscard]] ui::ImageView *iconView() const { return _icon; }
    [[nodiscard]] ui::Label *nameLabel() const { return _name; }
    [[nodiscard]] ui::Label *accountLabel() const { return _account; }
    [[nodiscard]] ui::ImageView *arrowView() const { return _arrow; }

protected:
    void layoutSubviews() override;

private:
    QPointer<ui::ImageView> _icon;
    QPointer<ui::Label> _name;
    QPointer<ui::Label> _account;
    QPointer<ui::ImageView> _arrow;
    QPointer<ui::View> _underline;
};

} // namespace account
