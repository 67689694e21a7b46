/*
 * Implements the share sheet. The constructor stores the shared values, adds a centred header and
 * one button per target title, and lays them out in a grid under the header. Each button's click
 * runs shareTo with that button's index, which records the target, logs it and tells the delegate.
 * The picture is held as a variant of image or address, and each accessor returns an empty value
 * when the other alternative is held.
 */
#include "Classes/Component/QVNStockShareView.h"

#include "Classes/Component/ComponentStyle.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/Label.h"

#include <QLoggingCategory>

namespace {

Q_LOGGING_CATEGORY(lcShare, "qm.component.share")

namespace st = component::style;

} // namespace

const QStringList &QVNStockShareView::targetTitles()
{
    // A function-local static, built on the first call. Its order is both the button order and the
    // index that shareTo receives.
    static const QStringList titles{QStringLiteral("微信朋友圈"), QStringLiteral("微信好友"),
                                    QStringLiteral("新浪微博"),   QStringLiteral("QQ好友"),
                                    QStringLiteral("QQ空间"),     QStringLiteral("短信")};
    return titles;
}

QVNStockShareView::QVNStockShareView(const QRectF &frame, const QString &content, const QString &title,
                                     const QString &shareUrl, const ui::Image &shareImage, QWidget *parent)
    : QVNStockShareView(frame, content, title, shareUrl, QVNShareImage(shareImage), parent)
{
}

QVNStockShareView::QVNStockShareView(const QRectF &frame, const QString &content, const QString &title,
                                     const QString &shareUrl, const QVNShareImage &shareImage, QWidget *parent)
    : ui::View(parent)
    , _content(content)
    , _title(title)
    , _shareUrl(shareUrl)
    , _shareImage(shareImage)
{
    setFrame(frame);
    setBackgroundColor(Qt::white);

    _header = new ui::Label(this);
    _header->setText(QStringLiteral("分享到"));
    _header->setFont(ui::Font::systemFontOfSize(st::kShareHeaderFontSize));
    _header->setTextColor(st::kShareTextColor);
    _header->setTextAlignment(Qt::AlignHCenter);

    // Captured instead of this, so a click delivered after the sheet is destroyed is dropped.
    const QPointer<QVNStockShareView> weak(this);
    for (int i = 0; i < targetTitles().size(); ++i) {
        auto *button = new ui::Button(this);
        button->setTitle(targetTitles().at(i));
        button->setTitleColor(st::kShareTextColor);
        button->setTitleFont(ui::Font::systemFontOfSize(st::kShareTargetFontSize));
        // i is captured by value, so each button reports its own index.
        _disposables += button->clicks().subscribe([weak, i](const rx::Unit &) {
            if (weak)
                weak->shareTo(i);
        });
        _targets.append(button);
    }
    layoutSubviews();
}

void QVNStockShareView::setPDelegate(QVNStockShareViewDelgate *delegate)
{
    _delegate = delegate;
    // dynamic_cast yields null for a delegate that is not a QObject. The flag remembers which case
    // applies, so a null _delegateObject later means a destroyed QObject rather than a plain
    // delegate.
    _delegateObject = dynamic_cast<QObject *>(delegate);
    _delegateIsObject = !_delegateObject.isNull();
}

ui::Image QVNStockShareView::shareImage() const
{
    // get_if returns null when the variant holds the address, and a default image is returned
    // then.
    const auto *image = std::get_if<ui::Image>(&_shareImage);
    return image ? *image : ui::Image();
}

QString QVNStockShareView::shareImageUrl() const
{
    const auto *url = std::get_if<QString>(&_shareImage);
    return url ? *url : QString();
}

QList<ui::Button *> QVNStockShareView::targetButtons() const
{
    QList<ui::Button *> buttons;
    // Each QPointer converts to a raw pointer, so a destroyed button appears as a null entry.
    for (const auto &button : _targets)
        buttons.append(button);
    return buttons;
}

void QVNStockShareView::layoutSubviews()
{
    const qreal w = frame().width();
    _header->setFrame(0, 0, w, st::kShareHeaderHeight);
    const qreal cellWidth = w / st::kShareColumns;
    for (int i = 0; i < _targets.size(); ++i) {
        // Items fill a row left to right before the next row starts. With 3 columns, item 4 would
        // sit in row 1, column 1, one kShareRowHeight below the header's bottom.
        const int row = i / st::kShareColumns;
        const int column = i % st::kShareColumns;
        _targets.at(i)->setFrame(column * cellWidth, st::kShareHeaderHeight + row * st::kShareRowHeight, cellWidth,
                                 st::kShareRowHeight);
    }
}

void QVNStockShareView::shareTo(int index)
{
    // value() gives an empty title for an index outside the list.
    _lastSharedTarget = targetTitles().value(index);
    qCInfo(lcShare) << "shared to" << _lastSharedTarget;
    // A delegate that is a QObject is told only while it lives.
    if (_delegate && (!_delegateIsObject || _delegateObject))
        _delegate->shareSuccessClick();
}
