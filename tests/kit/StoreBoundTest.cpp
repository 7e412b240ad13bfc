// The project line and the undo bar bound to a store.
#include "kit/StoreBound.h"
#include "KitStore.h"
#include "kit/ProjectLine.h"
#include "platform/Language.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

class StoreBoundTest : public ::testing::Test {
protected:
    void SetUp() override { AppLanguage::shared().setCode(QStringLiteral("ru")); }

    QStringList listed(const ProjectLine& line) const
    {
        QStringList out;
        for (ProjectPillRow* r : line.rows())
            out << r->shownText() + (r->isSelected() ? QStringLiteral(" ✓") : QString());
        return out;
    }

    KitStore s;
};

} // namespace

TEST_F(StoreBoundTest, ProjectLineFollowsTheStoresProjects)
{
    const Project a = s.project("Клиент");
    const Project b = s.project("Дизайн");
    QWidget window;
    auto* box = new QVBoxLayout(&window);
    ProjectLine* line = StoreBound::projectLine(*s, &window);
    box->addWidget(line);
    window.show();
    line->setSelection(a.id);
    EXPECT_EQ(line->lineText(), QStringLiteral("Клиент"));

    // Edited elsewhere: the line shows the new name and emoji at once.
    Project renamed = a;
    renamed.name = QStringLiteral("Клиент Б");
    renamed.emoji = QStringLiteral("🚀");
    s->updateProject(renamed);
    EXPECT_EQ(line->lineText(), QStringLiteral("🚀 Клиент Б"));

    // An open list follows additions and archiving at once.
    line->click();
    ASSERT_TRUE(line->isOpen());
    EXPECT_EQ(listed(*line),
              (QStringList{QStringLiteral("Без проекта"), QStringLiteral("🚀 Клиент Б ✓"),
                           QStringLiteral("Дизайн")}));
    const Project c = s->addProject(QStringLiteral("Учёба"), ProjectColor(QStringLiteral("red")));
    s->setArchived(true, b.id);
    EXPECT_EQ(listed(*line),
              (QStringList{QStringLiteral("Без проекта"), QStringLiteral("🚀 Клиент Б ✓"),
                           QStringLiteral("Учёба")}));
    // Picking from the rebuilt list still writes the selection and closes.
    std::optional<std::optional<QUuid>> picked;
    QObject::connect(line, &ProjectLine::selectionChanged,
                     [&](std::optional<QUuid> id) { picked = id; });
    line->rows().last()->click();
    QApplication::processEvents();
    EXPECT_FALSE(line->isOpen());
    ASSERT_TRUE(picked.has_value());
    EXPECT_EQ(*picked, std::optional<QUuid>(c.id));

    // The chosen project erased for good: the line shows "Без проекта".
    s->deleteProject(c.id);
    EXPECT_EQ(line->lineText(), QStringLiteral("Без проекта"));
}

TEST_F(StoreBoundTest, UndoBarShowsThePendingOfferAndPerformsIt)
{
    const Project p = s.project("Клиент");
    const Expense first = s.expense(p.id, "Такси", 3, s.clock.now());
    const Expense second = s.expense(p.id, "Подписка", 4, s.clock.now());
    for (UndoBar::Style style : {UndoBar::Style::notch, UndoBar::Style::window}) {
        SCOPED_TRACE(int(style));
        QWidget window;
        auto* box = new QVBoxLayout(&window);
        UndoBar* bar = StoreBound::undoBar(style, *s, &window);
        box->addWidget(bar);
        window.show();
        EXPECT_TRUE(bar->isHidden());

        s->deleteExpense(first.id);
        EXPECT_TRUE(bar->isVisible());
        EXPECT_EQ(bar->messageLine()->text(), QStringLiteral("Расход удалён"));
        // A second deletion replaces the offer in place; undo restores only the second.
        s->deleteNote(s->addNote(QStringLiteral("Заметка")).id);
        EXPECT_EQ(bar->messageLine()->text(), QStringLiteral("Заметка удалена"));
        s->deleteExpense(second.id);
        EXPECT_EQ(bar->messageLine()->text(), QStringLiteral("Расход удалён"));
        static_cast<QAbstractButton*>(bar->button())->click();
        EXPECT_TRUE(bar->isHidden());
        EXPECT_FALSE(s->undoOffer().has_value());
        ASSERT_EQ(s->expensesOf(p.id).size(), 1);
        EXPECT_EQ(s->expensesOf(p.id).first().id, second.id);
        s->restoreExpense(first.id); // back to both for the next look
        ASSERT_EQ(s->expensesOf(p.id).size(), 2);
    }
}

TEST_F(StoreBoundTest, UndoBarLeavesWithTheOffersExpiry)
{
    const Project p = s.project("Клиент");
    const Expense x = s.expense(p.id, "Такси", 3, s.clock.now());
    QWidget window;
    auto* box = new QVBoxLayout(&window);
    UndoBar* bar = StoreBound::undoBar(UndoBar::Style::notch, *s, &window);
    box->addWidget(bar);
    window.show();
    s->deleteExpense(x.id);
    s.scheduler.advance(5.9);
    EXPECT_TRUE(bar->isVisible());
    s.scheduler.advance(0.2);
    EXPECT_TRUE(bar->isHidden());
    EXPECT_TRUE(s->expensesOf(p.id).isEmpty()); // a lapsed offer puts nothing back
    // Emptying the archive drops a pending offer, and the bar with it.
    s->restoreExpense(x.id);
    s->deleteExpense(x.id);
    EXPECT_TRUE(bar->isVisible());
    s->eraseArchive();
    EXPECT_TRUE(bar->isHidden());
}
