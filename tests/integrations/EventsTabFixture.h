/*
 * Shared fixture for the events-tab tests: it builds a test store on a fake clock set to 10:20 on
 * 12 March 2025 in Berlin, a real notch controller on one fake plain screen, and a fake Google
 * client whose account is filled by the overridable fillAccount(). SetUp must have run before
 * open(), which builds the EventsSection from the store, controller, client calendar, language and
 * scheduler. The row and event helpers then read that section. Haptic taps and the store's sound
 * requests are collected into lists, and TearDown destroys the section, client, controller and
 * store in that order before clearing the haptics observer.
 */
#pragma once

#include "integrations/EventsSection.h"
#include "integrations/core/GoogleCalendar.h"
#include "notch/NotchFixture.h"
#include "platform/Settings.h"
#include "support/FakeGoogleClient.h"
#include "support/GoogleItems.h"
#include "support/TestStore.h"

#include <QApplication>
#include <QDateTime>
#include <QDesktopServices>
#include <QJsonArray>
#include <QPointer>
#include <QTest>
#include <QTimeZone>
#include <gtest/gtest.h>

#include <memory>
#include <ostream>

// Lets gtest print a QString in failure messages as quoted UTF-8 instead of raw bytes.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

// Decodes a UTF-8 literal, which the Cyrillic expected texts need.
inline QString u8(const char* s)
{
    return QString::fromUtf8(s);
}

// The addresses the program hands to the desktop, by scheme, kept instead of opened.
class OpenedLinks : public QObject {
    Q_OBJECT
public:
    // Each scheme is routed to the slot named "open", so QDesktopServices::openUrl appends to
    // `urls` instead of launching anything; the slot name is passed as a string and must stay a
    // slot.
    OpenedLinks()
    {
        for (const QString& scheme : schemes())
            QDesktopServices::setUrlHandler(scheme, this, "open");
    }
    // Removes every handler again, so no later openUrl reaches a destroyed object.
    ~OpenedLinks() override
    {
        for (const QString& scheme : schemes())
            QDesktopServices::unsetUrlHandler(scheme);
    }
    QList<QUrl> urls;
public slots:
    void open(const QUrl& url) { urls << url; }

private:
    // A scheme added here is both registered and unregistered; any other scheme still goes to the
    // desktop.
    static QStringList schemes()
    {
        return {QStringLiteral("http"), QStringLiteral("https"), QStringLiteral("file"),
                QStringLiteral("smb"), QStringLiteral("zoommtg")};
    }
};

// Counts what a widget paints.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget* w) { w->installEventFilter(this); }
    int paints = 0;

protected:
    // Returns false so the paint event still reaches the widget and it draws as usual.
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint) ++paints;
        return false;
    }
};

// A store and the Google client on a fake clock (Wednesday 12 March 2025, 10:20 in Berlin), the
// client on a local fake Google whose account has one calendar with today's events, the real
// notch controller on fake screens, and the events tab made by the test. Clicks are recorded.
class EventsTabTest : public ::testing::Test, protected TestStore {
protected:
    EventsTabTest()
        : TestStore(berlin(10, 20))
    {
    }

    // Seconds since the epoch for a time on the fixed test date in Europe/Berlin, which is UTC+1
    // on that date: berlin(10, 20), the fixture's "now", is 09:20 UTC.
    static Moment berlin(int h, int m = 0, int s = 0)
    {
        return Moment(
            double(QDateTime(QDate(2025, 3, 12), QTime(h, m, s), QTimeZone("Europe/Berlin"))
                       .toSecsSinceEpoch()));
    }

    void SetUp() override
    {
        Settings::set(defaults, Settings::soundsEnabled, true);
        Haptics::setObserver([this](Haptics::Pattern p) { taps.append(p); });
        // Opened only after the haptics observer is set, so taps from the store's start are
        // recorded as well.
        store = TestStore::open();
        QObject::connect(store.get(), &Store::soundRequested,
                         [this](Store::Sound sound) { sounds.append(sound); });
        screens.list = {plainScreen()};
        // The controller's panel content is a bare QWidget, so the tests run the real controller
        // without the real panel.
        NotchController::Deps deps{
            clock,
            scheduler,
            screens,
            pointer,
            menus,
            [] { return false; },
            [](Store&, NotchModel&, NotchController&) { return new QWidget; },
        };
        // Needs the opened store, so it is built after it.
        controller = std::make_unique<NotchController>(*store, shell, deps);
        // The client shares the store's defaults, clock, scheduler and language, so settings and
        // fake time are common to both.
        google = std::make_unique<FakeGoogleClient>(defaults, clock, scheduler, language);
        // Called from SetUp rather than the constructor, so a subclass's override of fillAccount
        // is the one that runs.
        fillAccount();
    }

