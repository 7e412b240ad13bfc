#pragma once

#include <QPlainTextEdit>
#include <QPointer>
#include <QUuid>
#include <QWidget>

class Store;
class TextLine;

// The editor of one note: the time of its last change, a title field (everything before the
// note's first line feed) and the body (everything after it). Only the user's own edits save:
// the fields are filled with their change signals blocked, so opening a note never rewrites or
// stamps it.
class NoteEditor : public QWidget {
    Q_OBJECT
public:
    NoteEditor(Store& store, const QUuid& id, bool focusTitle, QWidget* parent = nullptr);

    // The split of a note's text: before the first line feed, and after it.
    struct Parts {
        QString title;
        QString body;
    };
    static Parts split(const QString& text);
    // The title alone when the body is empty, else title, a line feed and the body.
    static QString join(const QString& title, const QString& body);

    const QUuid& id() const { return m_id; }
    QPlainTextEdit* titleField() const { return m_title; }
    QPlainTextEdit* body() const { return m_body; }
    TextLine* timeLine() const { return m_time; }

private:
    void save();
    void refreshTime();
    void fitTitle();
    bool eventFilter(QObject* watched, QEvent* event) override;

    QPointer<Store> m_store;
    QUuid m_id;
    TextLine* m_time;
    QPlainTextEdit* m_title;
    QPlainTextEdit* m_body;
};
