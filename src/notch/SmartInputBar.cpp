/*
 * Builds the strip under the input row from the store's current title. When SmartInput offers
 * completions they become clickable capsule chips; otherwise, when parsing the title yields a
 * project or a minute count, a one-line preview is painted; otherwise the bar collapses to zero
 * height. refresh is the single entry point: it recomputes both, rebuilds chips only when the
 * suggestion list differs, and repaints only when the preview state changed. A chip click hands
 * its suggestion to the store's accept and emits picked. SuggestionChip measures itself from the
 * same mark width and text it paints.
 */
#include "notch/SmartInputBar.h"

#include "kit/AppIcon.h"
#include "kit/ProjectColors.h"
#include "model/Fmt.h"
#include "notch/NotchControls.h"
#include "notch/PanelText.h"
#include "platform/Language.h"
#include "store/Store.h"

#include <QHBoxLayout>
#include <QPainter>
#include <cmath>

namespace {

// Project chips draw a coloured dot instead of an icon, so they get an empty icon name; the
// trailing return covers values outside the listed kinds.
QString iconFor(const SmartInput::Suggestion& s)
{
    switch (s.kind) {
    case SmartInput::Suggestion::Kind::project:
        return QString();
    case SmartInput::Suggestion::Kind::newProject:
        return QStringLiteral("plus");
    case SmartInput::Suggestion::Kind::minutes:
        return QStringLiteral("timer");
    }
    return QString();
}

// Width reserved for the leading mark, shared by sizeHint and paintEvent so the measured and
// painted layouts agree. Dots are a fixed 6; icons take the canvas side AppIcon reports for the
// same sizes paintEvent uses (9 and 15).
double markSize(const SmartInput::Suggestion& s)
{
    switch (s.kind) {
    case SmartInput::Suggestion::Kind::project:
        return 6;
    case SmartInput::Suggestion::Kind::newProject:
        return AppIcon::canvasSide(9);
    case SmartInput::Suggestion::Kind::minutes:
        return AppIcon::canvasSide(15);
    }
    return 0;
}

} // namespace

SuggestionChip::SuggestionChip(const SmartInput::Suggestion& suggestion,
                               const AppLanguage& language, QWidget* parent)
    : PaintedButton(parent)
    , m_suggestion(suggestion)
    , m_language(language)
{
    PressScaleStyle::apply(this);
    setFont(Theme::font(12, QFont::Medium));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Same 24 as sizeHint's height and as the bar's height in chips mode.
    setFixedHeight(24);
}

QString SuggestionChip::text() const
{
    switch (m_suggestion.kind) {
    case SmartInput::Suggestion::Kind::project: {
        const Project& p = m_suggestion.project;
        // With an emoji the text is the emoji, one space, then the name; without one it is the
        // name alone.
        return p.emoji ? *p.emoji + QLatin1Char(' ') + p.name : p.name;
    }
    case SmartInput::Suggestion::Kind::newProject:
        return formatL("Новый проект «%@»", {m_suggestion.name});
    case SmartInput::Suggestion::Kind::minutes:
        // Minutes become seconds for Fmt::short_, e.g. 25 minutes is passed as 1500.
        return Fmt::short_(m_language, double(m_suggestion.minutes) * 60.0);
    }
    return QString();
}

QSize SuggestionChip::sizeHint() const
{
    // Left padding 10, mark, gap 5, text advance plus one pixel, right padding 10. For a project
    // chip whose text is 60 wide: 10 + 6 + 5 + 60 + 1 + 10 = 92.
    const double w =
        10 + markSize(m_suggestion) + 5 + fontMetrics().horizontalAdvance(text()) + 1 + 10;
    return QSize(int(std::ceil(w)), 24);
}

bool SuggestionChip::inShape(const QPointF& p) const
{
    // Clicks count only inside the capsule, so the rectangle's rounded-off corners do not press
    // the chip.
    return capsuleContains(QRectF(rect()), p);
}

void SuggestionChip::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r(rect());
    const QColor fg = Theme::color(Role::NotchInk, this, 0.85);
    p.fillPath(capsulePath(r), Theme::color(Role::NotchInk, this, 0.1));
    const double mark = markSize(m_suggestion);
    // The mark sits at the same left inset 10 that sizeHint counts, centred vertically.
    const QRectF markBox(10, r.center().y() - mark / 2, mark, mark);
    if (m_suggestion.kind == SmartInput::Suggestion::Kind::project) {
        p.setPen(Qt::NoPen);
        p.setBrush(ProjectColorGui::color(m_suggestion.project.color));
        p.drawEllipse(markBox);
    } else {
        AppIcon::image(iconFor(m_suggestion),
                       m_suggestion.kind == SmartInput::Suggestion::Kind::newProject ? 9 : 15)
            .paint(p, markBox, fg);
    }
    p.setPen(fg);
    const double x = markBox.right() + 5;
    // The text box runs from 5 past the mark to 10 from the right edge; eliding covers a chip
    // squeezed below its size hint.
    p.drawText(QRectF(x, 0, r.width() - x - 10, r.height()),
               Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
               fontMetrics().elidedText(text(), Qt::ElideRight, int(r.width() - x - 10)));
}

