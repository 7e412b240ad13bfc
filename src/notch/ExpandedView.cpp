/*
 * Builds and runs the notch's expanded panel: one column of rows (header, banners, input group,
 * inline edit rows, today strip, tab strip over a scrolled tab area, undo bar) whose contents are
 * redrawn from the store, the notch model and the settings. The constructor lays out the rows,
 * wires each row's signals to store or model calls, and then follows the store, model, defaults
 * and language so that any change runs refresh(), which reads the settings and refreshes each part
 * in turn. Actions that collapse the panel or open menus are pushed onto the controller through
 * later(), and moves of focus wait a turn through focusLater(). Layout and resize events queue at
 * most one fitTabContent() per event-loop turn, which caps the tab area at what the window leaves
 * free.
 */
#include "notch/ExpandedView.h"

#include "kit/ColorPanelBridge.h"
#include "kit/ProjectColors.h"
#include "kit/Shell.h"
#include "kit/StoreBound.h"
#include "kit/UndoBar.h"
#include "model/CountdownLength.h"
#include "model/Extra.h"
#include "model/Feature.h"
#include "notch/ExpandedHeader.h"
#include "notch/InlineRows.h"
#include "notch/NotchBanners.h"
#include "notch/NotchController.h"
#include "notch/NotchControls.h"
#include "notch/NotchModel.h"
#include "notch/NotchPanel.h"
#include "notch/NotchTabStrip.h"
#include "notch/NotchTabs.h"
#include "notch/NotesSection.h"
#include "notch/PanelFields.h"
#include "notch/PanelText.h"
#include "notch/QuickStart.h"
#include "notch/RecentRow.h"
#include "notch/SmartInputBar.h"
#include "notch/StopBurst.h"
#include "notch/TasksSection.h"
#include "notch/TimerInputRow.h"
#include "notch/TodayStrip.h"
#include "notch/core/PanelStarts.h"
#include "platform/Defaults.h"
#include "platform/Haptics.h"
#include "platform/Language.h"
#include "platform/Settings.h"
#include "platform/Text.h"
#include "platform/Uuid.h"
#include "store/Store.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// A column of rows whose gaps are set by hand (for rows that sit closer than the panel's
// usual 12 points).
QVBoxLayout* tightColumn(QWidget* host)
{
    // The constructor installs the layout on host, so a caller may drop the return value (as
    // layOut does for the today host) and still reach it through host->layout().
    auto* column = new QVBoxLayout(host);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    return column;
}

// The tab's content at its own height, scrolled when the panel gives it less room (its
// maximum height).
class TabViewport : public QScrollArea {
public:
    explicit TabViewport(QWidget* content)
    {
        setFrameShape(QFrame::NoFrame);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // With a fixed vertical policy the viewport takes exactly its hint's height. The maximum
        // height set in fitTabContent is therefore its only limit.
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        setWidgetResizable(true);
        setWidget(content);
        // The panel's own backdrop shows through.
        content->setAutoFillBackground(false);
        viewport()->setAutoFillBackground(false);
    }
    // The hint is the content's own, so the column gives the tab its full height when there is
    // room. The minimum is clamped to maximumSize, and that clamp is what turns a lowered maximum
    // into scrolling.
    QSize sizeHint() const override { return widget()->sizeHint(); }
    QSize minimumSizeHint() const override { return sizeHint().boundedTo(maximumSize()); }

protected:
    // A LayoutRequest on the content means its hint changed. Without updateGeometry the column
    // would keep using the viewport's old size.
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        // The content's new height goes up to the panel's column, as a plain child's would.
        if (watched == widget() && e->type() == QEvent::LayoutRequest) updateGeometry();
        return QScrollArea::eventFilter(watched, e);
    }
};

// Leaves the spacer alone when its height is already right, since refresh runs on every change.
// changeSize does not invalidate the layout itself; refresh() ends with m_column->invalidate() for
// that.
void setGap(QSpacerItem* gap, int height)
{
    if (gap->sizeHint().height() == height) return;
    gap->changeSize(0, height, QSizePolicy::Minimum, QSizePolicy::Fixed);
}

// The real pieces, for those the caller left empty.
ExpandedView::Pieces withRealPieces(ExpandedView::Pieces pieces)
{
    // Only todayStrip, stopBurst and haptic are filled in. calendarConfigured and eventsTab may
    // stay empty, which is why refreshTabs and showTabContent test them before calling.
    if (!pieces.todayStrip)
        pieces.todayStrip = [](Store& store) -> QWidget* { return new TodayStrip(store); };
    if (!pieces.stopBurst)
        pieces.stopBurst = [](QWidget* host, const QColor& colour) {
            // The burst covers the whole host. stop() deletes any earlier children before calling
            // this, and its scheduled task deletes this one after burstLifetime.
            auto* burst = new StopBurst(StopBurst::Spec{tav::Uuid::make(), colour}, host);
            burst->setGeometry(host->rect());
            burst->show();
        };
    if (!pieces.haptic)
        pieces.haptic = [](bool alignment) {
            // reorderTabs asks for the alignment pattern and stop() for the level-change one.
            Haptics::perform(alignment ? Haptics::Pattern::alignment
                                       : Haptics::Pattern::levelChange);
        };
    return pieces;
}

} // namespace

