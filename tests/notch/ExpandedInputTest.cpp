// The expanded panel's input row, its smart-input bar and the inline rows under it, driven
// through the widgets as a user would.

#include "ExpandedFixture.h"
#include "ShownMenu.h"

#include "kit/AppTheme.h"
#include "kit/ColorPanelBridge.h"
#include "kit/EmojiButton.h"
#include "kit/UndoBar.h"
#include "notch/InlineRows.h"
#include "notch/NotchControls.h"
#include "notch/NotchPanel.h"
#include "notch/PanelControls.h"
#include "notch/PanelFields.h"
#include "notch/SmartInputBar.h"
#include "notch/TimerInputRow.h"

#include <QTest>

namespace {

// Forwards to typeInto, which focuses the field and sends one press and one release per character,
// carrying the character as event text, so Cyrillic and no-break spaces arrive as typed and the
// draft follows key by key.
void type(QWidget* field, const QString& text)
{
    typeInto(field, text);
}

} // namespace

TEST_F(ExpandedTest, TypedLineWithProjectAndDurationStartsACountdownOnThatProject)
{
    set("extra.smartInput", true);
    addProject("дизайн");
    const Project client = addProject("клиент", "green");
    addProject("клиника");
    // None of these 200 Latin names contains "кл", so the chip list must still hold exactly the
    // two projects whose names contain it, клиент and клиника, and not "дизайн".
    for (int i = 0; i < 200; ++i)
        store->addProject(QStringLiteral("project %1").arg(i), ProjectColor());
    ExpandedView& v = open();

    QLineEdit* title = v.inputRow()->titleField();
    // The field is typed into rather than set, so the store's draft title is updated on each key;
    // the check at the end of the typing shows the whole line reached the draft.
    type(title, u8("созвон @кл"));
    // While the project word is typed the bar offers the projects that contain it.
    ASSERT_EQ(v.smartInputBar()->mode(), SmartInputBar::Mode::chips);
    ASSERT_EQ(v.smartInputBar()->chips().size(), 2);
    EXPECT_EQ(v.smartInputBar()->chips()[0]->suggestion().project.name, u8("клиент"));
    type(title, u8("иент 30м"));
    EXPECT_EQ(store->draftTitle(), u8("созвон @клиент 30м"));
    // The whole line names a project and a countdown: the bar previews both.
    type(title, u8(" "));
    EXPECT_EQ(v.smartInputBar()->mode(), SmartInputBar::Mode::preview);
    EXPECT_EQ(v.smartInputBar()->previewProject(), u8("клиент"));
    EXPECT_EQ(v.smartInputBar()->previewTimer(), u8("30\u00a0мин"));

    // Return parses the line: "@клиент" and "30м" are taken out of the title, and 30 minutes
    // becomes a planned length of 30 × 60 = 1800 s. The draft title is emptied but the draft
    // project stays клиент, and the fixture's soundRequested handler counts exactly one start
    // sound.
    QTest::keyClick(title, Qt::Key_Return);
    const std::optional<Entry> running = store->running();
    ASSERT_TRUE(running);
    EXPECT_EQ(running->title, u8("созвон"));
    EXPECT_EQ(running->projectID, client.id);
    EXPECT_EQ(running->planned, 1800.0);
    EXPECT_EQ(store->draftTitle(), QString());
    EXPECT_EQ(store->draftProjectID(), client.id);
    EXPECT_FALSE(title->hasFocus());
    EXPECT_EQ(count(Sounds::Kind::start), 1);
}

TEST_F(ExpandedTest, ReturnWhileRunningRenamesAndAppliesSmartInputOnlyWhenOn)
{
    const Project client = addProject("клиент");
    store->start(u8("черновик"), std::nullopt, Given<double>::none());
    ExpandedView& v = open();
    QLineEdit* title = v.inputRow()->titleField();
    // Selecting all first makes the typed text replace the running title "черновик" instead of
    // being appended to it.
    title->selectAll();
    type(title, u8("ревью @клиент 10м"));
    QTest::keyClick(title, Qt::Key_Return);
    // Smart input off: the title stays as typed, nothing else changes, the panel stays.
    EXPECT_EQ(store->running()->title, u8("ревью @клиент 10м"));
    EXPECT_FALSE(store->running()->projectID);
    EXPECT_FALSE(store->running()->planned);
    EXPECT_FALSE(title->hasFocus());

    set("extra.smartInput", true);
    title->setFocus();
    QTest::keyClick(title, Qt::Key_Return);
    EXPECT_EQ(store->running()->title, u8("ревью"));
    EXPECT_EQ(store->running()->projectID, client.id);
    EXPECT_EQ(store->running()->remaining(clock.now()), 600.0);
    EXPECT_EQ(store->entries().size(), 1);
}

