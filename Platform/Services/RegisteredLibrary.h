#pragma once

#include <QString>

namespace services {

// An outside library that only needs to be told the app's id for this run. Each library
// derives from this with itself as `Library`, which gives it its own registration.
template <typename Library>
class RegisteredLibrary {
public:
    RegisteredLibrary() = delete;

    static bool registerApp(const QString &appId)
    {
        if (appId.isEmpty())
            return false;
        registered() = appId;
        return true;
    }
    [[nodiscard]] static bool isRegistered() { return !registered().isEmpty(); }
    [[nodiscard]] static QString registeredId() { return registered(); }

    // Forgets everything (tests).
    static void reset() { registered().clear(); }

private:
    static QString &registered()
    {
        static QString id;
        return id;
    }
};

} // namespace services
