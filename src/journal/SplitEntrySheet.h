#pragma once

#include "model/Entry.h"

#include <QDialog>
#include <QPointer>

class QLineEdit;
class QPushButton;
class AppLanguage;
class Store;
class TavrineSheet;
class TextLine;
class TimeField;

// The small sheet that cuts one finished entry in two at a chosen moment: the clock time of the
// cut, the two resulting ranges and an optional title for the second part. The store does the
// cut (and offers its undo); the sheet works on the entry as it was when it opened, and closes
// whatever the store answers.
class SplitEntrySheet : public QDialog {
    Q_OBJECT
public:
    // The stored entry with that id (an unknown id gives a sheet that cannot split).
    SplitEntrySheet(Store& store, const QUuid& entryID, QWidget* parent);
    SplitEntrySheet(Store& store, const Entry& entry, QWidget* parent);
    ~SplitEntrySheet() override;

    // Presents the sheet window-modally over `window` without blocking; it deletes itself when
    // closed.
    static SplitEntrySheet* present(Store& store, const Entry& entry, QWidget* window);

    const Entry& entry() const { return m_entry; }
    // The moment of the cut: the entry's midpoint until the time field is used.
    Moment time() const { return m_time; }
    // The cut lies strictly inside the entry.
    bool isValid() const;
    // The time field's binding: the cut's minute of the day, and a new one, placed on the start's
    // day or the next.
    int minutes() const;
    void setMinutes(int minutes);

    // "10:00–10:30" and "10:30–11:00", for the cut the time field reads now: the ranges and
    // the button follow every valid edit, before it is committed.
    QString firstRange() const;
    QString secondRange() const;

    // "Разделить": the store's split with the id, the cut and the second title, then close.
    void split();

    TavrineSheet* sheet() const { return m_sheet; }
    QPushButton* cancelButton() const { return m_cancel; }

    static constexpr int sheetWidth = 400;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refresh();
    void retranslate();
    void preview(int minutes);
    bool cutsInside(Moment m) const;

    QPointer<Store> m_store;
    const AppLanguage& m_language;
    const Entry m_entry;
    Moment m_time;
    // The cut the field reads while the user types; the committed one otherwise.
    Moment m_shown;
    TavrineSheet* m_sheet;
    TimeField* m_field;
    TextLine* m_first;
    TextLine* m_second;
    QLineEdit* m_title;
    QPushButton* m_cancel;
    QPushButton* m_split;
};
