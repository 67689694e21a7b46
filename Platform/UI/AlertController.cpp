/*
 * Builds alert and action-sheet views by hand on an overlay the size of the screen. Actions keep
 * insertion order, and displayOrder() maps them to screen order. Once the view is loaded,
 * rebuild() recreates every label, separator and button whenever the message or the actions
 * change, then layoutAlert() places them. Buttons and separators are stored by action index, not
 * by position. A tap goes to handleTap(), and a file-wide registry of QPointers lets
 * visibleAlerts() find presented alerts.
 */
#include "Platform/UI/AlertController.h"

#include "Platform/UI/Button.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/Style.h"
#include "Platform/UI/View.h"

namespace ui {

namespace {

// Every constructed alert is appended here. Destroyed ones turn null and are dropped in
// visibleAlerts().
QList<QPointer<AlertController>> &registry()
{
    static QList<QPointer<AlertController>> alerts;
    return alerts;
}

// A one-pixel image in `color`, set as the highlighted background of every button.
Image solidImage(const QColor &color)
{
    QImage image(1, 1, QImage::Format_ARGB32_Premultiplied);
    image.fill(color);
    return Image(image);
}

} // namespace

AlertController::AlertController(const QString &title, const QString &message, Style style, QObject *parent)
    : ViewController(parent)
    , _message(message)
    , _style(style)
{
    setTitle(title);
    setModalPresentationStyle(ModalPresentationStyle::OverFullScreen);
    registry().append(this);
}

void AlertController::setMessage(const QString &message)
{
    _message = message;
    // Does nothing until the view is loaded, because loadView() builds from the current state.
    rebuild();
}

void AlertController::addAction(const AlertAction &action)
{
    _actions.append(action);
    rebuild();
}

// Only the first Cancel action is moved; later Cancel actions keep their place. For example, [OK,
// Cancel] as an Alert gives [1, 0], and [A, Cancel, B] gives [0, 2, 1] in either style.
QList<int> AlertController::displayOrder() const
{
    QList<int> order;
    int cancel = -1;
    for (int i = 0; i < _actions.size(); ++i) {
        if (_actions.at(i).style() == AlertAction::Style::Cancel && cancel < 0)
            cancel = i;
        else
            order.append(i);
    }
    if (cancel >= 0) {
        // Two alert buttons sit side by side with the cancel one on the left; otherwise
        // the cancel button comes last.
        if (_style == Style::Alert && _actions.size() == 2)
            order.prepend(cancel);
        else
            order.append(cancel);
    }
    return order;
}

QStringList AlertController::buttonTitles() const
{
    QStringList titles;
    for (int index : displayOrder())
        titles.append(_actions.at(index).title());
    return titles;
}

Button *AlertController::buttonWithTitle(const QString &title)
{
    // view() loads the view if needed so _buttons is filled. The index check covers a button that
    // was not built.
    view();
    for (int index : displayOrder()) {
        if (_actions.at(index).title() == title && index < _buttons.size())
            return _buttons.at(index);
    }
    return nullptr;
}

bool AlertController::tapButtonWithTitle(const QString &title)
{
    Button *button = buttonWithTitle(title);
    // Follows handleTap()'s rule: a disabled button or an alert that is not presented gives false
    // and runs nothing.
    if (!button || !button->isEnabled() || !presentingViewController())
        return false;
    button->sendActionsForTap();
    return true;
}

QList<AlertController *> AlertController::visibleAlerts()
{
    auto &alerts = registry();
    // Null entries are removed first, so the dereference below never meets a destroyed alert.
    alerts.removeIf([](const QPointer<AlertController> &a) { return a.isNull(); });
    QList<AlertController *> shown;
    for (const auto &alert : std::as_const(alerts)) {
        if (alert->presentingViewController())
            shown.append(alert);
    }
    return shown;
}

void AlertController::loadView()
{
    // The overlay is given layoutAlert() as its layout callback and covers the whole screen with
    // the dim color.
    auto *overlay = new LayoutView([this] { layoutAlert(); });
    overlay->setFrame(Screen::bounds());
    overlay->setBackgroundColor(style::kAlertDimColor);
    setView(overlay);
    rebuild();
}

void AlertController::rebuild()
{
    View *overlay = viewIfLoaded();
    if (!overlay)
        return;
    // Old subscriptions go first, so a button about to be replaced no longer reaches handleTap().
    _buttonDisposables.dispose();
    // An action's handler may rebuild this alert while the tapped button is still
    // delivering the tap: the old boxes are hidden now and deleted later.
    for (View *box : {_box.data(), _cancelBox.data()}) {
        if (box)
            box->removeFromSuperview();
    }
    _box = nullptr;
    _cancelBox = nullptr;
    _titleLabel = nullptr;
    _messageLabel = nullptr;
    _buttons.clear();
    _separators.clear();

    const bool sheet = _style == Style::ActionSheet;
    // The main box and the sheet's cancel box share this look.
    const auto makeBox = [overlay] {
        auto *box = new View(overlay);
        box->setBackgroundColor(style::kAlertBoxColor);
        box->setCornerRadius(style::kAlertCornerRadius);
        box->setClipsToBounds(true);
        return box;
    };
    _box = makeBox();
    const QString heading = title();
    if (!heading.isEmpty()) {
        _titleLabel = new Label(heading, _box);
        _titleLabel->setNumberOfLines(0);
        _titleLabel->setLineBreakMode(Label::LineBreakMode::WordWrap);
        _titleLabel->setTextAlignment(Qt::AlignHCenter);
        _titleLabel->setTextColor(style::kAlertTextColor);
        // A sheet's title uses the smaller message size.
        _titleLabel->setFont(sheet ? Font::boldSystemFontOfSize(style::kAlertMessageFontSize)
                                   : Font::boldSystemFontOfSize(style::kAlertTitleFontSize));
    }
    if (!_message.isEmpty()) {
        _messageLabel = new Label(_message, _box);
        _messageLabel->setNumberOfLines(0);
        _messageLabel->setLineBreakMode(Label::LineBreakMode::WordWrap);
        _messageLabel->setTextAlignment(Qt::AlignHCenter);
        _messageLabel->setTextColor(style::kAlertTextColor);
        _messageLabel->setFont(Font::systemFontOfSize(style::kAlertMessageFontSize));
    }

    // Both lists are sized to the action count and filled by action index, so the entries of
    // displayOrder() index straight into them.
    _buttons.resize(_actions.size());
    _separators.resize(_actions.size());
    const Image highlight = solidImage(style::kAlertHighlightColor);
    for (int index : displayOrder()) {
        const AlertAction &action = _actions.at(index);
        const bool cancel = action.style() == AlertAction::Style::Cancel;
        View *parent = _box;
        // In a sheet, every Cancel-style button goes into one separate box. An alert keeps all
        // buttons in the main box.
        if (sheet && cancel) {
            if (!_cancelBox)
                _cancelBox = makeBox();
            parent = _cancelBox;
        }
        auto *separator = new View(parent);
        separator->setBackgroundColor(style::kAlertSeparatorColor);
        _separators[index] = separator;
        auto *button = new Button(parent);
        button->setTitle(action.title());
        button->setTitleColor(action.style() == AlertAction::Style::Destructive ? style::kAlertDestructiveColor
                                                                                : style::kAlertActionColor);
        const qreal size = sheet ? style::kSheetButtonFontSize : style::kAlertButtonFontSize;
        button->setTitleFont(cancel ? Font::boldSystemFontOfSize(size) : Font::systemFontOfSize(size));
        button->setBackgroundImage(highlight, Button::State::Highlighted);
        _buttons[index] = button;
        // Captures the action index, not the action, so handleTap() looks the action up when
        // tapped. The disposables field is declared last, so it is destroyed first and drops these
        // subscriptions before the rest of the alert goes.
        _buttonDisposables += button->clicks().subscribe([this, index](const reactive::Unit &) { handleTap(index); });
    }
    layoutAlert();
}

// Places everything with a running y. With neither title nor message, y stays 0, which hides the
// first separator and, in a sheet, can hide the whole main box.
void AlertController::layoutAlert()
{
    View *overlay = viewIfLoaded();
    if (!overlay || !_box)
        return;
    const QRectF area = overlay->bounds();
    const bool sheet = _style == Style::ActionSheet;
    // A sheet spans the overlay minus a margin on each side, while an alert has a fixed width.
    const qreal width = sheet ? area.width() - 2 * style::kSheetMargin : style::kAlertWidth;
    const qreal textWidth = width - 2 * style::kAlertPadding;
    const qreal buttonHeight = sheet ? style::kSheetButtonHeight : style::kAlertButtonHeight;

    qreal y = 0;
    if (_titleLabel || _messageLabel) {
        y = style::kAlertTitleTop;
        if (_titleLabel) {
            const qreal h = Label::heightOfText(_titleLabel->text(), _titleLabel->font(), textWidth);
            _titleLabel->setFrame(style::kAlertPadding, y, textWidth, h);
            y += h;
        }
        if (_messageLabel) {
            if (_titleLabel)
                y += style::kAlertTextSpacing;
            const qreal h = Label::heightOfText(_messageLabel->text(), _messageLabel->font(), textWidth);
            _messageLabel->setFrame(style::kAlertPadding, y, textWidth, h);
            y += h;
        }
        y += style::kAlertTextBottom;
    }

    const QList<int> order = displayOrder();
    // Only a two-button alert is side by side. For example, a width of 270 gives halves of 135:
    // the first button's separator is the horizontal line on top and the second's is the vertical
    // line between them.
    const bool sideBySide = !sheet && order.size() == 2;
    qreal cancelY = 0;
    for (int position = 0; position < order.size(); ++position) {
        const int index = order.at(position);
        Button *button = _buttons.value(index);
        View *separator = _separators.value(index);
        if (!button || !separator)
            continue;
        // Buttons in the cancel box stack from 0 in that box's own coordinates, with no
        // separators.
        const bool inCancelBox = button->parentWidget() == _cancelBox.data() && _cancelBox;
        if (inCancelBox) {
            separator->hide();
            button->setFrame(0, cancelY, width, buttonHeight);
            cancelY += buttonHeight;
        } else if (sideBySide) {
            const qreal half = width / 2;
            if (position == 0)
                separator->setFrame(0, y, width, style::kHairline);
            else
                separator->setFrame(half, y, style::kHairline, buttonHeight);
            // position times half puts button 0 at x 0 and button 1 at x half.
            button->setFrame(position * half, y, half, buttonHeight);
        } else {
            separator->setHidden(y == 0);
            separator->setFrame(0, y, width, style::kHairline);
            button->setFrame(0, y, width, buttonHeight);
            y += buttonHeight;
        }
    }
    // The side-by-side row adds its height once, after both buttons.
    if (sideBySide)
        y += buttonHeight;

    if (!sheet) {
        // The alert box is centered. For example, an area of 375x667 with y 150 and width 270 puts
        // it at (52.5, 258.5).
        _box->setFrame((area.width() - width) / 2, (area.height() - y) / 2, width, y);
        return;
    }
    // A sheet stacks up from the bottom margin: first the cancel box, then the gap, then the main
    // box.
    qreal bottom = area.height() - style::kSheetMargin;
    if (_cancelBox) {
        _cancelBox->setFrame(style::kSheetMargin, bottom - cancelY, width, cancelY);
        bottom -= cancelY + style::kSheetCancelGap;
    }
    _box->setFrame(style::kSheetMargin, bottom - y, width, y);
    // Hides the main box when it holds nothing, as in a sheet with only Cancel actions and no
    // text.
    _box->setHidden(y == 0);
}

void AlertController::handleTap(int actionIndex)
{
    if (!presentingViewController() || actionIndex < 0 || actionIndex >= _actions.size())
        return; // a second tap while the alert goes away does nothing
    // Copied, so the handler still runs even if _actions changes after the dismissal.
    const std::function<void()> handler = _actions.at(actionIndex).handler();
    // Dismissed before the handler runs, so the handler finds this alert no longer presented.
    dismissViewControllerAnimated(false);
    if (handler)
        handler();
}

} // namespace ui
