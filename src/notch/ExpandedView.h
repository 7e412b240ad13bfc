#pragma once

#include "model/Entry.h"
#include "model/Project.h"
#include "model/Recent.h"
#include "model/TodoTask.h"
#include "notch/PanelMenu.h"
#include "platform/Scheduler.h"
#include "store/Given.h"

#include <QColor>
#include <QHash>
#include <QPointer>
#include <QUuid>
#include <QWidget>
#include <functional>
#include <optional>

class Store;
struct Shell;
struct StartTemplate;
class NotchModel;
class NotchController;
class ExpandedHeader;
class TimeUpBanner;
class DueBanner;
class TimerInputRow;
class SmartInputBar;
class RunningNoteRow;
class CommentRow;
class CountdownRow;
class EmojiRow;
class NewProjectRow;
class NotchTabStrip;
class RecentsList;
class UndoBar;
class TasksSection;
class NotesSection;
struct Shell;
class QVBoxLayout;
class QSpacerItem;
class QScrollArea;

// The expanded panel: header, banners, the timer input row with its inline editors, the tab
// strip with the tab's content (the pins and recent entries, tasks, notes or events) and the
// undo bar, in one column 500 points wide. The root view builds it anew at every expansion, so
// what it keeps for itself (typed texts, drag state) starts fresh each time; its settings live
// in the user defaults.
class ExpandedView : public QWidget {
    Q_OBJECT
public:
    // The notch's pieces the panel places; empty ones are the real pieces (tests replace
    // them).
    struct Pieces {
        // A haptic tap: true for the alignment pattern (a tab changed place), false for a
        // level change (a stop).
        std::function<void(bool alignment)> haptic;
        // The strip of today's totals per project (shown while "feature.today" is on).
        std::function<QWidget*(Store&)> todayStrip;
        // The confetti burst of a stop, in a colour, made in the given host (280 x 260).
        std::function<void(QWidget* host, const QColor& colour)> stopBurst;
        // Whether a calendar client is configured: the events tab needs one besides its switch.
        // Empty: none is.
        std::function<bool()> calendarConfigured;
        // The events tab's content, made the first time the tab shows; empty: none.
        std::function<QWidget*(Store&, NotchController&)> eventsTab;
    };

    // `shell` opens the journal; it outlives the panel.
    ExpandedView(Store& store, NotchModel& model, NotchController& controller, const Shell& shell,
                 Pieces pieces = {}, QWidget* parent = nullptr);
    ~ExpandedView() override;

    // The custom countdown length typed as minutes or as h:mm, 1 to 720; none otherwise.
    static std::optional<int> parseMinutes(const QString& text);

    static constexpr int panelWidth = 500;
    // Always the panel's width: rows that would like more (a long project name) elide instead
    // of widening the notch past its window.
    QSize sizeHint() const override;
    static constexpr double burstLifetime = 3.2;
    // The open panel leaves more than this much of its window free below its drawing, on a
    // short screen too: the tab's content scrolls rather than growing past it, down to at
    // least `leastTabRoom` of its own.
    static constexpr int freeBelow = 100;
    static constexpr int leastTabRoom = 120;

    // Delayed work (the burst's clearing) runs on this scheduler; the main one by default.
    void setScheduler(Scheduler& scheduler);

    // ---- What the controls do.
    // The start/stop button while a timer runs: the project's colour, the stop, a tap and a
    // burst that clears itself 3.2 s later unless a later stop replaced it.
    void stop();
    // The start/stop button and Return while idle: starts from the drafts; the panel collapses
    // on the next turn.
    void startFromDrafts();
    // Return in the title field.
    void submitTitle();
    // Tab in the title field with smart input on: takes the first completion. True when one
    // was taken.
    bool completeTitle();
    void applyCustomTimer();
    // Stores the comment row's text on the entry; closes the row when the store kept it.
    void saveComment(const QUuid& id);
    void createProject();
    // A timer from a template (pin, recent entry, banner).
    void quickStart(const QString& title, std::optional<QUuid> projectID,
                    std::optional<QString> emoji, Given<double> planned = {});
    void quickStart(const StartTemplate& start);
    void openJournal();

    // The context menu of the input row, and of a pin's and a recent entry's row.
    QList<PanelMenuItem> inputRowMenu();
    QList<PanelMenuItem> pinMenu(const QString& title, std::optional<QUuid> projectID,
                                 std::optional<QString> emoji);
    QList<PanelMenuItem> recentMenu(const Recent& recent);

