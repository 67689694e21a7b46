#pragma once

// Stand-ins for the feature screens that the shell opens. They keep the contract
// the shell relies on (class names, the "alertMessageType" property, a login
// screen's success signal) and let a test drive them.

#include "Platform/Reactive/Signal.h"
#include "Platform/Reactive/Subject.h"
#include "Platform/UI/View.h"
#include "Platform/UI/ViewController.h"

#include <QString>

class QVNAlertMessageListVC : public ui::ViewController {
    Q_OBJECT
    Q_PROPERTY(int alertMessageType READ alertMessageType WRITE setAlertMessageType)

public:
    using ui::ViewController::ViewController;

    [[nodiscard]] int alertMessageType() const { return _type; }
    void setAlertMessageType(int type) { _type = type; }

private:
    int _type = 0;
};

// A subclass still counts as a message list on screen.
class SpecialAlertMessageList : public QVNAlertMessageListVC {
    Q_OBJECT

public:
    using QVNAlertMessageListVC::QVNAlertMessageListVC;
};

class QVNPdfReaderViewController : public ui::ViewController {
    Q_OBJECT

public:
    using ui::ViewController::ViewController;
};

class TestStockScreen : public ui::ViewController {
    Q_OBJECT

public:
    using ui::ViewController::ViewController;

    QString sName;
    QString sCode;
};

class TestLoginScreen : public ui::ViewController {
    Q_OBJECT

public:
    using ui::ViewController::ViewController;

    [[nodiscard]] rx::Signal<rx::Unit> loginSuccessSignal() const { return _success.signal(); }
    // What the real screen does after a login by SMS code or WeChat.
    void succeed() { _success.sendNext(rx::Unit()); }

private:
    rx::Subject<rx::Unit> _success;
};

// The research tab's root: the tab shell asks for a login before showing it.
class QVNAnalyst2ViewController : public ui::ViewController {
    Q_OBJECT

public:
    using ui::ViewController::ViewController;
};
