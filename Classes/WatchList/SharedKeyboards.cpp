/*
 * Keeps at most one live keyboard pair through a weak pointer. hold() hands out the current pair,
 * or makes one on the main thread. The destructor runs when the last shared_ptr goes.
 */
#include "Classes/WatchList/SharedKeyboards.h"

#include <QCoreApplication>
#include <QThread>
#include <QtDebug>

namespace watchlist {

namespace {

std::weak_ptr<SharedKeyboards> &current()
{
    static std::weak_ptr<SharedKeyboards> keyboards;
    return keyboards;
}

} // namespace

std::shared_ptr<SharedKeyboards> SharedKeyboards::hold()
{
    const QCoreApplication *app = QCoreApplication::instance();
    if (!app || QThread::currentThread() != app->thread()) {
        qWarning().noquote() << "keyboards: asked for off the main thread; none made";
        return nullptr;
    }
    // lock() succeeds while any hold lives, so every holder shares one pair.
    if (std::shared_ptr<SharedKeyboards> keyboards = current().lock())
        return keyboards;
    std::shared_ptr<SharedKeyboards> keyboards(new SharedKeyboards());
    current() = keyboards;
    return keyboards;
}

bool SharedKeyboards::exist()
{
    return !current().expired();
}

SharedKeyboards::SharedKeyboards()
    : _numberPad(new NumberPadView())
    , _letterKeyboard(new LetterKeyboardView())
{
}

SharedKeyboards::~SharedKeyboards()
{
    // A window that docks one of them watches it and lets go when it is deleted.
    delete _letterKeyboard.data();
    // data() is null for a widget already deleted by a parent, and deleting null does nothing.
    delete _numberPad.data();
}

} // namespace watchlist
