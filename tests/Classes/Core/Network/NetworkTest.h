#pragma once

#include "Classes/Core/Network/HttpClient.h"
#include "Classes/Core/Network/RequestQueue.h"
#include "tests/support/AppTest.h"
#include "tests/support/TestHelpers.h"

#include <QJsonObject>
#include <QString>

#include <memory>

namespace ui {
class Window;
}

// A test against the fixture's gateway, with a key window for alerts and echo
// routes under each API base:
// "/main/echo", "/influence/echo" and "/analyst/echo" answer any method with
// {"method", "path", "count"}, count being the number of echo calls so far.
class NetworkTest : public qmtest::AppTest {
protected:
    static constexpr int kWaitMs = 5000;
    // The queue's time-out at test scale (a queue starts with 10 s).
    static constexpr std::chrono::milliseconds kShortTimeout{1500};

    void SetUp() override;
    void TearDown() override;
    NetworkTest();
    ~NetworkTest() override;

    static core::network::HttpClient &client() { return core::network::HttpClient::shareRequest(); }
    static core::network::RequestQueue &queue() { return *client().findChild<core::network::RequestQueue *>(); }
    // Absolute address of a gateway path ("/main/echo").
    QString gatewayUrl(const QString &path) { return gateway().baseUrl() + path; }
    // The last request the gateway received for `path`; fails the test when none.
    gateway::LoggedRequest lastRequestFor(const QString &path);
    int requestCountFor(const QString &path);
    // Waits until the client has no request running or waiting, so that every
    // completion, including those that send nothing, has been handled.
    [[nodiscard]] static bool waitUntilIdle();

    int _echoCount = 0;

private:
    std::unique_ptr<ui::Window> _window;
};
