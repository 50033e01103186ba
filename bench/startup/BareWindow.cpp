// The reference of bench/startup.sh: the least a Qt program does to put one 1028 x 712 window
// on the screen.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle("bare");
    window.resize(1028, 712);
    window.show();
    return app.exec();
}
