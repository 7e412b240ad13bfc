#pragma once

#include "NotchFixture.h"

#include "kit/Motion.h"
#include "kit/Shell.h"
#include "notch/ExpandedView.h"
#include "notch/NotesSection.h"
#include "notch/TasksSection.h"
#include "platform/Sounds.h"
#include "support/Input.h"
#include "support/TaskStore.h"

#include <QPointer>

// A store on a fake clock (Wednesday 12 March 2025, 10:00 in Berlin) with the real notch
// controller on fake screens, pointer and menus, its once-a-second check on the fake scheduler,
// and the expanded panel made by the test on the tasks or the notes tab. Clicks, haptic taps
// and journal requests are recorded; animations are off.
class TasksTabTest : public ::testing::Test, protected TaskStore {
protected:
    TasksTabTest()
        : TaskStore(&Defaults::standard())
    {
    }

    void SetUp() override
    {
        Defaults& d = Defaults::standard();
        for (const QString& key : d.all().keys())
            d.remove(key);
        d.set(QStringLiteral("sounds.enabled"), true);
        Motion::setAnimationsEnabled(false);
        Sounds::setPlayer([this](Sounds::Kind k) { clicks.append(k); });
        SystemSound::setPlayer([](const QString&) {});
        Haptics::setObserver([this](Haptics::Pattern p) { taps.append(p); });
        shell.showJournal = [this](std::optional<SidebarItem> page) { journal.append(page); };
        screens.list = {plainScreen()};
        store = TestStore::open();
        NotchController::Deps deps{
            clock,
            scheduler,
            screens,
            pointer,
            menus,
            [] { return false; },
            [](Store&, NotchModel&, NotchController&) { return new QWidget; },
        };
        QObject::connect(store.get(), &Store::soundRequested, [this](Store::Sound sound) {
            clicks.append(sound == Store::Sound::start ? Sounds::Kind::start : Sounds::Kind::stop);
        });
        controller = std::make_unique<NotchController>(*store, shell, deps);
    }

    void TearDown() override
    {
        delete view.data();
        controller.reset();
        store.reset();
        Sounds::setPlayer({});
        SystemSound::setPlayer({});
        Haptics::setObserver({});
        Motion::setAnimationsEnabled(true);
    }

    NotchModel& model() { return controller->model(); }

    void set(const char* key, const QJsonValue& value)
    {
        Defaults::standard().set(QString::fromLatin1(key), value);
    }

    // The panel on a tab ("tasks" or "notes"), shown and expanded.
    ExpandedView& open(const char* tab = "tasks")
    {
        set("notchTab", QString::fromLatin1(tab));
        view = new ExpandedView(*store, model(), *controller, shell);
        view->setScheduler(scheduler);
        view->show();
        QApplication::setActiveWindow(view);
        model().setExpanded(true);
        settle();
        return *view;
    }
    TasksSection& tasks() { return *view->tasksSection(); }
    NotesSection& notes() { return *view->notesSection(); }

    FakeScreens screens;
    FakePointer pointer;
    RecordingMenus menus;
    Shell shell;
    std::unique_ptr<NotchController> controller;
    QPointer<ExpandedView> view;
    QList<Sounds::Kind> clicks;
    QList<Haptics::Pattern> taps;
    QList<std::optional<SidebarItem>> journal;
};
