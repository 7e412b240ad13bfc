#include "journal/NotesPage.h"
#include "JournalStore.h"
#include "journal/NoteEditor.h"
#include "journal/Placeholder.h"
#include "kit/AppTheme.h"
#include "kit/Theme.h"
#include "support/Find.h"

#include <QApplication>
#include <QDir>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextBlock>
#include <gtest/gtest.h>

namespace {

QToolButton* newButton(const QObject* page)
{
    return named<QToolButton>(page, "newNote");
}

struct NotesFixture : ::testing::Test {
    JournalStore js;

    Note note(const QString& text, int minutesAgo)
    {
        Note n;
        n.text = text;
        n.created = js.clock.now() - minutesAgo * 60.0;
        n.updated = n.created;
        js->editNotes([&](QList<Note>& notes) { notes.append(n); });
        return n;
    }
    std::unique_ptr<NotesPage> show()
    {
        auto page = std::make_unique<NotesPage>(*js);
        page->resize(760, 480);
        page->show();
        QApplication::processEvents();
        return page;
    }
};

// Opening a note never rewrites or stamps it, whatever its line feeds; only the user's own edits
// save.
TEST_F(NotesFixture, OpeningANoteLeavesItAsItWas)
{
    for (const char* text : {"line\n", "a\nb\nc", "\nbody", "title only", "", "x\n\n"}) {
        SCOPED_TRACE(text);
        js->setNotes({});
        const Note n = note(QString::fromUtf8(text), 30);
        auto page = show();
        ASSERT_EQ(page->selection(), n.id);
        ASSERT_TRUE(page->editor());
        js.clock.advance(60);
        QApplication::processEvents();
        EXPECT_EQ(js->note(n.id)->text, n.text);
        EXPECT_EQ(js->note(n.id)->updated, n.updated);
        // A real edit saves and stamps.
        if (!n.text.isEmpty()) {
            page->editor()->body()->moveCursor(QTextCursor::End);
            page->editor()->body()->insertPlainText(QStringLiteral("!"));
            EXPECT_NE(js->note(n.id)->text, n.text);
            EXPECT_EQ(js->note(n.id)->updated, js.clock.now());
        }
    }
}

TEST(NoteEditorText, SplitsAtTheFirstLineFeedAndJoinsWithOne)
{
    struct Case {
        const char* text;
        const char* title;
        const char* body;
    };
    for (const Case& c : {Case{"one", "one", ""}, Case{"a\nb\nc", "a", "b\nc"},
                          Case{"\nrest", "", "rest"}, Case{"line\n", "line", ""}}) {
        SCOPED_TRACE(c.text);
        const auto parts = NoteEditor::split(QString::fromUtf8(c.text));
        EXPECT_EQ(parts.title, QString::fromUtf8(c.title));
        EXPECT_EQ(parts.body, QString::fromUtf8(c.body));
    }
    EXPECT_EQ(NoteEditor::join(QStringLiteral("t"), QString()), QStringLiteral("t"));
    EXPECT_EQ(NoteEditor::join(QStringLiteral("t"), QStringLiteral("b")), QStringLiteral("t\nb"));
}

// The page's blank note survives the notch's clean-up, and the notch's blank note survives the
// page's clean-ups; a blank note nobody has open goes.
TEST_F(NotesFixture, BlankNotesOpenElsewhereAreNotDropped)
{
    const Note kept = note(QStringLiteral("Покупки"), 50);
    auto page = show();
    page->create();
    const QUuid pagesBlank = *page->selection();
    // The notch collapses: it lets go of its own note and drops the blank ones.
    int notch = 0;
    js->heldNotes().release(&notch);
    js->dropBlankNotes();
    EXPECT_TRUE(js->note(pagesBlank));

    // The notch opens a blank note of its own; the page moves on and creates another.
    const Note notchBlank = note(QString(), 5);
    js->heldNotes().hold(&notch, notchBlank.id);
    const Note orphan = note(QStringLiteral("  \n"), 6);
    page->select(kept.id);
    EXPECT_FALSE(js->note(pagesBlank));
    EXPECT_FALSE(js->note(orphan.id));
    EXPECT_TRUE(js->note(notchBlank.id));
    page->create();
    EXPECT_TRUE(js->note(notchBlank.id));
    page.reset();
    EXPECT_TRUE(js->note(notchBlank.id));
    js->heldNotes().release(&notch);
}

TEST_F(NotesFixture, CreatingHeadsTheListAndTypingSaves)
{
    const Note old = note(QStringLiteral("Старая"), 90);
    note(QStringLiteral(" "), 100);
    auto page = show();
    EXPECT_EQ(page->selection(), old.id);
    newButton(&*page)->click();
    QApplication::processEvents();
    ASSERT_EQ(js->notes().size(), 2); // the blank one went
    const QUuid created = *page->selection();
    EXPECT_EQ(page->listedIds().first(), created);
    ASSERT_TRUE(page->editor());
    EXPECT_TRUE(page->editor()->titleField()->hasFocus() || !page->isActiveWindow());
    QTest::keyClicks(page->editor()->titleField(), QStringLiteral("Idea"));
    QTest::keyClick(page->editor()->titleField(), Qt::Key_Return);
    QTest::keyClicks(page->editor()->body(), QStringLiteral("text"));
    EXPECT_EQ(js->note(created)->text, QStringLiteral("Idea\ntext"));
    EXPECT_EQ(page->subtitle(), QStringLiteral("2"));
}

// A title too long for one line shows every line it wraps to, as the note opens and as the
// window is made narrower or wider, with nothing of a further line peeking out below.
TEST_F(NotesFixture, ALongTitleGrowsToEveryLineItWrapsTo)
{
    note(QStringLiteral("Заметки о встрече с клиентом по поводу нового договора на поставку "
                        "оборудования и сроков его монтажа\nтекст"),
         10);
    auto page = show();
    ASSERT_TRUE(page->editor());
    QPlainTextEdit* title = page->editor()->titleField();
    const auto lines = [&] {
        const QTextBlock block = title->document()->firstBlock();
        return block.layout()->lineCount();
    };
    for (const int width : {760, 520, 1100, 760}) {
        SCOPED_TRACE(width);
        page->resize(width, 480);
        QApplication::processEvents();
        QApplication::processEvents();
        QTextCursor end(title->document());
        end.movePosition(QTextCursor::End);
        const int lineHeight = QFontMetrics(title->font()).lineSpacing();
        EXPECT_GE(lines(), width < 1000 ? 2 : 1);
        // The last line ends inside the field, and the field is no taller than its lines.
        EXPECT_LE(title->cursorRect(end).bottom(), title->viewport()->height());
        EXPECT_LT(title->viewport()->height(), (lines() + 1) * lineHeight);
    }
}

TEST_F(NotesFixture, DeletingMovesTheSelectionAndOffersTheUndo)
{
    const Note a = note(QStringLiteral("A"), 10);
    const Note b = note(QStringLiteral("B"), 20);
    const Note c = note(QStringLiteral("C"), 30);
    auto page = show();
    page->select(b.id);
    page->deleteButton()->click();
    EXPECT_EQ(page->selection(), c.id); // the one just below
    EXPECT_FALSE(js->note(b.id));
    js->performUndo();
    EXPECT_TRUE(js->note(b.id));
    page->select(c.id);
    page->remove(c.id);
    EXPECT_EQ(page->selection(), b.id); // the new bottom
    page->remove(a.id);                 // not selected: stays
    EXPECT_EQ(page->selection(), b.id);
    page->remove(b.id);
    EXPECT_FALSE(page->selection());
    EXPECT_FALSE(page->editor());
    EXPECT_EQ(page->placeholder()->labelText(), QStringLiteral("Заметок пока нет"));
    EXPECT_FALSE(page->deleteButton()->isEnabled());
    EXPECT_EQ(page->subtitle(), QString());
}

TEST_F(NotesFixture, WritesPicturesOfThePage)
{
    note(QStringLiteral("Список покупок\nмолоко\nхлеб"), 10);
    note(QStringLiteral("Идеи для проекта\nтёмная тема"), 60 * 30);
    note(QStringLiteral("Созвон в пятницу"), 60 * 24 * 3);
    const QString dir =
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../../gallery"));
    QDir().mkpath(dir);
    for (Scheme scheme : {Scheme::Dark, Scheme::Light}) {
        QApplication::setPalette(scheme == Scheme::Dark ? Theme::darkPalette()
                                                        : Theme::lightPalette());
        const QString name =
            scheme == Scheme::Dark ? QStringLiteral("dark") : QStringLiteral("light");
        auto page = show();
        EXPECT_TRUE(
            page->grab().save(dir + QStringLiteral("/notes-") + name + QStringLiteral(".png")));
        page.reset();
        JournalStore empty;
        NotesPage none(*empty);
        none.resize(760, 480);
        none.show();
        QApplication::processEvents();
        EXPECT_TRUE(none.grab().save(dir + QStringLiteral("/notes-empty-") + name +
                                     QStringLiteral(".png")));
    }
    QApplication::setPalette(Theme::lightPalette());
}

} // namespace

