// A thread waiting for the main thread to build a shared keyboard does not keep the
// process from ending when the application closes before the build ran: it gives up
// with null, and nothing is left waiting (CTest's time-out fails a hang).
#include "Classes/WatchList/SharedKeyboard.h"

#include <QCoreApplication>

#include <atomic>
#include <cstdio>
#include <thread>

namespace {

struct Keyboard {};

} // namespace

int main(int argc, char **argv)
{
    std::atomic<Keyboard *> made{reinterpret_cast<Keyboard *>(1)};
    std::thread waiter;
    {
        QCoreApplication app(argc, argv);
        waiter = std::thread([&made] { made = watchlist::SharedKeyboard<Keyboard>::instance(); });
        while (!watchlist::SharedKeyboard<Keyboard>::isWaitingForMainThread())
            std::this_thread::yield();
        // The application closes without running the queued build.
    }
    waiter.join();
    if (made.load() != nullptr) {
        std::fputs("the waiting thread did not give up with null\n", stderr);
        return 1;
    }
    std::fputs("the waiting thread gave up when the application closed\n", stdout);
    return 0;
}