TEST_F(ExpandedTest, TabTakesTheFirstCompletionOnlyWhenThereIsOne)
{
    addProject("клиника");
    addProject("мой клиент");
    addProject("клиент");
    ExpandedView& v = open();
    QLineEdit* title = v.inputRow()->titleField();
    type(title, u8("звонок @кли"));
    // Smart input off: Tab is not taken.
    QTest::keyClick(title, Qt::Key_Tab);
    EXPECT_EQ(store->draftTitle(), u8("звонок @кли"));

    set("extra.smartInput", true);
    title->setFocus();
    // Focus is set again because the earlier Tab with smart input off was not taken and may have
    // moved the focus elsewhere.
    QTest::keyClick(title, Qt::Key_Tab);
    // Names that begin with the typed rest come first.
    EXPECT_EQ(store->draftTitle(), u8("звонок @клиника "));
    EXPECT_EQ(title->text(), u8("звонок @клиника "));
    // The completed word gets a trailing space and the focus stays in the title, so Tab was
    // consumed by the completion rather than moving the focus on.
    EXPECT_TRUE(title->hasFocus());
    // A last word with nothing to complete leaves Tab alone.
    QTest::keyClick(title, Qt::Key_Tab);
    EXPECT_EQ(store->draftTitle(), u8("звонок @клиника "));
}

TEST_F(ExpandedTest, ChipsRewriteTheTitleAndCreateANewProject)
{
    set("extra.smartInput", true);
    ExpandedView& v = open();
    QLineEdit* title = v.inputRow()->titleField();
    // A bare number is ambiguous, so the bar offers both readings as two chips, minutes first and
    // hours second.
    type(title, u8("2"));
    ASSERT_EQ(v.smartInputBar()->chips().size(), 2);
    EXPECT_EQ(v.smartInputBar()->chips()[0]->text(), u8("2\u00a0мин"));
    EXPECT_EQ(v.smartInputBar()->chips()[1]->text(), u8("2\u00a0ч"));
    v.smartInputBar()->chips()[1]->click();
    // The hours chip writes the duration back in its short Latin form "2h" plus a space, not in
    // the chip's Russian label.
    EXPECT_EQ(store->draftTitle(), u8("2h "));

    title->clear();
    // The field and the stored draft are both emptied, so no earlier text is left behind when the
    // next line is typed.
    store->setDraftTitle(QString());
    type(title, u8("отчёт @Новый"));
    ASSERT_EQ(v.smartInputBar()->chips().size(), 1);
    // "Новый" matches no existing project, so the only chip offers to create it.
    EXPECT_EQ(v.smartInputBar()->chips()[0]->text(), u8("Новый проект «Новый»"));
    const qsizetype before = store->projects().size();
    v.smartInputBar()->chips()[0]->click();
    // Events are processed before checking, since the project is created from the chip's click and
    // the title is rewritten and refocused afterwards.
    settle();
    ASSERT_EQ(store->projects().size(), before + 1);
    EXPECT_EQ(store->projects().last().name, u8("Новый"));
    EXPECT_EQ(store->draftTitle(), u8("отчёт @Новый "));
    EXPECT_TRUE(title->hasFocus());

    // A title that names nothing shows no bar and takes no room.
    title->clear();
    // The draft is set directly in the store: the bar follows the store's draft even when nothing
    // is typed into the field.
    store->setDraftTitle(u8("просто текст "));
    EXPECT_EQ(v.smartInputBar()->mode(), SmartInputBar::Mode::nothing);
    EXPECT_EQ(v.smartInputBar()->height(), 0);
    store->setDraftTitle(u8("!!! "));
    EXPECT_EQ(v.smartInputBar()->mode(), SmartInputBar::Mode::nothing);
}

