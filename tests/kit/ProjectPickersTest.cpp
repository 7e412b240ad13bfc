/*
 * Tests ProjectLine, a project picker that turns a project list and an optional selected id into
 * choices, shows the chosen project on its line, and opens a list of pill rows where a click
 * writes the selection. The static choices function is checked on its own: a leading no-project
 * choice, then the projects, with an archived project listed only while it is the selection. The
 * widget tests build a ProjectLine from a lambda over a local list, so appending to that list
 * before a later click changes what the next opened list holds.
 */
#include "kit/Motion.h"
#include "kit/ProjectLine.h"
#include "platform/Language.h"

#include <QApplication>
#include <QScrollArea>
#include <gtest/gtest.h>

namespace {

// Each project gets a fresh random id, so two calls with the same name still give distinct
// projects; archived only sets archivedAt to a fixed moment whose value these tests never read.
Project project(const char* name, std::optional<QString> emoji = std::nullopt,
                bool archived = false)
{
    Project p;
    p.id = QUuid::createUuid();
    p.name = QString::fromUtf8(name);
    p.emoji = emoji;
    if (archived) p.archivedAt = Moment(1.7e9);
    return p;
}

// Indices of the choices whose selected flag is set; comparing to a one-element list proves
// exactly one choice is checked, and an empty list proves none is.
QList<int> checks(const QList<ProjectLine::Choice>& cs)
{
    QList<int> out;
    for (int i = 0; i < cs.size(); ++i)
        if (cs[i].selected) out << i;
    return out;
}

} // namespace

TEST(ProjectLine, ChoicesMarkExactlyTheSelection)
{
    const QList<Project> none;
    // With no projects and no selection the list still holds the no-project choice, and that
    // choice carries the check.
    auto only = ProjectLine::choices(none, std::nullopt);
    ASSERT_EQ(only.size(), 1);
    EXPECT_FALSE(only[0].project.has_value());
    EXPECT_EQ(checks(only), QList<int>{0});

    const QList<Project> ps{project("А"), project("Б")};
    EXPECT_EQ(checks(ProjectLine::choices(ps, std::nullopt)), QList<int>{0});
    // Index 2 because the no-project choice sits at 0, so ps[1] lands one place after its own
    // index.
    EXPECT_EQ(checks(ProjectLine::choices(ps, ps[1].id)), QList<int>{2});
    // A selection that names no project: nothing carries the check.
    EXPECT_TRUE(checks(ProjectLine::choices(ps, QUuid::createUuid())).isEmpty());
}

TEST(ProjectLine, ArchivedProjectListedOnlyWhileSelected)
{
    // The middle project is archived: the three projects give four choices while it is selected,
    // three otherwise.
    const QList<Project> ps{project("А"), project("Старый", std::nullopt, true), project("В")};
    auto with = ProjectLine::choices(ps, ps[1].id);
    ASSERT_EQ(with.size(), 4);
    // The archived project keeps its place among the projects, after the no-project choice and А.
    EXPECT_EQ(with[2].project->name, QStringLiteral("Старый"));
    EXPECT_TRUE(with[2].selected);
    EXPECT_EQ(ProjectLine::choices(ps, ps[0].id).size(), 3);
}

TEST(ProjectLine, LineShowsTheProjectOrNone)
{
    QList<Project> ps{project("Клиент", QStringLiteral("🚀"))};
    // The line reads its projects through this lambda, which captures ps by reference.
    ProjectLine line([&] { return ps; }, AppLanguage::shared());
    // shownText puts the emoji, a space, then the name.
    EXPECT_EQ(ProjectLine::shownText(ps[0]), QStringLiteral("🚀 Клиент"));
    line.setSelection(ps[0].id);
    EXPECT_TRUE(line.findChild<ProjectDot*>()->project().has_value());
    line.setSelection(QUuid::createUuid());
    EXPECT_FALSE(line.findChild<ProjectDot*>()->project().has_value());
    EXPECT_EQ(line.height(), 44);
}

TEST(ProjectLine, PickingWritesTheSelectionAndCloses)
{
    QList<Project> ps{project("А"), project("Старый", std::nullopt, true)};
    ProjectLine line([&] { return ps; }, AppLanguage::shared());
    line.setSelection(ps[1].id);
    line.show();
    // The outer optional records whether the signal fired at all; the inner one is the id the
    // signal carried.
    std::optional<std::optional<QUuid>> got;
    QObject::connect(&line, &ProjectLine::selectionChanged,
                     [&](std::optional<QUuid> id) { got = id; });
    line.click();
    ASSERT_TRUE(line.isOpen());
    auto rows = line.rows();
    // Three rows: no project, А, and the archived project, which is listed only because it is the
    // current selection.
    ASSERT_EQ(rows.size(), 3);
    EXPECT_TRUE(rows[2]->isSelected());
    // Row 1 is А; processEvents runs queued events before the signal result and the open state are
    // checked.
    rows[1]->click();
    QApplication::processEvents();
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(*got, std::optional<QUuid>(ps[0].id));
    EXPECT_FALSE(line.isOpen());
    line.click();
    EXPECT_EQ(line.rows().size(), 2); // the archived project is gone from the list
    line.close();
    QApplication::processEvents();
    EXPECT_FALSE(line.isOpen());
    EXPECT_EQ(line.selection(), std::optional<QUuid>(ps[0].id)); // dismissing changes nothing
}

TEST(ProjectLine, ListHeightFollowsTheChoicesUpToTheLimit)
{
    QList<Project> ps{project("А"), project("Б")};
    ProjectLine line([&] { return ps; }, AppLanguage::shared());
    line.show();
    line.click();
    // Three rows of 28, two gaps of 2, 6 pt padding above and below.
    EXPECT_EQ(line.list()->height(), 3 * 28 + 2 * 2 + 12);
    // The width is the fixed listWidth whatever the choices are.
    EXPECT_EQ(line.list()->width(), ProjectLine::listWidth);
    line.close();
    // Twenty more projects make 23 rows, far past listMaxHeight, so the list height is clamped to
    // that limit.
    for (int i = 0; i < 20; ++i)
        ps << project("Проект");
    line.click();
    EXPECT_EQ(line.list()->height(), ProjectLine::listMaxHeight);
    line.close();
}
