#include "Classes/Component/ShareSheetView.h"

#include "Classes/Core/AppServices/AppServices.h"
#include "Platform/Reactive/Guard.h"
#include "Platform/Services/ShareKitShare.h"
#include "Platform/UI/AlertAction.h"
#include "Platform/UI/AlertController.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/TapGesture.h"
#include "Platform/UI/Window.h"

#include <QLoggingCategory>
#include <QPainter>

#include <cmath>

namespace component {

namespace {

Q_LOGGING_CATEGORY(lcShare, "qm.component.share")

using ShareKitApi = services::ShareKitShare;

const QColor kTextColor(51, 51, 51);
const QColor kTopLine(160, 160, 160);
const QColor kHeaderLine(200, 200, 200);
const QColor kBackdrop(51, 51, 51, 128);
const QColor kRulesTitle(255, 148, 46);
const QColor kRulesText(244, 244, 244);
const QString kSignature = QStringLiteral("（来自青榕盯盘）");
constexpr qreal kHeaderTop = 1;
constexpr qreal kHeaderHeight = 48;
constexpr qreal kHeaderLineY = 50;
constexpr qreal kRulesButtonSide = 40;
constexpr qreal kTargetGap = 140;
constexpr qreal kLabelGap = 3;
constexpr qreal kLabelHeight = 20;
constexpr qreal kCardWidth = 200;
constexpr qreal kCardHeight = 185;
constexpr qreal kCardInset = 40;

const QStringList &targetImages()
{
    static const QStringList images{QStringLiteral("shareWXPYQ"), QStringLiteral("shareWX"),
                                    QStringLiteral("shareXLWB"),  QStringLiteral("shareQQ"),
                                    QStringLiteral("shareQQKJ"),  QStringLiteral("shareDX")};
    return images;
}

// A delegate that is a QObject is reached only while it lives.
struct ShareDelegateRef {
    ShareSheetDelegate *delegate = nullptr;
    QPointer<QObject> object;
    bool isObject = false;

