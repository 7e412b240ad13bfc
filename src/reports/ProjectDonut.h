#pragma once

#include "model/ProjectTotal.h"

#include <QColor>
#include <QList>
#include <QVariantAnimation>
#include <QWidget>
#include <optional>

class AppLanguage;
class Store;

// How the period's time divides among projects: a ring with one sector per project, the total
// (or the hovered project's time and name) in its middle, and a legend of the largest projects
// with their shares. The ring is revealed once, clockwise from twelve o'clock.
class ProjectDonut : public QWidget {
    Q_OBJECT
public:
    // `wide`: the ring (170 x 170) with the legend beside it (at most 8 rows); otherwise the ring
    // takes the room above the legend of at most `legendLimit` rows.
    ProjectDonut(const Store& store, const AppLanguage& language, bool wide, int legendLimit,
                 QWidget* parent = nullptr);

    void setData(const QList<ProjectTotal>& totals, double sum);
    void setHover(std::optional<QString> key);
    const std::optional<QString>& hover() const { return m_hover; }
    // 0 to 1: how much of the ring is revealed.
    double drawn() const { return m_drawn; }
    void finishReveal();

    // The ring's square and the legend's rows, in the widget.
    QRectF ringRect() const;
    struct LegendRow {
        QRectF rect;
        std::optional<QString> key; // none for the row of the rest
        QColor color;
        QString name;
        double seconds = 0;
    };
    QList<LegendRow> legendRows() const;
    // The texts in the middle: the time and the label under it.
    QString middleTime() const;
    QString middleLabel() const;
    int legendLimit() const;

    static constexpr int revealMilliseconds = 700;
    static constexpr int wideRing = 170;
    static constexpr int rowGap = 5;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return false; }

protected:
    void paintEvent(QPaintEvent*) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void leaveEvent(QEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    QColor colorOf(const ProjectTotal& total) const;
    double legendHeight() const;
    void paintRing(QPainter& p, const QRectF& ring) const;

    const Store& m_store;
    const AppLanguage& m_language;
    bool m_wide;
    int m_limit;
    QList<ProjectTotal> m_totals;
    double m_sum = 0;
    std::optional<QString> m_hover;
    double m_drawn = 0;
    bool m_revealed = false;
    QVariantAnimation m_reveal;
};
