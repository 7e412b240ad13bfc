/*
 * Tests the archive page, which lists deleted and archived records in titled sections of rows,
 * each with restore and erase buttons, plus a clear button guarded by a confirmation dialog. The
 * fixture owns a SheetStore and an ArchiveView bound to it, and records every page the view asks
 * to open. Helpers find rows by title and answer the dialog. Tests click the view's own buttons,
 * then check both the live store and the store read back through s.saved(). A parameterised suite
 * then acts on the undo bar's offer after a restore or erase from the archive, and checks the
 * record is neither duplicated nor revived.
 */
#include "journal/ArchiveView.h"
#include "SheetStore.h"
#include "journal/core/ArchiveRows.h"
#include "kit/StoreBound.h"
#include "kit/UndoBar.h"
#include "model/Fmt.h"
#include "support/Text.h"

#include <QAbstractButton>
#include <QLabel>
#include <QMessageBox>
#include <QTest>
#include <QToolButton>

namespace {

// The date text of the details: "5 мая, 14:30".
QString dateText(double secondsSince1970)
{
    // Builds the expected text with the same formatter and shared language the rows use, so the
    // tests compare against the real format. One test pins the literal format separately.
    return ArchiveRows::dateText(AppLanguage::shared(), Moment(secondsSince1970));
}

struct ArchiveViewTest : ::testing::Test {
    // Declared before view on purpose: members initialise in declaration order, so the store
    // exists when view is built from *s.
    SheetStore s;
    // Every SidebarItem the view emits through pageRequested, in emission order.
    QList<SidebarItem> opened;
    ArchiveView view{*s};

    ArchiveViewTest()
    {
        // Connected in the constructor, so requests are captured from the first action of every
        // test.
        QObject::connect(&view, &ArchiveView::pageRequested,
                         [this](const SidebarItem& item) { opened.append(item); });
    }

