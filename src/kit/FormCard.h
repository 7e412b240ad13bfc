#pragma once

#include "kit/LocalizedLine.h"
#include "kit/PaintedButton.h"

#include <QWidget>

class AppLanguage;
class QVBoxLayout;
class QHBoxLayout;

// A rounded card that groups form rows: corner radius 12, filled with the primary colour at 0.05
// and edged inside with a 1 pt line at 0.06. It takes the size of its rows.
class FormCard : public QWidget {
    Q_OBJECT
public:
    explicit FormCard(QWidget* parent = nullptr);
    void addRow(QWidget* row);
    // Adds a FormLine.
    void addLine();
    QVBoxLayout* rows() const { return m_rows; }

    static constexpr double radius = 12;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QVBoxLayout* m_rows;
};

// One titled row of a card: the title (a Russian key, secondary, never cut), a flexible space of
// at least 8 pt and the control against the trailing edge; 12 pt padding left and right, at
// least 44 pt high.
class FormRow : public QWidget {
    Q_OBJECT
public:
    FormRow(const char* title, QWidget* control, const AppLanguage& language,
            QWidget* parent = nullptr);
    LocalizedLine* title() const { return m_title; }
    QWidget* control() const { return m_control; }

    static constexpr int minHeight = 44;

private:
    LocalizedLine* m_title;
    QWidget* m_control;
};

// The hairline between two rows: 1 pt, primary at 0.07, starting 12 pt in from the leading edge.
class FormLine : public QWidget {
    Q_OBJECT
public:
    explicit FormLine(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent*) override;
};

// A full-width line of a card that opens a picker: icon or dot, text, flexible space and the
// pill chevron; 44 pt high, 12 pt padding, the primary colour at 0.04 behind it while hovered.
// The date line and the project line are built on it.
class PickerLine : public PaintedButton {
    Q_OBJECT
public:
    explicit PickerLine(QWidget* parent = nullptr);
    QHBoxLayout* row() const { return m_row; }

    static constexpr int lineHeight = 44;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QHBoxLayout* m_row;
};
