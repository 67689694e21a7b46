#pragma once

#include "Platform/Reactive/Disposable.h"
#include "Platform/UI/AlertAction.h"
#include "Platform/UI/ViewController.h"

#include <QList>
#include <QPointer>
#include <QStringList>

namespace ui {

class Button;
class Label;
class View;

// An alert (a box in the middle) or an action sheet (buttons at the bottom) over a
// dimmed window. Present it like any screen; it leaves the screens below appeared.
// A tap on a button dismisses the alert at once, then runs that action's handler.
class AlertController : public ViewController {
    Q_OBJECT
public:
    enum class Style { Alert, ActionSheet };

    AlertController(const QString &title, const QString &message, Style style = Style::Alert,
                    QObject *parent = nullptr);

    [[nodiscard]] QString message() const { return _message; }
    void setMessage(const QString &message);
    [[nodiscard]] Style preferredStyle() const { return _style; }

    void addAction(const AlertAction &action);
    [[nodiscard]] QList<AlertAction> actions() const { return _actions; }

    // The buttons' titles in the order they are shown (top to bottom, left to right).
    [[nodiscard]] QStringList buttonTitles() const;
    // The button showing `title`, for tests that click it; null when there is none.
    [[nodiscard]] Button *buttonWithTitle(const QString &title);
    // What a click on that button does; false when no button shows `title`.
    bool tapButtonWithTitle(const QString &title);

    // Alerts presented and not yet dismissed, oldest first.
    [[nodiscard]] static QList<AlertController *> visibleAlerts();

protected:
    void loadView() override;

private:
    [[nodiscard]] QList<int> displayOrder() const;
    void rebuild();
    void layoutAlert();
    void handleTap(int actionIndex);

    QString _message;
    Style _style;
    QList<AlertAction> _actions;
    QPointer<View> _box;
    QPointer<View> _cancelBox;
    QPointer<Label> _titleLabel;
    QPointer<Label> _messageLabel;
    QList<QPointer<Button>> _buttons;        // by action index
    QList<QPointer<View>> _separators;
    reactive::CompositeDisposable _buttonDisposables; // keep last
};

} // namespace ui
