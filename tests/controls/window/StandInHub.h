#pragma once
// A hub that records what the windows ask of it; shared by the control and the launch tests.
#include "shell/HubInterface.h"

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
