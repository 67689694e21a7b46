#pragma once

#include <QObject>

namespace core::baseui {

// The few screens of feature folders that the shell has to recognise on view, though it
// cannot link them: the alert message list (a pushed message of the type it shows is
// stored read, and a push alert's button opens no second list over it), the research
// tab's root (a tap on its tab asks for a login first) and the document reader (the one
// screen that turns with the device).
enum class ScreenRole { Other, AlertMessageList, ResearchTabRoot, DocumentReader };

// Implemented by the screens of those roles, which say here what they are; the shell
// reads it through screenRole().
class HasScreenRole {
public:
    [[nodiscard]] virtual ScreenRole screenRole() const = 0;
    // The message type an alert message list shows; 0 for every other role.
    [[nodiscard]] virtual int alertMessageType() const { return 0; }

protected:
    HasScreenRole() = default;
    HasScreenRole(const HasScreenRole &) = default;
    HasScreenRole &operator=(const HasScreenRole &) = default;
    virtual ~HasScreenRole() = default;
};

// The role `screen` declares, or null (also for a null screen).
[[nodiscard]] inline const HasScreenRole *roleOf(const QObject *screen)
{
    return dynamic_cast<const HasScreenRole *>(screen);
}

// What `screen` is; Other for null and for a screen that declares no role.
[[nodiscard]] inline ScreenRole screenRole(const QObject *screen)
{
    const HasScreenRole *role = roleOf(screen);
    return role ? role->screenRole() : ScreenRole::Other;
}

} // namespace core::baseui
