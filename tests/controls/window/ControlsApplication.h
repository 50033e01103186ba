#pragma once
// The one application object of the controls test binary, made before any widget.
#include <QApplication>

namespace controlstest {

struct Application {
    Application() {
        static int argc = 1;
        static char name[] = "controls_tests";
        static char* argv[] = {name, nullptr};
        if (!qApp)
            new QApplication(argc, argv);
    }
};

} // namespace controlstest
