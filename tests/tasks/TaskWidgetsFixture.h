#pragma once

#include "kit/Motion.h"
#include "platform/Haptics.h"
#include "store/Store.h"
#include "support/TestStore.h"

#include <QApplication>
#include <QDateTime>
#include <QTest>
#include <QTimeZone>
#include <gtest/gtest.h>

#include <memory>

inline QString u8s(const char* s)
{
    return QString::fromUtf8(s);
}

// A store of its own on a fake clock (Wednesday 12 March 2025, 10:00 in Berlin) for the task
// widgets; haptic taps are recorded and animations are off.
class TaskWidgetsTest : public ::testing::Test, protected TestStore {
protected:
    TaskWidgetsTest()
        : TestStore(berlin(2025, 3, 12, 10, 0))
    {
    }

    void SetUp() override
    {
        Motion::setAnimationsEnabled(false);
        Haptics::setObserver([this](Haptics::Pattern p) { taps.append(p); });
        store = TestStore::open();
    }

    void TearDown() override
    {
        store.reset();
        Haptics::setObserver({});
        Motion::setAnimationsEnabled(true);
    }

    static Moment berlin(int y, int mo, int d, int h, int mi)
    {
        const QDateTime t(QDate(y, mo, d), QTime(h, mi), QTimeZone("Europe/Berlin"));
        return Moment(double(t.toSecsSinceEpoch()));
    }

    void settle()
    {
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
    }

    std::optional<TodoTask> task(const QString& title) const
    {
        for (const TodoTask& t : store->tasks())
            if (t.title == title) return t;
        return std::nullopt;
    }

    TodoTask addTask(const char* title, int priority = 0)
    {
        store->addTask(u8s(title), std::nullopt, std::nullopt, std::nullopt, priority);
        return *task(u8s(title));
    }

    // Clicks the middle of a widget.
    static void click(QWidget* w)
    {
        QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, w->rect().center());
    }

    std::unique_ptr<Store> store;
    QList<Haptics::Pattern> taps;
};