    // Keeps the view's order, so comparing with a list checks the order of the sections as well as
    // their names.
    QStringList sectionTitles() const
    {
        QStringList out;
        for (const ArchiveView::Section& sec : view.sections())
            out << sec.title;
        return out;
    }
    // Returns the first row with that exact title, or nullptr. Tests use nullptr to assert that a
    // row has left the view.
    ArchiveRow* row(const QString& title) const
    {
        for (ArchiveRow* r : view.rows())
            if (r->title() == title) return r;
        return nullptr;
    }
    // Answers the confirmation on screen.
    void answer(bool confirm)
    {
        // ASSERT inside a void helper only returns from the helper, but it still marks the test as
        // failed when no dialog is open.
        QMessageBox* box = view.confirmation();
        ASSERT_TRUE(box);
        // Looks for the button in RejectRole. If several buttons have that role, the last one
        // found wins.
        QAbstractButton* cancel = nullptr;
        for (QAbstractButton* b : box->buttons())
            if (box->buttonRole(b) == QMessageBox::RejectRole) cancel = b;
        ASSERT_TRUE(cancel);
        EXPECT_EQ(cancel->text(), ru("Отмена"));
        (confirm ? view.confirmButton() : cancel)->click();
        // Objects scheduled with deleteLater are destroyed only when their DeferredDelete events
        // run. Flushing them here means the caller's checks see the view after the answer has been
        // handled.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

} // namespace

TEST_F(ArchiveViewTest, AnEmptyArchiveShowsTheEmptyState)
{
    // The title, the empty state and the clear button's label are checked before anything is
    // archived.
    EXPECT_EQ(view.title(), ru("Архив"));
    EXPECT_TRUE(view.showsEmptyState());
    EXPECT_TRUE(view.subtitle().isEmpty());
    EXPECT_TRUE(view.sections().isEmpty());
    EXPECT_FALSE(view.clearButton()->isEnabled());
    EXPECT_EQ(view.clearButton()->text(), ru("Очистить архив"));
    // With nothing archived, asking to clear opens no dialog at all.
    view.requestClear();
    EXPECT_FALSE(view.confirmation());
}

TEST_F(ArchiveViewTest, OnlyArchivedProjectsAreListedButNotClearable)
{
    const Project p = s.project("Старый сайт");
    // An archived project counts toward the subtitle ("1") but leaves the clear button disabled.
    // Clearing keeps archived projects, as the clearing test below shows.
    s->setArchived(true, p.id);
    EXPECT_FALSE(view.showsEmptyState());
    EXPECT_EQ(sectionTitles(), QStringList{ru("Проекты")});
    EXPECT_EQ(view.subtitle(), QStringLiteral("1"));
    EXPECT_FALSE(view.clearButton()->isEnabled());
}

TEST_F(ArchiveViewTest, SectionsRowsAndDetailsOfEveryKind)
{
    // fillArchive returns handles to the records it placed in the archive. They are used below to
    // check dates and identities.
    const SheetStore::Filled f = s.fillArchive();
    EXPECT_EQ(sectionTitles(), (QStringList{ru("Проекты"), ru("Записи"), ru("Расходы"),
                                            ru("Задачи"), ru("Заметки")}));
    EXPECT_EQ(view.subtitle(), QString::number(s->archiveCount()));
    // Eight records spread over five sections in a fixed order: projects, entries, expenses,
    // tasks, notes.
    EXPECT_EQ(s->archiveCount(), 8);
    EXPECT_TRUE(view.clearButton()->isEnabled());

    const QList<ArchiveView::Section> sections = view.sections();
    QStringList projectRows;
    for (ArchiveRow* r : sections[0].rows)
        projectRows << r->title();
    // The archived project's row shows its icon before its name. The second project row is the
    // deleted project.
    EXPECT_EQ(projectRows, (QStringList{ru("🌐 Старый сайт"), ru("Черновики")}));
    // The first project row's detail is the moment the project was archived.
    EXPECT_EQ(sections[0].rows[0]->detail(), dateText(f.archivedProject.archivedAt->secs));

    ArchiveRow* entry = row(ru("Созвон с клиентом"));
    ASSERT_TRUE(entry);
    // An entry's detail is its duration (85 minutes here), a comma and a space, then the date of
    // its deletion.
    EXPECT_EQ(entry->detail(), Fmt::short_(AppLanguage::shared(), 85 * 60) + QStringLiteral(", ") +
                                   dateText(s->archive().entries[0].deletedAt.secs));
    // Entry rows carry a coloured dot; the note row below has none.
    ASSERT_TRUE(entry->dot());
    // The untitled entry goes by its project's name; the running one counts to its deletion.
    ASSERT_TRUE(row(ru("Клиент")));
    ArchiveRow* running = row(ru("Вёрстка"));
    ASSERT_TRUE(running);
    // Only the prefix is compared, because the rest is a deletion date set while filling.
    EXPECT_TRUE(running->detail().startsWith(Fmt::short_(AppLanguage::shared(), 45 * 60) +
                                             QStringLiteral(", ")));
    ArchiveRow* expense = row(ru("Хостинг"));
    ASSERT_TRUE(expense);
    // An expense's detail starts with its amount formatted in its currency: 12.5 USD.
    EXPECT_TRUE(expense->detail().startsWith(
        Fmt::money(AppLanguage::shared(), QStringLiteral("USD"), 12.5) + QStringLiteral(", ")));
    ASSERT_TRUE(row(ru("🛒 Купить домен")));
    ArchiveRow* note = row(ru("Идеи"));
    ASSERT_TRUE(note);
    EXPECT_FALSE(note->dot());
    EXPECT_EQ(note->restoreButton()->toolTip(), ru("Вернуть"));
    EXPECT_EQ(note->eraseButton()->toolTip(), ru("Удалить навсегда"));
    // Pins the date format itself against a fixed moment, independent of the filled records.
    EXPECT_EQ(dateText(SheetStore::at(2026, 3, 12, 14, 5).secs), ru("12 мар., 14:05"));
}

TEST_F(ArchiveViewTest, DoubleClickOpensOnlyAnArchivedProject)
{
    const SheetStore::Filled f = s.fillArchive();
    // Double-clicks every row at x 40, mid-height. Only the archived project's row asks to open a
    // page.
    for (ArchiveRow* r : view.rows())
        QTest::mouseDClick(r, Qt::LeftButton, {}, QPoint(40, r->height() / 2));
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0], SidebarItem::forProject(f.archivedProject.id));
}

