#pragma once

#include "app/AppDelegate.h"
#include "platform/Language.h"
#include "platform/Settings.h"

#include <gtest/gtest.h>

// A test of the program's wiring: the interface in Russian from the source tree's tables and
// alerts shown nowhere (a test may set its own presenter). A fixture that owns a program resets
// it before calling TearDown here, which puts the shared language and presenter back.
class WiringTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        AppLanguage::setTableFolder(QStringLiteral(TAVRINE_SOURCE_DIR "/resources/translations"));
        AppLanguage::shared().setCode(QStringLiteral("ru"));
        AppDelegate::setAlertPresenter([](const QString&, const QString&) {});
    }
    void TearDown() override
    {
        AppDelegate::setAlertPresenter({});
        AppLanguage::setTableFolder(QString());
        AppLanguage::shared().reload(Defaults::standard());
    }
};
