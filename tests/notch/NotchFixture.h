#pragma once

#include "kit/ColorPanelBridge.h"
#include "kit/Shell.h"
#include "notch/NotchController.h"
#include "notch/NotchMenus.h"
#include "notch/NotchModel.h"
#include "notch/NotchPanel.h"
#include "notch/NotchSources.h"
#include "notch/SystemSound.h"
#include "platform/Clock.h"
#include "platform/Defaults.h"
#include "platform/Haptics.h"
#include "platform/Language.h"
#include "platform/Scheduler.h"
#include "store/Store.h"
#include "support/TestStore.h"

#include <QApplication>
#include <QDateTime>
#include <QTemporaryDir>
#include <QWidget>
#include <gtest/gtest.h>

#include <memory>

// Screens given by the test.
class FakeScreens final : public ScreenSource {
public:
    QList<NotchGeometry::Screen> list;
    std::optional<int> primaryIndex = 0;

    QList<NotchGeometry::Screen> screens() const override { return list; }
    std::optional<int> primary() const override { return primaryIndex; }
    void set(QList<NotchGeometry::Screen> l, std::optional<int> p)
    {
        list = std::move(l);
        primaryIndex = p;
        emit changed();
    }
};

// The pointer where the test puts it.
class FakePointer final : public PointerSource {
public:
    QPointF pos{-500, -500};
    Qt::MouseButtons held;
    QPointF position() const override { return pos; }
    Qt::MouseButtons buttons() const override { return held; }
};

// Records the menus instead of showing them; a test may pick an item by its title.
class RecordingMenus final : public MenuPresenter {
public:
    QList<NotchMenu> shown;
    QString pick;
    void popUp(const NotchMenu& menu) override
    {
        shown.append(menu);
        for (const NotchMenuItem& i : menu)
            if (!pick.isEmpty() && i.title == pick && i.run) i.run();
    }
};

// A colour panel that is there and shown while the test says so.
class FakeColorPanel final : public ColorPanel {
public:
    bool shown = false;
    bool exists() const override { return true; }
    bool isVisible() const override { return shown; }
    void create() override {}
    void setColor(const QColor&) override {}
    QColor color() const override { return {}; }
    void orderFront() override { shown = true; }
    void orderOut() override { shown = false; }
    void setTarget(std::function<void(const QColor&)>) override {}
};

// A screen without a notch, 1512 x 982, whose top panel is `bar` high.
inline NotchGeometry::Screen plainScreen(double x = 0, double bar = 24, double w = 1512,
                                         double h = 982)
{
    NotchGeometry::Screen s;
    s.frame = QRectF(x, 0, w, h);
    s.visible = QRectF(x, bar, w, h - bar);
    return s;
}

// A store on a fake clock, a controller on fake screens, pointer and menus; the sounds and
// haptic taps are recorded.
class NotchTest : public ::testing::Test, protected TestStore {
protected:
    NotchTest()
        : TestStore(Moment(1765000000.0), &Defaults::standard())
    {
    }

    void SetUp() override
    {
        Defaults& d = Defaults::standard();
        for (const char* key : {"notchLocked", "display.mode", "style.aurora", "extra.dueDates",
                                "calendarSync.enabled", "sounds.enabled"})
            d.remove(QString::fromLatin1(key));
        d.set(QStringLiteral("display.mode"), QStringLiteral("notch"));
        SystemSound::setPlayer([this](const QString& name) { sounds << name; });
        Haptics::setObserver([this](Haptics::Pattern p) { taps << p; });
        screens.list = {plainScreen()};
        store = TestStore::open();
    }
    void TearDown() override
    {
        controller.reset();
        store.reset();
        SystemSound::setPlayer({});
        Haptics::setObserver({});
        ColorPanelBridge::shared().setPanel(std::make_unique<QtColorPanel>());
    }

    NotchController& make()
    {
        NotchController::Deps deps{
            clock,
            scheduler,
            screens,
            pointer,
            menus,
            [this] { return tray; },
            [](Store&, NotchModel&, NotchController&) { return new QWidget; },
            [this] { return composites; }};
        controller = std::make_unique<NotchController>(*store, shell, deps);
        return *controller;
    }
    NotchModel& model() { return controller->model(); }
    NotchPanel& panel() { return controller->panel(); }

    // Lets virtual time pass.
    void wait(double seconds) { scheduler.advance(seconds); }
    // Puts the pointer somewhere and lets time pass, in small steps, until the panel has seen
    // it there.
    void moveTo(QPointF p)
    {
        pointer.pos = p;
        for (double waited = 0; waited <= NotchController::pointerIdlePeriod; waited += 0.01) {
            wait(0.01);
            if (controller->lastSeenPointer() == p) return;
        }
        ADD_FAILURE() << "the pointer was not looked at";
    }
    // A point well inside the collapsed pseudo-notch of plainScreen(), and one far from it.
    static QPointF overNotch() { return {756, 10}; }
    static QPointF away() { return {100, 600}; }

    // The panel expanded by hovering.
    void expandByHover()
    {
        moveTo(overNotch());
        wait(0.2);
        ASSERT_TRUE(model().expanded());
    }

    std::unique_ptr<Store> store;
    FakeScreens screens;
    FakePointer pointer;
    RecordingMenus menus;
    bool tray = false;
    bool composites = true;
    // What the shell would do; tests fill in what they watch.
    Shell shell;
    std::unique_ptr<NotchController> controller;
    QStringList sounds;
    QList<Haptics::Pattern> taps;
};
