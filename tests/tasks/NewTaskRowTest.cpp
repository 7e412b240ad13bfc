// The new-task row the panel and the journal share: each control reports its own click, the
// row reports the pointer and a press beside the controls, and each side keeps its size.

#include "TaskWidgetsFixture.h"

#include "platform/Language.h"
#include "tasks/NewTaskRow.h"
#include "tasks/TaskCheckmark.h"

#include <QEnterEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>

namespace {

// One look of the row under a name, so SCOPED_TRACE can tell which look a failure came from.
struct Side {
    const char* name;
    NewTaskRow::Look look;
};

// Both looks the row is built with; each test below runs once for every entry.
QList<Side> sides()
{
    return {{"panel", NewTaskRow::panel()}, {"journal", NewTaskRow::journal()}};
}

} // namespace

// For each look, every control's click must raise only its own signal and leave the other three
// spies untouched.
TEST_F(TaskWidgetsTest, NewTaskRowReportsEachControlsClickAsItsOwnSignal)
{
    for (const Side& side : sides()) {
        SCOPED_TRACE(side.name);
        // The row is handed the field and the project button; the checks below show it hands them
        // back and puts the project button inside its controls.
        auto* field = new QLineEdit;
        auto* project = new QPushButton(QStringLiteral("Проект"));
        NewTaskRow row(side.look, field, project, AppLanguage::shared());
        row.resize(480, 40);
        row.show();
        EXPECT_EQ(row.field(), field);
        EXPECT_EQ(row.projectButton(), project);
        EXPECT_EQ(project->parentWidget(), row.controls());
        QSignalSpy priority(&row, &NewTaskRow::priorityClicked);
        QSignalSpy emoji(&row, &NewTaskRow::emojiClicked);
        QSignalSpy projectSpy(&row, &NewTaskRow::projectClicked);
        QSignalSpy due(&row, &NewTaskRow::dueClicked);
        // Pairs each control with the spy of the signal it should raise, so one loop can click
        // each and check all.
        const struct {
            const char* name;
            QWidget* control;
            QSignalSpy* spy;
        } controls[] = {{"priority", row.priorityButton(), &priority},
                        {"emoji", row.emojiButton(), &emoji},
                        {"project", project, &projectSpy},
                        {"due", row.dueButton(), &due}};
        for (const auto& c : controls) {
            SCOPED_TRACE(c.name);
            // Clicked at its middle; after the click the spy of this control must hold one signal
            // and every other spy none.
            click(c.control);
            for (const auto& other : controls)
                EXPECT_EQ(other.spy->count(), &other == &c ? 1 : 0) << other.name;
            // Clearing every spy lets the next control's round count from zero.
            for (const auto& other : controls)
                other.spy->clear();
        }
    }
}

TEST_F(TaskWidgetsTest, NewTaskRowReportsThePointerAndAPressBesideItsControls)
{
    for (const Side& side : sides()) {
        SCOPED_TRACE(side.name);
        NewTaskRow row(side.look, new QLineEdit, new QPushButton, AppLanguage::shared());
        row.resize(480, 40);
        row.show();
        QSignalSpy hover(&row, &NewTaskRow::hoverChanged);
        QSignalSpy pressed(&row, &NewTaskRow::pressed);
        // Enter and leave are sent straight to the row rather than by moving a pointer;
        // hoverChanged must come twice, first true, then false.
        QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
        QApplication::sendEvent(&row, &enter);
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(&row, &leave);
        ASSERT_EQ(hover.count(), 2);
        EXPECT_TRUE(hover[0][0].toBool());
        EXPECT_FALSE(hover[1][0].toBool());
        // The plus mark lets the press through to the row; the field keeps its own.
        QTest::mouseClick(&row, Qt::LeftButton, Qt::NoModifier,
                          QPoint(side.look.margins.left() + 2, row.height() / 2));
        // The press just inside the left margin lands on the plus mark and counts as one press of
        // the row.
        EXPECT_EQ(pressed.count(), 1);
        // A click on the field must not add a press, so the count stays at one.
        click(row.field());
        EXPECT_EQ(pressed.count(), 1);
    }
}

// The panel row is fixed at 28 pixels (its minimum and maximum agree), while the journal row
// starts at 38 and may grow.
TEST_F(TaskWidgetsTest, NewTaskRowKeepsEachSidesSizes)
{
    NewTaskRow panel(NewTaskRow::panel(), new QLineEdit, new QPushButton, AppLanguage::shared());
    EXPECT_EQ(panel.minimumHeight(), 28);
    EXPECT_EQ(panel.maximumHeight(), 28);
    EXPECT_EQ(panel.priorityButton()->size(), QSize(20, 24));
    EXPECT_DOUBLE_EQ(panel.priorityButton()->side(), 13);
    NewTaskRow journal(NewTaskRow::journal(), new QLineEdit, new QPushButton,
                       AppLanguage::shared());
    EXPECT_EQ(journal.minimumHeight(), 38);
    EXPECT_GT(journal.maximumHeight(), 38);
    EXPECT_EQ(journal.priorityButton()->size(), QSize(22, 22));
    EXPECT_DOUBLE_EQ(journal.priorityButton()->side(), 15);
    // Both looks share the priority button's tooltip, and neither lets the emoji button take
    // focus.
    for (NewTaskRow* row : {&panel, &journal}) {
        EXPECT_EQ(row->priorityButton()->toolTip(), QStringLiteral("Приоритет"));
        EXPECT_EQ(row->emojiButton()->focusPolicy(), Qt::NoFocus);
    }
}
