#pragma once

#include "Platform/Reactive/Disposable.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/View.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QPointer>

namespace stockdetail {

class F10PageBarDelegate;

// The bar of three page buttons at the top of the F10 tab: "简况", "股本股东", "财务".
// The selected button is blue with dark text, the others grey with light text; a tap
// (also on the selected button) selects it and tells the delegate its tag.
class F10PageBarView : public ui::View {
    Q_OBJECT
public:
    static inline const QColor kBackground{0, 0, 0};
    static inline const QColor kSelectedBackground{73, 127, 255};
    static inline const QColor kSelectedTitle{26, 26, 26};
    static inline const QColor kBackgroundGrey{99, 99, 99};
    static inline const QColor kTitleGrey{234, 234, 234};

    explicit F10PageBarView(const QRectF &frame, QWidget *parent = nullptr);

    // Not retained: a delegate that is a QObject is forgotten when it is destroyed.
    void setPDelegate(F10PageBarDelegate *delegate);
    [[nodiscard]] F10PageBarDelegate *pDelegate() const;

    // The three buttons, tags 0 to 2, and the selected one.
    [[nodiscard]] QList<ui::Button *> buttons() const { return _buttons; }
    [[nodiscard]] ui::Button *allBtn() const { return _allBtn; }

    // Colours the button of `index` as the selected one, telling nobody (a bar made
    // again for a page chosen earlier).
    void showSelection(qint64 index);

    // What a tap on a button does.
    void F10DataClick(ui::Button *sender);

protected:
    void layoutSubviews() override;

private:
    void topView();
    ui::Button *createButtonWithFont(const QFont &font, const QColor &textColor);

    QList<ui::Button *> _buttons;
    QPointer<ui::Button> _allBtn;
    F10PageBarDelegate *_delegate = nullptr;
    QPointer<QObject> _delegateObject;  // set when the delegate is a QObject
    bool _delegateIsObject = false;
    reactive::CompositeDisposable _disposables;  // keep last
};

} // namespace stockdetail
