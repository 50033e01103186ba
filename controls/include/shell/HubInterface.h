#pragma once
// The small face of the hub (the converter's ConvertController) that tool windows and dialogs
// use: the shared output folder, the current tool, the run state and the way back to the launch
// window. The hub implements it; tools reach it through gConvertController()
// (GlobalControllers.h). Every call is made on the GUI thread.
#include <QString>

class QWidget;

class HubInterface {
public:
    virtual ~HubInterface() = default;

    // The output folder shared by the converter and every tool; empty when there is none yet
    // (or the stored one has vanished).
    virtual QString destinationFolder() const = 0;
    // Replaces the folder for this run and stores it in the settings (the screen recorder and
    // the tools' own folder choices use it).
    virtual void setDestinationFolder(const QString& folder) = 0;
    // Asks for a folder with the folder panel; true when one was chosen and stored. sender may be
    // null; it is the window the panel belongs to.
    virtual bool SelectDestination(QWidget* sender) = 0;
    // Opens the output folder in the file manager (platform::desktopOpener()).
    virtual void OpenDestination() = 0;

    // Hides the launch window (a tool window took its place); nothing when it is not up.
    virtual void closeLaunchWindow() = 0;
    // Back to the launch window from a tool window (the tool's home button).
    virtual void backHome() = 0;

    // The tool window that is current (FunctionType in ToolTypes.h); 0 while only the launch
    // window is up.
    virtual int currentFunctionType() const = 0;
    virtual void setCurrentFunctionType(int functionType) = 0;

    // True from the start of a converter run until its end was handled; tools refuse to change
    // shared state (the output folder, the converter's list) meanwhile.
    virtual bool isRunning() const = 0;
};
