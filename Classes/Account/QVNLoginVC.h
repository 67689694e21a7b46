#pragma once

#include "Platform/Reactive/Signal.h"
#include "Platform/Reactive/Subject.h"
#include "Platform/UI/ViewController.h"

// The login screen (phone number and SMS code).
class QVNLoginVC : public ui::ViewController {
    Q_OBJECT

public:
    explicit QVNLoginVC(QObject *parent = nullptr);

    // One value each time a login succeeds; never fails, never completes while the
    // screen lives.
    [[nodiscard]] rx::Signal<rx::Unit> loginSuccessSignal() const { return _loginSuccess.signal(); }

private:
    rx::Subject<rx::Unit> _loginSuccess;
};
