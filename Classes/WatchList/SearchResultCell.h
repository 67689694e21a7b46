#pragma once

#include "Classes/Core/BaseUI/BaseListCell.h"
#include "Platform/Reactive/Signal.h"

#include <QPointer>

namespace ui {
class Button;
class Label;
class View;
}

namespace watchlist {

// One result of a search that follows what it finds (stocks here, themes in the theme
// search): name, code, "已加入" when followed, and the button that follows or unfollows.
// A subclass shows its record with showResult() and places the name and code; the
// button, "已加入" (on the code's line) and the line under the row are placed here.
class SearchResultCell : public core::baseui::BaseListCell {
    Q_OBJECT
public:
    explicit SearchResultCell(const QString &reuseIdentifier = {}, QWidget *parent = nullptr);

    // Taps on the follow button; the list subscribes per row in the cell's reuseDisposables().
    [[nodiscard]] reactive::Signal<reactive::Unit> addSignal() const;

    [[nodiscard]] ui::Label *nameLabel() const { return _nameLabel; }
    [[nodiscard]] ui::Label *codeLabel() const { return _codeLabel; }
    [[nodiscard]] ui::Label *hasAddedLabel() const { return _hasAddedLabel; }
    [[nodiscard]] ui::Button *addButton() const { return _addButton; }

protected:
    void showResult(const QString &name, const QString &shownCode, bool hasAdd);
    // Frames of the name and code labels in a row `width` by `height`.
    virtual void layoutTexts(qreal width, qreal height) = 0;
    void layoutSubviews() override;

private:
    QPointer<ui::Label> _nameLabel;
    QPointer<ui::Label> _codeLabel;
    QPointer<ui::Label> _hasAddedLabel;
    QPointer<ui::Button> _addButton;
    QPointer<ui::View> _underLineView;
};

} // namespace watchlist
