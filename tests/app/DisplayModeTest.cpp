/*
 * Tests how the display mode is read from and written to the settings store under the
 * "display.mode" key, and how that mode decides between the tray item and the panel. Reading
 * accepts only a mode's exact raw text. Anything else falls back to auto: a missing key, an empty
 * string, a different case, a leading space or a number. Writing through Settings stores each
 * mode's raw text, and usesMenuBar weighs the chosen mode against whether a tray exists and
 * whether a screen has a notch.
 */
#include "kit/DisplayMode.h"
#include "platform/Defaults.h"
#include "platform/Settings.h"

#include "Printing.h"
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(DisplayMode, StoredTextsAreReadExactly)
{
    struct Case {
        // A null pointer removes the key instead of setting it, so a missing entry is tested
        // beside the empty string.
        const char* stored; // none: missing
        DisplayMode::Case mode;
    };
    const Case cases[] = {
        {"notch", DisplayMode::notch},   {"menuBar", DisplayMode::menuBar},
        {"auto", DisplayMode::auto_},    {nullptr, DisplayMode::auto_},
        {"", DisplayMode::auto_},        {"Notch", DisplayMode::auto_},
        {"menubar", DisplayMode::auto_}, {" notch", DisplayMode::auto_},
    };
    // A fresh file in a temporary folder keeps these reads away from the shared standard defaults.
    QTemporaryDir dir;
    Defaults defaults(dir.filePath(QStringLiteral("settings.json")));
    // One Defaults object serves every case; each case sets or removes the key first, so no case
    // depends on the one before it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "(missing)");
        if (c.stored)
            defaults.set(QStringLiteral("display.mode"), QString::fromUtf8(c.stored));
        else
            defaults.remove(QStringLiteral("display.mode"));
        EXPECT_EQ(DisplayMode::current(defaults).value, c.mode);
    }
    // A stored number is no mode either.
    defaults.set(QStringLiteral("display.mode"), 2);
    EXPECT_EQ(DisplayMode::current(defaults).value, DisplayMode::auto_);

    // Every mode must survive a rawValue to fromRaw round trip.
    for (const DisplayMode& m : DisplayMode::allCases())
        EXPECT_EQ(DisplayMode::fromRaw(m.rawValue()), m);
}

TEST(DisplayMode, EveryModeIsStoredAsItsRawTextAndReadBack)
{
    QTemporaryDir dir;
    Defaults defaults(dir.filePath(QStringLiteral("settings.json")));
    QStringList stored;
    for (const DisplayMode& m : DisplayMode::allCases()) {
        // The assertion stops the loop if a write fails, so nothing is read back from an unwritten
        // key.
        ASSERT_TRUE(Settings::set(defaults, Settings::displayMode, m));
        stored << defaults.object(QStringLiteral("display.mode")).toString();
        EXPECT_EQ(DisplayMode::current(defaults), m);
    }
    // The expected list follows the order of allCases: auto, notch, then menuBar.
    EXPECT_EQ(stored, (QStringList{QStringLiteral("auto"), QStringLiteral("notch"),
                                   QStringLiteral("menuBar")}));
}

TEST(DisplayMode, TheTrayItemIsUsedOnlyWhereATrayCanShowIt)
{
    struct Case {
        DisplayMode::Case mode;
        bool tray;
        bool notchScreen;
        bool menuBar;
    };
    // An explicit choice wins over the screen when a tray exists: menuBar keeps the tray item
    // beside a notch, and notch refuses it without one.
    const Case cases[] = {
        // auto: the tray item, unless a screen has a notch.
        {DisplayMode::auto_, true, false, true},
        {DisplayMode::auto_, true, true, false},
        // Without a tray the panel shows the program, whatever was chosen.
        {DisplayMode::auto_, false, false, false},
        {DisplayMode::menuBar, false, false, false},
        {DisplayMode::menuBar, true, false, true},
        {DisplayMode::menuBar, true, true, true},
        {DisplayMode::notch, true, false, false},
        {DisplayMode::notch, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << DisplayMode{c.mode}.rawValue().toStdString()
                                        << " tray=" << c.tray << " notch=" << c.notchScreen);
        EXPECT_EQ(DisplayMode::usesMenuBar(DisplayMode{c.mode}, c.tray, c.notchScreen), c.menuBar);
    }
}

TEST(DisplayMode, WithoutASystemTrayTheProgramShowsItsPanel)
{
    // The offscreen platform of the tests has no system tray.
    ASSERT_FALSE(DisplayMode::trayAvailable());
    // This uses the shared standard store, so the key is removed again afterwards; without a tray,
    // both the stored and the missing mode give false.
    Defaults::standard().set(QStringLiteral("display.mode"), QStringLiteral("menuBar"));
    EXPECT_FALSE(DisplayMode::usesMenuBar(Defaults::standard()));
    Defaults::standard().remove(QStringLiteral("display.mode"));
    EXPECT_FALSE(DisplayMode::usesMenuBar(Defaults::standard()));
}
