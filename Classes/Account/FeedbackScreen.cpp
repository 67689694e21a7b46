/*
 * Collects user feedback. viewDidLoad builds a large editable text area and two labelled one-line
 * fields for a contact name and number, and the right bar button sends all three texts through
 * UserProfileStore. A loading view covers the request. On success an alert appears whose button
 * pops the screen; on failure only the loading view is removed. An empty main text is refused with
 * an alert before any request is made.
 */
#include "Classes/Account/FeedbackScreen.h"

#include "Classes/Account/AccountStyle.h"
#include "Classes/Account/UserProfileStore.h"
#include "Classes/Core/BaseUI/AdaptFont.h"
#include "Platform/Reactive/Guard.h"
#include "Platform/UI/AlertAction.h"
#include "Platform/UI/AlertController.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/TextField.h"
#include "Platform/UI/TextView.h"

#include <QLoggingCategory>

namespace account {

namespace {

Q_LOGGING_CATEGORY(lcFeedback, "qm.account.feedback")

const QColor kFeedbackBackground(30, 31, 43);
const QColor kTextBackground(32, 39, 65);
const QColor kRowBackground(68, 68, 68);
const QColor kLightGrey(211, 211, 211);
constexpr qreal kFeedbackInset = 10;
constexpr qreal kTextHeight = 200;
constexpr qreal kFeedbackRowHeight = 33;

} // namespace

FeedbackScreen::FeedbackScreen(QObject *parent)
    : core::baseui::BaseScreen(parent)
{
}

void FeedbackScreen::viewDidLoad()
{
    core::baseui::BaseScreen::viewDidLoad();
    setTitle(QStringLiteral("意见反馈"));
    view()->setBackgroundColor(kFeedbackBackground);
    setBackNavigationItem();
    setRightNavigationItemBarTitle(QStringLiteral("提交"), kAccentBlue);

    const qreal w = ui::Screen::width();
    _textView = new ui::TextView(view());
    _textView->setFrame(kFeedbackInset, kFeedbackInset, w - 2 * kFeedbackInset, kTextHeight);
    _textView->setCornerRadius(8);
    _textView->setClipsToBounds(true);
    _textView->setBackgroundColor(kTextBackground);
    _textView->setTextColor(Qt::white);
    _textView->setFont(core::baseui::adaptiveFont(18));
    _textView->setEditable(true);

    makeRow(_textView->frame().bottom() + 20, QStringLiteral("联系人: "), _nameBackgroundView, _nameLabel,
            _nameTextField);
    // Each row is placed under the one above it: with the text area ending at 210, the name row
    // starts at 230 and the number row at 230 + 33 + 10 = 273.
    makeRow(_nameBackgroundView->frame().bottom() + 10, QStringLiteral("联系方式: "), _numberBackgroundView,
            _numberLabel, _numberTextField);
}

// Creates the row's views and hands them back through the reference parameters, which fills the
// caller's member pointers.
void FeedbackScreen::makeRow(qreal top, const QString &caption, QPointer<ui::View> &background,
                            QPointer<ui::Label> &label, QPointer<ui::TextField> &field)
{
    const qreal w = ui::Screen::width();
    background = new ui::View(view());
    background->setBackgroundColor(kRowBackground);
    background->setFrame(kFeedbackInset, top, w - 2 * kFeedbackInset, kFeedbackRowHeight);

    label = new ui::Label(background);
    label->setText(caption);
    label->setTextColor(kTextGrey);
    label->setFont(core::baseui::adaptiveFont(18));
    label->sizeToFit();
    const QSizeF size = label->frame().size();
    // The caption is centred vertically inside the 33-high row.
    label->setFrame(kFeedbackInset, (kFeedbackRowHeight - size.height()) / 2, size.width(), size.height());

    field = new ui::TextField(background);
    const qreal left = label->frame().right() + kFeedbackInset;
    // The field fills the rest of the row: a 355-wide row with a 60-wide caption gives left = 10 +
    // 60 + 10 = 80 and a 275-wide field.
    field->setFrame(left, 0, background->frame().width() - left, kFeedbackRowHeight);
    field->setTextColor(kTextGrey);
    field->setFont(core::baseui::adaptiveFont(13));
    field->setPlaceholder(QStringLiteral("非必填"));
    field->setPlaceholderColor(kLightGrey);
}

void FeedbackScreen::viewDidAppear(bool animated)
{
    core::baseui::BaseScreen::viewDidAppear(animated);
    // Focus moves to the main text once the screen is visible, so typing can start at once.
    _textView->becomeFirstResponder();
}

void FeedbackScreen::rightButtonClick(ui::View *)
{
    // Only an exactly empty text is refused: whitespace alone counts as feedback.
    if (_textView->text().isEmpty()) {
        showAlert(QStringLiteral("反馈内容不能为空！"), {});
        return;
    }
    showLoadingViewWithMessage(QStringLiteral("正在提交中..."));
    // All three inputs give up focus while the request runs.
    _textView->resignFirstResponder();
    _nameTextField->resignFirstResponder();
    _numberTextField->resignFirstResponder();
    // The optional contact fields are sent even when they are empty.
    const QVariantMap params{{QStringLiteral("mobile"), _numberTextField->text()},
                             {QStringLiteral("name"), _nameTextField->text()},
                             {QStringLiteral("content"), _textView->text()}};
    // The new subscription takes the place of any earlier submission's subscription in _submit.
    _submit.set(UserProfileStore::shared().userFeedbackWithParams(params).subscribe(
        reactive::guard(this, [this](const QJsonObject &) {
            submitted();
        }),
        // The form stays as it was, texts included, so it can be sent again.
        reactive::guard(this, [this](const reactive::Error &) {
            hideLoadingView();
        })));
}

void FeedbackScreen::submitted()
{
    hideLoadingView();
    qCInfo(lcFeedback) << "用户反馈提交成功！";
    // Only the alert's button leaves the screen, and it pops the screen only when a navigation
    // controller holds it.
    showAlert(QStringLiteral("提交成功！"), reactive::guard(this, [this] {
        if (navigationController())
            navigationController()->popViewControllerAnimated(true);
    }));
}

void FeedbackScreen::showAlert(const QString &message, std::function<void()> then)
{
    auto *alert = new ui::AlertController(QString(), message);
    // A single cancel-style button runs then; the empty-text alert passes an empty function.
    alert->addAction(ui::AlertAction(QStringLiteral("确定"), ui::AlertAction::Style::Cancel, std::move(then)));
    alert->setModalPresentationStyle(ui::ViewController::ModalPresentationStyle::OverFullScreen);
    presentViewController(alert, true);
}

} // namespace account
