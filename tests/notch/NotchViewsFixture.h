#pragma once

#include "store/StoreFixture.h"

#include "kit/Motion.h"
#include "kit/Theme.h"
#include "notch/NotchController.h"
#include "notch/NotchModel.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPainter>
#include <QPointer>
#include <QTest>
#include <QTimeZone>

// A Berlin wall time (the tests run in that zone).
inline Moment berlin(int y, int mo, int d, int h, int mi, int s = 0)
{
    const QDateTime t(QDate(y, mo, d), QTime(h, mi, s), QTimeZone("Europe/Berlin"));
    return Moment(double(t.toSecsSinceEpoch()));
}

// A store on a fake clock, with the notch controller and its model made on it. Animations are
// off unless a test switches them on, so every view shows its final state at once.
class NotchViewsTest : public StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        Motion::setAnimationsEnabled(false);
        Defaults::standard().remove(QStringLiteral("notchLocked"));
        m_clock.set(berlin(2025, 3, 10, 10, 0));
        m_store = open();
        m_controller = std::make_unique<NotchController>(*m_store);
    }
    void TearDown() override
    {
        m_controller.reset();
        m_store.reset();
        Motion::setAnimationsEnabled(true);
        Defaults::standard().remove(QStringLiteral("notchLocked"));
        StoreTest::TearDown();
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

    std::unique_ptr<Store> m_store;
    std::unique_ptr<NotchController> m_controller;
};
