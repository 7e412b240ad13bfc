/*
 * Tests TimeField, a text field bound to a time in minutes since midnight that reads loosely typed
 * times, shows them as HH:MM and emits minutesChanged when a commit or an arrow step changes the
 * value. Form puts the field next to a second line edit and waits for the window to be active,
 * because focus changes drive the behaviour under test: leaving the field commits, Return commits
 * and keeps focus, and entering selects all text. The static helpers display, nudgeValue and
 * commitText are checked beside the widget, and written collects each emitted value so a test can
 * tell a commit that wrote from one that only redrew.
 */
#include "kit/TimeField.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// A field inside a window with a second field to move the focus to.
struct Form {
    QWidget window;
    TimeField* field;
    QLineEdit* other;
    // Every minutesChanged value in order; the tests expect at most one entry.
    QList<int> written;

    explicit Form(int minutes)
    {
        auto* box = new QHBoxLayout(&window);
        field = new TimeField(minutes);
        other = new QLineEdit;
        box->addWidget(field);
        box->addWidget(other);
        QObject::connect(field, &TimeField::minutesChanged, [this](int m) { written << m; });
        window.show();
        window.activateWindow();
        // Focus events only arrive in an active window, and the commit-on-leave and
        // select-on-enter tests depend on them.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    void type(const QString& text)
    {
        // processEvents between focus and setText lets the field's entry handling run before the
        // text is typed, as with a real user.
        field->edit()->setFocus();
        QApplication::processEvents();
        field->edit()->setText(text);
    }
};

} // namespace

TEST(TimeField, TypedFormsAreReadAndShownAgain)
{
    struct Case {
        const char* typed;
        int minutes;
        const char* shown;
    } cases[] = {{"930", 570, "09:30"},
                 {"9", 540, "09:00"},
                 {"9.15", 555, "09:15"},
                 {"1430", 870, "14:30"},
                 {"  14:30  ", 870, "14:30"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        Form f(60);
        f.type(QString::fromUtf8(c.typed));
        QTest::keyClick(f.field->edit(), Qt::Key_Return);
        EXPECT_EQ(f.field->minutes(), c.minutes);
        EXPECT_EQ(f.field->text(), QString::fromUtf8(c.shown));
        EXPECT_EQ(f.written, QList<int>{c.minutes});
        EXPECT_TRUE(f.field->isFocused()); // Return keeps the focus
    }
}

TEST(TimeField, InvalidTextGivesTheBoundTimeBack)
{
    // Hour 25, minute 75, letters and empty text all fail to parse, so leaving the field puts back
    // the bound 615, shown as 10:15, and emits nothing.
    for (const char* typed : {"25:00", "12:75", "abc", ""}) {
        SCOPED_TRACE(typed);
        Form f(615);
        f.type(QString::fromUtf8(typed));
        f.other->setFocus(); // a click elsewhere
        QApplication::processEvents();
        EXPECT_EQ(f.field->minutes(), 615);
        EXPECT_EQ(f.field->text(), QStringLiteral("10:15"));
        EXPECT_TRUE(f.written.isEmpty());
    }
}

TEST(TimeField, ArrowsStepFiveMinutesAroundMidnight)
{
    // Arrows step five minutes and wrap at 1440: 1438 plus 5 is 1443, which wraps to 3, and 2
    // minus 5 wraps to 1437. Valid typed text is the base for the step, 1000 being 600 plus 5 is
    // 605, while unreadable text falls back to the bound 60.
    struct Case {
        int start;
        Qt::Key key;
        int want;
        const char* typed;
    } cases[] = {{1438, Qt::Key_Up, 3, nullptr},
                 {2, Qt::Key_Down, 1437, nullptr},
                 {60, Qt::Key_Up, 605, "1000"},
                 {60, Qt::Key_Up, 65, "abc"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.want);
        Form f(c.start);
        f.field->edit()->setFocus();
        QApplication::processEvents();
        if (c.typed) f.field->edit()->setText(QString::fromUtf8(c.typed));
        QTest::keyClick(f.field->edit(), c.key);
        EXPECT_EQ(f.field->minutes(), c.want);
        EXPECT_EQ(f.written, QList<int>{c.want});
        EXPECT_EQ(f.field->text(), TimeField::display(c.want));
    }
    // 23:58 is 1438 minutes, and one step of 5 wraps past midnight to 3.
    EXPECT_EQ(TimeField::nudgeValue(QStringLiteral("23:58"), 0, 5), 3);
}

TEST(TimeField, EnteringSelectsAllText)
{
    Form f(570);
    f.field->edit()->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(f.field->edit()->selectedText(), QStringLiteral("09:30"));
}

TEST(TimeField, EnteringSelectsNothingOutsideItsOwnText)
{
    // The focus passes through the field and on to the other one before the selection is made.
    Form f(570);
    f.other->setText(QStringLiteral("elsewhere"));
    f.field->edit()->setFocus();
    f.other->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), f.other);
    QApplication::processEvents();
    EXPECT_FALSE(f.other->hasSelectedText());
    // The cursor at 9, the end of elsewhere, shows that the other edit kept its own state
    // untouched.
    EXPECT_EQ(f.other->cursorPosition(), 9);
}

TEST(TimeField, OutsideChangeWhileTypingKeepsTheTypedText)
{
    Form valid(570);
    valid.type(QStringLiteral("1015"));
    // An outside write while the field has focus leaves the typed 1015 in place; leaving then
    // commits it as 615, over the 720.
    valid.field->setMinutes(720);
    EXPECT_EQ(valid.field->text(), QStringLiteral("1015"));
    valid.other->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(valid.field->minutes(), 615);

    Form invalid(570);
    invalid.type(QStringLiteral("xx"));
    invalid.field->setMinutes(720);
    invalid.other->setFocus();
    QApplication::processEvents();
    // Unreadable text on leaving gives back the latest bound value, 720 shown as 12:00, not the
    // original 570.
    EXPECT_EQ(invalid.field->text(), QStringLiteral("12:00"));
    EXPECT_TRUE(invalid.written.isEmpty());

    Form unfocused(570);
    unfocused.other->setFocus();
    QApplication::processEvents();
    // Without focus the outside write shows at once: 75 minutes is 01:15.
    unfocused.field->setMinutes(75);
    EXPECT_EQ(unfocused.field->text(), QStringLiteral("01:15"));
}

TEST(TimeField, CommittingTheSameTimeWritesNothing)
{
    // 9:30 parses to 570, equal to the bound value, so there is nothing to write, but the text is
    // still normalised to 09:30.
    const auto c = TimeField::commitText(QStringLiteral("9:30"), 570);
    EXPECT_FALSE(c.write.has_value());
    EXPECT_EQ(c.text, QStringLiteral("09:30"));
    Form f(570);
    f.type(QStringLiteral("0930"));
    QTest::keyClick(f.field->edit(), Qt::Key_Return);
    EXPECT_TRUE(f.written.isEmpty());
    // The field has a fixed size of 52 by 28.
    EXPECT_EQ(f.field->size(), QSize(52, 28));
}