TEST_F(ExpandedTest, ClockShowsTheCountdownLeftAndAPausedStopwatchStandsStill)
{
    Entry e;
    e.start = clock.now() - 100;
    EXPECT_EQ(TimerInputRow::clockSeconds(e, clock.now()), 100);
    e.planned = 160.5;
    // With 100 s gone of a 160.5 s countdown, 60.5 s remain; the clock shows 61, so a part second
    // left counts as a whole one.
    EXPECT_EQ(TimerInputRow::clockSeconds(e, clock.now()), 61);
    e.planned.reset();
    e.pausedAt = clock.now() - 40;
    e.pausedTotal = 10;
    // Paused 40 s ago after 50 s of work: 50 s now and 50 s a minute later.
    EXPECT_EQ(TimerInputRow::clockSeconds(e, clock.now()), 50);
    // Paused time is not counted, so a minute later the stopwatch still reads 50.
    EXPECT_EQ(TimerInputRow::clockSeconds(e, clock.now() + 60), 50);
    e.start = clock.now() - 0.2;
    e.pausedAt.reset();
    e.pausedTotal = 0;
    // With only 0.2 s elapsed the stopwatch reads 1, not 0: a started second already counts.
    EXPECT_EQ(TimerInputRow::clockSeconds(e, clock.now()), 1);
}

TEST_F(ExpandedTest, CountdownChipFollowsTheDraftAndTheRunningEntry)
{
    Entry countdown;
    countdown.planned = 600;
    const Entry stopwatch;
    struct Case {
        const char* name;
        std::optional<Entry> running;
        std::optional<double> draft;
        std::optional<qint64> minutes;
        bool active;
    };
    // The chip shows minutes only for an idle draft (1500 s → 25); a running countdown keeps the
    // chip active without a number, and a running stopwatch leaves it inactive even though a draft
    // length is stored.
    const Case cases[] = {
        {"idle with a length", std::nullopt, 1500.0, 25, true},
        {"idle without", std::nullopt, std::nullopt, std::nullopt, false},
        {"countdown running", countdown, 1500.0, std::nullopt, true},
        {"stopwatch running", stopwatch, 1500.0, std::nullopt, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TimerInputRow::timerMinutes(c.running, c.draft), c.minutes);
        EXPECT_EQ(TimerInputRow::timerActive(c.running, c.draft), c.active);
    }

    store->setDraftDuration(1500.0);
    ExpandedView& v = open();
    EXPECT_TRUE(v.inputRow()->timerChip()->isVisible());
    EXPECT_EQ(v.inputRow()->timerChip()->text(), u8("25\u00a0мин"));
    set("feature.countdown", false);
    EXPECT_FALSE(v.inputRow()->timerChip()->isVisible());
}

TEST_F(ExpandedTest, StartStopAndPauseButtons)
{
    ExpandedView& v = open();
    // Idle, the clock is hidden; it appears only once an entry runs.
    EXPECT_FALSE(v.inputRow()->clock()->isVisible());
    type(v.inputRow()->titleField(), u8("письма"));
    v.inputRow()->startStopButton()->click();
    ASSERT_TRUE(store->running());
    EXPECT_EQ(store->running()->title, u8("письма"));
    EXPECT_TRUE(v.inputRow()->startStopButton()->running());
    EXPECT_TRUE(v.inputRow()->clock()->isVisible());
    EXPECT_TRUE(v.inputRow()->pauseButton()->isVisible());

    clock.advance(30);
    v.inputRow()->pauseButton()->click();
    EXPECT_TRUE(store->running()->isPaused());
    EXPECT_TRUE(v.inputRow()->pauseButton()->paused());
    // The tick is given a moment 100 s after the pause, yet the clock still shows the 30 s worked
    // before it, in H:MM:SS form.
    v.inputRow()->tick(clock.now() + 100);
    EXPECT_EQ(v.inputRow()->clock()->text(), u8("0:00:30"));
    v.inputRow()->pauseButton()->click();
    EXPECT_FALSE(store->running()->isPaused());

    // Stopping finishes the entry into the store's list and hides the clock again.
    v.inputRow()->startStopButton()->click();
    EXPECT_FALSE(store->running());
    EXPECT_EQ(store->entries().size(), 1);
    EXPECT_FALSE(v.inputRow()->clock()->isVisible());
}

