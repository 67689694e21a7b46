#pragma once

#include "Classes/Core/BaseUI/QVNBaseVC.h"
#include "Platform/Reactive/Signal.h"
#include "Platform/Reactive/Subject.h"

// The login screen (phone number and SMS code). Until its form is built it shows
// only the back item, so a user who was sent here can always go back.
class QVNLoginVC : public QVNBaseVC {
    Q_OBJECT

public:
    explicit QVNLoginVC(QObject *parent = nullptr);

    // One value each time a login succeeds; never fails, never completes while the
    // screen lives.
    [[nodiscard]] rx::Signal<rx::Unit> loginSuccessSignal() const { return _loginSuccess.signal(); }

protected:
    void viewDidLoad() override;

private:
    rx::Subject<rx::Unit> _loginSuccess;
};