QSize ExpandedView::sizeHint() const
{
    // The width is always the fixed panelWidth; only the height comes from the layout.
    return QSize(panelWidth, QWidget::sizeHint().height());
}

std::optional<int> ExpandedView::parseMinutes(const QString& text)
{
    // applyCustomTimer takes nullopt as text to refuse and shakes the row.
    return CountdownLength::parseMinutes(text);
}

// The rows get no parent here: adding them to layouts in layOut reparents them to this view. Only
// m_burstHost and m_tick are parented at once, and m_smart is made later, in layOut.
ExpandedView::ExpandedView(Store& store, NotchModel& model, NotchController& controller,
                           const Shell& shell, Pieces pieces, QWidget* parent)
    : QWidget(parent)
    , m_store(store)
    , m_model(model)
    , m_controller(controller)
    , m_shell(shell)
    , m_pieces(withRealPieces(std::move(pieces)))
    , m_scheduler(&store.scheduler())
    , m_column(new QVBoxLayout(this))
    , m_header(new ExpandedHeader(store))
    , m_timeUp(new TimeUpBanner(store.language()))
    , m_due(new DueBanner(store.language()))
    , m_input(new TimerInputRow(store.language()))
    , m_smartGap(new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Fixed))
    , m_note(new RunningNoteRow(store.language()))
    , m_noteGap(new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Fixed))
    , m_comment(new CommentRow(store.language()))
    , m_countdown(new CountdownRow(store.language()))
    , m_emoji(new EmojiRow)
    , m_newProject(new NewProjectRow(store.language()))
    , m_todayHost(new QWidget)
    , m_tabs(new NotchTabStrip)
    , m_tabsGap(new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Fixed))
    , m_content(new QWidget)
    , m_viewport(new TabViewport(m_content))
    , m_recents(new RecentsList(store.language()))
    , m_otherTab(new QWidget)
    , m_undo(StoreBound::undoBar(UndoBar::Style::notch, store))
    , m_burstHost(new QWidget(this))
    , m_tick(new QTimer(this))
{
    // The order matters. layOut makes m_smart and the today host's layout, which the connect steps
    // and refresh() use. refresh() comes last and fills every row from the current state.
    layOut();
    connectBanners();
    connectInputRow();
    connectInlineRows();
    connectTabs();
    follow();
    refresh();
}

void ExpandedView::layOut()
{
    // There is no top margin because the header adds its own top padding in menu-bar mode.
    // SetMinAndMaxSize makes the view's size follow the column's hint, so the panel grows and
    // shrinks as rows show and hide.
    setFixedWidth(panelWidth);
    m_column->setContentsMargins(24, 0, 24, 18);
    m_column->setSpacing(12);
    m_column->setSizeConstraint(QLayout::SetMinAndMaxSize);

    // This must exist before inputGroup() adds it to the group.
    m_smart = new SmartInputBar(m_store);
    // refreshToday reaches this layout later through m_todayHost->layout().
    tightColumn(m_todayHost);
    m_column->addWidget(m_header);
    m_column->addWidget(m_timeUp);
    m_column->addWidget(m_due);
    m_column->addWidget(inputGroup());
    m_column->addWidget(m_comment);
    m_column->addWidget(m_countdown);
    m_column->addWidget(m_emoji);
    m_column->addWidget(m_newProject);
    m_column->addWidget(m_todayHost);
    m_column->addWidget(tabsGroup());
    m_column->addWidget(m_undo);

    // The burst host sits outside the column and lets clicks pass to the start/stop button under
    // it. placeBurstHost centres it on that button, and it stays hidden until a stop.
    m_burstHost->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_burstHost->setFixedSize(280, 260);
    m_burstHost->hide();

    // Every optional row starts hidden; refresh() shows those the model or store asks for. m_note
    // sits inside the input group rather than the main column.
    for (QWidget* row : {static_cast<QWidget*>(m_timeUp), static_cast<QWidget*>(m_due),
                         static_cast<QWidget*>(m_comment), static_cast<QWidget*>(m_countdown),
                         static_cast<QWidget*>(m_emoji), static_cast<QWidget*>(m_newProject),
                         static_cast<QWidget*>(m_note)})
        row->hide();
}

QWidget* ExpandedView::inputGroup()
{
    // The input row with the smart-input bar and the running entry's comment line under it,
    // which sit closer to it than other rows.
    auto* group = new QWidget;
    QVBoxLayout* column = tightColumn(group);
    column->addWidget(m_input);
    // Both gaps start at zero height; refreshInputGroup sizes them when the bar or the note shows.
    column->addItem(m_smartGap);
    column->addWidget(m_smart);
    column->addItem(m_noteGap);
    column->addWidget(m_note);
    return group;
}

QWidget* ExpandedView::tabsGroup()
{
    // The strip over the tab's content: the recent entries, or the other tabs made when they
    // first show.
    auto* contentColumn = tightColumn(m_content);
    contentColumn->addWidget(m_recents);
    contentColumn->addWidget(m_otherTab);
    // This is a zero-height placeholder. showTabContent shows it for a tab with no section of its
    // own, such as events when no events tab could be made. Sections made later are added after
    // it.
    m_otherTab->setFixedHeight(0);

    auto* group = new QWidget;
    QVBoxLayout* column = tightColumn(group);
    column->addWidget(m_tabs);
    column->addItem(m_tabsGap);
    column->addWidget(m_viewport);
    return group;
}

