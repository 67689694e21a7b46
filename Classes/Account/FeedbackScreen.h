/*
 * Declares the feedback form screen: a free-text view above two rows, each made of a background
 * view, a caption label and a text field, with the navigation bar's right button as the submit
 * action. The widgets are held in QPointer fields, which Qt sets to null once a widget is deleted,
 * so each accessor may return nullptr. makeRow builds one row at a vertical offset and fills the
 * three pointers it is handed. showAlert takes a continuation to run after the message.
 */
#pragma once

#include "Platform/UI/Label.h"
#include "Platform/UI/TextField.h"
#include "Platform/UI/TextView.h"
#include "Platform/UI/View.h"
#include "Classes/Core/BaseUI/BaseScreen.h"
#include "Platform/Reactive/Disposable.h"

#include <QPointer>

namespace account {

// The feedback form ("意见反馈"): a free text with an optional name and contact, sent
// to the maker with "提交".
class FeedbackScreen : public core::baseui::BaseScreen {
    Q_OBJECT

public:
    explicit FeedbackScreen(QObject *parent = nullptr);

    void rightButtonClick(ui::View *sender) override;

    [[nodiscard]] ui::TextView *textView() const { return _textView; }
    [[nodiscard]] ui::TextField *nameTextField() const { return _nameTextField; }
    [[nodiscard]] ui::TextField *numberTextField() const { return _numberTextField; }
    [[nodiscard]] ui::Label *nameLabel() const { return _nameLabel; }
    [[nodiscard]] ui::Label *numberLabel() const { return _numberLabel; }

protected:
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;

private:
    void makeRow(qreal top, const QString &caption, QPointer<ui::View> &background, QPointer<ui::Label> &label,
                 QPointer<ui::TextField> &field);
    void showAlert(const QString &message, std::function<void()> then);
    void submitted();

    QPointer<ui::TextView> _textView;
    QPointer<ui::View> _nameBackgroundView;
    QPointer<ui::Label> _nameLabel;
    QPointer<ui::TextField> _nameTextField;
    QPointer<ui::View> _numberBackgroundView;
    QPointer<ui::Label> _numberLabel;
    QPointer<ui::TextField> _numberTextField;
    // A serial disposable, so each new submission's subscription takes the place of the one before
    // it.
    reactive::SerialDisposable _submit;
};

} // namespace account
