#pragma once

#include <QJsonObject>

namespace gateway {

class Gateway;

// The maker's HTTP API ("/main", "/influence", "/analyst") and mobile web
// pages ("/m"): the user profile, the page of a post ("/m/page?post=<id>": its title in
// <h1 id="title"> and its text in <p id="text">, MonitorRoutes.h; 404 for an id that
// names no post) and, without "post", a page for web-view tests showing the Cookie header
// it got in <p id="cookie">.
void installMakerRoutes(Gateway &gateway);

// Hex digits of a maker user's "_id".
inline constexpr int kUserIdDigits = 24;
// The made-up profile that "users/me" gives a login token of no account.
QJsonObject makerUserProfile(quint32 seed);

} // namespace gateway
