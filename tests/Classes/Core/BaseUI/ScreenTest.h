#pragma once

#include "Platform/UI/Style.h"
#include "Platform/UI/Window.h"
#include "Resources/Resources.h"
#include "tests/support/AppTest.h"
#include "tests/support/Taps.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTest>

#include <memory>

namespace baseui_test {

// A phone window on show, for screens built offscreen and fed by the fixture's gateway.
class ScreenTest : public qmtest::AppTest {
protected:
    void SetUp() override
    {
        qmtest::AppTest::SetUp();
        qmres::init();
        _window = std::make_unique<ui::Window>(ui::style::kDefaultScreenSize);
        _window->makeKeyAndVisible();
    }

    void TearDown() override
    {
        _window.reset();
        flushDeletes();
        qmtest::AppTest::TearDown();
    }

    ui::Window &window() { return *_window; }

    // Runs pending deleteLater calls (removed views, popped screens).
    static void flushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    // Lets queued layouts and paints run.
    static void settle()
    {
        QCoreApplication::processEvents();
        flushDeletes();
    }

    // A real click in the middle of `widget`.
    static void tap(QWidget *widget) { qmtest::tap(widget); }

private:
    std::unique_ptr<ui::Window> _window;
};

} // namespace baseui_test
