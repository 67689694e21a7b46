#pragma once

#include "Classes/Core/BaseUI/BaseListCell.h"

class QVNSearchStockModel;

namespace ui {
class Label;
class View;
}

// One row of the floating stock-search list: the stock's name and its code.
class QVNFloatingCell : public QVNBaseTableViewCell {
    Q_OBJECT
public:
    explicit QVNFloatingCell(const QString &reuseIdentifier = {}, QWidget *parent = nullptr);

    void createSubviews() override;
    // Takes a QVNSearchStockModel; anything else leaves the row as it was.
    void configureCell(const QVariant &model) override;
    void configureCell(const QVNSearchStockModel &model);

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
