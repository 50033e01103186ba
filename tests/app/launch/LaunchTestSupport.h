#pragma once
// Shared pieces of the launch tests: the application object and a stand-in hub.
#include "shell/HubInterface.h"

#include <QApplication>
#include <QStringList>

namespace launchtest {

// Makes the one application object of the test binary before any widget.
struct Application {
    Application() {
        static int argc = 1;
        static char name[] = "launch_tests";
        static char* argv[] = {name, nullptr};
        if (!qApp)
            new QApplication(argc, argv);
    }
};

class StandInHub final : public HubInterface {
public:
    QString destinationFolder() const override { return {}; }
    void setDestinationFolder(const QString&) override {}
    bool SelectDestination(QWidget*) override { return false; }
    void OpenDestination() override {}
    void closeLaunchWindow() override { ++closeLaunchCalls; }
    void backHome() override {}
    int currentFunctionType() const override { return functionType; }
    void setCurrentFunctionType(int type) override { functionType = type; }
    bool isRunning() const override { return running; }

    int functionType = 0;
    int closeLaunchCalls = 0;
    bool running = false;
};

} // namespace launchtest
