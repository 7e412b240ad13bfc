/*
 * Tests the debug driver: which set variable chooses a mode, the refusal to run on the user's own
 * data folder, StepQueue's ordering of delayed steps, the timing of after(), check lines, number
 * and size texts, the text dump of a window's tables and switches, and the pictures that render()
 * and capture() write. Environment clears every mode variable for its lifetime and then restores
 * what was set before. captured returns what a call prints to stdout, so printed lines can be
 * compared exactly.
 */
#include "diagnostics/DebugSnapshots.h"
#include "diagnostics/StepQueue.h"
#include "kit/Theme.h"
#include "platform/Paths.h"

#include "app/Printing.h"
#include <QCheckBox>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <optional>

namespace {

// Clears the fourteen variables for a test and puts back what was there.
class Environment {
public:
    // Saves only the variables that were set, so restoring leaves unset ones unset. A variable set
    // to an empty value is saved and restored as set.
    Environment()
    {
        for (const QString& name : DebugSnapshots::variables()) {
            const QByteArray n = name.toLatin1();
            if (qEnvironmentVariableIsSet(n.constData()))
                m_saved.append({n, qgetenv(n.constData())});
            qunsetenv(n.constData());
        }
    }
    // Unsets every variable first, because the test may have set ones that were not set before.
    ~Environment()
    {
        for (const QString& name : DebugSnapshots::variables())
            qunsetenv(name.toLatin1().constData());
        for (const auto& [name, value] : m_saved)
            qputenv(name.constData(), value);
    }

private:
    QList<std::pair<QByteArray, QByteArray>> m_saved;
};

// Returns everything print writes to stdout, decoded as UTF-8 so that Cyrillic labels compare
// correctly.
QString captured(const std::function<void()>& print)
{
    testing::internal::CaptureStdout();
    print();
    return QString::fromStdString(testing::internal::GetCapturedStdout());
}

} // namespace

TEST(Driver, TheFirstVariablePresentChoosesTheMode)
{
    Environment env;
    // With none of the fourteen variables set, no mode is chosen.
    ASSERT_EQ(DebugSnapshots::variables().size(), 14);
    EXPECT_EQ(DebugSnapshots::variables().first(), QStringLiteral("TAVRINE_GCAL_FAKE"));
    EXPECT_EQ(DebugSnapshots::variables().last(), QStringLiteral("TAVRINE_SNAPSHOT"));
    EXPECT_FALSE(DebugSnapshots::requestedVariable().has_value());

    struct Case {
        std::vector<std::pair<const char*, const char*>> set;
        const char* chosen;
    };
    // The winner is decided by position in the list, not by value or the order of setting. For
    // example, SNAPSHOT with SELFTEST gives SELFTEST, and SNAPSHOT with GCAL_FAKE gives GCAL_FAKE,
    // which is first in the list. An empty value still counts as set. Names are matched exactly,
    // so lower case or a trailing underscore chooses nothing.
    const Case cases[] = {
        {{{"TAVRINE_SELFTEST", ""}}, "TAVRINE_SELFTEST"},
        {{{"TAVRINE_SNAPSHOT", "/tmp/x"}, {"TAVRINE_SELFTEST", ""}}, "TAVRINE_SELFTEST"},
        {{{"TAVRINE_SELFTEST", "1"}, {"TAVRINE_ADDTEST", ""}}, "TAVRINE_ADDTEST"},
        {{{"TAVRINE_TIMERTEST", ""}, {"TAVRINE_PAUSETEST", "/o"}, {"TAVRINE_ADDTEST", ""}},
         "TAVRINE_PAUSETEST"},
        {{{"TAVRINE_BURSTTEST", "/o"}, {"TAVRINE_MENUBARTEST", "/o"}}, "TAVRINE_MENUBARTEST"},
        {{{"TAVRINE_SNAPSHOT", ""}, {"TAVRINE_GCAL_FAKE", ""}}, "TAVRINE_GCAL_FAKE"},
        {{{"TAVRINE_DRAGTEST", "swap"}, {"TAVRINE_ONBOARDTEST", ""}}, "TAVRINE_DRAGTEST"},
        {{{"TAVRINE_ANIMTEST", ""}, {"TAVRINE_EXTRASTEST", ""}, {"TAVRINE_CALTEST", ""}},
         "TAVRINE_CALTEST"},
        {{{"TAVRINE_TICKTEST", ""}, {"TAVRINE_ONBOARDTEST", "/o"}}, "TAVRINE_ONBOARDTEST"},
        {{{"TAVRINE_selftest", ""}}, nullptr},
        {{{"TAVRINE_SELFTEST_", ""}}, nullptr},
    };
    for (const Case& c : cases) {
        // A fresh Environment per case clears anything the previous case left behind.
        Environment clean;
        std::string trace;
        for (const auto& [name, value] : c.set) {
            qputenv(name, value);
            trace += std::string(name) + "=" + value + " ";
        }
        SCOPED_TRACE(trace);
        const auto chosen = DebugSnapshots::requestedVariable();
        EXPECT_EQ(chosen.has_value(), c.chosen != nullptr);
        if (chosen && c.chosen) {
            EXPECT_EQ(*chosen, QString::fromLatin1(c.chosen));
        }
        for (const auto& [name, value] : c.set)
            qunsetenv(name);
    }
}

