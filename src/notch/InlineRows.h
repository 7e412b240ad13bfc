#pragma once

#include "model/Project.h"
#include "notch/PanelControls.h"

#include <QList>
#include <QWidget>
#include <optional>

class PanelLineField;
class GrowingTextField;
class RoundCheckButton;
class ProjectColorRow;
class TextLine;

// A rounded card filled with the notch's ink at a low opacity: the ground of the inline rows.
class RowCard : public QWidget {
    Q_OBJECT
public:
    RowCard(double radius, double opacity, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    double m_radius;
    double m_opacity;
};

// One cell of the emoji grid: an emoji, or the empty cell that removes the emoji.
class EmojiCell : public PaintedButton {
    Q_OBJECT
public:
    EmojiCell(std::optional<QString> emoji, QWidget* parent = nullptr);
    const std::optional<QString>& emoji() const { return m_emoji; }
    void setSelected(bool selected);
    bool isSelected() const { return m_selected; }
    QSize sizeHint() const override { return QSize(32, 30); }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    std::optional<QString> m_emoji;
    bool m_selected = false;
};

// The grid of the 24 emoji and the empty cell, 13 columns.
class EmojiRow : public RowCard {
    Q_OBJECT
public:
    explicit EmojiRow(QWidget* parent = nullptr);
    // Highlights the cell of the current emoji (none: no cell).
    void setCurrent(const std::optional<QString>& emoji);
    const QList<EmojiCell*>& cells() const { return m_cells; }

    static constexpr int columns = 13;

signals:
    void picked(const std::optional<QString>& emoji);

private:
    QList<EmojiCell*> m_cells;
};

// The row for typing a countdown length.
class CountdownRow : public RowCard {
    Q_OBJECT
public:
    explicit CountdownRow(const AppLanguage& language, QWidget* parent = nullptr);
    PanelLineField* field() const { return m_field; }
    RoundCheckButton* checkButton() const { return m_check; }
    // The check is dim while the text is no length.
    void refreshCheck();

signals:
    void apply();
    void cancel();

private:
    PanelLineField* m_field;
    RoundCheckButton* m_check;
};

// The row for an entry's comment. When the store refuses the comment (the entry lies in a
// closed month) the row stays open with the text and says why.
class CommentRow : public RowCard {
    Q_OBJECT
public:
    explicit CommentRow(const AppLanguage& language, QWidget* parent = nullptr);
    GrowingTextField* field() const { return m_field; }
    RoundCheckButton* checkButton() const { return m_check; }
    // The prompt names the entry (its title, or its project's display name).
    void setPromptName(const QString& name);
    QString prompt() const;
    // Shows or hides the line that says the comment could not be kept.
    void setRefused(bool refused);
    bool isRefused() const;

signals:
    void save();
    void cancel();

private:
    GrowingTextField* m_field;
    RoundCheckButton* m_check;
    TextLine* m_refused;
    QString m_name;
};

// The row that creates a project: name, hourly rate (with rates on) and colour.
class NewProjectRow : public RowCard {
    Q_OBJECT
public:
    explicit NewProjectRow(const AppLanguage& language, QWidget* parent = nullptr);
    PanelLineField* nameField() const { return m_name; }
    PanelLineField* rateField() const { return m_rate; }
    RoundCheckButton* checkButton() const { return m_check; }
    ProjectColorRow* colorRow() const { return m_colors; }
    // Clears the texts and offers `color`.
    void reset(const ProjectColor& color);
    void setRatesOn(bool on);
    ProjectColor color() const;
    void refreshCheck();

signals:
    void create();
    void cancel();

private:
    PanelLineField* m_name;
    PanelLineField* m_rate;
    RoundCheckButton* m_check;
    ProjectColorRow* m_colors;
};