void ExpandedView::connectBanners()
{
    connect(m_header, &ExpandedHeader::journalRequested, this, &ExpandedView::openJournal);
    // Opening the menu runs an event loop of its own, so it waits until this click has been
    // handled.
    connect(m_header, &ExpandedHeader::moreRequested, this,
            [this] { later([](NotchController& c) { c.showMoreMenu(); }); });
    // Banners::fiveMore may give no template, and then the banner stays as it is. Otherwise the
    // banner is cleared before the start.
    connect(m_timeUp, &TimeUpBanner::fiveMore, this, [this] {
        const std::optional<StartTemplate> again = Banners::fiveMore(m_model.timeUp());
        if (!again) return;
        m_model.setTimeUp(std::nullopt);
        quickStart(*again);
    });
    // The model is cleared at once; cancelling the pending time-up work and collapsing wait for
    // later().
    connect(m_timeUp, &TimeUpBanner::done, this, [this] {
        m_model.setTimeUp(std::nullopt);
        later([](NotchController& c) {
            c.cancelTimeUpWork();
            c.collapse();
        });
    });
    connect(m_due, &DueBanner::closeRequested, this, &ExpandedView::closeDueBanner);
    connect(m_due, &DueBanner::snooze, this, [this] {
        // The snooze is measured from the store's clock, and the banner then closes the same way
        // as the close button.
        Banners::snooze(m_store, m_model.dueTask(), m_store.now());
        closeDueBanner();
    });
    connect(m_due, &DueBanner::start, this, [this] {
        const std::optional<StartTemplate> start = Banners::startDue(m_model.dueTask());
        if (!start) return;
        m_model.setDueTask(std::nullopt);
        quickStart(*start);
    });
}

// Used by both the close button and snooze. The model's due task is dropped at once, so the next
// refresh hides the banner, while the controller's work runs later.
void ExpandedView::closeDueBanner()
{
    m_model.setDueTask(std::nullopt);
    later([](NotchController& c) {
        c.cancelDueWork();
        c.collapse();
    });
}

void ExpandedView::connectInputRow()
{
    // The bool result tells the row whether Tab was taken up by a suggestion. completeTitle
    // returns false when smart input is off or nothing matches.
    m_input->onTab = [this] { return completeTitle(); };
    // After a chip is picked, the keyboard goes back to the title field on the next turn.
    connect(m_smart, &SmartInputBar::picked, this, [this] { focusLater(m_input->titleField()); });
    connect(m_input, &TimerInputRow::emojiClicked, this,
            [this] { m_model.setPickingEmoji(!m_model.pickingEmoji()); });
    connect(m_input, &TimerInputRow::titleEdited, this,
            [this](const QString& text) { m_store.setCurrentTitle(text); });
    connect(m_input, &TimerInputRow::returnPressed, this, &ExpandedView::submitTitle);
    // Escape here only closes the emoji picker when it is open. Escape elsewhere in the view is
    // handled by keyPressEvent.
    connect(m_input->titleField(), &PanelLineField::escaped, this, [this] {
        if (m_model.pickingEmoji()) m_model.setPickingEmoji(false);
    });
    connect(m_input, &TimerInputRow::projectClicked, this,
            [this] { later([](NotchController& c) { c.showProjectMenu(); }); });
    connect(m_input, &TimerInputRow::timerClicked, this,
            [this] { later([](NotchController& c) { c.showTimerMenu(); }); });
    connect(m_input, &TimerInputRow::pauseClicked, this, [this] { m_store.togglePause(); });
    // The same button stops when an entry is running and otherwise starts one from the drafts.
    connect(m_input, &TimerInputRow::startStopClicked, this, [this] {
        if (m_store.runningIndex())
            stop();
        else
            startFromDrafts();
    });
    connect(m_input, &TimerInputRow::menuRequested, this,
            [this] { popUpPanelMenu(inputRowMenu(), this); });
    // Every edit is written into the running entry. refreshInputGroup writes the field back with
    // setTextQuietly.
    connect(m_note->field(), &GrowingTextField::edited, this, &ExpandedView::writeRunningNote);
}

void ExpandedView::connectInlineRows()
{
    // Any pick, including nullopt, sets the current emoji and closes the row.
    connect(m_emoji, &EmojiRow::picked, this, [this](const std::optional<QString>& e) {
        m_store.setCurrentEmoji(e);
        m_model.setPickingEmoji(false);
    });
    connect(m_countdown, &CountdownRow::apply, this, &ExpandedView::applyCustomTimer);
    connect(m_countdown, &CountdownRow::cancel, this, [this] { m_model.setCustomTimer(false); });
    // Saving does nothing when no entry is being commented on.
    connect(m_comment, &CommentRow::save, this, [this] {
        if (const std::optional<QUuid> id = m_model.commentingEntryID()) saveComment(*id);
    });
    connect(m_comment, &CommentRow::cancel, this,
            [this] { m_model.setCommentingEntryID(std::nullopt); });
    connect(m_newProject, &NewProjectRow::create, this, &ExpandedView::createProject);
    connect(m_newProject, &NewProjectRow::cancel, this,
            [this] { m_model.setCreatingProject(false); });
}

