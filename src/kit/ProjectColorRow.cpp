/*
 * Paints a fixed-size row of circular swatches, twelve palette colours followed by one free
 * swatch, and turns left clicks into a new selection. Geometry comes from swatchBox() alone, which
 * the size hint, the hit test and painting all share. A palette click selects at once; a free
 * click opens the shared colour panel, whose picks arrive later as custom colours. setSelection()
 * only repaints, while select(), used for user choices, also emits selectionChanged.
 */
#include "kit/ProjectColorRow.h"

#include "kit/ColorPanelBridge.h"
#include "kit/ProjectColors.h"
#include "platform/Language.h"

#include <QConicalGradient>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QToolTip>
#include <cmath>

ProjectColorRow::ProjectColorRow(const ProjectColor& selection, double side, const Tint& ring,
                                 QWidget* parent)
    : QWidget(parent)
    , m_selection(selection)
    , m_side(side)
    , m_ring(ring)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void ProjectColorRow::setSelection(const ProjectColor& c)
{
    m_selection = c;
    update();
}

void ProjectColorRow::select(const ProjectColor& c)
{
    m_selection = c;
    update();
    emit selectionChanged(c);
}

QRectF ProjectColorRow::swatchBox(int index) const
{
    const double box = m_side + 8;
    // Boxes are side + 8 wide with 4 between them: with side 16 each box is 24 and box 12 starts
    // at 336.
    return QRectF(index * (box + 4), 0, box, box);
}

QSize ProjectColorRow::sizeHint() const
{
    const double box = m_side + 8;
    // Thirteen boxes and twelve gaps: with side 16 that is 13 * 24 + 48 = 360, exactly where box
    // 12 ends.
    return QSize(int(std::ceil(13 * box + 12 * 4)), int(std::ceil(box)));
}

int ProjectColorRow::ringedIndex() const
{
    if (m_selection.isCustom()) return freeIndex;
    // indexOf gives -1 for a text that is in no palette, so no swatch is ringed then.
    return int(ProjectColor::allCases().indexOf(m_selection.rawValue));
}

std::optional<QColor> ProjectColorRow::freeFill() const
{
    if (m_selection.isCustom()) return ProjectColorGui::color(m_selection);
    return std::nullopt;
}

QConicalGradient ProjectColorRow::spectrum(const QPointF& centre)
{
    // Qt's conical gradient runs counter-clockwise from its start angle; the spectrum runs
    // clockwise from angle 0, so the stops are laid out in reverse.
    const QColor colours[] = {
        Theme::system(SystemColor::Red),    Theme::system(SystemColor::Orange),
        Theme::system(SystemColor::Yellow), Theme::system(SystemColor::Green),
        Theme::system(SystemColor::Cyan),   Theme::system(SystemColor::Blue),
        Theme::system(SystemColor::Purple), Theme::system(SystemColor::Red)};
    QConicalGradient g(centre, 0);
    const int n = int(std::size(colours));
    for (int i = 0; i < n; ++i)
        g.setColorAt(1.0 - double(i) / (n - 1), colours[i]);
    return g;
}

void ProjectColorRow::clickSwatch(int index)
{
    // A miss from swatchAt() (-1) lands here and does nothing.
    if (index < 0 || index > freeIndex) return;
    if (index < freeIndex) {
        ColorPanelBridge::shared().close();
        select(ProjectColor(ProjectColor::allCases().at(index)));
        return;
    }
    // The panel may call back after this row is gone; the guard drops such picks.
    QPointer<ProjectColorRow> self(this);
    ColorPanelBridge::shared().open(ProjectColorGui::color(m_selection), [self](const QColor& c) {
        if (self) self->select(ProjectColorGui::custom(c));
    });
}

int ProjectColorRow::swatchAt(const QPointF& p) const
{
    for (int i = 0; i <= freeIndex; ++i) {
        const QRectF b = swatchBox(i);
        // A hit counts within a circle of the box's half width, so the 4 pt padding around the
        // swatch also hits.
        if (std::hypot(p.x() - b.center().x(), p.y() - b.center().y()) <= b.width() / 2) return i;
    }
    return -1;
}

void ProjectColorRow::mouseReleaseEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton) clickSwatch(swatchAt(e->position()));
}

bool ProjectColorRow::event(QEvent* e)
{
    if (e->type() == QEvent::ToolTip) {
        auto* he = static_cast<QHelpEvent*>(e);
        // Only the free swatch has a tooltip; elsewhere any shown one is hidden and the event is
        // consumed.
        if (swatchAt(QPointF(he->pos())) == freeIndex)
            QToolTip::showText(he->globalPos(), L("Другой цвет"), this);
        else
            QToolTip::hideText();
        return true;
    }
    return QWidget::event(e);
}

void ProjectColorRow::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const int ringed = ringedIndex();
    for (int i = 0; i <= freeIndex; ++i) {
        const QRectF box = swatchBox(i);
        QRectF swatch(0, 0, m_side, m_side);
        swatch.moveCenter(box.center());
        p.setPen(Qt::NoPen);
        if (i < freeIndex)
            p.setBrush(ProjectColorGui::color(ProjectColor(ProjectColor::allCases().at(i))));
        else if (const auto fill = freeFill())
            p.setBrush(*fill);
        else
            p.setBrush(spectrum(swatch.center()));
        p.drawEllipse(swatch);
        // The ring is drawn with a 2 pt pen inset 1 from the box, so it fills the outer 2 pt of
        // the padding and leaves 2 pt clear around the swatch.
        if (i == ringed) {
            p.setBrush(Qt::NoBrush);
            p.setPen(QPen(m_ring.resolve(this), 2));
            p.drawEllipse(box.adjusted(1, 1, -1, -1));
        }
    }
}
