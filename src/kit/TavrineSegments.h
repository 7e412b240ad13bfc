#pragma once

#include <QList>
#include <QVariant>
#include <QWidget>
#include <optional>

class SpringAnimation;

// A segmented control with one accent highlight that slides from segment to segment. Values are
// compared with QVariant equality; the values of one control's items must be distinct.
class TavrineSegments : public QWidget {
    Q_OBJECT
public:
    enum class Size { compact, large };
    struct Item {
        QVariant value;
        std::optional<QString> title; // shown as it is (callers translate)
        std::optional<QString> icon;  // icon name; when present the title is not shown
        std::optional<QString> help;  // tooltip, already translated
    };

    TavrineSegments(const QList<Item>& items, Size size, QWidget* parent = nullptr);

    void setSelection(const QVariant& value);
    const QVariant& selection() const { return m_selection; }
    const QList<Item>& items() const { return m_items; }
    Size size() const { return m_size; }

    // Geometry, in the control's coordinates.
    QList<QRectF> segmentRects() const;
    // The highlight as drawn now; none when no item is selected.
    std::optional<QRectF> highlightRect() const;
    int selectedIndex() const;
    // Tooltip and accessible name of a segment: help, else title, else empty.
    static QString helpText(const Item& item);
    // The foreground of a segment: white when selected, else the primary colour at 0.8.
    QColor foreground(int index) const;

    // Sizes of the two control sizes.
    static double padding(Size s) { return s == Size::compact ? 2 : 3; }
    static double segmentHeight(Size s) { return s == Size::compact ? 24 : 34; }
    static double titleFontSize(Size s) { return s == Size::compact ? 12 : 13; }
    static double titleMargin(Size s) { return s == Size::compact ? 11 : 28; }
    static constexpr double iconSize = 14;
    static constexpr double iconFrame = 30;
    static constexpr double spacing = 2;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    // Clicks the segment at `index` (what a mouse click does).
    void click(int index);

signals:
    // A click wrote `value` (also when it was already selected).
    void picked(const QVariant& value);
    void selectionChanged(const QVariant& value);

protected:
    void paintEvent(QPaintEvent*) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    bool event(QEvent* e) override;

private:
    int segmentAt(const QPointF& p) const;
    double segmentWidth(const Item& item) const;

    QList<Item> m_items;
    Size m_size;
    QVariant m_selection;
    std::optional<QRectF> m_from;
    double m_progress = 1;
    SpringAnimation* m_anim;
};
