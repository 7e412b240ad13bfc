#pragma once

#include <QLineEdit>
#include <QWidget>
#include <optional>

// The small field in which a time of day is shown ("09:30") and typed in short forms. It is
// bound to whole minutes after midnight (0...1439): `setMinutes` is the owner's side of the
// binding, `minutesChanged` the field's. A typed text that is not a time is dropped and the
// bound time shown again; the up and down arrows step the time by five minutes.
class TimeField : public QWidget {
    Q_OBJECT
public:
    explicit TimeField(int minutes, QWidget* parent = nullptr);

    int minutes() const { return m_minutes; }
    // A change from outside: shown at once unless the user is typing in the field.
    void setMinutes(int minutes);
    QLineEdit* edit() const { return m_edit; }
    QString text() const { return m_edit->text(); }
    bool isFocused() const { return m_edit->hasFocus(); }

    // "%02d:%02d" of the minutes.
    static QString display(int minutes);
    // What committing `text` over the bound `minutes` does: the value to write (none when it is
    // not a time or equals the bound one) and the text to show afterwards.
    struct Commit {
        std::optional<int> write;
        QString text;
    };
    static Commit commitText(const QString& text, int minutes);
    // The value after stepping: from the typed time when it is one, else from the bound value,
    // wrapped into 0...1439.
    static int nudgeValue(const QString& text, int minutes, int step);

    // What Return, leaving the field and the arrow keys do.
    void commit();
    void nudge(int step);

    static constexpr int fieldWidth = 44;
    static constexpr int fieldHeight = 28;

    // The time the field reads now: the typed text while it is a time, else the bound value.
    int reading() const;

signals:
    void minutesChanged(int minutes);
    // The time the field reads changed (typing, a commit, a step): for previews that follow
    // every valid edit before it is committed.
    void readingChanged(int minutes);

protected:
    void paintEvent(QPaintEvent*) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int m_minutes;
    QLineEdit* m_edit;
};
