#pragma once

#include "tools/gateway/Gateway.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <gtest/gtest.h>

#include <memory>

class QTemporaryDir;

namespace qmtest {

// Base fixture of tests that run app code: each test gets its own
// QUILLMERE_HOME (an empty temporary folder) and its own gateway on a free
// loopback port, named to the app by QUILLMERE_SERVER ("127.0.0.1:PORT").
// Both are set before the test body runs and removed after it; the variables'
// earlier values come back.
//
// The fixture's gateway does not tick by itself, so prices change only when
// the test calls gateway().tick() (or sets a tick interval).
class AppTest : public ::testing::Test
{
protected:
    AppTest();
    ~AppTest() override;

    void SetUp() override;
    void TearDown() override;

    gateway::Gateway &gateway() { return *_gateway; }
    QString home() const;

private:
    struct SavedVariable
    {
        const char *name;
        bool wasSet;
        QByteArray value;
    };
    void setVariable(const char *name, const QByteArray &value);
    void restoreVariables();

    std::unique_ptr<QTemporaryDir> _home;
    std::unique_ptr<gateway::Gateway> _gateway;
    QList<SavedVariable> _saved;
};

} // namespace qmtest
