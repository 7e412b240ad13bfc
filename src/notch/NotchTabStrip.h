#pragma once

#include <QHash>
#include <QRectF>
#include <QStringList>
#include <QWidget>
#include <optional>

// The strip of tab buttons over the tab content. A click selects a tab; dragging a button
// sideways (3 points or more) moves it among the others, and every change of order is reported
// at once. Positions are measured in the strip's "tabs" space, which starts after the 8 points
// of leading padding.
class NotchTabStrip : public QWidget {
    Q_OBJECT
public:
    explicit NotchTabStrip(QWidget* parent = nullptr);

    // The enabled tabs in order, their titles (already translated) and the current tab.
    void setTabs(const QStringList& ids, const QStringList& titles,
                 const std::optional<QString>& current);
    const QStringList& ids() const { return m_ids; }
    const QStringList& titles() const { return m_titles; }

    // The drag state.
    const std::optional<QString>& hoveredTab() const { return m_hovered; }
    const std::optional<QString>& draggingTab() const { return m_dragging; }
    double dragGrab() const { return m_dragGrab; }
    double dragX() const { return m_dragX; }
    const QHash<QString, QRectF>& tabFrames() const { return m_frames; }

    // One change of a drag of the button `id`, from `startX` to `currentX` in the tabs space.
    void dragTab(const QString& id, double startX, double currentX);
    // The drag has ended.
    void endDrag();

    // The text opacity of a button.
    double textOpacity(const QString& id) const;
    // Where a button is drawn now (its laid-out frame, shifted while it is dragged), in the
    // strip's own coordinates.
    QRectF drawnFrame(int index) const;
    // The strip's coordinate of the tabs space's origin.
    static constexpr double leading = 8;
    static constexpr double spacing = 12;
    static constexpr double minimumDrag = 3;

    QSize sizeHint() const override;

signals:
    void selected(const QString& id);
    // The new order of the enabled tabs after a drag step moved the dragged one.
    void reordered(const QStringList& enabled);

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void leaveEvent(QEvent* e) override;
    bool event(QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void relayout();
    int indexAt(const QPointF& p) const;
    double textHeight() const;

    QStringList m_ids;
    QStringList m_titles;
    std::optional<QString> m_current;
    QList<QRectF> m_layout; // laid-out frames, tabs space, by index
    QHash<QString, QRectF> m_frames;

    std::optional<QString> m_hovered;
    std::optional<QString> m_dragging;
    double m_dragGrab = 0;
    double m_dragX = 0;

    // The press that may become a drag.
    int m_pressIndex = -1;
    QString m_pressId;
    double m_pressX = 0;
    bool m_dragged = false;
};