TEST_F(ExpandedTest, TwoStopsReplaceTheBurstWhichClearsAfterTheLaterStop)
{
    const Project red = addProject("красный", "red");
    store->start(u8("a"), red.id, Given<double>::none());
    QList<QColor> bursts;
    pieces.stopBurst = [&](QWidget*, const QColor& c) { bursts.append(c); };
    ExpandedView& v = open();

    // The fixture's clock and scheduler are separate fakes: clock.advance moves "now" for entry
    // times, while only scheduler.advance runs the panel's delayed work such as clearing a burst.
    clock.advance(5);
    v.stop();
    ASSERT_TRUE(v.burst());
    const QUuid first = v.burst()->id;
    EXPECT_EQ(v.burst()->colour, Theme::system(SystemColor::Red));
    // The burst takes the stopped entry's project colour, and the haptic piece records one tap
    // with the argument false.
    EXPECT_EQ(haptics, QList<bool>{false});

    scheduler.advance(2);
    store->start(u8("b"), std::nullopt, Given<double>::none());
    // Under a second of net time: the entry is dropped, the tap and the burst still come.
    clock.advance(0.5);
    // A net time under a second is not kept as an entry, yet the stop still gives a new burst, in
    // grey since the entry has no project, and a second haptic tap.
    v.stop();
    EXPECT_EQ(store->entries().size(), 1);
    ASSERT_TRUE(v.burst());
    EXPECT_NE(v.burst()->id, first);
    EXPECT_EQ(v.burst()->colour, Theme::system(SystemColor::Gray));
    EXPECT_EQ(bursts.size(), 2);
    EXPECT_EQ(haptics.size(), 2);

    // The first stop's clearing finds another burst and leaves it.
    scheduler.advance(1.5);
    EXPECT_TRUE(v.burst());
    // 3.3 s after the second stop its own clearing has run and the burst is gone.
    scheduler.advance(1.8);
    EXPECT_FALSE(v.burst());
}

TEST_F(ExpandedTest, ANewBurstRemovesEveryWidgetOfTheOneStillFlying)
{
    // Each burst puts several widgets into its host, as the particle views do, after an object
    // that is not a widget (which stays).
    QList<QList<QPointer<QWidget>>> made;
    // The lambda stands in for the particle views: a plain QObject child is added on the first
    // burst only, then four widgets on every burst, each watched through a QPointer that turns
    // null when the widget is destroyed.
    pieces.stopBurst = [&](QWidget* host, const QColor&) {
        if (made.isEmpty()) new QObject(host);
        QList<QPointer<QWidget>> widgets;
        for (int i = 0; i < 4; ++i)
            widgets.append(new QWidget(host));
        made.append(widgets);
    };
    ExpandedView& v = open();
    store->start(u8("a"), std::nullopt, Given<double>::none());
    clock.advance(5);
    v.stop();
    store->start(u8("b"), std::nullopt, Given<double>::none());
    clock.advance(5);
    v.stop();
    ASSERT_EQ(made.size(), 2);
    // All four widgets of the first burst must be destroyed as soon as the second burst starts,
    // not only when the first would have cleared.
    for (const QPointer<QWidget>& w : made[0])
        EXPECT_TRUE(w.isNull()) << "a widget of the first burst is left";
    for (const QPointer<QWidget>& w : made[1])
        EXPECT_FALSE(w.isNull());

    // When the burst has flown, its widgets go too.
    scheduler.advance(4);
    settle();
    // Deferred deletions are flushed so that any widget released through deleteLater is actually
    // destroyed before the QPointers are checked.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(v.burst());
    for (const QPointer<QWidget>& w : made[1])
        EXPECT_TRUE(w.isNull()) << "a widget of the last burst is left";
}

TEST_F(ExpandedTest, NoteLineWritesTheRunningEntrysCommentAsTyped)
{
    store->start(u8("a"), std::nullopt, Given<double>::none());
    ExpandedView& v = open();
    ASSERT_TRUE(v.runningNoteRow()->isVisible());
    // Unlike the comment row, the running-note line stores the text exactly as typed, with its
    // leading and trailing spaces.
    type(v.runningNoteRow()->field(), u8(" заметка "));
    EXPECT_EQ(store->running()->note, u8(" заметка "));
    // Return only gives the focus up; the note is already stored and stays as typed.
    QTest::keyClick(v.runningNoteRow()->field(), Qt::Key_Return);
    EXPECT_FALSE(v.runningNoteRow()->field()->hasFocus());
    EXPECT_EQ(store->running()->note, u8(" заметка "));

    set("feature.comments", false);
    EXPECT_FALSE(v.runningNoteRow()->isVisible());
}

