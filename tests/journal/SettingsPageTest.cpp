/*
 * Drives the settings page through its Deps (the journal store's defaults, the shared language, an
 * apply callback and the shell) and checks that switches, sliders, pickers and tabs write the
 * defaults file at once. It also checks that the journal view, project page, notch controller and
 * autostart entry follow those writes. SettingsFixture builds a new page on each call, so a page
 * made after a write starts from the stored state, and fileOf reads the JSON file back to show the
 * write reached disk. LoginFixture points XDG_CONFIG_HOME at a temporary folder for the autostart
 * tests. The display-mode test works on the process-wide standard defaults and removes its key at
 * the end.
 */
#include "journal/SettingsPage.h"
#include "JournalStore.h"
#include "journal/ExtrasSection.h"
#include "journal/JournalNav.h"
#include "journal/JournalView.h"
#include "journal/JournalWindowController.h"
#include "journal/ProjectPage.h"
#include "kit/GoalRing.h"
#include "kit/LoginItem.h"
#include "kit/ProjectEconomyStrip.h"
#include "kit/SettingLabel.h"
#include "kit/SettingsRowLabel.h"
#include "kit/Shell.h"
#include "kit/SwitchControl.h"
#include "kit/TavrineSegments.h"
#include "kit/TextLine.h"
#include "kit/Theme.h"
#include "model/Extra.h"
#include "model/Fmt.h"
#include "notch/NotchFixture.h"
#include "platform/Language.h"
#include "platform/Settings.h"
#include "support/SourceTables.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QListWidget>
#include <QMenuBar>
#include <QScrollArea>
#include <QSlider>
#include <gtest/gtest.h>

namespace {

// The project page's money strip, null while it has none.
ProjectEconomyStrip* economyStrip(const QObject* page)
{
    // findChild searches all descendants recursively, so the strip is found however deep the page
    // nests it.
    return page->findChild<ProjectEconomyStrip*>();
}

// Reads the defaults' backing file as JSON. A file that cannot be opened, or content that is not a
// JSON object, yields an empty object, so value() on it matches neither true nor false.
QJsonObject fileOf(const Defaults& d)
{
    QFile f(d.path());
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QJsonDocument::fromJson(f.readAll()).object();
}

// Each test gets a fresh journal store and shell; applied counts how often the page calls its
// apply callback.
struct SettingsFixture : ::testing::Test {
    JournalStore js;
    Shell shell;
    int applied = 0;

