#pragma once

#include "model/Entry.h"

#include <QDialog>
#include <QPointer>
#include <QUuid>

class AppLanguage;
class Clock;
class DateLine;
class FormCard;
class IconView;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class ProjectLine;
class Store;
class TavrineSheet;
class TextLine;
class TimeField;

// The sheet in which one time entry is created by hand or edited: title, project, comment, day,
// start and end. It works on a private copy (the draft) and touches the store only on Save or
// Delete.
//
// Saving an existing entry writes only what the sheet shows onto the entry as it is stored at
// that moment (title, project, comment, start, and the end while both have one), so a timer
// stopped, paused or changed elsewhere while the sheet was open keeps that change; an entry
// deleted meanwhile is not brought back.
//
// A finished entry of a closed month opens locked: its times cannot be changed and neither Save
// nor Delete is offered. No draft may start in a closed month, a running one included.
class EntryEditor : public QDialog {
    Q_OBJECT
public:
    // Edits the stored entry with that id (an unknown id gives a sheet whose Save changes
    // nothing). `focusNote` gives the comment the keyboard focus once the sheet is shown.
    EntryEditor(Store& store, const QUuid& entryID, QWidget* parent, bool focusNote = false);
    // Creates a new entry from the proposal (its id not yet in the store).
    EntryEditor(Store& store, const Entry& proposal, QWidget* parent);
    // The general form: the entry shown and whether it is new (not yet in the store).
    EntryEditor(Store& store, const Entry& entry, bool isNew, bool focusNote, QWidget* parent);
    ~EntryEditor() override;

    // Presents the sheet window-modally over `window` without blocking; it deletes itself when
    // closed.
    static EntryEditor* present(Store& store, const Entry& entry, bool isNew, bool focusNote,
                                QWidget* window);

    bool isNew() const { return m_isNew; }
    const Entry& draft() const { return m_draft; }
    const Entry& original() const { return m_original; }

    // The clock that names today in the date line (the system's by default).
    void setClock(const Clock* clock);

    // The checks of the draft.
    // The end, when there is one, lies after the start.
    bool isValid() const;
    // The draft starts before the closed-months limit.
    bool inClosedPeriod() const;
    // The entry as opened is a finished entry of a closed month.
    bool isLocked() const;
    // A time field holds text that does not read as a time.
    bool hasUnreadableTime() const;
    bool canSave() const;

    // The draft's bindings, as the controls write them. A day outside the years a data file
    // holds is ignored.
    void setDay(Moment day);
    void setStartMinutes(int minutes);
    void setEndMinutes(int minutes);

    // The actions of the buttons.
    void save();
    void deleteEntry();

    // The parts, for the window's tests.
    TavrineSheet* sheet() const { return m_sheet; }
    QLineEdit* titleField() const { return m_title; }
    ProjectLine* projectLine() const { return m_project; }
    QPlainTextEdit* noteField() const { return m_note; }
    FormCard* timesCard() const { return m_timesCard; }
    DateLine* dateLine() const { return m_date; }
    TimeField* startField() const { return m_start; }
    TimeField* endField() const { return m_end; }
    // "идёт сейчас" in place of the end while the entry runs.
    TextLine* runningLine() const { return m_running; }
    // "+1" after the end on a later day.
    TextLine* dayOffsetLine() const { return m_offset; }
    TextLine* durationLine() const { return m_duration; }
    QWidget* lockLine() const { return m_lock; }
    QPushButton* deleteButton() const { return m_delete; }
    QPushButton* cancelButton() const { return m_cancel; }
    QPushButton* saveButton() const { return m_save; }

    static constexpr int sheetWidth = 430;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();
    QWidget* buildFirstCard();
    QWidget* buildNote();
    void fitNote();
    QWidget* buildTimesCard();
    QWidget* buildTimeRow();
    QWidget* buildLockLine();
    void buildSheet(QWidget* content);
    // Shows the draft in the controls and the checks in the lock line and the buttons.
    void refresh();
    // The lock line and the buttons only.
    void refreshButtons();
    void retranslate();

    QPointer<Store> m_store;
    const AppLanguage& m_language;
    const bool m_isNew;
    const bool m_focusNote;
    Entry m_draft;
    const Entry m_original;

    TavrineSheet* m_sheet = nullptr;
    QLineEdit* m_title = nullptr;
    ProjectLine* m_project = nullptr;
    QPlainTextEdit* m_note = nullptr;
    FormCard* m_timesCard = nullptr;
    DateLine* m_date = nullptr;
    TimeField* m_start = nullptr;
    TimeField* m_end = nullptr;
    TextLine* m_running = nullptr;
    TextLine* m_offset = nullptr;
    TextLine* m_duration = nullptr;
    QWidget* m_lock = nullptr;
    TextLine* m_lockText = nullptr;
    QPushButton* m_delete = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_save = nullptr;
};