TEST_F(ExpandedTest, InputRowMenuOffersCommentAndDiscardOnlyWhileRunning)
{
    ExpandedView& v = open();
    // With nothing running, the input row has no menu at all.
    EXPECT_TRUE(v.inputRowMenu().isEmpty());

    store->start(u8("a"), std::nullopt, Given<double>::none());
    clock.advance(60);
    QList<PanelMenuItem> menu = v.inputRowMenu();
    ASSERT_EQ(menu.size(), 3);
    EXPECT_EQ(menu[0].title, u8("Комментарий"));
    EXPECT_TRUE(menu[1].separator);
    EXPECT_EQ(menu[2].title, u8("Удалить текущую запись"));
    EXPECT_TRUE(menu[2].destructive);
    // Calling the first item's action directly, as a menu choice would, moves the focus into the
    // running-note field.
    menu[0].action();
    settle();
    EXPECT_TRUE(v.runningNoteRow()->field()->hasFocus());

    set("feature.comments", false);
    menu = v.inputRowMenu();
    // With comments off only the discard item is left; it moves the running entry to the archive,
    // offers an undo and shows the undo bar.
    ASSERT_EQ(menu.size(), 1);
    menu[0].action();
    EXPECT_FALSE(store->running());
    EXPECT_EQ(store->archive().entries.size(), 1);
    EXPECT_TRUE(store->undoOffer());
    EXPECT_TRUE(v.undoBar()->isVisible());
}

// A right click in the title shows the row's own menu, in the scheme's colours, the discard in
// red.
TEST_F(ExpandedTest, TitleRightClickShowsTheRowsMenuInTheSchemesColours)
{
    // The guard's destructor resets the forced scheme when the test leaves, even when an ASSERT
    // returns early, so later tests see the normal appearance.
    struct Restore {
        ~Restore() { Appearance::shared().setForced(std::nullopt); }
    } restore;
    ExpandedView& v = open();
    store->start(u8("a"), std::nullopt, Given<double>::none());
    settle();
    QWidget* title = v.inputRow()->titleField();
    for (const Scheme scheme : {Scheme::Dark, Scheme::Light}) {
        SCOPED_TRACE(scheme == Scheme::Dark ? "dark" : "light");
        Appearance::shared().setForced(scheme);
        QStringList titles;
        // The first function opens the menu by sending a context-menu event to the title; the
        // second inspects the menu while it is open, and the result reports whether a menu showed.
        const bool shown = whileMenuShows(
            [&] {
                QContextMenuEvent e(QContextMenuEvent::Mouse, QPoint(5, 5),
                                    title->mapToGlobal(QPoint(5, 5)));
                QApplication::sendEvent(title, &e);
            },
            [&](QMenu& m) {
                EXPECT_EQ(Theme::schemeOf(m.palette()), scheme);
                EXPECT_EQ(m.palette().color(QPalette::Text), Theme::color(Role::Primary, scheme));
                const QImage image = menuImage(m);
                const QColor red = Theme::system(SystemColor::Red);
                for (QAction* a : m.actions()) {
                    if (a->isSeparator()) continue;
                    titles << a->text();
                    // Red pixels are counted inside each action's rectangle of the rendered menu:
                    // the discard item needs more than ten, every other item none.
                    const int n = pixelsNear(image, m.actionGeometry(a), red);
                    if (a->text() == u8("Удалить текущую запись"))
                        EXPECT_GT(n, 10) << "discarding is shown in red";
                    else
                        EXPECT_EQ(n, 0);
                }
            });
        ASSERT_TRUE(shown);
        EXPECT_EQ(titles, (QStringList{u8("Комментарий"), u8("Удалить текущую запись")}));
    }
    // The menu is only looked at and closed, so the running entry must survive both schemes.
    EXPECT_TRUE(store->running()) << "closing the menu chose nothing";
}

