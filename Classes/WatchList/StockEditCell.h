#pragma once

#include "Classes/Core/BaseUI/BaseListCell.h"
#include "Classes/Core/Models/WatchedStockRecord.h"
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

namespace watchlist { // namespace ui

// One row of the watch-list edit page: the pick button, name and shown code, and the
// set-top button. A tap on the pick button flips it, then the select signal sends it.
// Its two signals send the tapped button until the row is reused or
// configured again (they complete then), so the page subscribes again for each entry
// it shows.
class StockEditCell : public core::baseui::BaseListCell {
    Q_OBJECT
public:
    static constexpr qreal kRowHeight = 55;

    explicit StockEditCell(const QString &reuseIdentifier = QStringLiteral("cell"), QWidget *parent = nullptr);
    ~StockEditCell() override;

    void configureCell(const core::models::WatchedStockRecord &entry);

    [[nodiscard]] ui::Button *selectButton() const { return _selectButton; }
    [[nodiscard]] ui::Label *nameLabel() const { return _nameLabel; }
    [[nodiscard]] ui::Label *codeLabel() const { return _codeLabel; }
    [[nodiscard]] ui::Button *setTopButton() const { return _setTopButton; }
    [[nodiscard]] ui::View *underLineView() const { return _underLineView; }

    // Taps on the pick and set-top buttons; the list subscribes per row in the cell's
    // reuseDisposables(), so a tap reaches only the entry the cell shows now.
    [[nodiscard]] reactive::Signal<ui::Button *> selectSignal() const { return _select.signal(); }
    [[nodiscard]] reactive::Signal<ui::Button *> settopSignal() const { return _settop.signal(); }

protected:
    // Shows an entry's texts and pick state.
    void configureRow(const QString &name, const QString &shownCode, bool selected);
    void resizeEvent(QResizeEvent *event) override;

private:
    void layoutSubviewsForWidth(qreal width, qreal height);

    QPointer<ui::Button> _selectButton;
    QPointer<ui::Label> _nameLabel;
    QPointer<ui::Label> _codeLabel;
    QPointer<ui::Button> _setTopButton;
    QPointer<ui::View> _underLineView;
    reactive::Subject<ui::Button *> _select;
    reactive::Subject<ui::Button *> _settop;
    reactive::CompositeDisposable _disposables; // keep last
};

} // namespace watchlist
