#pragma once

#include "Classes/Core/BaseUI/BaseListCell.h"
#include "Platform/Reactive/Signal.h"
#include "Platform/Reactive/Subject.h"

#include <QPointer>

namespace ui {
class Button;
class Label;
class View;
}

namespace watchlist { // namespace ui

// One match of the stock search: name, code, "已加入" when followed, and the add or
// remove button.
class StockSearchCell : public core::BaseListCell {
    Q_OBJECT
public:
    static constexpr qreal kRowHeight = 50;

    explicit StockSearchCell(const QString &reuseIdentifier = {}, QWidget *parent = nullptr);

    // A CodeMatchRecord.
    void configureCell(const QVariant &model) override;
    // The code shown for a market-prefixed code: what follows the first "SH", else the
    // first "SZ", else the code whole.
    [[nodiscard]] static QString displayCode(const QString &daiMa);

    // Taps on the add button; the list subscribes per row in the cell's reuseDisposables().
    [[nodiscard]] reactive::Signal<reactive::Unit> addSignal() const;

    [[nodiscard]] ui::Label *nameLabel() const { return _nameLabel; }
    [[nodiscard]] ui::Label *codeLabel() const { return _codeLabel; }
    [[nodiscard]] ui::Label *hasAddedLabel() const { return _hasAddedLabel; }
    [[nodiscard]] ui::Button *addButton() const { return _addButton; }

protected:
    void layoutSubviews() override;

private:
    QPointer<ui::Label> _nameLabel;
    QPointer<ui::Label> _codeLabel;
    QPointer<ui::Label> _hasAddedLabel;
    QPointer<ui::Button> _addButton;
    QPointer<ui::View> _underLineView;
};

} // namespace watchlist