void ExpandedView::connectTabs()
{
    // Selecting and reordering only write the settings. The Defaults::changed signal then drives
    // the refresh that moves the strip.
    connect(m_tabs, &NotchTabStrip::selected, this, &ExpandedView::selectTab);
    connect(m_recents, &RecentsList::chosen, this, [this](const Recent& recent) {
        quickStart(recent.title, recent.projectID, recent.emoji);
    });
    connect(m_tabs, &NotchTabStrip::reordered, this, &ExpandedView::reorderTabs);
}

// What the panel follows: the store, the model, the settings, the language and the clock.
void ExpandedView::follow()
{
    // Each source runs a full refresh. A defaults change also clears m_settingsRead, so
    // readSettings reads again instead of keeping its cached copy.
    connect(&m_store, &Store::changed, this, [this] { refresh(); });
    connect(&m_model, &NotchModel::changed, this, [this] { refresh(); });
    connect(&m_store.defaults(), &Defaults::changed, this, [this] {
        m_settingsRead = false;
        refresh();
    });
    connect(&m_store.language(), &AppLanguage::changed, this, [this] { refresh(); });
    // The one-second tick refreshes only the clocks: the input row's, and the tasks tab's while it
    // is visible, not the whole view.
    m_tick->setInterval(1000);
    connect(m_tick, &QTimer::timeout, this, [this] {
        m_input->tick(m_store.now());
        if (m_tasksTab && m_tasksTab->isVisible()) m_tasksTab->tick(m_store.now());
    });
    m_tick->start();
}

// The tasks tab gets the scheduler when it is made; a later swap is passed on here, and stop()
// uses the new one too.
void ExpandedView::setScheduler(Scheduler& scheduler)
{
    m_scheduler = &scheduler;
    if (m_tasksTab) m_tasksTab->setScheduler(scheduler);
}

ExpandedView::~ExpandedView()
{
    // A colour chosen later must reach no closed row.
    if (m_newProjectShown) ColorPanelBridge::shared().close();
}

// The settings are read at most once between defaults changes. Callers outside refresh call this
// too, and it costs nothing while the copy is current.
void ExpandedView::readSettings()
{
    if (m_settingsRead) return;
    m_settingsRead = true;
    // The settings the store was given: the countdown switch reads the same here as in the
    // store's own start().
    const Defaults& d = m_store.defaults();
    ExpandedView::Settings s;
    s.ratesOn = Extra(Extra::rates).isOn(d);
    s.tab = ::Settings::get(d, ::Settings::notchTab);
    s.tabOrder = ::Settings::get(d, ::Settings::notchTabOrder);
    s.recentOn = Feature(Feature::recent).isOn(d);
    s.tasksOn = Feature(Feature::tasks).isOn(d);
    s.notesOn = Feature(Feature::notes).isOn(d);
    s.eventsOn = Feature(Feature::events).isOn(d);
    s.todayOn = Feature(Feature::today).isOn(d);
    s.commentsOn = Feature(Feature::comments).isOn(d);
    s.countdownOn = Feature(Feature::countdown).isOn(d);
    s.goalOn = Extra(Extra::goal).isOn(d);
    s.smartInputOn = Extra(Extra::smartInput).isOn(d);
    s.goalHours = ::Settings::get(d, ::Settings::goalHours);
    m_settings = s;
}

// The settings come first because every later step reads m_settings. The column is invalidated
// last because setGap's changeSize does not do it.
void ExpandedView::refresh()
{
    readSettings();
    m_header->configure(m_model.notchSize(), m_model.menuBarMode(), m_settings.goalOn,
                        m_settings.goalHours);
    refreshBanners();
    refreshInputGroup();
    refreshInlineRows();
    refreshToday();
    refreshTabs();
    m_column->invalidate();
}

void ExpandedView::refreshBanners()
{
    // Each banner is visible exactly while the model holds its value.
    const std::optional<Entry> timeUp = m_model.timeUp();
    m_timeUp->setVisible(timeUp.has_value());
    if (timeUp)
        m_timeUp->setDetail(Banners::timeUpDetail(*timeUp, m_store.name(timeUp->projectID)));
    const std::optional<TodoTask> due = m_model.dueTask();
    m_due->setVisible(due.has_value());
    if (due) m_due->setDetail(Banners::dueDetail(*due));
}

// The input row, the smart-input bar and the running entry's comment line.
void ExpandedView::refreshInputGroup()
{
    // Both the minutes and the active flag come from the running entry, if any, and the draft
    // duration.
    const std::optional<Entry> running = m_store.running();
    TimerInputRow::State state;
    state.title = m_store.currentTitle();
    state.emoji = m_store.currentEmoji();
    state.pickingEmoji = m_model.pickingEmoji();
    state.project = m_store.project(m_store.currentProjectID());
    state.countdownOn = m_settings.countdownOn;
    state.timerMinutes = TimerInputRow::timerMinutes(running, m_store.draftDuration());
    state.timerActive = TimerInputRow::timerActive(running, m_store.draftDuration());
    state.running = running;
    m_input->sync(state, m_store.now());

    m_smart->setVisible(m_settings.smartInputOn);
    if (m_settings.smartInputOn) m_smart->refresh();
    const bool barShows =
        m_settings.smartInputOn && m_smart->mode() != SmartInputBar::Mode::nothing;
    // When the bar shows, the gap is 12 - 6 = 6 points, which draws it closer than the usual 12. A
    // hidden bar, or one in nothing mode, takes a gap of 0.
    setGap(m_smartGap, barShows ? 12 - 6 : 0);

    const bool noteShows = running && m_settings.commentsOn;
    m_note->setVisible(noteShows);
    if (noteShows) m_note->field()->setTextQuietly(running->note);
    // The note line sits 12 - 4 = 8 points under the bar or the input row, and only while an entry
    // runs and comments are on.
    setGap(m_noteGap, noteShows ? 12 - 4 : 0);
}

