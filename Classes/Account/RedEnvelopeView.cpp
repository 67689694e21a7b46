/*
 * Builds the full red-envelope popup: a white card, an envelope image, a message and the two
 * buttons "放弃红包" and "添加微信". Clicks go through reactive::guard, tied to the popup, into abandon
 * and addWeChat. Both reach the delegate only through liveDelegate, which drops a QObject delegate
 * once it has been destroyed. layoutSubviews sizes everything from the screen width and centres
 * the card in the popup's bounds. abandon removes the popup before notifying; addWeChat leaves it
 * up.
 */
#include "Classes/Account/RedEnvelopeView.h"

#include "Classes/Account/AccountSettings.h"
#include "Classes/Account/AccountStyle.h"
#include "Classes/Account/LoginFlow.h"
#include "Platform/Reactive/Guard.h"
#include "Platform/Services/WeChatApi.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Screen.h"

#include <QLoggingCategory>

namespace account {

namespace {

Q_LOGGING_CATEGORY(lcPopup, "qm.account.popup")

const QColor kTextColor{51, 51, 51};
constexpr qreal kCardInset = 80;
constexpr qreal kCardRadius = 8;
constexpr qreal kButtonWidth = 100;
constexpr qreal kButtonHeight = 30;
constexpr qreal kButtonGap = 20;
constexpr qreal kButtonBottom = 40;
constexpr qreal kMessageBelowCentre = 15;
constexpr qreal kMessageHeightRatio = 0.037333332;

} // namespace

RedEnvelopeView::RedEnvelopeView(QWidget *parent)
    : core::baseui::BaseView(parent)
{
    _backView = new ui::View(this);
    _backView->setBackgroundColor(Qt::white);
    _backView->setCornerRadius(kCardRadius);

    // On the popup rather than in the card, so that it can stand out above the card.
    _envelope = new ui::ImageView(this);
    _envelope->setImage(ui::Image::named(QStringLiteral("shareDHB")));

    _message = new ui::Label(this);
    _message->setText(QStringLiteral("加微信 qelvor 即可领取红包"));
    _message->setFont(ui::Font::systemFontOfSize(16));
    _message->setTextColor(kTextColor);
    _message->setTextAlignment(Qt::AlignHCenter);

    _abandon = new ui::Button(this);
    _abandon->setTag(0);
    _abandon->setTitle(QStringLiteral("放弃红包"));
    _abandon->setTitleColor(kTextColor);
    _abandon->setTitleFont(ui::Font::systemFontOfSize(14));
    _abandon->setCornerRadius(5);
    _abandon->setBorderWidth(1);
    _abandon->setBorderColor(kSystemGrey);

    _add = new ui::Button(this);
    _add->setTag(1);
    _add->setTitle(QStringLiteral("添加微信"));
    _add->setTitleColor(Qt::white);
    _add->setTitleFont(ui::Font::systemFontOfSize(14));
    _add->setCornerRadius(5);
    _add->setBackgroundColor(kAccentBlue);

    _disposables += _abandon->clicks().subscribe(reactive::guard(this, [this](const reactive::Unit &) {
        abandon();
    }));
    _disposables += _add->clicks().subscribe(reactive::guard(this, [this](const reactive::Unit &) {
        addWeChat();
    }));
}

void RedEnvelopeView::setPDelegate(component::RedEnvelopeViewDelegate *delegate)
{
    _delegate = delegate;
    _delegateObject = dynamic_cast<QObject *>(delegate);
    // This records whether the delegate was a QObject, so that liveDelegate can tell a destroyed
    // one (a null QPointer) from a plain delegate, which is returned as given.
    _delegateIsObject = !_delegateObject.isNull();
}

component::RedEnvelopeViewDelegate *RedEnvelopeView::liveDelegate() const
{
    // Null when no delegate was set, or when a QObject delegate has since been destroyed.
    return (_delegate && (!_delegateIsObject || _delegateObject)) ? _delegate : nullptr;
}

void RedEnvelopeView::layoutSubviews()
{
    const qreal w = ui::Screen::width();
    const qreal side = w - kCardInset;
    const QPointF centre = bounds().center();
    // The card is a square as wide as the screen less 80, centred in the popup: 375 points gives
    // 295 on each side.
    const QRectF card(centre.x() - side / 2, centre.y() - side / 2, side, side);
    _backView->setFrame(card);
    const qreal envelope = side / 2;
    // The envelope is half the card's side, centred across it, and starts above the card. A side
    // of 295 gives 147.5, with the top at card.top + 42.1 − 73.75, about 31.6 points above the
    // card's top edge.
    _envelope->setFrame(card.center().x() - envelope / 2, card.top() + envelope / 3.5 - envelope / 2, envelope,
                        envelope);
    _message->setFrame(card.left(), card.center().y() + kMessageBelowCentre, side, w * kMessageHeightRatio);
    // Both buttons share this top and mirror each other around the card's centre, with 40 points
    // between them. abandon spans centre − 120 to centre − 20; add spans centre + 20 to centre +
    // 120.
    const qreal buttonTop = card.bottom() - kButtonBottom - kButtonHeight;
    _abandon->setFrame(card.center().x() - kButtonGap - kButtonWidth, buttonTop, kButtonWidth, kButtonHeight);
    _add->setFrame(card.center().x() + kButtonGap, buttonTop, kButtonWidth, kButtonHeight);
}

void RedEnvelopeView::abandon()
{
    // The sender and the delegate are read before removal. The QPointer turns the sender into null
    // if the button is destroyed along the way.
    QPointer<ui::Button> sender = _abandon;
    component::RedEnvelopeViewDelegate *delegate = liveDelegate();
    removeFromSuperview();
    if (delegate)
        delegate->abandonBtnClick(sender);
}

void RedEnvelopeView::addWeChat()
{
    // A missing WeChat app is only logged; registration and the open attempt still run, and a
    // failure to open is logged too.
    if (!services::WeChatApi::isWXAppInstalled())
        qCInfo(lcPopup) << "未安装微信";
    services::WeChatApi::registerApp(LoginFlow::weChatAppId(), QString::fromLatin1(AccountSettings::kWeChatDescription));
    if (!services::WeChatApi::openWXApp())
        qCInfo(lcPopup) << "打开失败";
    // The delegate hears this through abandonBtnClick as well. It tells the two buttons apart by
    // the sender: _add with tag 1, against _abandon with tag 0.
    if (component::RedEnvelopeViewDelegate *delegate = liveDelegate())
        delegate->abandonBtnClick(_add);
}

} // namespace account
