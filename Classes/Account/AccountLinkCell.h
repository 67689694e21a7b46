#pragma once

#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/View.h"
#include "Classes/Core/BaseUI/BaseListCell.h"

#include <QPointer>
#include <QVariantMap>

namespace account {

// A list row: a title, an optional info text and icon, and a right arrow (hidden on
// the account row). Configured from a row dictionary ("title", "info", "icon", "iconUrl").
class AccountLinkCell : public core::baseui::BaseListCell {
    Q_OBJECT
public:
    static constexpr char kAccountTitle[] = "当前账号";

    explicit AccountLinkCell(const QString &reuseIdentifier = {}, QWidget *parent = nullptr);

    void configCell(const QVariantMap &row, int index);

    [[nodiscard]] ui::Label *titleLabel() const { return _title; }
    [[nodiscard]] ui::Label *infoLabel() const { return _info; }
    [[nodiscard]] ui::ImageView *iconView() const { return _icon; }
    [[nodiscard]] ui::ImageView *arrowView() const { return _arrow; }
    [[nodiscard]] ui::View *underline() const { return _underline; }

protected:
    void layoutSubviews() override;

private:
    QPointer<ui::Label> _title;
    QPointer<ui::Label> _info;
    QPointer<ui::ImageView> _icon;
    QPointer<ui::ImageView> _arrow;
    QPointer<ui::View> _underline;
};

} // namespace account
