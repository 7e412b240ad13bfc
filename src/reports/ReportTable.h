#pragma once

#include "model/Project.h"
#include "model/ProjectTotal.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QSet>
#include <QWidget>
#include <optional>

class AppLanguage;
class Defaults;
class SpringAnimation;
class Store;

// The table of the period's projects: one line per project with its share of the period, its
// time and (with rates on and some project at an hourly rate) its amount; a click on a line opens
// it into the entry titles tracked under it, each with its own share of the whole period. Drawn
// as one widget, so a year of many projects costs one paint, not a widget per cell.
class ReportTable : public QWidget {
    Q_OBJECT
public:
    ReportTable(const Store& store, const Defaults& settings, const AppLanguage& language,
                QWidget* parent = nullptr);

    void setData(const QList<ProjectTotal>& totals, double sum, bool showMoney);
    // The lines shown open, by key (a key of a project not in the period is ignored). Set
    // without animation.
    void setOpen(const QSet<QString>& open);
    const QSet<QString>& open() const { return m_open; }
    // Opens a closed line or closes an open one, in a spring, and tells openChanged().
    void toggle(const QString& key);
    // Ends the running openings and closings.
    void settle();

    // One drawn line: a project or one of its tasks.
    struct Line {
        QString key; // the project's key; for a task, the key of its project
        bool isTask = false;
        QString name;
        QColor dot;
        QString share;
        QString time;
        QString money;
        QRectF rect;
        double openness = 0; // projects: 0 closed .. 1 open
    };
    // The lines in the present layout (the tasks of lines that are open or opening).
    QList<Line> lines() const;
    // The project line under a point, by key.
    std::optional<QString> lineAt(const QPointF& p) const;
    bool showsMoney() const { return m_showMoney; }
    QStringList headers() const;

    static constexpr int shareWidth = 44;
    static constexpr int timeWidth = 92;
    static constexpr int moneyWidth = 88;
    static constexpr int spacing = 10;
    static constexpr int taskIndent = 39;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return QSize(260, sizeHint().height()); }

signals:
    void openChanged(const QSet<QString>& open);

protected:
    void paintEvent(QPaintEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    struct Row {
        ProjectTotal total;
        QString key;
        QString name;
        QColor dot;
        QString share;
        QString time;
        QString money;
        QList<std::pair<QString, QString>> taskCells; // share and time per task
        QStringList taskMoney;
    };
    double openness(const QString& key) const;
    double projectHeight() const;
    double taskHeight() const;
    double headerHeight() const;
    int contentHeight() const;
    void relayout();
    QString moneyText(const std::optional<Project>& project, double seconds) const;

    const Store& m_store;
    const Defaults& m_settings;
    const AppLanguage& m_language;
    QList<Row> m_rows;
    double m_sum = 0;
    bool m_showMoney = false;
    QSet<QString> m_open;
    QHash<QString, double> m_openness;
    QHash<QString, SpringAnimation*> m_springs;
};