TEST_F(ExpandedTest, EmojiRowSetsTheDraftEmojiAndClosesWithEscape)
{
    ExpandedView& v = open();
    v.inputRow()->emojiButton()->click();
    EXPECT_TRUE(model().pickingEmoji());
    ASSERT_TRUE(v.emojiRow()->isVisible());
    // The row holds 25 cells and none is selected while the draft has no emoji.
    ASSERT_EQ(v.emojiRow()->cells().size(), 25);
    for (EmojiCell* cell : v.emojiRow()->cells())
        EXPECT_FALSE(cell->isSelected());
    EmojiCell* fire = v.emojiRow()->cells()[5];
    EXPECT_EQ(fire->emoji(), u8("🔥"));
    fire->click();
    EXPECT_EQ(store->draftEmoji(), u8("🔥"));
    EXPECT_FALSE(model().pickingEmoji());
    EXPECT_EQ(v.inputRow()->emojiButton()->emoji(), u8("🔥"));

    v.inputRow()->emojiButton()->click();
    // Reopening the row marks the draft's emoji as selected.
    EXPECT_TRUE(v.emojiRow()->cells()[5]->isSelected());
    // The last cell clears the draft emoji instead of setting one.
    v.emojiRow()->cells()[24]->click();
    EXPECT_FALSE(store->draftEmoji());

    v.inputRow()->emojiButton()->click();
    v.inputRow()->titleField()->setFocus();
    // Escape pressed in the title closes the picker and hides the row.
    QTest::keyClick(v.inputRow()->titleField(), Qt::Key_Escape);
    EXPECT_FALSE(model().pickingEmoji());
    EXPECT_FALSE(v.emojiRow()->isVisible());
}

TEST_F(ExpandedTest, CountdownRowAppliesValidLengthsAndShakesOnOthers)
{
    ExpandedView& v = open();
    model().setCustomTimer(true);
    settle();
    ASSERT_TRUE(v.countdownRow()->isVisible());
    QLineEdit* field = v.countdownRow()->field();
    EXPECT_TRUE(field->hasFocus());
    // Each bad text mirrors a refused case of the length table; the check button dims, Return
    // shakes the panel once and the row stays open with no length stored.
    for (const char* bad : {"12:01", "0", "721", "1:75", "abc", ""}) {
        SCOPED_TRACE(bad);
        field->setText(u8(bad));
        EXPECT_TRUE(v.countdownRow()->checkButton()->isDim());
        const int shakes = v.projectShake();
        QTest::keyClick(field, Qt::Key_Return);
        EXPECT_EQ(v.projectShake(), shakes + 1);
        EXPECT_TRUE(model().customTimer());
        EXPECT_FALSE(store->draftDuration());
    }
    // Spaces around the text are allowed; 1:30 is 90 minutes, stored as 5400 s.
    field->setText(u8(" 1:30 "));
    EXPECT_FALSE(v.countdownRow()->checkButton()->isDim());
    v.countdownRow()->checkButton()->click();
    EXPECT_EQ(store->draftDuration(), 5400.0);
    EXPECT_FALSE(model().customTimer());

    // Opening again starts from an empty text; Escape applies nothing.
    model().setCustomTimer(true);
    settle();
    EXPECT_EQ(field->text(), QString());
    field->setText(u8("10"));
    QTest::keyClick(field, Qt::Key_Escape);
    EXPECT_FALSE(model().customTimer());
    // Escape leaves the length confirmed earlier untouched.
    EXPECT_EQ(store->draftDuration(), 5400.0);

    // While a stopwatch runs the length turns it into a countdown.
    store->start(u8("a"), std::nullopt, Given<double>::none());
    clock.advance(120);
    model().setCustomTimer(true);
    settle();
    field->setText(u8("10"));
    QTest::keyClick(field, Qt::Key_Return);
    // The full 600 s remain even though the stopwatch had already run 120 s.
    EXPECT_EQ(store->running()->remaining(clock.now()), 600.0);
}