TEST_F(ArchiveViewTest, TheEraseButtonIsDimmedUntilTheRowIsHovered)
{
    s.fillArchive();
    ArchiveRow* r = view.rows().first();
    // Not hovered, the erase button sits at 0.35 opacity. The enter event raises it to 1.0 and the
    // leave event drops it back. The events are sent directly, so no real pointer movement is
    // needed.
    EXPECT_DOUBLE_EQ(r->eraseOpacity(), 0.35);
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(r, &enter);
    EXPECT_DOUBLE_EQ(r->eraseOpacity(), 1.0);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(r, &leave);
    EXPECT_DOUBLE_EQ(r->eraseOpacity(), 0.35);
}

// Restoring each kind puts the record back where it belongs, in the store and in data.json.
TEST_F(ArchiveViewTest, RestoreEveryKind)
{
    const SheetStore::Filled f = s.fillArchive();
    // Each case pairs a row title with a check that the record is back where it belongs.
    struct Case {
        QString row;
        std::function<bool(Store&)> back;
    };
    const QList<Case> cases{
        {ru("🌐 Старый сайт"),
         [&](Store& st) { return !st.project(f.archivedProject.id)->isArchived(); }},
        {ru("Черновики"), [&](Store& st) { return st.project(f.deletedProject.id).has_value(); }},
        {ru("Созвон с клиентом"), [&](Store& st) { return st.contains(f.entry.id); }},
        {ru("Клиент"), [&](Store& st) { return st.contains(f.untitled.id); }},
        {ru("Вёрстка"), [&](Store& st) { return st.contains(f.running.id); }},
        {ru("Хостинг"),
         [&](Store& st) {
             return std::any_of(st.expenses().begin(), st.expenses().end(),
                                [&](const Expense& x) { return x.id == f.expense.id; });
         }},
        {ru("🛒 Купить домен"),
         [&](Store& st) {
             // The count must be exactly 1, so a restore that added a second copy of the task
             // would fail.
             return std::count_if(st.tasks().begin(), st.tasks().end(),
                                  [&](const TodoTask& t) { return t.id == f.task.id; }) == 1;
         }},
        {ru("Идеи"), [&](Store& st) { return st.note(f.note.id).has_value(); }},
    };
    // The expected archive count, lowered by one after each restore.
    int count = s->archiveCount();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row.toStdString());
        ArchiveRow* r = row(c.row);
        ASSERT_TRUE(r);
        r->restoreButton()->click();
        // Flushes deferred deletes so the restored row is gone before row() searches again.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(row(c.row));
        EXPECT_EQ(s->archiveCount(), --count);
        EXPECT_TRUE(c.back(*s));
        // The same check runs against the store read back from what was saved, not just the live
        // one.
        EXPECT_TRUE(c.back(*s.saved()));
    }
    EXPECT_TRUE(view.showsEmptyState());
}

TEST_F(ArchiveViewTest, EraseAsksFirstAndCancellingKeepsTheRow)
{
    s.fillArchive();
    // One erase per kind shown. Each title is cancelled first, then erased for real.
    for (const char* title : {"🌐 Старый сайт", "Черновики", "Созвон с клиентом", "Хостинг",
                              "🛒 Купить домен", "Идеи"}) {
        SCOPED_TRACE(title);
        const int before = s->archiveCount();
        ArchiveRow* r = row(ru(title));
        ASSERT_TRUE(r);
        r->eraseButton()->click();
        EXPECT_TRUE(view.hasPendingErase());
        QMessageBox* box = view.confirmation();
        ASSERT_TRUE(box);
        EXPECT_EQ(box->text(), ru("Удалить навсегда?"));
        // The informative text is the row's title followed by a fixed warning sentence.
        EXPECT_EQ(box->informativeText(), ru(title) + ru(". Это нельзя отменить."));
        EXPECT_EQ(view.confirmButton()->text(), ru("Удалить навсегда"));
        answer(false);
        EXPECT_FALSE(view.hasPendingErase());
        ASSERT_TRUE(row(ru(title)));
        EXPECT_EQ(s->archiveCount(), before);

        // The row is looked up again after cancelling, instead of reusing r.
        row(ru(title))->eraseButton()->click();
        answer(true);
        EXPECT_FALSE(view.hasPendingErase());
        EXPECT_FALSE(row(ru(title)));
        EXPECT_EQ(s->archiveCount(), before - 1);
        // The erase is also visible in the saved store, not just in memory.
        EXPECT_EQ(s.saved()->archiveCount(), before - 1);
    }
    // The erased archived project is gone from the projects as well.
    for (const Project& p : s->projects())
        EXPECT_NE(p.name, ru("Старый сайт"));
}

