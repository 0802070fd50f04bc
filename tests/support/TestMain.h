#pragma once

#include "platform/Application.h"

#include <QApplication>
#include <QtTest>

// Runs a QtTest class inside the same application set-up as the program:
// our own layout scaling, the design font, the hint delays.
#define SORTIVA_TEST_MAIN(TestClass)                                                               \
    int main(int argc, char** argv)                                                                \
    {                                                                                              \
        platform::PrepareProcess();                                                                \
        QApplication qtApplication(argc, argv);                                                    \
        platform::Application application(qtApplication);                                         \
        application.setTitle(QStringLiteral("Sortiva"));                                           \
        TestClass test;                                                                            \
        QTEST_SET_MAIN_SOURCE_PATH                                                                 \
        return QTest::qExec(&test, argc, argv);                                                    \
    }