TEST_F(ExpandedTest, CommentRowStoresTheTrimmedComment)
{
    const Project p = addProject("клиент");
    const Entry titled = addEntry("созвон", p.id, 3600, 1800, "старое");
    const Entry untitled = addEntry("", std::nullopt, 7200, 5400);
    ExpandedView& v = open();

    model().setCommentingEntryID(titled.id);
    settle();
    ASSERT_TRUE(v.commentRow()->isVisible());
    // The prompt is filled from the entry's title through the same "%@" format as in the format
    // tests, and the field starts with the stored note.
    EXPECT_EQ(v.commentRow()->prompt(), u8("Комментарий к «созвон»"));
    EXPECT_EQ(v.commentRow()->field()->text(), u8("старое"));
    EXPECT_TRUE(v.commentRow()->field()->hasFocus());
    v.commentRow()->field()->setPlainText(u8("  новое  "));
    QTest::keyClick(v.commentRow()->field(), Qt::Key_Return);
    EXPECT_EQ(store->entry(titled.id)->note, u8("новое"));
    EXPECT_FALSE(model().commentingEntryID());

    model().setCommentingEntryID(untitled.id);
    settle();
    // An entry with neither title nor project is named "Без проекта" in the prompt.
    EXPECT_EQ(v.commentRow()->prompt(), u8("Комментарий к «Без проекта»"));
    v.commentRow()->field()->setPlainText(u8("не сохранится"));
    QTest::keyClick(v.commentRow()->field(), Qt::Key_Escape);
    EXPECT_FALSE(model().commentingEntryID());
    // Escape closes the row without storing the typed text.
    EXPECT_EQ(store->entry(untitled.id)->note, QString());

    // An id that matches no entry shows no row.
    model().setCommentingEntryID(QUuid::createUuid());
    settle();
    EXPECT_FALSE(v.commentRow()->isVisible());
}

TEST_F(ExpandedTest, ACommentTheStoreRefusesKeepsTheRowOpenWithTheText)
{
    // Forty days old and ten minutes long, the entry falls before the lock set thirty days back,
    // so the store treats it as closed.
    const Entry old = addEntry("март", std::nullopt, 40 * 86400.0, 40 * 86400.0 - 600, "было");
    set("extra.closeMonths", true);
    store->setLockedBefore(clock.now() - 30 * 86400.0);
    ASSERT_TRUE(store->isClosed(*store->entry(old.id)));
    ExpandedView& v = open();

    model().setCommentingEntryID(old.id);
    settle();
    EXPECT_FALSE(v.commentRow()->isRefused());
    v.commentRow()->field()->setPlainText(u8("стало"));
    v.commentRow()->checkButton()->click();
    // The store refuses the change: the note stays, the row stays open and marked refused, and the
    // typed text is kept for the user.
    EXPECT_EQ(store->entry(old.id)->note, u8("было"));
    EXPECT_EQ(model().commentingEntryID(), old.id);
    EXPECT_TRUE(v.commentRow()->isVisible());
    EXPECT_TRUE(v.commentRow()->isRefused());
    EXPECT_EQ(v.commentRow()->field()->text(), u8("стало"));

    // Saving what is already stored is no refusal.
    v.commentRow()->field()->setPlainText(u8(" было "));
    v.commentRow()->checkButton()->click();
    EXPECT_FALSE(model().commentingEntryID());
}

