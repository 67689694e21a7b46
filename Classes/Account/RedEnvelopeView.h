#pragma once

#include "Platform/UI/Button.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "Classes/Component/RedEnvelopeViewDelegate.h"
#include "Classes/Core/BaseUI/BaseView.h"
#include "Platform/Reactive/Disposable.h"

#include <QPointer>

namespace account {

// The red-envelope popup: a white card over the whole screen, inviting the user to add
// the maker's WeChat account. Made with nothing; whoever shows it gives it the dimmed
// background, the screen's frame and the key window as parent. "放弃红包" removes it;
// "添加微信" opens WeChat and leaves it on screen.
class RedEnvelopeView : public core::baseui::BaseView {
    Q_OBJECT
public:
    explicit RedEnvelopeView(QWidget *parent = nullptr);

    // Not owned; a delegate that is a QObject is told only while it lives.
    void setPDelegate(component::RedEnvelopeViewDelegate *delegate);

    [[nodiscard]] ui::View *backView() const { return _backView; }
    [[nodiscard]] ui::ImageView *envelopeImage() const { return _envelope; }
    [[nodiscard]] ui::Label *messageLabel() const { return _message; }
    [[nodiscard]] ui::Button *abandonButton() const { return _abandon; }
    [[nodiscard]] ui::Button *addButton() const { return _add; }

protected:
    void layoutSubviews() override;

private:
    void abandon();
    void addWeChat();
    [[nodiscard]] component::RedEnvelopeViewDelegate *liveDelegate() const;

    component::RedEnvelopeViewDelegate *_delegate = nullptr;
    QPointer<QObject> _delegateObject;
    bool _delegateIsObject = false;
    QPointer<ui::View> _backView;
    QPointer<ui::ImageView> _envelope;
    QPointer<ui::Label> _message;
    QPointer<ui::Button> _abandon;
    QPointer<ui::Button> _add;
    reactive::CompositeDisposable _disposables; // keep last
};

} // namespace account