TEST_F(ArchiveViewTest, ClearingEmptiesTheBoxKeepsArchivedProjectsAndDropsTheUndo)
{
    const SheetStore::Filled f = s.fillArchive();
    // One more deleted entry gives the undo bar something to offer. It also brings the archive to
    // four entries, checked below.
    s->deleteEntry(s.add("Ещё", SheetStore::at(2026, 3, 12, 8), SheetStore::at(2026, 3, 12, 9)).id);
    // The undo bar is bound to the store and hosted by the fixture's window.
    UndoBar* bar = StoreBound::undoBar(UndoBar::Style::window, *s, &s.window);
    ASSERT_TRUE(bar->offer());

    view.clearButton()->click();
    EXPECT_TRUE(view.isConfirmingClear());
    ASSERT_TRUE(view.confirmation());
    EXPECT_EQ(view.confirmation()->text(), ru("Очистить архив?"));
    EXPECT_EQ(view.confirmation()->informativeText(),
              ru("Всё удалённое исчезнет. Это нельзя отменить."));
    answer(false);
    EXPECT_FALSE(view.isConfirmingClear());
    EXPECT_EQ(s->archive().entries.size(), 4);

    view.clearButton()->click();
    answer(true);
    // Confirming the clear withdraws the undo that was on offer.
    EXPECT_FALSE(bar->offer());
    // Only the archived project survives the clear, so only its section remains and the clear
    // button goes dim again.
    EXPECT_EQ(sectionTitles(), QStringList{ru("Проекты")});
    EXPECT_EQ(view.sections()[0].rows.size(), 1);
    EXPECT_FALSE(view.clearButton()->isEnabled());
    const std::unique_ptr<Store> saved = s.saved();
    EXPECT_EQ(saved->archiveCount(), 1);
    // The saved store keeps exactly that one project, still archived.
    EXPECT_TRUE(saved->project(f.archivedProject.id)->isArchived());
}

TEST_F(ArchiveViewTest, RestoringAnEntryOfAClosedMonthLeavesTheRow)
{
    const Entry old =
        s.add("Февраль", SheetStore::at(2026, 2, 10, 9), SheetStore::at(2026, 2, 10, 10));
    s->deleteEntry(old.id);
    // The deleted entry falls inside a period that closeBefore closes.
    s.closeBefore(SheetStore::at(2026, 3, 1, 0));
    ASSERT_TRUE(row(ru("Февраль")));
    row(ru("Февраль"))->restoreButton()->click();
    // Restoring an entry of a closed month does nothing: the row stays and the entry does not
    // return to the store.
    EXPECT_TRUE(row(ru("Февраль")));
    EXPECT_FALSE(s->contains(old.id));
}