    // The account's calendar and today's events in it.
    virtual void fillAccount()
    {
        // One calendar, which every event below belongs to.
        account().calendarItems = {
            GoogleItems::calendar("me@example.com", "Я", "#039be5", true, true)};
        // Relative to 10:20: the standup is over, the review (10:00 to 11:00) is under way and
        // carries a meeting and an event link, its title has spaces and a newline around it, three
        // more are later today, and one lasts the whole day.
        account().eventItems.insert(
            QStringLiteral("me@example.com"),
            {GoogleItems::timed(QStringLiteral("standup"), u8("Планёрка"), berlin(9),
                                berlin(9, 15)),
             withLinks(GoogleItems::timed(QStringLiteral("review"), u8("  Ревью дизайна\n"),
                                          berlin(10), berlin(11)),
                       QStringLiteral("https://meet.example.com/abc-defg"),
                       QStringLiteral("https://calendar.example/event?eid=review")),
             GoogleItems::timed(QStringLiteral("lunch"), u8("Обед"), berlin(12), berlin(13)),
             GoogleItems::timed(QStringLiteral("long"), longTitle(), berlin(14), berlin(15)),
             GoogleItems::timed(QStringLiteral("late"), u8("Созвон с клиентом"), berlin(16),
                                berlin(17)),
             GoogleItems::allDay(QStringLiteral("day"), u8("День рождения Зорвы"),
                                 QDate(2025, 3, 12))});
    }

    void TearDown() override
    {
        // QPointer::data() is null if the section is already gone, and deleting null does nothing;
        // it goes first because it refers to the store, controller and calendar.
        delete section.data();
        google.reset();
        controller.reset();
        store.reset();
        Haptics::setObserver({});
    }

    static QString longTitle()
    {
        return u8("Очень длинное название встречи, которое не должно ломать строку вкладки "
                  "в Notch");
    }

    // An empty string leaves that key out of the item.
    static QJsonObject withLinks(QJsonObject item, const QString& meeting, const QString& link)
    {
        if (!meeting.isEmpty()) item.insert(QStringLiteral("hangoutLink"), meeting);
        if (!link.isEmpty()) item.insert(QStringLiteral("htmlLink"), link);
        return item;
    }

    FakeGoogleServer& account() { return google->server; }
    GoogleCalendar& calendar() { return google->calendar; }

    // The tab, shown at the panel's inner width.
    EventsSection& open()
    {
        // A Russian locale, matching the "ru" app language; any earlier section is not deleted
        // here.
        section = new EventsSection(
            EventsSection::Deps{*store, *controller, calendar(), language, scheduler,
                                QLocale(QLocale::Russian, QLocale::Russia)});
        section->resize(452, 160);
        section->show();
        settle();
        return *section;
    }

    void signIn() { ASSERT_TRUE(google->signIn()); }

    // Three rounds of event processing, then the DeferredDelete events, which processEvents alone
    // leaves queued, so widgets given to deleteLater are gone before the test looks.
    static void settle()
    {
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    QStringList titles() const
    {
        QStringList list;
        for (EventRow* row : section->rows())
            list << row->look().title;
        return list;
    }
    // Finds the id's index in listed() and takes the row at the same index, so it relies on rows()
    // following listed()'s order; value() gives null past the end, and an unknown id also gives
    // null.
    EventRow* row(const char* id) const
    {
        const QList<GoogleEvent>& listed = section->listed();
        for (qsizetype i = 0; i < listed.size(); ++i)
            if (listed[i].id == QString::fromLatin1(id)) return section->rows().value(i);
        return nullptr;
    }
    std::optional<GoogleEvent> listed(const char* id) const
    {
        for (const GoogleEvent& e : section->listed())
            if (e.id == QString::fromLatin1(id)) return e;
        return std::nullopt;
    }

    // Clicks the centre of the row's start area, rounded to a whole pixel.
    static void clickStart(EventRow* row)
    {
        QTest::mouseClick(row, Qt::LeftButton, Qt::NoModifier, row->startArea().center().toPoint());
    }
    static void clickJoin(EventRow* row)
    {
        QTest::mouseClick(row, Qt::LeftButton, Qt::NoModifier, row->joinBox().center().toPoint());
    }
    static QStringList menuTitles(const QList<PanelMenuItem>& menu)
    {
        QStringList list;
        for (const PanelMenuItem& item : menu)
            list << item.title;
        return list;
    }

    AppLanguage language{QStringLiteral("ru")};
    FakeScreens screens;
    FakePointer pointer;
    RecordingMenus menus;
    Shell shell;
    std::unique_ptr<Store> store;
    std::unique_ptr<NotchController> controller;
    std::unique_ptr<FakeGoogleClient> google;
    QPointer<EventsSection> section;
    QList<Store::Sound> sounds;
    QList<Haptics::Pattern> taps;
};