// The selected row lies on the accent: its title, time and preview take the selected rows'
// light text colours, the unselected rows keep the page's own.
TEST_F(NotesFixture, TheSelectedRowReadsInTheSelectedTextColours)
{
    for (const Scheme scheme : {Scheme::Light, Scheme::Dark}) {
        SCOPED_TRACE(scheme == Scheme::Light ? "light" : "dark");
        Appearance::shared().setForced(scheme);
        note(QStringLiteral("Старая\nвторая строка"), 30);
        const Note fresh = note(QStringLiteral("Созвон\nпро сроки"), 5);
        auto page = show();
        ASSERT_EQ(page->selection(), fresh.id);
        QListWidget* list = page->list();
        const QImage shot = list->viewport()->grab().toImage();
        for (int row = 0; row < 2; ++row) {
            SCOPED_TRACE(row);
            const bool selected = list->item(row)->isSelected();
            EXPECT_EQ(selected, row == 0);
            const QRect r = list->visualItemRect(list->item(row)).intersected(shot.rect());
            int light = 0, dark = 0;
            const QColor ground = shot.pixelColor(r.right() - 2, r.center().y());
            for (int y = r.top(); y <= r.bottom(); ++y)
                for (int x = r.left(); x <= r.right(); ++x) {
                    const QColor c = shot.pixelColor(x, y);
                    if (std::abs(c.lightness() - ground.lightness()) < 40) continue;
                    (c.lightness() > ground.lightness() ? light : dark)++;
                }
            if (selected) {
                // Text lighter than the accent, nothing darker drawn on it.
                EXPECT_GT(light, 50);
                EXPECT_EQ(dark, 0);
            } else {
                EXPECT_GT(scheme == Scheme::Light ? dark : light, 50);
            }
        }
        page.reset();
        js->editNotes([](QList<Note>& notes) { notes.clear(); });
    }
    Appearance::shared().setForced(std::nullopt);
}