void ExpandedView::refreshToday()
{
    // The strip is made once, on the first refresh that needs it. Turning the feature off
    // afterwards only hides the host.
    if (m_settings.todayOn && !m_today) {
        m_today = m_pieces.todayStrip(m_store);
        // The piece may return null; the host then stays hidden below because m_today is null.
        if (m_today) m_todayHost->layout()->addWidget(m_today);
        // The signal is connected once, at creation. It lets the host hide or show as the day
        // empties or fills, without a full refresh.
        if (auto* strip = qobject_cast<TodayStrip*>(m_today)) {
            strip->refresh();
            connect(strip, &TodayStrip::emptyChanged, this, [this, strip] {
                m_todayHost->setVisible(m_settings.todayOn && !strip->isEmpty());
            });
        }
    }
    // An empty day takes no row at all, not even the gap before it.
    const auto* strip = qobject_cast<TodayStrip*>(m_today);
    m_todayHost->setVisible(m_settings.todayOn && m_today && !(strip && strip->isEmpty()));
}

namespace {
// Hides an inline row. A row that held the focus lets it go first: Qt would otherwise hand it
// to the next field, the title, with its whole text selected for the next key to replace.
void showRow(QWidget* row, bool shown)
{
    if (!shown && row->isVisible())
        if (QWidget* f = QApplication::focusWidget(); f && row->isAncestorOf(f)) f->clearFocus();
    row->setVisible(shown);
}
} // namespace

void ExpandedView::refreshInlineRows()
{
    // The comment row, while its entry exists.
    std::optional<Entry> commented;
    // An entry that no longer exists closes the row and clears m_commentShownFor.
    if (const std::optional<QUuid> id = m_model.commentingEntryID()) commented = m_store.entry(id);
    showRow(m_comment, commented.has_value());
    if (commented) {
        m_comment->setPromptName(commented->title.isEmpty() ? m_store.name(commented->projectID)
                                                            : commented->title);
        // The text is loaded and focused only when the row switches to another entry, so refreshes
        // while the user types don't overwrite it.
        if (m_commentShownFor != commented->id) {
            m_commentShownFor = commented->id;
            m_comment->field()->setTextQuietly(commented->note);
            m_comment->setRefused(false);
            focusLater(m_comment->field());
        }
    } else {
        m_commentShownFor.reset();
    }

    // The countdown row.
    const bool countdown = m_model.customTimer();
    showRow(m_countdown, countdown);
    // The field is cleared and focused only when the row goes from hidden to shown.
    // m_countdownShown keeps the previous state for that test.
    if (countdown && !m_countdownShown) {
        m_countdown->field()->clear();
        focusLater(m_countdown->field());
    }
    m_countdownShown = countdown;

    // The emoji row.
    showRow(m_emoji, m_model.pickingEmoji());
    if (m_model.pickingEmoji()) m_emoji->setCurrent(m_store.currentEmoji());

    // The new-project row.
    const bool creating = m_model.creatingProject();
    showRow(m_newProject, creating);
    m_newProject->setRatesOn(m_settings.ratesOn);
    // Opening the row sets the store's next colour, and closing it closes the shared colour panel.
    // Both steps act only on the change, tracked by m_newProjectShown.
    if (creating && !m_newProjectShown) {
        m_newProject->reset(m_store.nextColor());
        focusLater(m_newProject->nameField());
    } else if (!creating && m_newProjectShown) {
        ColorPanelBridge::shared().close();
    }
    m_newProjectShown = creating;
}

// Unknown ids fall through to the recent tab's title.
QString ExpandedView::tabTitle(const QString& id) const
{
    if (id == NotchTabs::tasks) {
        const qsizetype open = m_store.openTasks().size();
        // With 3 open tasks the title gets " 3" added; with none it stays bare.
        return open > 0 ? L("Задачи") + QLatin1Char(' ') + QString::number(open) : L("Задачи");
    }
    if (id == NotchTabs::notes) return L("Заметки");
    if (id == NotchTabs::events) return L("События");
    return L("Недавние");
}

void ExpandedView::refreshTabs()
{
    NotchTabs::Switches on;
    on.recent = m_settings.recentOn;
    on.tasks = m_settings.tasksOn;
    on.notes = m_settings.notesOn;
    on.events = m_settings.eventsOn;
    on.calendarConfigured = m_pieces.calendarConfigured && m_pieces.calendarConfigured();
    m_orderedTabs = NotchTabs::ordered(m_settings.tabOrder);
    m_enabledTabs = NotchTabs::enabled(m_orderedTabs, on);
    m_currentTab = NotchTabs::current(m_settings.tab, m_enabledTabs);

    // The strip shows only with two or more enabled tabs. With one, its content shows without a
    // strip; with none, m_currentTab is empty and the viewport hides.
    const bool strip = m_enabledTabs.size() >= 2;
    m_tabs->setVisible(strip);
    if (strip) {
        QStringList titles;
        for (const QString& id : m_enabledTabs)
            titles << tabTitle(id);
        m_tabs->setTabs(m_enabledTabs, titles, m_currentTab);
    }
    // The 6-point gap appears only when both the strip and some content show.
    setGap(m_tabsGap, strip && m_currentTab ? 12 - 6 : 0);
    showTabContent(m_currentTab);
}

