#pragma once

#include "model/Entry.h"
#include "model/Project.h"
#include "notch/InlineRows.h"

#include <QTimer>
#include <functional>
#include <optional>

class AppLanguage;
class PanelLineField;
class GrowingTextField;
class EmojiButton;
class PauseButton;
class ProjectChip;
class StartStopButton;
class TimerChip;
class TextLine;

// The strip where the next timer is named and started, or the running one renamed, paused and
// stopped: emoji, title, project, countdown length, the running clock and the two round buttons.
class TimerInputRow : public RowCard {
    Q_OBJECT
public:
    explicit TimerInputRow(const AppLanguage& language, QWidget* parent = nullptr);

    // What the row shows. `running` is the running entry, if any.
    struct State {
        QString title;
        std::optional<QString> emoji;
        bool pickingEmoji = false;
        std::optional<Project> project;
        bool countdownOn = true;
        std::optional<qint64> timerMinutes;
        bool timerActive = false;
        std::optional<Entry> running;
    };
    void sync(const State& state, Moment now);
    // Redraws the running clock for `now`.
    void tick(Moment now);

    // The countdown chip's values for the store's state: the draft length in whole minutes
    // while idle, highlighted while a length is set (idle) or the running entry counts down.
    static std::optional<qint64> timerMinutes(const std::optional<Entry>& running,
                                              const std::optional<double>& draftDuration);
    static bool timerActive(const std::optional<Entry>& running,
                            const std::optional<double>& draftDuration);
    // The seconds the clock shows at `now`: the time left of a countdown, else the net time so
    // far (which stands still while paused), rounded up to a whole second.
    static double clockSeconds(const Entry& running, Moment now);

    PanelLineField* titleField() const { return m_title; }
    EmojiButton* emojiButton() const { return m_emoji; }
    ProjectChip* projectChip() const { return m_project; }
    TimerChip* timerChip() const { return m_timer; }
    TextLine* clock() const { return m_clock; }
    PauseButton* pauseButton() const { return m_pause; }
    StartStopButton* startStopButton() const { return m_startStop; }

    // Asked on Tab in the title field; true when it took the key.
    std::function<bool()> onTab;

    static constexpr int rowHeight = 44;

signals:
    void emojiClicked();
    void titleEdited(const QString& text);
    void returnPressed();
    void projectClicked();
    void timerClicked();
    void pauseClicked();
    void startStopClicked();
    void menuRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* e) override;

private:
    EmojiButton* m_emoji;
    PanelLineField* m_title;
    ProjectChip* m_project;
    TimerChip* m_timer;
    TextLine* m_clock;
    PauseButton* m_pause;
    StartStopButton* m_startStop;
    std::optional<Entry> m_running;
};

// The comment line of the running entry under the input row.
class RunningNoteRow : public QWidget {
    Q_OBJECT
public:
    explicit RunningNoteRow(const AppLanguage& language, QWidget* parent = nullptr);
    GrowingTextField* field() const { return m_field; }

private:
    GrowingTextField* m_field;
};
