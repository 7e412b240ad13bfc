#pragma once

#include <QList>
#include <QWidget>

class TextLine;
class QHBoxLayout;

// The common frame of a sheet: the title (16 pt semibold, one line, cut at the end), the
// content and the row of buttons the caller supplies, 14 pt apart, padded 20 pt, at a fixed
// width. The sheet adds no buttons or shortcuts of its own.
class TavrineSheet : public QWidget {
    Q_OBJECT
public:
    TavrineSheet(const QString& title, int width, QWidget* content, const QList<QWidget*>& buttons,
                 QWidget* parent = nullptr);

    TextLine* titleLine() const { return m_title; }
    QWidget* content() const { return m_content; }
    QHBoxLayout* buttonRow() const { return m_buttons; }

private:
    TextLine* m_title;
    QWidget* m_content;
    QHBoxLayout* m_buttons;
};