// Sections are made on first show and kept. Only the current one is visible, and only the current
// one is refreshed.
void ExpandedView::showTabContent(const std::optional<QString>& tab)
{
    m_viewport->setVisible(tab.has_value());
    const bool recent = tab == NotchTabs::recent;
    m_recents->setVisible(recent);
    const bool tasks = tab == NotchTabs::tasks;
    const bool notes = tab == NotchTabs::notes;
    const bool events = tab == NotchTabs::events;
    // The events tab needs its piece. If the piece is missing or returns null, the placeholder
    // shows in its place.
    if (events && !m_eventsTab && m_pieces.eventsTab) {
        m_eventsTab = m_pieces.eventsTab(m_store, m_controller);
        if (m_eventsTab) m_content->layout()->addWidget(m_eventsTab);
    }
    m_otherTab->setVisible(tab && !recent && !tasks && !notes && !(events && m_eventsTab));
    if (recent) refreshRecents();
    if (tasks && !m_tasksTab) {
        m_tasksTab = new TasksSection(m_store, m_model, m_controller, *m_scheduler);
        m_content->layout()->addWidget(m_tasksTab);
    }
    if (notes && !m_notesTab) {
        m_notesTab = new NotesSection(m_store, m_model, m_controller);
        m_content->layout()->addWidget(m_notesTab);
    }
    if (m_tasksTab) m_tasksTab->setVisible(tasks);
    if (m_notesTab) m_notesTab->setVisible(notes);
    if (m_eventsTab) m_eventsTab->setVisible(events);
    // m_tasksTab is not null here, since it was made above when tasks first showed.
    if (tasks) m_tasksTab->refresh();
    if (notes) m_notesTab->refresh();
}

// Pins come first, marked as pinned, followed by the recents the store returns for a count of 3.
void ExpandedView::refreshRecents()
{
    QList<RecentsList::Item> items;
    for (const PinnedTask& pin : m_store.visiblePins()) {
        RecentsList::Item item;
        // A pin has no entry note, so it gets an empty string.
        item.recent = Recent{pin.id, pin.title, pin.projectID, QString(), pin.emoji};
        item.pinned = true;
        item.menu = pinMenu(pin.title, pin.projectID, pin.emoji);
        items.append(item);
    }
    for (const Recent& recent : m_store.recents(3)) {
        RecentsList::Item item;
        item.recent = recent;
        item.menu = recentMenu(recent);
        items.append(item);
    }
    m_recents->setItems(m_store, items);
}

// ---- Actions

void ExpandedView::haptic(bool alignment)
{
    m_pieces.haptic(alignment);
}

