/*
 * Supplies the fixed emoji list, and the widgets and menu that pick from it. EmojiGrid lays out
 * one GridCell per entry plus a NoneButton, and turns clicks into a picked signal computed from
 * the selection it holds. The grid never stores a pick itself: its highlight moves only when the
 * owner calls setSelection, and refresh then repaints just the cells whose highlight changed.
 * EmojiMenu's actions read the task afresh from the store by id before writing its emoji.
 */
#include "tasks/TaskEmoji.h"

#include "kit/AppIcon.h"
#include "kit/EmojiPaint.h"
#include "kit/PaintedButton.h"
#include "kit/Theme.h"
#include "platform/Language.h"
#include "store/Store.h"

#include <QGridLayout>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

const QStringList& taskEmojis()
{
    // The function-local static is built on the first call only; every later call returns that
    // same list.
    static const QStringList list = [] {
        static const char32_t* const kEmoji[] = {
            U"\u2705",       U"\u274C",     U"\u26A0\uFE0F", U"\u2757",     U"\u2753",
            U"\U0001F525",   U"\u2B50",     U"\U0001F4CC",   U"\U0001F4DE", U"\U0001F4AC",
            U"\u2709\uFE0F", U"\U0001F4C5", U"\u23F0",       U"\U0001F4DD", U"\U0001F4C4",
            U"\U0001F4CE",   U"\U0001F4CA", U"\U0001F4A1",   U"\U0001F3AF", U"\U0001F680",
            U"\U0001F41E",   U"\U0001F527", U"\U0001F4BB",   U"\U0001F4B0",
        };
        QStringList out;
        // fromUcs4 reads up to each literal's terminating zero, so an entry of two code points
        // keeps both.
        for (const char32_t* e : kEmoji)
            out.append(QString::fromUcs4(e));
        return out;
    }();
    return list;
}

QString EmojiText::text(const std::optional<QString>& emoji, const QString& title)
{
    // A present but empty emoji still adds the space, giving " title".
    return emoji ? *emoji + QLatin1Char(' ') + title : title;
}

// ---- EmojiGlyph

EmojiGlyph::EmojiGlyph(QString emoji, double size, QWidget* parent)
    : QWidget(parent)
    , m_emoji(std::move(emoji))
    , m_size(size)
{
    // Presses pass through to the widget underneath, so a glyph laid over a button does not take
    // its clicks.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void EmojiGlyph::setEmoji(const QString& emoji)
{
    if (emoji == m_emoji) return;
    m_emoji = emoji;
    update();
}

QSize EmojiGlyph::sizeHint() const
{
    // This leaves 30% of room around the glyph: size 15 gives 19.5, rounded up to a 20 by 20 hint.
    const int side = int(std::ceil(m_size * 1.3));
    return QSize(side, side);
}

void EmojiGlyph::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    EmojiPaint::glyph(p, QRectF(rect()), m_emoji, m_size);
}

// ---- EmojiGrid

namespace {

class GridCell : public PaintedButton {
public:
    GridCell(QString emoji, QWidget* parent)
        : PaintedButton(parent)
        , m_emoji(std::move(emoji))
    {
        setFixedSize(EmojiGrid::cellSide, EmojiGrid::cellSide);
        setFocusPolicy(Qt::NoFocus);
        setToolTip(m_emoji);
    }
    // Set by EmojiGrid::refresh, which repaints the cell itself; setting it anywhere else also
    // needs an update().
    bool selected = false;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        if (selected)
            p.fillPath(roundedPath(QRectF(rect()), 8), Theme::color(Role::Accent, this, 0.25));
        EmojiPaint::glyph(p, QRectF(rect()), m_emoji, 19);
    }

private:
    QString m_emoji;
};

class NoneButton : public PaintedButton {
public:
    explicit NoneButton(QWidget* parent)
        : PaintedButton(parent)
    {
        setFont(Theme::font(12));
        setFocusPolicy(Qt::NoFocus);
    }
    QSize sizeHint() const override
    {
        // This mirrors paintEvent's layout, where the text starts at the icon's side plus 6; the
        // extra 2 keeps the label's last letter inside.
        return QSize(int(AppIcon::canvasSide(15)) + 6 +
                         fontMetrics().horizontalAdvance(L("Без эмодзи")) + 2,
                     22);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The button is disabled, and so drawn at 40%, while there is no selection to clear.
        const double opacity = isEnabled() ? 1.0 : 0.4;
        const QColor ink = Theme::color(Role::Secondary, this, opacity);
        const AppIcon::Image& icon = AppIcon::image(QStringLiteral("ban"), 15);
        QRectF box(0, 0, icon.side(), icon.side());
        // The icon sits at the left edge, centred vertically.
        box.moveCenter(QPointF(icon.side() / 2, height() / 2.0));
        icon.paint(p, box, ink);
        p.setPen(ink);
        p.drawText(QRectF(icon.side() + 6, 0, width(), height()), Qt::AlignLeft | Qt::AlignVCenter,
                   L("Без эмодзи"));
    }
};

} // namespace

