#pragma once

// Hands the shell and the lower feature folders what they may not link themselves:
// one maker per ScreenFactory role and tab root, and every service of core::appservices::AppServices
// (login, the account's profile, the push and WeChat keys of the login flow, the share
// sheet and popup, the abnormal-move monitor, the shared keyboards). main() calls it
// once before the application delegate launches; tests call it to run the real app
// with every screen installed.
void installAppScreens();
