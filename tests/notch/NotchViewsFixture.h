#pragma once

#include "notch/NotchFixture.h"
#include "store/StoreFixture.h"
#include "support/Berlin.h"

#include "kit/Motion.h"
#include "kit/Theme.h"
#include "notch/NotchController.h"
#include "notch/NotchModel.h"
#include "platform/Haptics.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPainter>
#include <QPointer>
#include <QTest>
#include <QTimeZone>

// A store on a fake clock, with the notch controller and its model made on it: on a fake
// screen, pointer and menus, its delayed work on the fake scheduler, and a plain panel content,
// so the views a test makes are the only notch views there are. The notch is 185 x 32 on a
// real notch. Animations are off unless a test switches them on, so every view shows its final
// state at once; haptic taps and chimes are
// recorded.
class NotchViewsTest : public StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        Motion::setAnimationsEnabled(false);
        for (const char* key : {"notchLocked", "display.mode", "style.aurora", "notchTab"})
            Defaults::standard().remove(QString::fromLatin1(key));
        Haptics::setObserver([this](Haptics::Pattern p) { m_taps << p; });
        // The time-up chime is recorded, not played.
        SystemSound::setPlayer([this](const QString& name) { m_sounds << name; });
        m_screens.list = {plainScreen()};
        m_clock.set(berlin(2025, 3, 10, 10, 0));
        m_store = open();
        makeController(m_scheduler);
    }
    void TearDown() override
    {
        m_controller.reset();
        m_store.reset();
        Haptics::setObserver({});
        SystemSound::setPlayer({});
        Motion::setAnimationsEnabled(true);
        Defaults::standard().remove(QStringLiteral("notchLocked"));
        StoreTest::TearDown();
    }

    // (Re)makes the controller with its delayed work, the once-a-second check among it, on
    // `scheduler`.
    void makeController(Scheduler& scheduler)
    {
        m_controller.reset();
        NotchController::Deps deps{
            m_clock,
            scheduler,
            m_screens,
            m_pointer,
            m_menus,
            [] { return false; },
            [](Store&, NotchModel&, NotchController&) { return new QWidget; },
        };
        m_controller = std::make_unique<NotchController>(*m_store, m_shell, deps);
        model().setNotchSize(QSizeF(185, 32));
        model().setHasNotch(true);
    }

    Store& store() { return *m_store; }
    NotchModel& model() { return m_controller->model(); }
    NotchController& controller() { return *m_controller; }

    // Starts a stopwatch (or, with `planned`, a countdown) now.
    void start(const QString& title = QStringLiteral("Работа"),
               std::optional<QUuid> projectID = std::nullopt,
               std::optional<double> planned = std::nullopt,
               std::optional<QString> emoji = std::nullopt)
    {
        store().start(title, projectID, Given<double>(planned), std::move(emoji));
    }

    // Runs the event loop for `ms` milliseconds of real time.
    static void wait(int ms) { QTest::qWait(ms); }

    FakeScreens m_screens;
    FakePointer m_pointer;
    RecordingMenus m_menus;
    QList<Haptics::Pattern> m_taps;
    QStringList m_sounds;
    std::unique_ptr<Store> m_store;
    Shell m_shell;
    std::unique_ptr<NotchController> m_controller;
};