TEST_F(ExpandedTest, NewProjectRowCreatesTheProjectWithAValidRateOnly)
{
    set("extra.rates", true);
    ExpandedView& v = open();
    struct Case {
        const char* name;
        const char* rate;
        std::optional<double> stored;
    };
    const Case cases[] = {
        {"Сайт", "1500,5", 1500.5},     {"Минус", "-3", std::nullopt},
        {"Буквы", "12a", std::nullopt}, {"Бесконечность", "1e999", std::nullopt},
        {"Слово", "inf", std::nullopt}, {"Ноль", "0", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The row is reopened for each case, since a successful Return closes it.
        model().setCreatingProject(true);
        settle();
        ASSERT_TRUE(v.newProjectRow()->isVisible());
        EXPECT_TRUE(v.newProjectRow()->rateField()->isVisible());
        EXPECT_TRUE(v.newProjectRow()->nameField()->hasFocus());
        // A new project's colour is preset to the store's next colour.
        EXPECT_EQ(v.newProjectRow()->color(), store->nextColor());
        v.newProjectRow()->nameField()->setText(u8(c.name));
        v.newProjectRow()->rateField()->setText(u8(c.rate));
        // Return in the rate field creates the project; the rate follows the same rules as
        // PanelText::rate, with a comma accepted as decimal mark.
        QTest::keyClick(v.newProjectRow()->rateField(), Qt::Key_Return);
        settle();
        const Project made = store->projects().last();
        EXPECT_EQ(made.name, u8(c.name));
        EXPECT_EQ(made.rate, c.stored);
        // The new project becomes the current one and the keyboard goes back to the title.
        EXPECT_EQ(store->currentProjectID(), made.id);
        EXPECT_FALSE(model().creatingProject());
        EXPECT_TRUE(v.inputRow()->titleField()->hasFocus());
    }
}

TEST_F(ExpandedTest, NewProjectRowShakesOnABlankNameAndHidesTheRateWithoutRates)
{
    ExpandedView& v = open();
    model().setCreatingProject(true);
    settle();
    EXPECT_FALSE(v.newProjectRow()->rateField()->isVisible());
    EXPECT_TRUE(v.newProjectRow()->checkButton()->isDim());
    // A name of spaces only counts as blank: the check shakes the panel once and creates nothing.
    v.newProjectRow()->nameField()->setText(u8("   "));
    v.newProjectRow()->rateField()->setText(u8("100"));
    const qsizetype before = store->projects().size();
    v.newProjectRow()->checkButton()->click();
    EXPECT_EQ(v.projectShake(), 1);
    EXPECT_EQ(store->projects().size(), before);
    EXPECT_TRUE(model().creatingProject());

    v.newProjectRow()->nameField()->setText(u8(" Без ставки "));
    EXPECT_FALSE(v.newProjectRow()->checkButton()->isDim());
    v.newProjectRow()->checkButton()->click();
    ASSERT_EQ(store->projects().size(), before + 1);
    EXPECT_EQ(store->projects().last().name, u8("Без ставки"));
    // The name is trimmed, and with rates off the typed 100 is not stored.
    EXPECT_FALSE(store->projects().last().rate);
}

// The panel refuses the keyboard until it is made key: a row opened from a menu must make it
// key itself, or typing goes nowhere until the field is clicked.
TEST_F(ExpandedTest, RowsOpenedFromAMenuTakeTheKeyboardAtOnce)
{
    const Entry done = addEntry("done", std::nullopt, 3600, 1800);
    store->start(u8("running"), std::nullopt, Given<double>::none());
    // The panel in its own window, as the notch hosts it.
    NotchPanel panel;
    ExpandedView* expanded = new ExpandedView(*store, model(), *controller, shell, pieces);
    expanded->setScheduler(scheduler);
    panel.setContent(expanded);
    panel.resize(500, 700);
    panel.orderFront();
    settle();
    struct Case {
        const char* what;
        std::function<void()> open;
        std::function<QWidget*()> field;
        std::function<void()> close;
    };
    const Case cases[] = {
        {"countdown", [&] { model().setCustomTimer(true); },
         [&] { return expanded->countdownRow()->field(); }, [&] { model().setCustomTimer(false); }},
        {"new project", [&] { model().setCreatingProject(true); },
         [&] { return expanded->newProjectRow()->nameField(); },
         [&] { model().setCreatingProject(false); }},
        {"comment", [&] { model().setCommentingEntryID(done.id); },
         [&] { return expanded->commentRow()->field(); },
         [&] { model().setCommentingEntryID(std::nullopt); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from a panel that refuses the keyboard, so every row must lift the
        // refusal itself.
        panel.endKey();
        settle();
        ASSERT_TRUE(panel.windowHandle()->flags().testFlag(Qt::WindowDoesNotAcceptFocus));
        c.open();
        settle();
        // The headless platform never activates a window; the panel must stop refusing it.
        EXPECT_FALSE(panel.windowHandle()->flags().testFlag(Qt::WindowDoesNotAcceptFocus));
        EXPECT_EQ(panel.focusWidget(), c.field());
        c.close();
        settle();
    }
}

// Confirming a countdown while a timer runs must not leave the keyboard in the title with its
// text selected: the next key would replace the running entry's title.
TEST_F(ExpandedTest, ClosingARowDoesNotHandTheFocusToTheTitle)
{
    store->start(u8("Quarterly report"), std::nullopt, Given<double>::none());
    ExpandedView& v = open();
    for (const int key : {int(Qt::Key_Return), int(Qt::Key_Escape)}) {
        SCOPED_TRACE(key);
        model().setCustomTimer(true);
        settle();
        QLineEdit* field = v.countdownRow()->field();
        ASSERT_TRUE(field->hasFocus());
        field->setText(u8("25"));
        QTest::keyClick(field, Qt::Key(key));
        settle();
        EXPECT_FALSE(model().customTimer());
        EXPECT_FALSE(v.inputRow()->titleField()->hasFocus());
        // Whatever widget holds the focus receives a key; it must not land in the running entry's
        // title.
        if (QWidget* f = QApplication::focusWidget()) QTest::keyClicks(f, u8("x"));
        EXPECT_EQ(store->running()->title, u8("Quarterly report"));
    }
}
