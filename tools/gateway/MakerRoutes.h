#pragma once

namespace gw {

class Gateway;

// The maker's HTTP API ("/main", "/influence", "/analyst") and mobile web
// pages ("/m"): the user profile and a page for web-view tests.
void installMakerRoutes(Gateway &gateway);

} // namespace gw
