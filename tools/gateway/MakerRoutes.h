#pragma once

#include <QJsonObject>

namespace gateway {

class Gateway;

// The maker's HTTP API ("/main", "/influence", "/analyst") and mobile web
// pages ("/m"): the user profile and a page for web-view tests.
void installMakerRoutes(Gateway &gateway);

// Hex digits of a maker user's "_id".
inline constexpr int kUserIdDigits = 24;
// The made-up profile that "users/me" gives a login token of no account.
QJsonObject makerUserProfile(quint32 seed);

} // namespace gateway
