/*
 * Supplies a main function for Qt tests that need the program's own application settings.
 */
#pragma once
// QTEST_MAIN with the application set up as the program sets it up.

#include "program/program.h"
#include "runtime/qt/start/application.h"

#include <QApplication>
#include <QTest>

// The application object comes first and the test object last, so the test is built after
// configuration and destroyed before the application.
#define KESTROVEL_QTEST_MAIN(TestObject)                                                           \
    int main(int argc, char** argv) {                                                              \
        QApplication app(argc, argv);                                                              \
        kestrovel::runtime::qt::configureApplication(kestrovel::program::kestrovelDescription());  \
        TestObject test;                                                                           \
        return QTest::qExec(&test, argc, argv);                                                    \
    }
