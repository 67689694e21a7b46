#pragma once

// Stand-ins for the feature screens that the shell opens. They keep the contract
// the shell relies on (the roles and the message type a screen declares, a login
// screen's success signal) and let a test drive them. Their class names are their own:
// the shell goes by the declared role alone.

#include "Classes/Core/BaseUI/ScreenRole.h"
#include "Platform/Reactive/Signal.h"
#include "Platform/Reactive/Subject.h"
#include "Platform/UI/View.h"
#include "Platform/UI/ViewController.h"

#include <QString>

class TestMessageList : public ui::ViewController, public core::baseui::HasScreenRole {
    Q_OBJECT

public:
    using ui::ViewController::ViewController;

    [[nodiscard]] core::baseui::ScreenRole screenRole() const override { return core::baseui::ScreenRole::AlertMessageList; }
    [[nodiscard]] int alertMessageType() const override { return _type; }
    void setAlertMessageType(int type) { _type = type; }

private:
    int _type = 0;
};

// A subclass still counts as a message list on screen.
class SpecialAlertMessageList : public TestMessageList {
    Q_OBJECT

public:
    using TestMessageList::TestMessageList;
};

// The real list's class name without its role: not a message list to the shell.
namespace alerts {

class MessageListScreen : public ui::ViewController {
    Q_OBJECT

public:
    using ui::ViewController::ViewController;

    [[nodiscard]] int alertMessageType() const { return 11; }
};

} // namespace alerts

class TestDocumentReader : public ui::ViewController, public core::baseui::HasScreenRole {
    Q_OBJECT

public:
    using ui::ViewController::ViewController;

    [[nodiscard]] core::baseui::ScreenRole screenRole() const override { return core::baseui::ScreenRole::DocumentReader; }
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

    [[nodiscard]] reactive::Signal<reactive::Unit> loginSuccessSignal() const { return _success.signal(); }
    // What the real screen does after a login by SMS code or WeChat.
    void succeed() { _success.sendNext(reactive::Unit()); }

private:
    reactive::Subject<reactive::Unit> _success;
};

// The research tab's root: the tab shell asks for a login before showing it.
class TestResearchRoot : public ui::ViewController, public core::baseui::HasScreenRole {
    Q_OBJECT

public:
    using ui::ViewController::ViewController;

    [[nodiscard]] core::baseui::ScreenRole screenRole() const override { return core::baseui::ScreenRole::ResearchTabRoot; }
};

// The real root's class name without its role: a tab like any other to the shell.
namespace research {

class ResearchTabScreen : public ui::ViewController {
    Q_OBJECT

public:
    using ui::ViewController::ViewController;
};

} // namespace research
