#pragma once

#include "kit/Theme.h"

#include <QPainterPath>
#include <QWidget>
#include <functional>

class QPainter;
class SpringAnimation;

// The backdrop behind the notch panel's content: solid, or frosted glass, light or dark.
namespace NotchBackground {

// What the backdrop draws, back to front. Expanding and collapsing with the same `glass` only
// change the two opacities and whether the outline is there.
struct Layers {
    bool glassGroup = false; // the glass group exists (the glass setting is on)
    double glassOpacity = 0; // 1 when glass is shown, else 0
    double solidOpacity = 1; // 0 when glass is shown, else 1
    bool light = false;      // expanded in the light scheme: white base
    bool outline = false;    // the 1 pt black outline at 0.12 (light only)
    // How far the base has turned from black to white: follows `light` but blends, so a light
    // panel that closes does not turn black at full size before it shrinks.
    double lightMix = 0;

    bool operator==(const Layers&) const = default;
};

Layers layers(bool glass, bool expanded, Scheme scheme);
// Halfway states while the panel expands or collapses: opacities and the base colour blend,
// flags come from `to`.
Layers blend(const Layers& from, const Layers& to, double t);

// The base colour: white when light, black otherwise, and between them while blending.
QColor base(const Layers& l);

// Paints the layers into `frame`. The caller clips the panel to `shape`.
void paint(QPainter& p, const QPainterPath& shape, const QRectF& frame, const Layers& l);

// How far the soft shadow reaches beyond the outline, and how far down it is moved.
constexpr double shadowRadius = 10;
constexpr double shadowOffset = 2;
// A soft shadow around `shape` and under it, for a window whose clear margin shows what lies
// behind it; nothing is drawn inside the shape. `strength` scales it (0 draws nothing).
void paintShadow(QPainter& p, const QPainterPath& shape, double strength = 1);

// The edge drawn inside the outline where the window is cut to it and no shadow can show
// around it: a darker rim and a faint shade fading inwards. The caller clips to `shape`.
constexpr double edgeWidth = 1.5;
constexpr double edgeShade = 4;
void paintEdge(QPainter& p, const QPainterPath& shape, double strength = 1);

} // namespace NotchBackground

// The behind-window blur. Linux desktops offer none to an ordinary client, so the glass looks
// are built without it: this layer lays a frosted tint of the base colour over what shows
// through the translucent panel, so text stays readable.
namespace BehindWindowBlur {
constexpr double tintOpacity = 0.5;
void paint(QPainter& p, const QRectF& frame, bool light);
} // namespace BehindWindowBlur

// A widget that paints the backdrop for a shape that follows its size.
class NotchBackgroundView : public QWidget {
    Q_OBJECT
public:
    using ShapeFn = std::function<QPainterPath(const QSizeF&)>;
    explicit NotchBackgroundView(QWidget* parent = nullptr);

    void setShape(ShapeFn shape);
    void setGlass(bool glass);
    // `animated`: the opacities move with a spring instead of at once.
    void setExpanded(bool expanded, bool animated = false);
    void setScheme(Scheme scheme);
    // Draws the edge of its own inside the outline (see NotchBackground::paintEdge) while the
    // light base shows; for a window cut to the outline, where no shadow can set it apart.
    void setOwnEdge(bool on);
    bool ownEdge() const { return m_ownEdge; }

    const NotchBackground::Layers& current() const { return m_current; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    void retarget(bool animated);

    ShapeFn m_shape;
    bool m_glass = false;
    bool m_expanded = false;
    bool m_ownEdge = false;
    Scheme m_scheme = Scheme::Dark;
    NotchBackground::Layers m_from, m_target, m_current;
    SpringAnimation* m_anim;
};
