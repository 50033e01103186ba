#pragma once
// The tools library (libquillomar-kinetta-tools.so): the hub, the converter and every tool window,
// with the media libraries under them. The application shows its launch window first and loads
// the library just after that window's first paint, or at once when a tool is asked for sooner,
// so loading the media libraries does not hold up the first sight of the application. The
// library's one entry makes a ToolSet attached to the shell.
#include <QString>
#include <QStringList>

#include <array>

class LaunchShell;

class ToolSet {
public:
    virtual ~ToolSet() = default;
    // Files handed to the application (the command line, a second launch); none: re-open.
    virtual void openFiles(const QStringList& paths) = 0;
    // Makes the windows that are made ahead of their first use (the converter, the player).
    virtual void prepareWindows() = 0;
};

namespace toolset {

// The launch tags the library registers; their tiles open the tool from the first paint on.
inline constexpr std::array<int, 3> kTags = {101, 102, 113};
// The library's file in platform::librariesDir(), and its entry (extern "C").
inline constexpr char kLibraryFile[] = "libquillomar-kinetta-tools.so";
inline constexpr char kEntryName[] = "qk_create_tool_set";
// A ToolSet attached to shell, or null with the reason in error (the sound and event library
// did not start).
using CreateFunction = ToolSet* (*)(LaunchShell* shell, QString* error);

} // namespace toolset
