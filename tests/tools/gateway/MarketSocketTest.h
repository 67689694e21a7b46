#pragma once

#include "tests/support/AppTest.h"
#include "tests/support/WsTestClient.h"

#include <QJsonObject>

#include <gtest/gtest.h>

// A test with a market-data socket open on the in-process gateway.
class MarketSocketTest : public qmtest::AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        _client.openMarket(gateway());
        ASSERT_TRUE(_client.waitConnected());
    }

    // The gateway makes up the series it answers with when asked: sanitized and beside
    // other work, one answer has taken longer than the usual 5 s.
    static constexpr int kAnswerWaitMs = 30000;

    // Sends one request and returns the next reply that carries `qid`.
    QJsonObject ask(const QString &text, const QString &qid)
    {
        const qsizetype before = _client.messagesFor(qid).size();
        _client.send(text);
        EXPECT_TRUE(_client.waitForMessage([&](const QJsonObject &) { return _client.messagesFor(qid).size() > before; },
                                           kAnswerWaitMs));
        const QList<QJsonObject> replies = _client.messagesFor(qid);
        return replies.size() > before ? replies.constLast() : QJsonObject();
    }

    qmtest::WsTestClient _client;
};