    // ---- State, for the rows and for checks.
    struct BurstSpec {
        QUuid id;
        QColor colour;
    };
    const std::optional<BurstSpec>& burst() const { return m_burst; }
    int projectShake() const { return m_projectShake; }
    // The tab whose content shows, and the strip's tabs.
    std::optional<QString> currentTab() const { return m_currentTab; }
    QStringList enabledTabs() const { return m_enabledTabs; }
    QString tabTitle(const QString& id) const;

    ExpandedHeader* header() const { return m_header; }
    TimeUpBanner* timeUpBanner() const { return m_timeUp; }
    DueBanner* dueBanner() const { return m_due; }
    TimerInputRow* inputRow() const { return m_input; }
    SmartInputBar* smartInputBar() const { return m_smart; }
    RunningNoteRow* runningNoteRow() const { return m_note; }
    CommentRow* commentRow() const { return m_comment; }
    CountdownRow* countdownRow() const { return m_countdown; }
    EmojiRow* emojiRow() const { return m_emoji; }
    NewProjectRow* newProjectRow() const { return m_newProject; }
    NotchTabStrip* tabStrip() const { return m_tabs; }
    RecentsList* recentsList() const { return m_recents; }
    QWidget* tabContent() const { return m_content; }
    // The tab's content scrolls in it where the window is too short for the whole panel.
    QScrollArea* tabViewport() const { return m_viewport; }
    UndoBar* undoBar() const { return m_undo; }
    // The tasks, notes and events tabs, made the first time they show.
    TasksSection* tasksSection() const { return m_tasksTab; }
    NotesSection* notesSection() const { return m_notesTab; }
    QWidget* eventsSection() const { return m_eventsTab; }

    // Reads the store, the model and the settings again and shows what they say.
    void refresh();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    bool event(QEvent* e) override;

private:
    struct Settings {
        bool ratesOn = false;
        QString tab;
        QString tabOrder;
        bool recentOn = true, tasksOn = true, notesOn = true, eventsOn = true;
        bool todayOn = true, commentsOn = true, countdownOn = true;
        bool goalOn = false, smartInputOn = false;
        qint64 goalHours = 6;
    };
    // The constructor's parts: the column of rows, what each row's controls do, and what the
    // panel follows.
    void layOut();
    QWidget* inputGroup();
    QWidget* tabsGroup();
    void connectBanners();
    void connectInputRow();
    void connectInlineRows();
    void connectTabs();
    void closeDueBanner();
    void follow();
    void readSettings();
    void refreshBanners();
    void refreshInputGroup();
    void refreshToday();
    void refreshTabs();
    void refreshRecents();
    void refreshInlineRows();
    void showTabContent(const std::optional<QString>& tab);
    void fitTabContent();
    void focusLater(QWidget* field);
    void later(std::function<void(NotchController&)> work);
    void shake(QWidget* widget);
    void reorderTabs(const QStringList& enabled);
    void selectTab(const QString& id);
    void writeRunningNote(const QString& text);
    void placeBurstHost();
    void haptic(bool alignment);

    Store& m_store;
    NotchModel& m_model;
    NotchController& m_controller;
    const Shell& m_shell;
    Pieces m_pieces;
    Scheduler* m_scheduler;
    Settings m_settings;
    bool m_settingsRead = false;

    QVBoxLayout* m_column;
    ExpandedHeader* m_header;
    TimeUpBanner* m_timeUp;
    DueBanner* m_due;
    TimerInputRow* m_input;
    SmartInputBar* m_smart = nullptr;
    QSpacerItem* m_smartGap;
    RunningNoteRow* m_note;
    QSpacerItem* m_noteGap;
    CommentRow* m_comment;
    CountdownRow* m_countdown;
    EmojiRow* m_emoji;
    NewProjectRow* m_newProject;
    QWidget* m_todayHost;
    QWidget* m_today = nullptr;
    NotchTabStrip* m_tabs;
    QSpacerItem* m_tabsGap;
    QWidget* m_content;
    QScrollArea* m_viewport;
    // The inline card last scrolled into view.
    QPointer<QWidget> m_cardInView;
    bool m_fitPending = false;
    RecentsList* m_recents;
    QWidget* m_otherTab;
    TasksSection* m_tasksTab = nullptr;
    NotesSection* m_notesTab = nullptr;
    QWidget* m_eventsTab = nullptr;
    UndoBar* m_undo;
    QWidget* m_burstHost;

    std::optional<BurstSpec> m_burst;
    int m_projectShake = 0;
    std::optional<QString> m_currentTab;
    QStringList m_enabledTabs;
    QStringList m_orderedTabs;
    // What the inline rows showed at the last refresh, to run their opening steps once.
    std::optional<QUuid> m_commentShownFor;
    bool m_countdownShown = false;
    bool m_newProjectShown = false;
    QTimer* m_tick;
};
