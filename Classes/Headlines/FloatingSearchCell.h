#pragma once

#include "Classes/Core/BaseUI/BaseListCell.h"

namespace core::models { class CodeMatchRecord; }

namespace ui {
class Label;
class View;
}

namespace headlines {

// One row of the floating stock-search list: the stock's name and its code.
class FloatingSearchCell : public core::baseui::BaseListCell {
    Q_OBJECT
public:
    explicit FloatingSearchCell(const QString &reuseIdentifier = {}, QWidget *parent = nullptr);

    void createSubviews() override;
    // Takes a CodeMatchRecord; anything else leaves the row as it was.
    void configureCell(const QVariant &model) override;
    void configureCell(const core::models::CodeMatchRecord &model);

    [[nodiscard]] ui::Label *nameLabel() const { return _nameLabel; }
    [[nodiscard]] ui::Label *codeLabel() const { return _codeLabel; }
    [[nodiscard]] ui::View *underLineView() const { return _underLineView; }

protected:
    void layoutSubviews() override;

private:
    ui::Label *_nameLabel = nullptr;
    ui::Label *_codeLabel = nullptr;
    ui::View *_underLineView = nullptr;
};

} // namespace headlines
