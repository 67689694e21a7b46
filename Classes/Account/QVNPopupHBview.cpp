/*
 * A popup with a white rounded card, a message and one "放弃红包" button. The constructor makes all
 * three direct children of the popup. It subscribes to the button's clicks through a QPointer, so
 * a click that arrives after the popup is gone does nothing. layoutSubviews places the parts from
 * the screen width, and abandon removes the popup and then tells the delegate set by setPDelegate.
 */
#include "Classes/Account/QVNPopupHBview.h"

#include "Platform/UI/Button.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Screen.h"

namespace {

const QColor kTextColor{51, 51, 51};
constexpr qreal kCardInset = 80;
constexpr qreal kCardRadius = 8;
constexpr qreal kButtonWidth = 100;
constexpr qreal kButtonHeight = 30;
constexpr qreal kButtonGap = 20;
constexpr qreal kButtonBottom = 40;

} // namespace

QVNPopupHBview::QVNPopupHBview(QWidget *parent)
    : QVNBaseView(parent)
{
    _backView = new ui::View(this);
    _backView->setBackgroundColor(Qt::white);
    _backView->setCornerRadius(kCardRadius);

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
    _abandon->setBorderColor(QColor(142, 142, 147));
    const QPointer<QVNPopupHBview> weak(this);
    _disposables += _abandon->clicks().subscribe([weak](const rx::Unit &) {
        if (weak)
            weak->abandon();
    });
}

void QVNPopupHBview::setPDelegate(QVNPopupHBviewDelgate *delegate)
{
    _delegate = delegate;
    // This records whether the delegate was a QObject. If it was, a null QPointer later marks it
    // as destroyed. A delegate that is not a QObject is used as given.
    _delegateObject = dynamic_cast<QObject *>(delegate);
    _delegateIsObject = !_delegateObject.isNull();
}

void QVNPopupHBview::layoutSubviews()
{
    const qreal w = ui::Screen::width();
    const qreal side = w - kCardInset;
    const QPointF centre = bounds().center();
    // The card is a square as wide as the screen less 80, centred in the popup: on a
    // 375-point-wide screen it is 295 points on each side.
    const QRectF card(centre.x() - side / 2, centre.y() - side / 2, side, side);
    _backView->setFrame(card);
    // The label's height follows the screen width: 375 gives about 14 points.
    const qreal lineHeight = w * 0.037333332;
    _message->setFrame(card.left(), card.center().y() + 15, side, lineHeight);
    // The button's right edge sits 20 points left of the card's centre, and its bottom 40 points
    // above the card's bottom.
    _abandon->setFrame(card.center().x() - kButtonGap - kButtonWidth, card.bottom() - kButtonBottom - kButtonHeight,
                       kButtonWidth, kButtonHeight);
}

void QVNPopupHBview::abandon()
{
    // The sender and the delegate are read before the popup is removed. The sender is a QPointer,
    // so the delegate gets null if the button has been destroyed by then.
    QPointer<ui::Button> sender = _abandon;
    QVNPopupHBviewDelgate *delegate = (_delegate && (!_delegateIsObject || _delegateObject)) ? _delegate : nullptr;
    removeFromSuperview();
    if (delegate)
        delegate->abandonBtnClick(sender);
}