// After a restore or an erase on this page, the undo of the deletion (still offered in the undo
// bar) neither duplicates the record nor brings back what was erased.
namespace {

// A kind of record the archive holds: how a test deletes a fresh one (returning its row's
// title) and counts the records of that title.
struct ArchivedKind {
    // Used to name the test instances and to print the parameter.
    const char* name;
    // Adds and deletes a fresh record, then returns the title its archive row shows.
    QString (*remove)(SheetStore&);
    // Counts live records with that title, so a duplicate shows up as 2.
    int (*count)(SheetStore&);
};

// Lets gtest print a parameter by its name instead of dumping its bytes.
void PrintTo(const ArchivedKind& kind, std::ostream* out)
{
    *out << kind.name;
}

// Counts the items whose text, as read by the given accessor, equals the title passed through ru.
template <typename List, typename Text>
int countTitled(const List& list, Text text, const char* title)
{
    return int(std::count_if(list.begin(), list.end(),
                             [&](const auto& item) { return text(item) == ru(title); }));
}

// Four kinds. Each remove leaves exactly one record in the archive and an undo on offer in the
// bar.
const ArchivedKind archivedKinds[] = {
    {"task",
     [](SheetStore& s) {
         s->addTask(QStringLiteral("Задача"));
         // Relies on addTask appending, so the last task is the one just added.
         s->deleteTask(s->tasks().last().id);
         return ru("Задача");
     },
     [](SheetStore& s) {
         return countTitled(
             s->tasks(), [](const TodoTask& t) { return t.title; }, "Задача");
     }},
    {"note",
     [](SheetStore& s) {
         s->deleteNote(s->addNote(QStringLiteral("Заметка")).id);
         return ru("Заметка");
     },
     [](SheetStore& s) {
         return countTitled(
             s->notes(), [](const Note& n) { return n.text; }, "Заметка");
     }},
    {"entry",
     [](SheetStore& s) {
         s->deleteEntry(
             s.add("Запись", SheetStore::at(2026, 3, 12, 8), SheetStore::at(2026, 3, 12, 9)).id);
         return ru("Запись");
     },
     [](SheetStore& s) {
         return countTitled(
             s->entries(), [](const Entry& e) { return e.title; }, "Запись");
     }},
    {"project",
     [](SheetStore& s) {
         s->deleteProject(s.project("Проект").id);
         return ru("Проект");
     },
     [](SheetStore& s) {
         return countTitled(
             s->projects(), [](const Project& p) { return p.name; }, "Проект");
     }},
};

// Each kind of record, restored (false) or erased (true) from the archive.
struct ArchiveUndoTest : ArchiveViewTest,
                         ::testing::WithParamInterface<std::tuple<ArchivedKind, bool>> {};

} // namespace

TEST_P(ArchiveUndoTest, UndoAfterARestoreOrEraseNeverDuplicatesOrRevives)
{
    // erase selects the path: true erases through the dialog, false restores.
    const auto [kind, erase] = GetParam();
    UndoBar* bar = StoreBound::undoBar(UndoBar::Style::window, *s, &s.window);
    const QString title = kind.remove(s);
    ASSERT_TRUE(bar->offer());
    ArchiveRow* r = row(title);
    ASSERT_TRUE(r);
    if (erase) {
        r->eraseButton()->click();
        answer(true);
    } else {
        r->restoreButton()->click();
    }
    // The undo of the deletion is still offered after the archive action.
    ASSERT_TRUE(bar->offer());
    // Emits the signal the bar raises when asked to undo, without clicking anything.
    emit bar->undoRequested();
    // After a restore the undo must not add a second copy (count 1). After an erase it must not
    // bring the record back (count 0).
    EXPECT_EQ(kind.count(s), erase ? 0 : 1);
    // Either way, the undo leaves nothing in the archive.
    EXPECT_EQ(s->archiveCount(), 0);
}

// Four kinds times two booleans make eight tests, named like "taskErased" and "noteRestored".
INSTANTIATE_TEST_SUITE_P(EveryKind, ArchiveUndoTest,
                         ::testing::Combine(::testing::ValuesIn(archivedKinds), ::testing::Bool()),
                         [](const ::testing::TestParamInfo<ArchiveUndoTest::ParamType>& info) {
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) ? "Erased" : "Restored");
                         });

TEST_F(ArchiveViewTest, ATitleThatLooksLikeMarkupIsShownAsText)
{
    // A task title written as markup is archived, then erased to open the dialog.
    s->addTask(QStringLiteral("<b>жирный</b>"));
    s->deleteTask(s->tasks().last().id);
    row(QStringLiteral("<b>жирный</b>"))->eraseButton()->click();
    QMessageBox* box = view.confirmation();
    ASSERT_TRUE(box);
    // Every dialog label that shows the title must render it as plain text, so the tags stay
    // visible rather than making bold text.
    for (QLabel* label : box->findChildren<QLabel*>())
        if (label->text().contains(QStringLiteral("жирный")))
            EXPECT_EQ(label->textFormat(), Qt::PlainText);
    answer(false);
}
