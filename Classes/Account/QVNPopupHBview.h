#pragma once

#include "Classes/Core/BaseUI/QVNBaseView.h"
#include "Platform/Reactive/Disposable.h"

#include <QPointer>

namespace ui {
class Button;
class Label;
} // namespace ui

class QVNPopupHBview;

// Told when one of the popup's buttons was tapped.
class QVNPopupHBviewDelgate {
public:
    virtual ~QVNPopupHBviewDelgate() = default;
    virtual void abandonBtnClick(ui::Button *sender) { Q_UNUSED(sender); }
};

// The red-envelope popup: a white card over the whole screen, inviting the user to add
// the maker's WeChat account. Made with nothing; whoever shows it gives it the dimmed
// background, the screen's frame and the key window as parent.
//
// This is the least of the popup: the card, its line and the "放弃红包" button, which
// removes the popup and tells the delegate. The account feature completes the picture and
// "添加微信".
class QVNPopupHBview : public QVNBaseView {
    Q_OBJECT
public:
    explicit QVNPopupHBview(QWidget *parent = nullptr);

    // Not owned; a delegate that is a QObject is told only while it lives.
    void setPDelegate(QVNPopupHBviewDelgate *delegate);

    [[nodiscard]] ui::View *backView() const { return _backView; }
    [[nodiscard]] ui::Label *messageLabel() const { return _message; }
    [[nodiscard]] ui::Button *abandonButton() const { return _abandon; }

protected:
    void layoutSubviews() override;

private:
    void abandon();

    QVNPopupHBviewDelgate *_delegate = nullptr;
    QPointer<QObject> _delegateObject;
    bool _delegateIsObject = false;
    QPointer<ui::View> _backView;
    QPointer<ui::Label> _message;
    QPointer<ui::Button> _abandon;
    rx::CompositeDisposable _disposables; // keep last
};