EmojiGrid::EmojiGrid(std::optional<QString> selection, QWidget* parent)
    : QWidget(parent)
    , m_selection(std::move(selection))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    // The cells live in their own host, which is given a fixed size, so the column layout cannot
    // stretch the grid.
    auto* gridHost = new QWidget;
    auto* grid = new QGridLayout(gridHost);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(spacing);
    grid->setVerticalSpacing(spacing);
    const QStringList& all = taskEmojis();
    for (int i = 0; i < all.size(); ++i) {
        auto* cell = new GridCell(all[i], gridHost);
        // Cells fill row by row: with 8 columns, index 9 lands in row 1, column 1, and the 24
        // entries fill three rows.
        grid->addWidget(cell, i / columns, i % columns, Qt::AlignCenter);
        connect(cell, &QAbstractButton::clicked, this, [this, i] { clickCell(i); });
        m_cells.append(cell);
    }
    // With zero margins this is 8 × 34 + 7 × 4 = 300 wide and 3 × 34 + 2 × 4 = 110 high.
    gridHost->setFixedSize(grid->sizeHint());
    column->addWidget(gridHost, 0, Qt::AlignLeft);
    m_none = new NoneButton(this);
    connect(m_none, &QAbstractButton::clicked, this, &EmojiGrid::clickNone);
    column->addWidget(m_none, 0, Qt::AlignLeft);
    // Sets the first highlight and the none button's state from the selection given.
    refresh();
}

std::optional<QString> EmojiGrid::toggled(const std::optional<QString>& current,
                                          const QString& emoji)
{
    // With current "A", a click on "A" gives none; with current none or "B", a click on "A" gives
    // "A".
    if (current == emoji) return std::nullopt;
    return emoji;
}

void EmojiGrid::setSelection(const std::optional<QString>& selection)
{
    m_selection = selection;
    refresh();
}

void EmojiGrid::clickCell(int index)
{
    // clickCell is also called directly, so an index outside the list is ignored.
    if (index < 0 || index >= taskEmojis().size()) return;
    // Only the signal is sent; the highlight moves when the owner hands the result back through
    // setSelection.
    emit picked(toggled(m_selection, taskEmojis().at(index)));
}

void EmojiGrid::clickNone()
{
    // Without a selection nothing is sent, even when this is called directly rather than through
    // the disabled button.
    if (noneEnabled()) emit picked(std::nullopt);
}

bool EmojiGrid::noneEnabled() const
{
    return m_selection.has_value();
}

int EmojiGrid::selectedCell() const
{
    // A selection not in the list gives -1: no cell lights, yet the none button stays enabled
    // because a selection exists.
    return m_selection ? int(taskEmojis().indexOf(*m_selection)) : -1;
}

void EmojiGrid::refresh()
{
    const int selected = selectedCell();
    for (int i = 0; i < m_cells.size(); ++i) {
        auto* cell = static_cast<GridCell*>(m_cells[i]);
        // Only cells whose state differs are repainted.
        if (cell->selected != (i == selected)) {
            cell->selected = i == selected;
            cell->update();
        }
    }
    m_none->setEnabled(noneEnabled());
}

// ---- EmojiMenu

void EmojiMenu::choose(Store& store, const QUuid& id, const QString& value)
{
    // The task as stored now: a copy taken when the menu was built may be out of date (done
    // meanwhile, reminded, edited in the journal).
    std::optional<TodoTask> changed = store.task(id);
    // An id the store no longer holds changes nothing.
    if (!changed) return;
    changed->emoji = value.isEmpty() ? std::nullopt : std::optional<QString>(value);
    store.updateTask(*changed);
}

TaskMenuItem EmojiMenu::menu(const TodoTask& task, Store& store)
{
    // A task with no emoji becomes the empty string, which matches the leading empty value, so
    // "Без эмодзи" is the checked item.
    const QString selection = task.emoji.value_or(QString());
    QPointer<Store> s(&store);
    const QUuid id = task.id;
    QList<TaskMenuItem> items;
    QStringList values{QString()};
    values << taskEmojis();
    for (const QString& value : values) {
        TaskMenuItem item;
        item.title = value.isEmpty() ? L("Без эмодзи") : value;
        item.checked = value == selection;
        // The action captures the store weakly and the id and value by copy; choose reads the task
        // again only when the item is picked.
        item.action = [s, id, value] {
            if (s) choose(*s, id, value);
        };
        items.append(item);
    }
    return TaskMenuItem::submenu(L("Эмодзи"), items);
}
