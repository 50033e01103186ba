#pragma once
// The hub joined to the shell: the converter's tiles (101, 102) in the dispatch table, the menu
// bar on the converter window, the menu items that act on the hub, the way back to the launch
// window, the rating prompt after the first batch, and the delegate's first window and file
// dispatch.
class AppDelegate;
class ConvertController;
class LaunchShell;

void attachConverter(LaunchShell& shell, ConvertController& hub, AppDelegate& delegate);
