#pragma once

#include "Platform/Foundation/UserDefaults.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QTemporaryDir>

#include <vector>

// Gives each test its own QUILLMERE_HOME, with the standard store opened there,
// and no address overrides; puts the environment back afterwards.
class FoundationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(_home.isValid());
        for (const char *name : kVariables) {
            _saved.push_back({name, qgetenv(name), qEnvironmentVariableIsSet(name)});
            qunsetenv(name);
        }
        qputenv("QUILLMERE_HOME", _home.path().toUtf8());
        foundation::UserDefaults::resetStandard();
    }

    void TearDown() override
    {
        for (const auto &saved : _saved) {
            if (saved.wasSet)
                qputenv(saved.name, saved.value);
            else
                qunsetenv(saved.name);
        }
    }

    QString homePath() const { return _home.path(); }

private:
    static constexpr const char *kVariables[] = {"QUILLMERE_HOME", "QUILLMERE_SERVER",
                                                 "QUILLMERE_API_BASE", "QUILLMERE_TEST_SECRET"};
    struct Saved {
        const char *name;
        QByteArray value;
        bool wasSet;
    };
    QTemporaryDir _home;
    std::vector<Saved> _saved;
};
