#include "Platform/UI/Toast.h"

#include "Platform/UI/DrawText.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/Label.h"

#include <QList>
#include <QPainter>
#include <QPointer>
#include <QTimer>

namespace ui {
namespace {

constexpr qreal kToastFontSize = 15;
constexpr qreal kToastPadding = 12;
constexpr qreal kToastCornerRadius = 6;
// A dark grey box with a light edge: it stands out on a black list as on a white page, and
// its white text reads on it. A black box showed on black only as a gap in a hairline.
const QColor kToastColor(56, 56, 56, 235);
const QColor kToastBorderColor(140, 140, 140);
constexpr qreal kToastBorderWidth = 1;

QList<QPointer<Toast>> &toasts()
{
    static QList<QPointer<Toast>> list;
    return list;
}

} // namespace

Toast::Toast(QWidget *parent, const QString &text)
    : View(parent)
    , _text(text)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setBackgroundColor(kToastColor);
    setCornerRadius(kToastCornerRadius);
    setBorderWidth(kToastBorderWidth);
    setBorderColor(kToastBorderColor);
}

Toast *Toast::show(QWidget *view, const QString &text, double seconds)
{
    if (!view)
        return nullptr;
    auto *toast = new Toast(view, text);
    const QFont font = Font::systemFontOfSize(kToastFontSize);
    const qreal w = Label::widthOfText(text, font) + 2 * kToastPadding;
    const qreal h = Label::heightOfText(text, font, w) + 2 * kToastPadding;
    toast->setFrame((view->width() - w) / 2, (view->height() - h) / 2, w, h);
    toast->QWidget::show();
    toast->raise();
    toasts().append(toast);
    QTimer::singleShot(int(seconds * 1000), toast, [toast] { toast->removeFromSuperview(); });
    return toast;
}

QStringList Toast::visibleTexts()
{
    QStringList texts;
    auto &list = toasts();
    list.removeIf([](const QPointer<Toast> &t) { return !t || t->isHidden(); });
    for (const auto &t : std::as_const(list))
        texts.append(t->text());
    return texts;
}

void Toast::paint(QPainter &painter)
{
    painter.setPen(Qt::white);
    painter.setFont(Font::systemFontOfSize(kToastFontSize));
    drawText(painter, QRectF(bounds()), Qt::AlignCenter | Qt::TextWordWrap, _text);
}

} // namespace ui