TEST(Driver, ModesRunOnlyOnADataFolderOfTheirOwn)
{
    const QByteArray saved = qgetenv("TAVRINE_DATA_DIR");
    QTemporaryDir own;
    struct Case {
        const char* name;
        std::optional<QString> dataDir;
        bool refused;
    };
    // The run is refused when TAVRINE_DATA_DIR is unset or empty, when it names the default data
    // folder in any spelling, or when it names the other folder under appSupport listed here. A
    // temporary folder is accepted, even one not yet made.
    const Case cases[] = {
        {"not set", std::nullopt, true},
        {"empty", QString(), true},
        {"the user's folder", tav::Paths::defaultDataFolder(), true},
        {"the user's folder, written another way",
         tav::Paths::appSupport() + QStringLiteral("/./Tavrine/"), true},
        {"the former product's folder", tav::Paths::appSupport() + QStringLiteral("/Mivra"), true},
        {"a folder of its own", own.path(), false},
        {"a folder not made yet", own.path() + QStringLiteral("/new"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.dataDir)
            qputenv("TAVRINE_DATA_DIR", c.dataDir->toUtf8());
        else
            qunsetenv("TAVRINE_DATA_DIR");
        EXPECT_EQ(DebugSnapshots::refusal().has_value(), c.refused);
    }
    qputenv("TAVRINE_DATA_DIR", saved);
}

TEST(StepQueue, StepsRunByDeadlineAndEqualDelaysInTheirOrder)
{
    qint64 now = 0;
    // The queue reads time from this function in nanoseconds, while delays are given in seconds:
    // 500'000'000 is 0.5 s, and a 3.9 s delay from time 0 gives the deadline 3'900'000'000.
    StepQueue queue([&now] { return now; });
    QStringList ran;
    const auto step = [&ran](const char* name) {
        return [&ran, name] { ran << QString::fromLatin1(name); };
    };
    queue.add(4.0, step("4.0 a"));
    queue.add(3.9, step("3.9"));
    queue.add(4.0, step("4.0 b"));
    queue.add(0.5, [&] {
        ran << QStringLiteral("0.5");
        // A step's own steps count from when it runs.
        queue.add(3.5, step("0.5+3.5"));
        queue.add(0, step("0.5+0"));
    });
    // A negative delay is due at once, so the first runDue at time 0 runs only this step.
    queue.add(-1, step("now"));
    ASSERT_EQ(queue.size(), 5u);

    queue.runDue();
    EXPECT_EQ(ran, QStringList{QStringLiteral("now")});
    now = 500'000'000;
    // At 0.5 s the 0.5 step runs and adds two steps timed from 0.5 s. The zero-delay one runs
    // within the same runDue, and the other falls due at 4.0 s. That leaves 3.9 s as the earliest
    // deadline.
    queue.runDue();
    EXPECT_EQ(ran,
              (QStringList{QStringLiteral("now"), QStringLiteral("0.5"), QStringLiteral("0.5+0")}));
    EXPECT_EQ(queue.nextDeadline(), 3'900'000'000);
    // A long step: everything due meanwhile runs in deadline order, equal ones as added.
    now = 10'000'000'000;
    // At 10 s all four remaining steps run: first 3.9, then the three due at 4.0 in the order
    // added. The step added by the 0.5 step comes last among those, and afterwards nothing is
    // left.
    queue.runDue();
    EXPECT_EQ(ran.mid(3), (QStringList{QStringLiteral("3.9"), QStringLiteral("4.0 a"),
                                       QStringLiteral("4.0 b"), QStringLiteral("0.5+3.5")}));
    EXPECT_FALSE(queue.nextDeadline().has_value());
}

TEST(Driver, StepsRunOnTimeAndInOrder)
{
    QElapsedTimer clock;
    clock.start();
    QList<int> order;
    // Holds each step's elapsed milliseconds, or -1 if it never ran.
    QList<qint64> at(5, -1);
    const auto record = [&](int i) {
        return [&, i] {
            order << i;
            at[i] = clock.elapsed();
        };
    };
    // Steps 0, 2 and 4 share the 0.06 s delay and must keep the order they were added. The 0.08 s
    // step ends the loop, and the 5 s timer ends it only if after() never fires.
    DebugSnapshots::after(0.06, record(0));
    DebugSnapshots::after(0.03, record(1));
    DebugSnapshots::after(0.06, record(2));
    DebugSnapshots::after(0.0, record(3));
    DebugSnapshots::after(0.06, record(4));
    QEventLoop loop;
    DebugSnapshots::after(0.08, [&loop] { loop.quit(); });
    QTimer::singleShot(5000, &loop, &QEventLoop::quit);
    loop.exec();
    EXPECT_EQ(order, (QList<int>{3, 1, 0, 2, 4}));
    // Never before its time.
    EXPECT_GE(at[1], 30);
    EXPECT_GE(at[0], 60);
}

TEST(Driver, CheckLinesAndNumbers)
{
    // failures() counts across the whole process, so the test compares with the count before; the
    // one FAIL adds exactly one.
    const int before = DebugSnapshots::failures();
    bool a = false, b = true;
    const QString out = captured([&] {
        a = DebugSnapshots::check(true, QStringLiteral("проект создан"));
        b = DebugSnapshots::check(false, QStringLiteral("запись удалена"));
    });
    EXPECT_TRUE(a);
    EXPECT_FALSE(b);
    // Each line is "OK" padded to the width of "FAIL" plus a space, followed by the label.
    EXPECT_EQ(out, QStringLiteral("OK   проект создан\nFAIL запись удалена\n"));
    EXPECT_EQ(DebugSnapshots::failures(), before + 1);

    // fixed rounds to the given number of decimals and keeps trailing zeros. sizeText prints width
    // and height with one decimal each, in parentheses.
    EXPECT_EQ(DebugSnapshots::fixed(2, 1), QStringLiteral("2.0"));
    EXPECT_EQ(DebugSnapshots::fixed(3.456, 2), QStringLiteral("3.46"));
    EXPECT_EQ(DebugSnapshots::fixed(-1, 1), QStringLiteral("-1.0"));
    EXPECT_EQ(DebugSnapshots::sizeText(QSizeF(760, 620)), QStringLiteral("(760.0, 620.0)"));
    EXPECT_EQ(DebugSnapshots::sizeText(QSizeF(20.5, 0)), QStringLiteral("(20.5, 0.0)"));
}

TEST(Driver, TablesAndSwitchesOfAWindow)
{
    QWidget window;
    window.resize(400, 300);
    window.setPalette(Theme::darkPalette());
    auto* row = new QHBoxLayout(&window);
    // The layout holds the table, then a widget with a label and a checked box, then an unchecked
    // box at the top level. The dump must also find the nested box.
    auto* table = new QTableWidget(3, 2);
    table->setFixedSize(200, 120);
    row->addWidget(table);
    auto* inner = new QWidget;
    auto* innerRow = new QHBoxLayout(inner);
    auto* on = new QCheckBox;
    on->setChecked(true);
    innerRow->addWidget(new QLabel(QStringLiteral("Звуки")));
    innerRow->addWidget(on);
    row->addWidget(inner);
    auto* off = new QCheckBox;
    row->addWidget(off);
    window.show();

    const QString out = captured([&] { DebugSnapshots::dumpTables(&window); });
    const QStringList lines = out.split(u'\n', Qt::SkipEmptyParts);
    // Four lines are expected. First the table with its row count and frame size. Then one SWITCH
    // line per checkbox in layout order, with its state and right edge in window coordinates. Last
    // the WINDOW line with content size and appearance, which is dark with the palette set above.
    ASSERT_EQ(lines.size(), 4) << out.toStdString();
    EXPECT_EQ(lines[0], QStringLiteral("TABLE rows: 3 frame: (200.0, 120.0)"));
    const int onMaxX = on->mapTo(&window, QPoint(on->width(), 0)).x();
    EXPECT_EQ(lines[1], QStringLiteral("SWITCH on maxX: %1 window: %2")
                            .arg(onMaxX)
                            .arg(window.frameGeometry().width()));
    EXPECT_TRUE(lines[2].startsWith(QStringLiteral("SWITCH off maxX: ")));
    EXPECT_EQ(lines[3], QStringLiteral("WINDOW content: (400.0, 300.0) appearance: dark"));

    // Given no window, the dump still prints the WINDOW line, with zero size and an empty
    // appearance.
    EXPECT_EQ(captured([] { DebugSnapshots::dumpTables(nullptr); }),
              QStringLiteral("WINDOW content: (0.0, 0.0) appearance: \n"));
}

TEST(Driver, RenderAndCaptureWritePictures)
{
    QTemporaryDir out;
    QWidget holder;
    auto* view = new QLabel(&holder);
    view->setGeometry(5, 6, 120, 40);
    view->setFixedSize(120, 40);
    view->setStyleSheet(QStringLiteral("background: #ff0000"));

    const QString rendered = out.filePath(QStringLiteral("view.png"));
    DebugSnapshots::render(view, rendered);
    const QImage image(rendered);
    ASSERT_FALSE(image.isNull());
    // For this 120 by 40 view the picture is 1520 by 1440. (760, 720) is the picture's center,
    // where the view's red background lies.
    EXPECT_EQ(image.size(), QSize(1520, 1440));
    // Dark around the view, the view in the middle.
    EXPECT_EQ(image.pixelColor(4, 4), Theme::darkPalette().color(QPalette::Window));
    EXPECT_EQ(image.pixelColor(760, 720).rgb(), QColor(255, 0, 0).rgb());
    // The view is back where it was.
    EXPECT_EQ(view->parentWidget(), &holder);
    EXPECT_EQ(view->geometry(), QRect(5, 6, 120, 40));

    QWidget window;
    window.resize(300, 200);
    window.show();
    const QString captured = out.filePath(QStringLiteral("window.png"));
    DebugSnapshots::capture(&window, captured);
    // capture writes the window in device pixels, so the picture's size scales with the device
    // pixel ratio.
    EXPECT_EQ(QImage(captured).size(), QSize(300, 200) * window.devicePixelRatio());

    // A folder that does not exist: nothing is written, nothing fails.
    DebugSnapshots::capture(&window, out.filePath(QStringLiteral("none/window.png")));
    DebugSnapshots::render(view, out.filePath(QStringLiteral("none/view.png")));
    // The check is on the folder itself, so neither call may create it.
    EXPECT_FALSE(QFile::exists(out.filePath(QStringLiteral("none"))));
}
