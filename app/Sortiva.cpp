#include "platform/Application.h"

#include <QApplication>

int main(int argc, char** argv)
{
    platform::PrepareProcess();
    QApplication qtApplication(argc, argv);
    platform::Application application(qtApplication);
    application.setTitle(QStringLiteral("Sortiva"));
    return 0;
}
