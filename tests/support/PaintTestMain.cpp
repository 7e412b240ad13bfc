#include "support/TestEnv.h"

#include <QGuiApplication>
#include <gtest/gtest.h>

// The main of the test programs that paint without widgets (PDF pages, images): a QtGui
// application, offscreen, so fonts and images work without a display.
int main(int argc, char** argv)
{
    TestEnv::isolate();
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
