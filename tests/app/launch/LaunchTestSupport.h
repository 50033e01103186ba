#pragma once
// Shared pieces of the launch tests: the application object and the stand-in hub.
#include "StandInHub.h"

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

using ::StandInHub;

} // namespace launchtest
