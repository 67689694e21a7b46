#pragma once

#include "Classes/Core/BaseUI/QVNBaseTableViewCell.h"
#include "Classes/Core/Models/QVNPortifolioThemeModel.h"
#include "Platform/Reactive/Disposable.h"
#include "Platform/Reactive/Signal.h"
#include "Platform/Reactive/Subject.h"

#include <QPointer>

#include <memory>

namespace ui {
class Button;
class Label;
class View;
} // namespace ui

// One row of the theme edit screen: the selection button, name and shown code, and the
// set-top button. Its two signals send the tapped button until the row is reused or
// configured again (they complete then), so the screen subscribes again for each entry
// it shows. The screen, not the row, flips the selection button.
class QVNThemeEditCell : public QVNBaseTableViewCell {
    Q_OBJECT
public:
    static constexpr qreal kRowHeight = 55;

    explicit QVNThemeEditCell(const QString &reuseIdentifier = QStringLiteral("cell"), QWidget *parent = nullptr);
    ~QVNThemeEditCell() override;

    // Name, shown code and the selection button's state from the entry's `selected`.
    void configureCell(const QVNPortifolioThemeModel &entry);

    [[nodiscard]] ui::Button *selectButton() const { return _selectButton; }
    [[nodiscard]] ui::Label *nameLabel() const { return _nameLabel; }
    [[nodiscard]] ui::Label *codeLabel() const { return _codeLabel; }
    [[nodiscard]] ui::Button *setTopButton() const { return _setTopButton; }
    [[nodiscard]] ui::View *underLineView() const { return _underLineView; }

    [[nodiscard]] rx::Signal<ui::Button *> selectSignal() const { return _select->signal(); }
    [[nodiscard]] rx::Signal<ui::Button *> settopSignal() const { return _settop->signal(); }

    void prepareForReuse() override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void layoutSubviewsForWidth(qreal width, qreal height);
    void renewSignals();

    QPointer<ui::Button> _selectButton;
    QPointer<ui::Label> _nameLabel;
    QPointer<ui::Label> _codeLabel;
    QPointer<ui::Button> _setTopButton;
    QPointer<ui::View> _underLineView;
    std::unique_ptr<rx::Subject<ui::Button *>> _select = std::make_unique<rx::Subject<ui::Button *>>();
    std::unique_ptr<rx::Subject<ui::Button *>> _settop = std::make_unique<rx::Subject<ui::Button *>>();
    rx::CompositeDisposable _disposables; // keep last
};
