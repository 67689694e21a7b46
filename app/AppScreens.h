#pragma once

// Hands the shell and the lower feature folders what they may not link themselves:
// one maker per ScreenFactory role and tab root, the monitor and share-sheet makers,
// the login flow's shell services, the shared keyboards' maker and the account's
// profile source. main() calls it once before the application delegate launches;
// tests call it to run the real app with every screen installed.
void installAppScreens();
