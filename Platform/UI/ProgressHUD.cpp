/*
 * Shows a spinning overlay that covers its parent. showHUDAddedTo creates one, sizes it to the
 * parent, starts the spin timer and records it in a static list of guarded pointers; lookups walk
 * that list newest first. Each timer tick turns the ring and repaints only the box. layoutSubviews
 * sizes the box around the ring and the label. An event filter on the parent keeps the overlay at
 * the parent's size until dismiss removes the filter and the overlay.
 */
#include "Platform/UI/ProgressHUD.h"

#include "Platform/UI/Font.h"
#include "Platform/UI/Label.h"

#include <QEvent>
#include <QPainter>
#include <QTimer>

namespace ui {
namespace {

constexpr qreal kRingSize = 37;
constexpr qreal kRingWidth = 3;
constexpr qreal kHudPadding = 20;
constexpr qreal kLabelGap = 8;
constexpr qreal kLabelFontSize = 16;
constexpr qreal kHudCornerRadius = 10;
constexpr int kSpinStepMs = 50;
constexpr int kSpinStepDegrees = 30;
const QColor kHudBoxColor(0, 0, 0, 204);

QList<QPointer<ProgressHUD>> &huds()
{
    // The pointers become null when a HUD is deleted, so dismissed HUDs drop out at the next
    // visibleHUDs() call.
    static QList<QPointer<ProgressHUD>> list;
    return list;
}

} // namespace

ProgressHUD::ProgressHUD(QWidget *parent)
    : View(parent)
    , _label(new Label(this))
    , _spin(new QTimer(this))
{
    _label->setTextColor(Qt::white);
    _label->setFont(Font::boldSystemFontOfSize(kLabelFontSize));
    _label->setTextAlignment(Qt::AlignCenter);
    _label->setHidden(true);
    _spin->setInterval(kSpinStepMs);
    connect(_spin, &QTimer::timeout, this, [this] {
        // Each tick turns the ring 30 degrees, so twelve ticks make a full turn.
        _angle = (_angle + kSpinStepDegrees) % 360;
        setNeedsDisplayInRect(_boxFrame);
    });
    // The parent is dereferenced without a check. The constructor is private, and showHUDAddedTo
    // only calls it after rejecting a null view.
    parent->installEventFilter(this);
}

ProgressHUD *ProgressHUD::showHUDAddedTo(QWidget *view)
{
    if (!view)
        return nullptr;
    auto *hud = new ProgressHUD(view);
    const auto *asView = qobject_cast<const View *>(view);
    // A View's size is used rather than the widget's, the same way eventFilter does.
    const QSize size = asView ? asView->size() : view->size();
    hud->setFrame(0, 0, size.width(), size.height());
    hud->QWidget::show();
    hud->raise();
    hud->_spin->start();
    huds().append(hud);
    return hud;
}

bool ProgressHUD::hideHUDForView(QWidget *view)
{
    ProgressHUD *hud = HUDForView(view);
    if (!hud)
        return false;
    hud->dismiss();
    return true;
}

ProgressHUD *ProgressHUD::HUDForView(QWidget *view)
{
    const QList<ProgressHUD *> shown = visibleHUDs();
    // Walking backwards returns the newest HUD over the view when several are stacked.
    for (auto it = shown.rbegin(); it != shown.rend(); ++it) {
        if ((*it)->parentWidget() == view)
            return *it;
    }
    return nullptr;
}

QList<ProgressHUD *> ProgressHUD::visibleHUDs()
{
    auto &list = huds();
    // Deleted or hidden HUDs are pruned from the stored list itself, not only from the returned
    // copy.
    list.removeIf([](const QPointer<ProgressHUD> &h) { return !h || h->isHidden(); });
    QList<ProgressHUD *> shown;
    for (const auto &h : std::as_const(list))
        shown.append(h);
    return shown;
}

QString ProgressHUD::labelText() const
{
    return _label->text();
}

void ProgressHUD::setLabelText(const QString &text)
{
    _label->setText(text);
    // An empty text hides the label, and layoutSubviews then leaves out the label gap.
    _label->setHidden(text.isEmpty());
    setNeedsLayout();
    // Layout runs at once, so boxFrame() reflects the new text right after the call.
    layoutIfNeeded();
}

void ProgressHUD::dismiss()
{
    _spin->stop();
    if (parentWidget())
        parentWidget()->removeEventFilter(this);
    removeFromSuperview();
}

void ProgressHUD::layoutSubviews()
{
    const QFont font = _label->font();
    const bool hasLabel = !_label->text().isEmpty();
    const qreal labelWidth = hasLabel ? Label::widthOfText(_label->text(), font) : 0;
    // The height is measured at one point wider than the measured text width.
    const qreal labelHeight = hasLabel ? Label::heightOfText(_label->text(), font, labelWidth + 1) : 0;
    // The content is as wide as the label, at least the ring's width, and capped at the view width
    // minus four paddings (never below the ring). A 300-wide view with a 250 label gives min(250,
    // 220) = 220.
    const qreal contentWidth = qMin(qMax(kRingSize, labelWidth), qMax(kRingSize, width() - 4 * kHudPadding));
    const qreal boxWidth = contentWidth + 2 * kHudPadding;
    // Without a label, the box is the ring plus two paddings, 37 + 40 = 77 tall. A label adds the
    // gap and its own height.
    const qreal boxHeight = kRingSize + 2 * kHudPadding + (hasLabel ? kLabelGap + labelHeight : 0);
    _boxFrame = QRectF((width() - boxWidth) / 2, (height() - boxHeight) / 2, boxWidth, boxHeight);
    _label->setFrame(_boxFrame.left() + kHudPadding, _boxFrame.top() + kHudPadding + kRingSize + kLabelGap, contentWidth,
                     labelHeight);
    setNeedsDisplay();
}

void ProgressHUD::paint(QPainter &painter)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(kHudBoxColor);
    painter.drawRoundedRect(_boxFrame, kHudCornerRadius, kHudCornerRadius);
    // The ring is centred across the box and sits one padding below its top.
    const QRectF ring(_boxFrame.center().x() - kRingSize / 2, _boxFrame.top() + kHudPadding, kRingSize, kRingSize);
    QPen pen(Qt::white, kRingWidth, Qt::SolidLine, Qt::RoundCap);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // The ring is inset by the pen width, so the stroke stays inside the ring's square.
    const QRectF arc = ring.adjusted(kRingWidth, kRingWidth, -kRingWidth, -kRingWidth);
    // The start is the negated angle, so the 270-degree arc turns clockwise as _angle grows.
    painter.drawArc(arc, -_angle * 16, 270 * 16);
}

bool ProgressHUD::eventFilter(QObject *watched, QEvent *event)
{
    // The indicator covers its view whatever size the view takes.
    if (watched == parentWidget() && event->type() == QEvent::Resize) {
        // A view's bounds, not its widget, which what it draws past them widens.
        const auto *view = qobject_cast<const View *>(parentWidget());
        const QSize size = view ? view->size() : parentWidget()->size();
        setFrame(0, 0, size.width(), size.height());
    }
    return View::eventFilter(watched, event);
}

} // namespace ui
