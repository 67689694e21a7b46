#pragma once

#include "Classes/Core/BaseUI/BaseListCell.h"
#include "Platform/Reactive/Disposable.h"
#include "Platform/Reactive/Signal.h"
#include "Platform/Reactive/Subject.h"

#include <QPointer>

#include <memory>

namespace ui {
class Button;
class Label;
class View;
}

namespace themes { // namespace ui

// One theme of the theme search: name, code, "已加入" when followed, and the follow
// button.
class ThemeSearchCell : public core::BaseListCell {
    Q_OBJECT
public:
    explicit ThemeSearchCell(const QString &reuseIdentifier = {}, QWidget *parent = nullptr);

    // A ThemeRecord.
    void configureCell(const QVariant &model) override;
    // The code shown for an eCode: what follows the first "B$", else the eCode whole.
    [[nodiscard]] static QString displayCode(const QString &eCode);

    // Taps on the follow button; the list subscribes per row in the cell's reuseDisposables().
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

} // namespace themes
