#pragma once

#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/View.h"
#include "Classes/Core/BaseUI/BaseListCell.h"

#include <QPointer>
#include <QVariantMap>

namespace account {

// A list row with a title, a content text and an action text on the right
// ("title", "content", "info").
class AccountInfoCell : public core::baseui::BaseListCell {
    Q_OBJECT
public:
    explicit AccountInfoCell(const QString &reuseIdentifier = {}, QWidget *parent = nullptr);

    void configCell(const QVariantMap &row);

    [[nodiscard]] ui::Label *titleLabel() const { return _title; }
    [[nodiscard]] ui::Label *contentLabel() const { return _content; }
    [[nodiscard]] ui::Label *infoLabel() const { return _info; }

protected:
    void layoutSubviews() override;

private:
    QPointer<ui::Label> _title;
    QPointer<ui::Label> _content;
    QPointer<ui::Label> _info;
    QPointer<ui::ImageView> _icon; // never placed or filled
    QPointer<ui::View> _underline;
};

} // namespace account
