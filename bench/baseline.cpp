// The benchmark's yardstick as a program of its own: the bare window, shown
// until it is closed.

#include "bench/BaselineWindow.h"
#include "platform/Application.h"

#include <QApplication>

int main(int argc, char** argv)
{
    platform::PrepareProcess();
    QApplication application(argc, argv);
    StyleBaselineApplication();
    BaselineWindow window;
    window.show();
    return QApplication::exec();
}