    [[nodiscard]] ShareSheetDelegate *get() const
    {
        return (delegate && (!isObject || object)) ? delegate : nullptr;
    }
};

void showFailure(const QString &error)
{
    ui::Window *window = ui::Application::sharedApplication().keyWindow();
    ui::ViewController *root = window ? window->rootViewController() : nullptr;
    if (!root) {
        qCWarning(lcShare) << "no screen to show the share failure on";
        return;
    }
    auto *alert = new ui::AlertController(QStringLiteral("分享失败"), error);
    alert->addAction(ui::AlertAction(QStringLiteral("确定"), ui::AlertAction::Style::Cancel));
    alert->setModalPresentationStyle(ui::ViewController::ModalPresentationStyle::OverFullScreen);
    root->presentViewController(alert, true);
}

// The popup after a success, over the key window. Its delegate is the sheet while the
// sheet lives.
ui::View *showPopup(ShareSheetView *sheet)
{
    ui::Window *window = ui::Application::sharedApplication().keyWindow();
    if (!window)
        return nullptr;
    const auto &makePopup = core::appservices::AppServices::shared().makeRedEnvelopePopup;
    ui::View *popup = makePopup ? makePopup(sheet) : nullptr;
    if (!popup)
        return nullptr;
    popup->setBackgroundColor(kBackdrop);
    popup->setFrame(ui::Screen::bounds());
    popup->setCenter(ui::Screen::bounds().center());
    window->addSubview(popup);
    return popup;
}

} // namespace

const QStringList &ShareSheetView::targetTitles()
{
    static const QStringList titles{QStringLiteral("微信朋友圈"), QStringLiteral("微信好友"),
                                    QStringLiteral("新浪微博"),   QStringLiteral("QQ好友"),
                                    QStringLiteral("QQ空间"),     QStringLiteral("短信")};
    return titles;
}

int ShareSheetView::platformOfTag(int tag)
{
    return tag >= 0 && tag <= kSmsTag ? kPlatforms[tag] : kPlatforms[0];
}

ShareSheetView::ShareSheetView(const QRectF &frame, QWidget *parent)
    : ui::View(parent)
{
    setFrame(frame);
    build();
}

ShareSheetView::ShareSheetView(const QRectF &frame, const QString &content, const QString &title,
                                     const QString &shareUrl, const ui::Image &shareImage, QWidget *parent)
    : ShareSheetView(frame, content, title, shareUrl, ShareImage(shareImage), parent)
{
}

ShareSheetView::ShareSheetView(const QRectF &frame, const QString &content, const QString &title,
                                     const QString &shareUrl, const ShareImage &shareImage, QWidget *parent)
    : ui::View(parent)
    , _content(content)
    , _title(title)
    , _shareUrl(shareUrl)
    , _shareImage(shareImage)
{
    setFrame(frame);
    build();
}

void ShareSheetView::build()
{
    setBackgroundColor(Qt::white);

    _header = new ui::Label(this);
    _header->setText(QStringLiteral("分享到微信朋友圈/好友 即获红包"));
    _header->setFont(ui::Font::systemFontOfSize(15));
    _header->setTextColor(kTextColor);
    _header->setTextAlignment(Qt::AlignHCenter);
    _headerImage = new ui::ImageView(this);
    _headerImage->setImage(ui::Image::named(QStringLiteral("shareXHB")));
    _rulesButton = new ui::Button(this);
    // Dark on the white sheet (the white one serves dark bars).
    _rulesButton->setImage(ui::Image::named(QStringLiteral("shareWHDark")));
    _disposables += _rulesButton->clicks().subscribe(reactive::guard(this, [this](const reactive::Unit &) {
        showRules();
    }));

    for (int i = 0; i < targetTitles().size(); ++i) {
        auto *button = new ui::Button(this);
        button->setTag(i);
        button->setBackgroundImage(ui::Image::named(targetImages().at(i)));
        _disposables += button->clicks().subscribe(reactive::guard(this, [this, i](const reactive::Unit &) {
            shareTo(i);
        }));
        _targets.append(button);
        auto *label = new ui::Label(this);
        label->setText(targetTitles().at(i));
        label->setFont(ui::Font::systemFontOfSize(13));
        label->setTextColor(kTextColor);
        label->setTextAlignment(Qt::AlignHCenter);
        _labels.append(label);
    }
    layoutSubviews();
}

void ShareSheetView::setPDelegate(ShareSheetDelegate *delegate)
{
    _delegate = delegate;
    _delegateObject = dynamic_cast<QObject *>(delegate);
    _delegateIsObject = !_delegateObject.isNull();
}

ui::Image ShareSheetView::shareImage() const
{
    const auto *image = std::get_if<ui::Image>(&_shareImage);
    return image ? *image : ui::Image();
}

QString ShareSheetView::shareImageUrl() const
{
    const auto *url = std::get_if<QString>(&_shareImage);
    return url ? *url : QString();
}

QList<ui::Button *> ShareSheetView::targetButtons() const
{
    QList<ui::Button *> buttons;
    for (const auto &button : _targets)
        buttons.append(button);
    return buttons;
}

QList<ui::Label *> ShareSheetView::targetLabels() const
{
    QList<ui::Label *> labels;
    for (const auto &label : _labels)
        labels.append(label);
    return labels;
}

void ShareSheetView::paint(QPainter &painter)
{
    const qreal w = bounds().width();
    painter.fillRect(QRectF(0, 0, w, 1), kTopLine);
    painter.fillRect(QRectF(0, kHeaderLineY, w, 1), kHeaderLine);
}

void ShareSheetView::layoutSubviews()
{
    const qreal w = ui::Screen::width();
    const qreal textWidth = std::ceil(_header->sizeThatFits(QSizeF(bounds().width(), kHeaderHeight)).width());
    const qreal headerLeft = (bounds().width() - textWidth) / 2;
    _header->setFrame(headerLeft, kHeaderTop, textWidth, kHeaderHeight);
    const qreal headerMid = kHeaderTop + kHeaderHeight / 2;
    const QSizeF image = _headerImage->image().isNull() ? QSizeF(20, 20) : _headerImage->image().size();
    _headerImage->setFrame(headerLeft - 10 - image.width(), headerMid - image.height() / 2, image.width(),
                           image.height());
    _rulesButton->setFrame(headerLeft + textWidth, headerMid - kRulesButtonSide / 2, kRulesButtonSide,
                           kRulesButtonSide);

    const qreal gap = (w - kTargetGap) / 5;
    for (int i = 0; i < _targets.size(); ++i) {
        const qreal x = gap + (i % 4) * (gap + kButtonSide);
        const qreal y = (i / 4) * kRowHeight + kRowHeight;
        _targets.at(i)->setFrame(x, y, kButtonSide, kButtonSide);
        const qreal labelWidth = gap + kButtonSide;
        _labels.at(i)->setFrame(x + kButtonSide / 2 - labelWidth / 2, y + kButtonSide + kLabelGap, labelWidth,
                                kLabelHeight);
    }
}

QVariantMap ShareSheetView::shareParameters(int tag) const
{
    const QString content = _content; // a missing body text reads as empty
    if (tag == kSmsTag) {
        return ShareKitApi::smsParameters(QStringLiteral("【%1】%2%3 ").arg(_title, content, _shareUrl) + kSignature,
                                  QStringLiteral("【%1】").arg(_title), {}, {}, {}, ShareKitApi::ContentTypeText);
    }
    if (tag == kWeiboTag) {
        return ShareKitApi::weiboParameters(QStringLiteral("【%1】%2 %3").arg(_title, _shareUrl, content) + kSignature, _title,
                                    QVariant(), _shareUrl, 0, 0, QString(), ShareKitApi::ContentTypeAuto);
    }
    const QVariant picture = std::holds_alternative<QString>(_shareImage)
        ? QVariant(std::get<QString>(_shareImage))
        : QVariant::fromValue(std::get<ui::Image>(_shareImage));
    return ShareKitApi::generalParameters(content, QVariantList{picture}, _shareUrl, _title, ShareKitApi::ContentTypeAuto);
}

void ShareSheetView::shareTo(int tag)
{
    _lastSharedTarget = targetTitles().value(tag, targetTitles().first());
    const int platform = platformOfTag(tag);
    const QVariantMap parameters = shareParameters(tag);
    const bool direct = tag != kWeiboTag;
    if (tag == kSmsTag)
        qCInfo(lcShare) << "sms title" << parameters.value(ShareKitApi::kTitleKey).toString() << "text"
                        << parameters.value(ShareKitApi::kTextKey).toString();

    // The answer may come after the host closed or deleted the sheet: it keeps its own
    // weak references and reaches nothing that is gone.
    const QPointer<ShareSheetView> weak(this);
    const ShareDelegateRef delegate{_delegate, _delegateObject, _delegateIsObject};
    auto handler = [weak, delegate, direct](int state, const QString &error) {
        switch (state) {
        case ShareKitApi::StateSuccess: {
            if (ShareSheetDelegate *target = delegate.get())
                target->shareSuccessClick();
            ui::View *popup = showPopup(weak);
            if (weak)
                weak->_popup = popup;
            qCInfo(lcShare) << "成功";
            break;
        }
        case ShareKitApi::StateFail:
            if (direct)
                showFailure(error);
            else
                qCInfo(lcShare) << "失败";
            break;
        case ShareKitApi::StateCancel:
            qCInfo(lcShare) << "取消";
            break;
        default:
            break;
        }
    };
    if (direct) {
        qCInfo(lcShare) << "share parameters" << parameters;
        ShareKitApi::share(platform, parameters, handler);
    } else {
        ShareKitApi::showShareEditor(platform, parameters, handler);
    }
}

void ShareSheetView::showRules()
{
    if (_baseView)
        return;
    auto *host = qobject_cast<ui::View *>(window());
    if (!host || host == this)
        host = ui::Application::sharedApplication().keyWindow();
    if (!host)
        return;
    _baseView = new ui::View(host);
    _baseView->setFrame(host->bounds());
    _baseView->setBackgroundColor(kBackdrop);
    auto *tap = new ui::TapGesture(_baseView);
    _disposables += tap->actions().subscribe(reactive::guard(this, [this](ui::GestureRecognizer *) {
        hideRules();
    }));

    _ruleView = new ui::View(_baseView);
    _ruleView->setBackgroundColor(Qt::black);
    _ruleView->setCornerRadius(8);
    const QPointF centre = ui::Screen::bounds().center();
    _ruleView->setFrame(centre.x() - kCardWidth / 2, centre.y() - kCardHeight / 2, kCardWidth, kCardHeight);

    auto *title = new ui::Label(_ruleView);
    title->setText(QStringLiteral("领取红包规则"));
    title->setFont(ui::Font::systemFontOfSize(17));
    title->setTextColor(kRulesTitle);
    title->setTextAlignment(Qt::AlignHCenter);
    title->sizeToFit();
    const QSizeF titleSize = title->frame().size();
    title->setFrame((kCardWidth - titleSize.width()) / 2, 20, titleSize.width(), titleSize.height());

    auto *line = new ui::View(_ruleView);
    line->setBackgroundColor(kTopLine);
    line->setFrame(kCardInset / 2, title->frame().bottom() + 15, kCardWidth - kCardInset, 1);

    _rulesText = new ui::Label(_ruleView);
    _rulesText->setText(QStringLiteral("加开发者微信 qelvor 领取红包。\n分享到朋友圈需要有截屏为证，每天限领取一次。"));
    _rulesText->setFont(ui::Font::systemFontOfSize(15));
    _rulesText->setTextColor(kRulesText);
    _rulesText->setTextAlignment(Qt::AlignLeft);
    _rulesText->setNumberOfLines(0);
    _rulesText->setFrame(kCardInset / 2, line->frame().bottom() + 10, kCardWidth - kCardInset, 100);
    _baseView->raise();
}

void ShareSheetView::hideRules()
{
    if (_baseView)
        _baseView->removeFromSuperview();
    _baseView = nullptr;
    _ruleView = nullptr;
    _rulesText = nullptr;
}

} // namespace component