// ---- SmartInputBar

SmartInputBar::SmartInputBar(Store& store, QWidget* parent)
    : QWidget(parent)
    , m_store(store)
    , m_chipRow(new QWidget(this))
    , m_chipLayout(new QHBoxLayout(m_chipRow))
{
    setFont(Theme::font(11, QFont::Medium));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_chipLayout->setContentsMargins(8, 0, 8, 0);
    m_chipLayout->setSpacing(6);
    // The trailing stretch keeps chips packed to the left; refresh inserts each chip at count() -
    // 1 so the stretch stays last.
    m_chipLayout->addStretch(1);
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->addWidget(m_chipRow);
    // Hidden until refresh, just below, decides the mode and height.
    m_chipRow->hide();
    refresh();
}

void SmartInputBar::refresh()
{
    const QString title = m_store.currentTitle();
    const QList<Project> projects = m_store.activeProjects();
    QList<SmartInput::Suggestion> suggestions = SmartInput::suggestions(title, projects);
    Mode mode = Mode::nothing;
    QString previewProject;
    QColor previewColor;
    QString previewTimer;
    if (!suggestions.isEmpty()) {
        mode = Mode::chips;
    } else {
        // The title is parsed only when there are no completions to offer.
        const SmartInput::Parsed parsed = SmartInput::parse(title, projects, false, m_store.now());
        if (parsed.projectID || parsed.minutes) {
            mode = Mode::preview;
            // A parsed id the store cannot resolve still leaves preview mode on, but with an empty
            // name, so paintEvent draws no dot.
            if (const std::optional<Project> p = m_store.project(parsed.projectID)) {
                previewProject = p->name;
                previewColor = ProjectColorGui::color(p->color);
            }
            if (parsed.minutes)
                previewTimer = Fmt::short_(m_store.language(), double(*parsed.minutes) * 60.0);
        }
    }

    // Chips are rebuilt only when the suggestion list differs, so repeated refreshes with the same
    // title keep the same chip widgets.
    if (suggestions != m_suggestions) {
        m_suggestions = suggestions;
        for (SuggestionChip* chip : m_chips)
            delete chip;
        m_chips.clear();
        for (const SmartInput::Suggestion& s : m_suggestions) {
            auto* chip = new SuggestionChip(s, m_store.language());
            m_chips.append(chip);
            m_chipLayout->insertWidget(m_chipLayout->count() - 1, chip, 0, Qt::AlignVCenter);
            // The suggestion is captured by value, so a click uses its own chip's suggestion even
            // after m_suggestions is replaced.
            connect(chip, &QAbstractButton::clicked, this, [this, s] { pick(s); });
        }
    }
    // Compared before the members are overwritten; the chips repaint themselves, so only the
    // preview state decides this repaint.
    const bool changed = mode != m_mode || previewProject != m_previewProject ||
                         previewColor != m_previewColor || previewTimer != m_previewTimer;
    m_mode = mode;
    m_previewProject = previewProject;
    m_previewColor = previewColor;
    m_previewTimer = previewTimer;
    m_chipRow->setVisible(m_mode == Mode::chips);
    // Nothing to show: the bar takes no room at all.
    setFixedHeight(m_mode == Mode::chips ? 24 : m_mode == Mode::preview ? 18 : 0);
    if (changed) update();
}

void SmartInputBar::pick(const SmartInput::Suggestion& suggestion)
{
    m_store.accept(suggestion);
    emit picked();
}

QSize SmartInputBar::sizeHint() const
{
    // Preferred width 452; the height follows whatever refresh fixed.
    return QSize(452, height());
}

void SmartInputBar::paintEvent(QPaintEvent*)
{
    // Only preview mode draws here; chips are child widgets that paint themselves.
    if (m_mode != Mode::preview) return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor fg = Theme::color(Role::NotchInk, this, 0.6);
    const double cy = height() / 2.0;
    double x = 14;
    if (!m_previewProject.isEmpty()) {
        p.setPen(Qt::NoPen);
        p.setBrush(m_previewColor);
        p.drawEllipse(QRectF(x, cy - 3, 6, 6));
        x += 6 + 5;
        p.setPen(fg);
        // The name box is clamped to the room left before the 14 right margin and the text is
        // elided to that room.
        const double w = fontMetrics().horizontalAdvance(m_previewProject) + 1;
        p.drawText(
            QRectF(x, 0, std::min(w, width() - 14 - x), height()),
            Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
            fontMetrics().elidedText(m_previewProject, Qt::ElideRight, int(width() - 14 - x)));
        x += w + 12;
    }
    // The timer is drawn only if room is left. With width 452 and a name 400 wide: x = 14 + 11 +
    // 401 + 12 = 438, which is not below 452 − 14 = 438, so the timer is skipped.
    if (!m_previewTimer.isEmpty() && x < width() - 14) {
        const double icon = AppIcon::canvasSide(15);
        AppIcon::image(QStringLiteral("timer"), 15)
            .paint(p, QRectF(x, cy - icon / 2, icon, icon), fg);
        x += icon + 4;
        p.setPen(fg);
        p.drawText(QRectF(x, 0, width() - 14 - x, height()),
                   Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, m_previewTimer);
    }
}
