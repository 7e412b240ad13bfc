#pragma once

#include "kit/Shell.h"
#include "notch/ExpandedView.h"
#include "notch/NotchController.h"
#include "notch/NotchMenus.h"
#include "notch/NotchModel.h"
#include "notch/NotchSources.h"
#include "platform/Clock.h"
#include "platform/Defaults.h"
#include "platform/Language.h"
#include "platform/Scheduler.h"
#include "platform/Sounds.h"
#include "store/Store.h"
#include "support/TestStore.h"

#include <QApplication>
#include <QDateTime>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

// Texts read as text in failure messages.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

// A moment from UTC text such as "2025-03-10T11:00:00Z".
inline Moment utcMoment(const char* text)
{
    const QDateTime t = QDateTime::fromString(QString::fromLatin1(text), Qt::ISODate);
    return Moment(double(t.toMSecsSinceEpoch()) / 1000.0);
}

inline QString u8(const char* s)
{
    return QString::fromUtf8(s);
}

// Types the text into the widget key by key, as a keyboard would (any script).
inline void typeInto(QWidget* field, const QString& text)
{
    field->setFocus();
    for (const QChar c : text) {
        const Qt::Key key = c == u' ' ? Qt::Key_Space : Qt::Key_unknown;
        QTest::sendKeyEvent(QTest::Press, field, key, QString(c), Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, field, key, QString(c), Qt::NoModifier);
    }
}

// A pointer that stays far from the notch, with no button held.
class FarPointer final : public PointerSource {
public:
    QPointF position() const override { return {-10000, -10000}; }
    Qt::MouseButtons buttons() const override { return {}; }
};

// An expanded panel on a store of its own (temporary folder, fake clock and scheduler) and a
// controller on the same clock and scheduler, shown offscreen. The settings file is the test
// program's own and is emptied before every test; clicks are counted.
class ExpandedTest : public ::testing::Test, protected TestStore {
protected:
    ExpandedTest()
        : TestStore(utcMoment("2025-03-12T10:00:00Z"), &Defaults::standard())
    {
    }

    void SetUp() override
    {
        Defaults& d = Defaults::standard();
        for (const QString& key : d.all().keys())
            d.remove(key);
        d.set(QStringLiteral("sounds.enabled"), true);
        pieces.haptic = [this](bool alignment) { haptics.append(alignment); };
        store = TestStore::open();
        QObject::connect(store.get(), &Store::soundRequested, [this](Store::Sound sound) {
            clicks.append(sound == Store::Sound::start ? Sounds::Kind::start : Sounds::Kind::stop);
        });
        makeController();
    }

    // The controller on the test's clock and scheduler: its hover looks, its once-a-second
    // check and its delayed work run only when the test lets time pass, never on a busy
    // machine's wall clock between two steps of a test. The pointer stays far from the panel.
    void makeController()
    {
        controller = std::make_unique<NotchController>(
            *store, shell,
            NotchController::Deps{clock, scheduler, screens, pointer, menus, [] { return false; }});
    }

    void TearDown() override
    {
        delete view.data();
        controller.reset();
        store.reset();
    }

    NotchModel& model() { return controller->model(); }

    // Builds the panel (after the test has set up its data and its pieces) and shows it.
    ExpandedView& open()
    {
        view = new ExpandedView(*store, model(), *controller, shell, pieces);
        view->setScheduler(scheduler);
        view->show();
        QApplication::setActiveWindow(view);
        settle();
        return *view;
    }

    void settle()
    {
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
    }

    void set(const char* key, const QJsonValue& value)
    {
        Defaults::standard().set(QString::fromLatin1(key), value);
    }

    Project addProject(const char* name, const char* colour = "blue")
    {
        return store->addProject(u8(name), ProjectColor(QString::fromLatin1(colour)));
    }

    // A finished entry `agoStart` to `agoEnd` seconds before now.
    Entry addEntry(const char* title, std::optional<QUuid> projectID, double agoStart,
                   double agoEnd, const char* note = "", std::optional<QString> emoji = {})
    {
        Entry e;
        e.title = u8(title);
        e.projectID = projectID;
        e.start = clock.now() - agoStart;
        e.end = clock.now() - agoEnd;
        e.note = u8(note);
        e.emoji = std::move(emoji);
        store->upsert(e);
        return e;
    }

    int count(Sounds::Kind kind) const { return int(clicks.count(kind)); }

    std::unique_ptr<Store> store;
    QtScreenSource screens;
    FarPointer pointer;
    QtMenuPresenter menus;
    // What the shell would do; tests fill in what they watch.
    Shell shell;
    // The panel's pieces: the haptic taps are recorded, the others are the real ones unless a
    // test replaces them before open().
    ExpandedView::Pieces pieces;
    std::unique_ptr<NotchController> controller;
    QPointer<ExpandedView> view;
    QList<Sounds::Kind> clicks;
    QList<bool> haptics;
};