    // Every call builds a new page that reads the current stored settings, such as the tab and the
    // login entry, when it is constructed; the caller owns it. The fixed size gives the layout
    // room before anything is inspected.
    std::unique_ptr<SettingsPage> page()
    {
        auto p = std::make_unique<SettingsPage>(
            SettingsPage::Deps{js.defaults, AppLanguage::shared(), [this] { ++applied; }, &shell});
        p->resize(700, 900);
        return p;
    }
};

// Every extra's switch writes its setting at once and announces it, and shows the options of
// the goal and the rates only.
TEST_F(SettingsFixture, ExtraSwitchesWriteAtOnceAndShowTheirOptions)
{
    // Storing the advanced tab's name before construction opens the page on that tab, so extras()
    // is non-null.
    Settings::set(js.defaults, Settings::settingsTab, QStringLiteral("Дополнительно"));
    auto p = page();
    ASSERT_TRUE(p->extras());
    EXPECT_EQ(p->extras()->sectionTitles(),
              QStringList({QStringLiteral("Учёт времени"), QStringLiteral("Клиенты")}));
    // Collects each toggle's raw value in on-screen order; the expected string pins all eight
    // extras across both sections.
    QStringList order;
    for (ExtraToggle* t : p->extras()->toggles())
        order << t->extra().rawValue();
    EXPECT_EQ(order.join(u','), QStringLiteral("smartInput,goal,dueDates,yearReview,rates,"
                                               "clientReport,autoReport,closeMonths"));
    QStringList announced;
    // Records every key the defaults announce, so each click can be checked for its own key.
    QObject::connect(&js.defaults, &Defaults::changed, [&](const QString& k) { announced << k; });
    for (ExtraToggle* t : p->extras()->toggles()) {
        SCOPED_TRACE(t->extra().key().toStdString());
        EXPECT_FALSE(t->control()->isChecked());
        EXPECT_FALSE(t->options());
        // The first click turns the extra on, and the setting, the file and the announcement all
        // follow synchronously, with no event loop run.
        t->control()->click();
        EXPECT_TRUE(t->extra().isOn(js.defaults));
        EXPECT_EQ(fileOf(js.defaults).value(t->extra().key()), QJsonValue(true));
        EXPECT_TRUE(announced.contains(t->extra().key()));
        // Only the goal and rates extras grow an options panel when on; the other six must stay
        // without one.
        const bool hasOptions = t->extra() == Extra::goal || t->extra() == Extra::rates;
        EXPECT_EQ(bool(t->options()), hasOptions);
        // The second click turns the extra off again and drops its options, so the next toggle
        // also starts from a clean off state.
        t->control()->click();
        EXPECT_FALSE(t->extra().isOn(js.defaults));
        EXPECT_FALSE(t->options());
    }
}

TEST_F(SettingsFixture, GoalAndRatesOptionsStoreTheirValues)
{
    // Options can be built alone for one extra. The goal slider starts at 6 and its text shows
    // 21600 seconds (6 × 3600); a slider value of 20 stores 12 hours, and 3 stores 3.
    ExtraOptions goal(js.defaults, AppLanguage::shared(), Extra::goal);
    EXPECT_EQ(goal.goalSlider()->value(), 6);
    EXPECT_EQ(goal.goalText()->text(), Fmt::short_(AppLanguage::shared(), 21600));
    goal.goalSlider()->setValue(20);
    EXPECT_EQ(Settings::get(js.defaults, Settings::goalHours), 12);
    goal.goalSlider()->setValue(3);
    EXPECT_EQ(Settings::get(js.defaults, Settings::goalHours), 3);
    // The cases show goalHours rounding to the nearest hour, with halves rounding up, and keeping
    // the result within 1 to 12: 0.4 gives 1, 2.5 gives 3, 12.6 gives 12.
    for (auto [v, want] : {std::pair{0.4, 1}, {2.5, 3}, {12.6, 12}, {7.49, 7}})
        EXPECT_EQ(ExtraOptions::goalHours(v), want) << v;

    // The currency picker offers seven codes in a fixed order with USD preselected; the expenses
    // switch writes ratesExpenses at once.
    ExtraOptions rates(js.defaults, AppLanguage::shared(), Extra::rates);
    QStringList offered;
    for (int i = 0; i < rates.currencyPicker()->count(); ++i)
        offered << rates.currencyPicker()->itemText(i);
    EXPECT_EQ(offered.join(u' '), QStringLiteral("USD EUR GBP RUB CNY BRL CZK"));
    EXPECT_EQ(rates.currencyPicker()->currentText(), QStringLiteral("USD"));
    rates.expensesSwitch()->click();
    EXPECT_TRUE(Settings::get(js.defaults, Settings::ratesExpenses));
    // An extra without options, such as smart input, gives an empty options widget.
    EXPECT_TRUE(ExtraOptions(js.defaults, AppLanguage::shared(), Extra::smartInput).isEmpty());
}

// The journal follows the settings page at once: the notch parts' switches hide and show the
// sidebar's pages, the rates switch brings the economy strip onto an open project page.
TEST_F(SettingsFixture, TheJournalFollowsTheSwitchesAtOnce)
{
    // The view and the project page share the store, defaults and nav, and are built before the
    // settings page. Nothing here rebuilds them, so they must follow the changes through signals.
    JournalNav nav;
    JournalView view(*js, js.defaults, nav);
    const Project site = js.project("Сайт");
    ProjectPage project(*js, js.defaults, nav, site.id, {});
    auto p = page();
    EXPECT_EQ(p->featureSwitchCount(), 6); // no Google client: no events
    EXPECT_FALSE(p->featureSwitch(Feature::events));
    // For tasks and notes, switching off writes false to the file and removes the sidebar page at
    // once, and switching on brings it back.
    for (auto [feature, title] :
         {std::pair{Feature(Feature::tasks), "Задачи"}, {Feature(Feature::notes), "Заметки"}}) {
        SCOPED_TRACE(title);
        SwitchControl* s = p->featureSwitch(feature);
        ASSERT_TRUE(s && s->isChecked());
        s->click();
        EXPECT_EQ(fileOf(js.defaults).value(feature.key()), QJsonValue(false));
        EXPECT_FALSE(view.sidebarTitles().contains(QString::fromUtf8(title)));
        s->click();
        EXPECT_TRUE(view.sidebarTitles().contains(QString::fromUtf8(title)));
    }
    // All features start on, so one more click on every switch the page has should leave each off.
    // Features without a switch, such as events here, are skipped.
    for (const TextCase<Feature::Case>& c : Feature::cases) {
        SwitchControl* s = p->featureSwitch(Feature(c.value));
        if (!s) continue;
        s->click();
        EXPECT_FALSE(Feature(c.value).isOn(js.defaults));
    }

    // Rates starts off, so the open project page has no strip until the rates toggle is clicked
    // below.
    EXPECT_FALSE(economyStrip(&project));
    // Setting the tab in code stores the advanced tab's name in the file and builds the extras
    // section that the loop below walks.
    p->setTab(SettingsTab{SettingsTab::advanced});
    EXPECT_EQ(fileOf(js.defaults).value(Settings::settingsTab.key()),
              QJsonValue(QStringLiteral("Дополнительно")));
    for (ExtraToggle* t : p->extras()->toggles())
        if (t->extra() == Extra::rates) t->control()->click();
    // The strip appears on the project page that was already open, with no rebuild.
    EXPECT_TRUE(economyStrip(&project));
    // Aurora and glass start off, so one click each stores true.
    p->auroraSwitch()->click();
    p->glassSwitch()->click();
    EXPECT_TRUE(Settings::get(js.defaults, Settings::aurora));
    EXPECT_TRUE(Settings::get(js.defaults, Settings::glass));
}

// Only the advanced tab's exact stored name opens the advanced tab; the main tab's name and any
// other text, the raw "advanced" included, open the main tab. Each tab builds only its own
// widgets: extras on the advanced tab, the login switch on the main tab.
TEST_F(SettingsFixture, TheStoredTabOpensThePage)
{
    for (auto [stored, advanced] : {std::pair{"Дополнительно", true},
                                    {"Основные", false},
                                    {"advanced", false},
                                    {"", false}}) {
        SCOPED_TRACE(stored);
        Settings::set(js.defaults, Settings::settingsTab, QString::fromUtf8(stored));
        auto p = page();
        EXPECT_EQ(p->tab() == SettingsTab{SettingsTab::advanced}, advanced);
        EXPECT_EQ(bool(p->extras()), advanced);
        EXPECT_EQ(bool(p->loginSwitch()), !advanced);
    }
    // A click on the tab bar's second tab takes effect once events are processed, and it stores
    // the advanced tab's name.
    auto p = page();
    p->tabBar()->click(1);
    QApplication::processEvents();
    EXPECT_TRUE(p->extras());
    EXPECT_EQ(Settings::get(js.defaults, Settings::settingsTab), QStringLiteral("Дополнительно"));
}

// The calendar switch shows the outcome: off when the mirror could not be switched on.
TEST_F(SettingsFixture, CalendarSwitchShowsTheOutcome)
{
    // The fake shell reports the mirror as on only while it is both wanted and allowed.
    // setCalendarMirror records the wish and reports that same outcome through its callback
    // synchronously.
    bool mirror = false;
    bool allowed = false;
    shell.calendarMirrorOn = [&] { return mirror && allowed; };
    shell.setCalendarMirror = [&](bool on, const std::function<void(bool)>& done) {
        mirror = on;
        done(mirror && allowed);
    };
    Settings::set(js.defaults, Settings::settingsTab, QStringLiteral("Дополнительно"));
    auto p = page();
    EXPECT_FALSE(p->calendarSwitch()->isChecked());
    // A refused request leaves mirror set but the switch off, because the switch shows done's
    // outcome rather than the click.
    p->calendarSwitch()->click();
    EXPECT_TRUE(mirror);
    EXPECT_FALSE(p->calendarSwitch()->isChecked());
    // Once allowed, the next click from off asks again, and the switch follows the success.
    allowed = true;
    p->calendarSwitch()->click();
    EXPECT_TRUE(p->calendarSwitch()->isChecked());
}

// "Open at login" writes the autostart entry under the config home and removes it again; an
// entry that cannot be written reads as off.
struct LoginFixture : SettingsFixture {
    // The temporary folder lives as long as the fixture. The previous XDG_CONFIG_HOME is saved at
    // construction and put back in TearDown, so tests after this one see the earlier value.
    QTemporaryDir home;
    QByteArray saved = qgetenv("XDG_CONFIG_HOME");
    void SetUp() override { qputenv("XDG_CONFIG_HOME", home.path().toUtf8()); }
    void TearDown() override { qputenv("XDG_CONFIG_HOME", saved); }
};

TEST_F(LoginFixture, OpenAtLoginWritesAndRemovesTheAutostartEntry)
{
    auto p = page();
    // Checks that LoginItem resolves its path from the overridden variable before any file is
    // written.
    ASSERT_TRUE(LoginItem::path().startsWith(home.path()));
    EXPECT_FALSE(p->loginSwitch()->isChecked());
    p->loginSwitch()->click();
    EXPECT_TRUE(QFile::exists(LoginItem::path()));
    EXPECT_TRUE(p->loginSwitch()->isChecked());
    // A new page starts from what is on disk.
    EXPECT_TRUE(page()->loginSwitch()->isChecked());
    // Clicking again deletes the file, and the switch follows.
    p->loginSwitch()->click();
    EXPECT_FALSE(QFile::exists(LoginItem::path()));
    EXPECT_FALSE(p->loginSwitch()->isChecked());
}

TEST_F(LoginFixture, AnEntryThatCannotBeWrittenShowsOff)
{
    // A file where the autostart folder should be.
    QFile blocker(home.path() + QStringLiteral("/autostart"));
    // The file is closed at once and left empty; its existence alone blocks the folder.
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    auto p = page();
    // The failed write leaves no entry, and the switch shows off rather than the click.
    p->loginSwitch()->click();
    EXPECT_FALSE(QFile::exists(LoginItem::path()));
    EXPECT_FALSE(p->loginSwitch()->isChecked());
}

// Choosing the tray in the display picker stores it and switches the running notch controller
// to the tray item at once.
TEST(SettingsDisplayMode, ChoosingTheTraySwitchesTheControllerAtOnce)
{
    // Works on the process-wide standard defaults, so it forces notch first and removes the key at
    // the end for later tests.
    QTemporaryDir dir;
    Defaults& d = Defaults::standard();
    d.set(Settings::displayMode.key(), QStringLiteral("notch"));
    FakeClock clock;
    FakeScheduler scheduler(clock);
    FakeScreens screens;
    screens.list = {plainScreen()};
    FakePointer pointer;
    RecordingMenus menus;
    Shell shell;
    Store store(Store::Deps{dir.path() + QStringLiteral("/data"), d, clock, scheduler,
                            AppLanguage::shared()});
    // Every dependency is a fake; the factory returns a bare widget, and both plain callbacks
    // return true.
    NotchController::Deps deps{clock,
                               scheduler,
                               screens,
                               pointer,
                               menus,
                               [] { return true; },
                               [](Store&, NotchModel&, NotchController&) { return new QWidget; },
                               [] { return true; }};
    NotchController controller(store, shell, deps);
    ASSERT_FALSE(controller.model().menuBarMode());
    // The page's apply callback reruns the controller's display-mode choice, which is how a picker
    // change reaches the running controller at once.
    SettingsPage p(SettingsPage::Deps{d, AppLanguage::shared(),
                                      [&] { controller.applyDisplayMode(); }, &shell});
    // Index 2 stores menuBar, 1 stores notch and 0 stores auto; the first two flip the model's
    // menuBarMode synchronously.
    p.chooseDisplayMode(2);
    EXPECT_EQ(fileOf(d).value(Settings::displayMode.key()), QJsonValue(QStringLiteral("menuBar")));
    EXPECT_TRUE(controller.model().menuBarMode());
    p.chooseDisplayMode(1);
    EXPECT_EQ(fileOf(d).value(Settings::displayMode.key()), QJsonValue(QStringLiteral("notch")));
    EXPECT_FALSE(controller.model().menuBarMode());
    p.chooseDisplayMode(0);
    EXPECT_EQ(fileOf(d).value(Settings::displayMode.key()), QJsonValue(QStringLiteral("auto")));
    d.remove(Settings::displayMode.key());
}

// "Авто" takes the tray item wherever the desktop runs a tray and the notch otherwise: the
// display mode's description says so in every language, Russian included, whose key was written
// for screens with a notch.
TEST_F(SettingsFixture, TheDisplayModeDescriptionSaysWhatAutoDoesHere)
{
    // The language code is set on the shared language before each new page is built, so the page
    // picks up that language's text when it is constructed.
    struct Case {
        const char* code;
        const char* shown;
    };
    const Case cases[] = {
        {"ru", "Авто: значок в\u00A0трее, если у\u00A0рабочего стола есть трей, иначе Notch"},
        {"en", "Auto: the tray icon where the desktop has a tray, else the notch panel"},
    };
    // The page's lines read the program's language, from the source tree's tables.
    const SourceTables tables;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        AppLanguage::shared().setCode(QString::fromUtf8(c.code));
        const std::unique_ptr<SettingsPage> p = page();
        ASSERT_TRUE(p->displayModePicker());
        // The label of the picker's row.
        auto* label = p->displayModePicker()->parentWidget()->findChild<SettingLabel*>();
        ASSERT_TRUE(label);
        ASSERT_TRUE(label->subtitleLine());
        EXPECT_EQ(label->subtitleLine()->text(), QString::fromUtf8(c.shown));
    }
}