void ExpandedView::stop()
{
    // The colour is read before stopping, while the entry still runs. It falls back to gray when
    // nothing runs or the project is gone.
    QColor colour = Theme::system(SystemColor::Gray);
    if (const std::optional<Entry> running = m_store.running())
        if (const std::optional<Project> p = m_store.project(running->projectID))
            colour = ProjectColorGui::color(p->color);
    m_store.stop();
    haptic(false);

    const BurstSpec spec{tav::Uuid::make(), colour};
    m_burst = spec;
    // Activating the column settles the start/stop button's place, so the host is centred on where
    // the button is now.
    m_column->activate();
    placeBurstHost();
    // A new burst replaces the one still flying.
    // A copy of the list: each deletion takes the child out of children().
    qDeleteAll(m_burstHost->findChildren<QWidget*>(Qt::FindDirectChildrenOnly));
    m_pieces.stopBurst(m_burstHost, colour);
    m_burstHost->show();
    m_burstHost->raise();

    QPointer<ExpandedView> self(this);
    const QUuid id = spec.id;
    // The cleanup acts only if the view still exists and its current burst has this id. A newer
    // stop's burst is then never cleared by an older timer.
    m_scheduler->after(burstLifetime, [self, id] {
        if (!self || !self->m_burst || self->m_burst->id != id) return;
        self->m_burst.reset();
        for (QWidget* child : self->m_burstHost->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            child->deleteLater();
        self->m_burstHost->hide();
    });
}

void ExpandedView::placeBurstHost()
{
    QWidget* button = m_input->startStopButton();
    // The box is centred on the button in view coordinates. A button centred at (400, 90) puts the
    // 280 by 260 box at x 261 to 540 and y -39 to 220.
    const QPoint centre = button->mapTo(this, QRect(QPoint(0, 0), button->size()).center());
    QRect box(QPoint(0, 0), m_burstHost->size());
    box.moveCenter(centre);
    m_burstHost->setGeometry(box);
}

void ExpandedView::startFromDrafts()
{
    // The store starts from the drafts, that is the current title, emoji, project and draft
    // duration. The controller's didStart waits for later().
    m_input->titleField()->clearFocus();
    m_store.start();
    later([](NotchController& c) { c.didStart(); });
}

// Return with nothing running starts an entry. With one running, it applies smart input to that
// entry when the extra is on, and otherwise only gives up focus.
void ExpandedView::submitTitle()
{
    if (!m_store.runningIndex()) {
        startFromDrafts();
        return;
    }
    readSettings();
    if (m_settings.smartInputOn) m_store.applySmartInputToRunning(m_store.now());
    m_input->titleField()->clearFocus();
}

bool ExpandedView::completeTitle()
{
    readSettings();
    if (!m_settings.smartInputOn) return false;
    // The same list the bar shows as chips: Tab takes the leftmost one.
    const QList<SmartInput::Suggestion> suggestions =
        SmartInput::suggestions(m_store.currentTitle(), m_store.activeProjects());
    if (suggestions.isEmpty()) return false;
    // The store takes the first suggestion, and the function returns true so the row treats Tab as
    // used.
    m_store.accept(suggestions.first());
    return true;
}

void ExpandedView::shake(QWidget* widget)
{
    // For example, a refused countdown shakes that row, and if the new-project row is also open,
    // its name field shakes as well.
    ++m_projectShake;
    // The counter is shared: whichever of the two rows shows shakes.
    if (widget) shakeWidget(widget);
    if (widget != m_countdown && m_countdown->isVisible()) shakeWidget(m_countdown);
    if (widget != m_newProject->nameField() && m_newProject->isVisible())
        shakeWidget(m_newProject->nameField());
}

void ExpandedView::applyCustomTimer()
{
    const std::optional<int> minutes = parseMinutes(m_countdown->field()->text());
    if (!minutes) {
        shake(m_countdown);
        return;
    }
    // Bad text shakes the row and leaves it open. Good minutes set the store's timer and close the
    // row.
    m_store.setTimer(qint64(*minutes));
    m_model.setCustomTimer(false);
}

void ExpandedView::saveComment(const QUuid& id)
{
    const QString text = m_comment->field()->text();
    m_store.setNote(text, id);
    // The entry is read back after setNote and compared with the trimmed text. An entry that is
    // gone counts as saved, and the row closes.
    const std::optional<Entry> entry = m_store.entry(id);
    if (entry && entry->note != tav::Text::trimmed(text)) {
        // The store kept the old comment (the entry lies in a closed month): the row stays
        // open with what was typed, and says why.
        m_comment->setRefused(true);
        shakeWidget(m_comment);
        return;
    }
    m_model.setCommentingEntryID(std::nullopt);
}

void ExpandedView::createProject()
{
    // A name that is empty after trimming shakes the field, and no project is made.
    const QString name = tav::Text::trimmed(m_newProject->nameField()->text());
    if (name.isEmpty()) {
        shake(m_newProject->nameField());
        return;
    }
    Project p = m_store.addProject(name, m_newProject->color());
    // The project is added first and the rate is set in a second update.
    if (m_settings.ratesOn) {
        // Only a finite rate above zero is kept; anything else leaves the project without one.
        if (const std::optional<double> rate = PanelText::rate(m_newProject->rateField()->text())) {
            p.rate = rate;
            m_store.updateProject(p);
        }
    }
    m_store.setCurrentProjectID(p.id);
    m_model.setCreatingProject(false);
    focusLater(m_input->titleField());
}

void ExpandedView::quickStart(const QString& title, std::optional<QUuid> projectID,
                              std::optional<QString> emoji, Given<double> planned)
{
    ::quickStart(m_store, m_controller, title, projectID, std::move(emoji), std::move(planned));
}

void ExpandedView::quickStart(const StartTemplate& start)
{
    quickStart(start.title, start.projectID, start.emoji, start.planned);
}

// Collapsing may delete this view, so the lambda holds the shell, not this.
void ExpandedView::openJournal()
{
    // The panel may be gone once it has collapsed; the shell is not.
    const Shell* shell = &m_shell;
    later([shell](NotchController& c) {
        c.collapse();
        shell->journal(SidebarItem::journal);
    });
}

void ExpandedView::writeRunningNote(const QString& text)
{
    // Nothing happens without a running entry. Otherwise the note is written into the list at its
    // index.
    const std::optional<qsizetype> i = m_store.runningIndex();
    if (!i) return;
    m_store.editEntries([&](QList<Entry>& list) { list[*i].note = text; });
}

void ExpandedView::selectTab(const QString& id)
{
    ::Settings::set(m_store.defaults(), ::Settings::notchTab, id);
}

// The store is given both the new enabled order and the last full order, so NotchTabs::storedOrder
// can place the tabs the strip did not show.
void ExpandedView::reorderTabs(const QStringList& enabled)
{
    haptic(true);
    ::Settings::set(m_store.defaults(), ::Settings::notchTabOrder,
                    NotchTabs::storedOrder(enabled, m_orderedTabs));
}

void ExpandedView::later(std::function<void(NotchController&)> work)
{
    // Collapsing the panel, and the menus with their own event loops, take this view away or
    // may: they run once the click that asked for them has been handled, never inside it.
    NotchController* controller = &m_controller;
    // The controller is the context object, so the work is dropped if the controller is gone. The
    // lambda holds no pointer to this view.
    QTimer::singleShot(0, controller, [controller, work = std::move(work)] { work(*controller); });
}

void ExpandedView::focusLater(QWidget* field)
{
    // The panel takes the keyboard first (it refuses the focus until made key); the field takes
    // the focus on the next turn.
    if (auto* panel = qobject_cast<NotchPanel*>(window()))
        panel->makeKey();
    else if (QWidget* w = window())
        w->activateWindow();
    // The field is checked again on the next turn, so one that was deleted or hidden meanwhile
    // gets no focus.
    QPointer<QWidget> target(field);
    QTimer::singleShot(0, this, [target] {
        if (target && target->isVisible()) target->setFocus(Qt::OtherFocusReason);
    });
}

// ---- Menus

QList<PanelMenuItem> ExpandedView::inputRowMenu()
{
    // Nothing is running, so the list stays empty.
    QList<PanelMenuItem> items;
    if (!m_store.runningIndex()) return items;
    readSettings();
    if (m_settings.commentsOn) {
        items.append({L("Комментарий"), [this] { focusLater(m_note->field()); }});
        items.append(PanelMenuItem::divider());
    }
    items.append({L("Удалить текущую запись"), [this] { m_store.discardRunning(); }, true});
    return items;
}

// Each action captures the pin's title, project and emoji by value, so it still works after the
// recents list is rebuilt.
QList<PanelMenuItem> ExpandedView::pinMenu(const QString& title, std::optional<QUuid> projectID,
                                           std::optional<QString> emoji)
{
    QList<PanelMenuItem> items;
    items.append(
        {L("Начать"), [this, title, projectID, emoji] { quickStart(title, projectID, emoji); }});
    items.append({L("Открепить"), [this, title, projectID] { m_store.unpin(title, projectID); }});
    return items;
}

QList<PanelMenuItem> ExpandedView::recentMenu(const Recent& recent)
{
    readSettings();
    QList<PanelMenuItem> items;
    items.append({L("Продолжить"),
                  [this, recent] { quickStart(recent.title, recent.projectID, recent.emoji); }});
    // Pinning is offered only while fewer than 3 items are pinned.
    if (m_store.pins().size() < 3)
        items.append({L("Закрепить"), [this, recent] {
                          m_store.pin(recent.title, recent.projectID, recent.emoji);
                      }});
    if (m_settings.commentsOn)
        items.append({recent.note.isEmpty() ? L("Добавить комментарий") : L("Изменить комментарий"),
                      [this, id = recent.entryID] { m_model.setCommentingEntryID(id); }});
    items.append(PanelMenuItem::divider());
    items.append({L("Удалить запись"),
                  [this, id = recent.entryID] { m_store.deleteEntries(QSet<QUuid>{id}); }, true});
    return items;
}

// ---- Events

void ExpandedView::keyPressEvent(QKeyEvent* e)
{
    // Escape closes the emoji picker first. Any other key, or Escape with no picker open, goes to
    // QWidget.
    if (e->key() == Qt::Key_Escape && m_model.pickingEmoji()) {
        m_model.setPickingEmoji(false);
        e->accept();
        return;
    }
    QWidget::keyPressEvent(e);
}

void ExpandedView::fitTabContent()
{
    // The room is worked out from the laid-out sizes: the whole panel's less the tab content's
    // share of it, against the window's height less the free band.
    auto* panel = qobject_cast<NotchPanel*>(window());
    // Unless the panel is expanded and shows a tab, the cap is lifted. For example, content 500
    // high and a column hint of 800 give others = 300. With a limit of 600 the total, 800, is too
    // tall, so the room becomes max(300, leastTabRoom).
    int room = QWIDGETSIZE_MAX;
    if (panel && m_model.expanded() && m_viewport->isVisibleTo(this)) {
        const int whole = m_content->sizeHint().height();
        const int others =
            m_column->sizeHint().height() - std::min(whole, m_viewport->maximumHeight());
        const int limit = panel->height() - freeBelow - 1;
        if (others + whole > limit) room = std::max(limit - others, leastTabRoom);
    }
    // Changing the maximum posts another layout request. Setting it only on a real change ends
    // that loop.
    if (room != m_viewport->maximumHeight()) m_viewport->setMaximumHeight(room);
    // An inline card that opens below the fold is scrolled into view, once.
    QWidget* card = m_tasksTab && m_tasksTab->isVisibleTo(this) ? m_tasksTab->openCard() : nullptr;
    // The card is scrolled to only when the open card changes, and only while the tab is capped.
    // The scroll waits a turn so it runs on settled sizes.
    if (card == m_cardInView) return;
    m_cardInView = card;
    if (card && room != QWIDGETSIZE_MAX)
        QTimer::singleShot(0, this, [this, target = QPointer<QWidget>(card)] {
            if (target) m_viewport->ensureWidgetVisible(target, 0, 0);
        });
}

bool ExpandedView::event(QEvent* e)
{
    if (e->type() == QEvent::LayoutRequest || e->type() == QEvent::Resize) {
        const bool handled = QWidget::event(e);
        // Once every row has taken its new size: the rows' own layouts settle in turn.
        if (!m_fitPending) {
            m_fitPending = true;
            QTimer::singleShot(0, this, [this] {
                m_fitPending = false;
                fitTabContent();
            });
        }
        // A relayout can move the start/stop button, so a flying burst follows it.
        if (m_burstHost->isVisible()) placeBurstHost();
        return handled;
    }
    return QWidget::event(e);
}
