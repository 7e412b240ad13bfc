#pragma once

// What a user does to widgets offscreen: clicks, typing key by key, drops, and the few turns of
// the event loop a change takes to show.

#include <QApplication>
#include <QDragEnterEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QTest>
#include <QWidget>

// Lets posted events and queued calls run.
inline void settle()
{
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

// Clicks the middle of a widget.
inline void click(QWidget* w)
{
    QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, w->rect().center());
}

// Types the text key by key, as a keyboard would (any script).
inline void typeText(QWidget* field, const QString& text)
{
    for (const QChar c : text) {
        const Qt::Key key = c == u' ' ? Qt::Key_Space : Qt::Key_unknown;
        QTest::sendKeyEvent(QTest::Press, field, key, QString(c), Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, field, key, QString(c), Qt::NoModifier);
    }
}

// Focuses the field, types the text and presses Return.
inline void typeLine(QLineEdit* field, const QString& text)
{
    field->setFocus();
    typeText(field, text);
    QTest::keyClick(field, Qt::Key_Return);
}

// Ends a drag over a widget: the drag enters at `at` and is dropped there. Returns whether the
// drop was accepted; `entered` tells whether the widget took the drag on entering.
inline bool dropOn(QWidget* target, QMimeData* data, QPoint at = QPoint(10, 10),
                   bool* entered = nullptr)
{
    QDragEnterEvent enter(at, Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    if (entered) *entered = enter.isAccepted();
    QDragMoveEvent move(at, Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &move);
    QDropEvent drop(QPointF(at), Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    return drop.isAccepted();
}