TEST(SettingsKit, GoalRingSwitchAndLabels)
{
    // The cases show arcShare keeping progress within 0 to 1 and mapping NaN to 0, so 1.7 draws a
    // full ring and -0.3 an empty one.
    for (auto [progress, share] :
         {std::pair{0.5, 0.5}, {1.0, 1.0}, {1.7, 1.0}, {-0.3, 0.0}, {std::nan(""), 0.0}})
        EXPECT_EQ(GoalRing::arcShare(progress), share) << progress;
    GoalRing ring;
    ring.setProgress(0.5);
    EXPECT_EQ(ring.arcColor(), Theme::color(Role::Accent, &ring));
    // At full progress the arc leaves the accent colour for the system green.
    ring.setProgress(1.0);
    EXPECT_EQ(ring.arcColor(), Theme::system(SystemColor::Green));

    SwitchControl s;
    int toggles = 0;
    QObject::connect(&s, &SwitchControl::toggled, [&] { ++toggles; });
    // The knob's off position is taken first so the click can be seen moving it right.
    const QRectF off = s.knobRect();
    s.click();
    EXPECT_TRUE(s.isChecked());
    EXPECT_GT(s.knobRect().left(), off.left());
    // setChecked also emits toggled, so the click and the programmatic change count two.
    s.setChecked(false);
    EXPECT_EQ(toggles, 2);

    // The header takes the top widget as its child, so the header's destruction frees it. Without
    // a top widget, the header holds only its title line.
    auto* top = new QWidget;
    SectionHeaderWithTop with(top, QStringLiteral("Общие"));
    EXPECT_EQ(with.top(), top);
    EXPECT_EQ(top->parentWidget(), &with);
    SectionHeaderWithTop without(nullptr, QStringLiteral("Notch"));
    EXPECT_EQ(without.findChildren<TextLine*>().size(), 1);
    // A label given no subtitle text builds a single line; the caller owns it, hence the delete.
    SettingLabel* bare = settingLabel(QStringLiteral("bell"), "Звуки", "", AppLanguage::shared());
    EXPECT_EQ(bare->findChildren<TextLine*>().size(), 1);
    delete bare;
}

