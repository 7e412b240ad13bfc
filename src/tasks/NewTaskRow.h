#pragma once

#include "kit/EmojiButton.h"
#include "kit/Tint.h"
#include "tasks/DueLabel.h"

#include <QMargins>
#include <QWidget>

class AppLanguage;
class QAbstractButton;
class QLineEdit;
class TaskCheckmark;

// The row that names the next task, on the panel and on the journal's tasks page: a plus mark,
// the title field and the next task's controls (priority, emoji, project, due), which show while
// the owner says. It keeps no draft: the owner holds the next task, hands the controls their
// values and listens to the field it made and to the controls' clicks.
class NewTaskRow : public QWidget {
    Q_OBJECT
public:
    struct Look {
        // The row's height: exactly, or at least (the journal's row grows with its field).
        int height;
        bool fixedHeight;
        QMargins margins;
        // Between the parts of the row and between the controls.
        int spacing;
        QString plusIcon;
        double plusSize;
        QSize plusBox;
        Tint plusTint;
        double prioritySide;
        QSize priorityBox;
        // The ring of the priority mark without a priority.
        Tint priorityInk;
        EmojiButton::Look emoji;
        DueLabel::Look due;
    };
    // The panel's row: 28 high, small marks in the notch's ink.
    static Look panel();
    // The journal's row: at least 38 high, the marks in the secondary style.
    static Look journal();

    // The row takes `field` and `projectButton`, which each side makes in its own look.
    NewTaskRow(const Look& look, QLineEdit* field, QAbstractButton* projectButton,
               const AppLanguage& language, QWidget* parent = nullptr);

    QLineEdit* field() const { return m_field; }
    QWidget* controls() const { return m_controls; }
    TaskCheckmark* priorityButton() const { return m_priority; }
    EmojiButton* emojiButton() const { return m_emoji; }
    QAbstractButton* projectButton() const { return m_project; }
    DueLabel* dueButton() const { return m_due; }
    // The priority mark's look for `priority`, in the row's ink.
    void setPriority(int priority);

signals:
    // The pointer came onto the row or left it.
    void hoverChanged(bool hovered);
    // A press on the row outside its field and controls.
    void pressed();
    void priorityClicked();
    void emojiClicked();
    void projectClicked();
    void dueClicked();

protected:
    void enterEvent(QEnterEvent* e) override;
    void leaveEvent(QEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;

private:
    Look m_look;
    QLineEdit* m_field;
    QWidget* m_controls;
    TaskCheckmark* m_priority;
    EmojiButton* m_emoji;
    QAbstractButton* m_project;
    DueLabel* m_due;
};
