#pragma once

#include <QMessageBox>

// The question asked before something that cannot be taken back: the question itself as its
// heading, whole (wrapped, plain text, never read as markup) and as the window's title, which
// the box is wide enough to show uncut; the consequence under it; the destructive button and
// "Отмена". "Отмена" answers Return as well as Escape, so a key pressed out of habit loses
// nothing.
class DestructiveConfirmation : public QMessageBox {
    Q_OBJECT
public:
    DestructiveConfirmation(const QString& question, const QString& consequence,
                            const QString& action, QWidget* parent = nullptr);

    QAbstractButton* confirmButton() const { return m_confirm; }
    QAbstractButton* cancelButton() const { return m_cancel; }
    // The width the window's title needs beside the desktop's window buttons.
    static int titleWidth(const QString& question);

private:
    QAbstractButton* m_confirm;
    QAbstractButton* m_cancel;
};
