#pragma once

#include "kit/FormCard.h"
#include "kit/Popover.h"
#include "model/Project.h"

#include <QPointer>
#include <QUuid>
#include <functional>
#include <optional>

class AppLanguage;
class TextLine;
class LocalizedLine;
class QScrollArea;

// The small colour dot of a project: a 9 pt circle in the project's colour, or, without a
// project, a 1.5 pt ring inside the circle's edge in the primary colour at 0.4.
class ProjectDot : public QWidget {
    Q_OBJECT
public:
    explicit ProjectDot(std::optional<Project> project = std::nullopt, QWidget* parent = nullptr);
    void setProject(std::optional<Project> project);
    const std::optional<Project>& project() const { return m_project; }
    QSize sizeHint() const override { return QSize(9, 9); }

    static constexpr double diameter = 9;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    std::optional<Project> m_project;
};

// One choice of the project list: dot, name (or "Без проекта"), and the accent check while it
// is the selection; 13 pt, 28 pt high, a rounded hover fill.
class ProjectPillRow : public PaintedButton {
    Q_OBJECT
public:
    ProjectPillRow(std::optional<Project> project, bool selected, const AppLanguage& language,
                   QWidget* parent = nullptr);
    const std::optional<Project>& project() const { return m_project; }
    bool isSelected() const { return m_selected; }
    QString shownText() const;

    static constexpr int rowHeight = 28;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    std::optional<Project> m_project;
    bool m_selected;
};

// The form line with which an editor picks the project of an entry, or none. The projects come
// from the caller's source (the store's project list) every time the list is shown; "Без проекта"
// follows `language`.
class ProjectLine : public PickerLine {
    Q_OBJECT
public:
    using Source = std::function<QList<Project>()>;
    ProjectLine(Source projects, const AppLanguage& language, QWidget* parent = nullptr);

    void setSelection(std::optional<QUuid> id);
    const std::optional<QUuid>& selection() const { return m_selection; }
    // What the line shows: the selected project's text, else "Без проекта".
    QString lineText() const;

    // The text shown for a project: its emoji, a space and its name, or its name.
    static QString shownText(const Project& p);
    // The project that the selection names among `projects`, if any.
    static std::optional<Project> find(const QList<Project>& projects, std::optional<QUuid> id);
    // The choices of the list, in order: no project first, then every project that is not
    // archived or is the selection, in the source's order.
    struct Choice {
        std::optional<Project> project;
        bool selected = false;
    };
    static QList<Choice> choices(const QList<Project>& projects, std::optional<QUuid> selection);

    bool isOpen() const { return m_popover != nullptr; }
    void open();
    void close();
    // The list while it is open.
    QList<ProjectPillRow*> rows() const;
    QScrollArea* list() const { return m_scroll; }

    static constexpr int listWidth = 240;
    static constexpr int listMaxHeight = 300;

    // Re-reads the projects (after they changed elsewhere): the line and, while it is open,
    // the list.
    void refresh();

signals:
    void selectionChanged(std::optional<QUuid> id);

private:
    void fillList();

    Source m_source;
    const AppLanguage& m_language;
    std::optional<QUuid> m_selection;
    ProjectDot* m_dot;
    TextLine* m_name;
    LocalizedLine* m_none;
    QPointer<Popover> m_popover;
    QScrollArea* m_scroll = nullptr;
};