// Writes one picture per tab and scheme into the gallery folder beside the build, with goal and
// rates on so their options show; it checks only that each save succeeds. The palette is reset to
// light at the end for later tests.
TEST_F(SettingsFixture, WritesPicturesOfBothTabs)
{
    const QString dir =
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../../gallery"));
    QDir().mkpath(dir);
    Settings::set(js.defaults, Settings::extra[Extra::goal], true);
    Settings::set(js.defaults, Settings::extra[Extra::rates], true);
    for (Scheme scheme : {Scheme::Dark, Scheme::Light}) {
        QApplication::setPalette(scheme == Scheme::Dark ? Theme::darkPalette()
                                                        : Theme::lightPalette());
        const QString name =
            scheme == Scheme::Dark ? QStringLiteral("dark") : QStringLiteral("light");
        for (SettingsTab tab :
             {SettingsTab{SettingsTab::main}, SettingsTab{SettingsTab::advanced}}) {
            Settings::set(js.defaults, Settings::settingsTab, QString::fromUtf8(tab.rawValue()));
            auto p = page();
            // The taller size fits the whole tab, and show plus processEvents lay it out and paint
            // it before the grab.
            p->resize(720, 1300);
            p->show();
            QApplication::processEvents();
            const QString which = tab == SettingsTab{SettingsTab::main}
                                      ? QStringLiteral("main")
                                      : QStringLiteral("advanced");
            EXPECT_TRUE(p->grab().save(dir + QStringLiteral("/settings-") + which +
                                       QStringLiteral("-") + name + QStringLiteral(".png")));
        }
    }
    QApplication::setPalette(Theme::lightPalette());
}

} // namespace
