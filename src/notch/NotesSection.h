#pragma once

#include "kit/PaintedButton.h"
#include "model/Note.h"
#include "tasks/TaskMenu.h"

#include <QHash>
#include <QWidget>

class AppLanguage;
class Store;
class NotchModel;
class NotchController;
class PanelLineField;
class GrowingTextField;
class RowCard;
class QVBoxLayout;

// One closed note of the notes tab: its icon, title, preview and time; a click opens it.
class NoteRow : public PaintedButton {
    Q_OBJECT
public:
    NoteRow(const Note& note, const AppLanguage& language, QWidget* parent = nullptr);
    void setNote(const Note& note, Moment now);
    const Note& note() const { return m_note; }
    QString timeText() const;
    std::function<QList<TaskMenuItem>()> menu;

protected:
    void paintEvent(QPaintEvent*) override;
    void contextMenuEvent(QContextMenuEvent* e) override;

private:
    const AppLanguage& m_language;
    Note m_note;
    Moment m_now;
};

// The notes tab of the expanded panel: the four latest changed notes, one of them open in an
// editor that grows with its text, a footer to the journal from five notes on, and the new-note
// row. The open note is held in the store's register of open notes, so a blank note that another
// editor is typing into is never dropped here, and the other editors leave this one alone.
class NotesSection : public QWidget {
    Q_OBJECT
public:
    NotesSection(Store& store, NotchModel& model, NotchController& controller,
                 QWidget* parent = nullptr);

    static constexpr int shownNotes = 4;

    void refresh();

    // What the controls do.
    void submit();
    void open(const QUuid& id);
    void close();
    void copy(const QUuid& id);
    void remove(const QUuid& id);
    QList<TaskMenuItem> rowMenu(const Note& note);

    // Parts, for the panel's checks.
    QList<NoteRow*> rows() const;
    PanelLineField* field() const { return m_field; }
    GrowingTextField* editor() const { return m_editorField; }
    QWidget* editorCard() const { return m_editor; }
    QAbstractButton* footer() const { return m_footer; }
    QString footerText() const;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    Store& m_store;
    NotchModel& m_model;
    NotchController& m_controller;
    QVBoxLayout* m_column;
    QHash<QUuid, NoteRow*> m_rows;
    QList<QUuid> m_order;
    QWidget* m_editor;
    GrowingTextField* m_editorField;
    QAbstractButton* m_check;
    std::optional<QUuid> m_editorFor;
    QAbstractButton* m_footer;
    QWidget* m_newRow;
    PanelLineField* m_field;
};
