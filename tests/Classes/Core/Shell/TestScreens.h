#pragma once

// Stand-ins for the feature screens that the shell opens. They keep the contract
// the shell relies on (class names, the "alertMessageType" property, a login
// screen's success signal) and let a test drive them.

#include "Platform/Reactive/Signal.h"
#include "Platform/Reactive/Subject.h"
#include "Platform/UI/View.h"
#include "Platform/UI/ViewController.h"

#include <QString>

namespace alerts {

class MessageListScreen : public ui::ViewController {
    Q_OBJECT
    Q_PROPERTY(int alertMessageType READ alertMessageType WRITE setAlertMessageType)

public:
    using ui::ViewController::ViewController;

    [[nodiscard]] int alertMessageType() const { return _type; }
    void setAlertMessageType(int type) { _type = type; }

private:
    int _type = 0;
};

} // namespace alerts

// A subclass still counts as a message list on screen.
class SpecialAlertMessageList : public alerts::MessageListScreen {
    Q_OBJECT

public:
    using alerts::MessageListScreen::MessageListScreen;
};

namespace stock {

class DocumentReaderScreen : public ui::ViewController {
    Q_OBJECT

public:
    using ui::ViewController::ViewController;
};

} // namespace stock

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
namespace research {

class ResearchTabScreen : public ui::ViewController {
    Q_OBJECT

public:
    using ui::ViewController::ViewController;
};

} // namespace research
