/*
 * Builds a strip of emoji button, title field, project chip, countdown chip, clock and the pause
 * and start/stop buttons, and re-emits their clicks and edits as the row's own signals. `sync`
 * pushes a whole `State` into the children and keeps a copy of the running entry, which `tick`
 * then reads to redraw the clock. Until `sync` has seen a running entry, `tick` does nothing.
 * Static helpers work out the countdown chip's values from the running entry and the draft length.
 * The note row pairs an icon with a growing text field whose placeholder follows language changes.
 */
#include "notch/TimerInputRow.h"

#include "kit/EmojiButton.h"
#include "kit/IconView.h"
#include "kit/TextLine.h"
#include "model/Fmt.h"
#include "notch/NotchControls.h"
#include "notch/PanelControls.h"
#include "notch/PanelFields.h"
#include "platform/Language.h"

#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <cmath>

TimerInputRow::TimerInputRow(const AppLanguage& language, QWidget* parent)
    : RowCard(13, 0.09, parent)
    , m_emoji(new EmojiButton({QSize(24, 24), 17, 15, Role::NotchInk, 0.35, 0.8}))
    , m_title(new PanelLineField("Чем вы заняты?", 15, 0.35, language))
    , m_project(new ProjectChip(std::nullopt, language))
    , m_timer(new TimerChip(std::nullopt, false, language))
    , m_clock(new TextLine)
    , m_pause(new PauseButton(false, language))
    , m_startStop(new StartStopButton(false, language))
{
    setFixedHeight(rowHeight);
    m_clock->setFont(Theme::font(14, QFont::Medium));
    m_clock->setElide(false);

    auto* row = new QHBoxLayout(this);
    // The emoji button reaches 4 points into the leading padding.
    row->setContentsMargins(14 - 4, 0, 6, 0);
    row->setSpacing(8);
    PressScaleStyle::apply(m_emoji);
    row->addWidget(m_emoji, 0, Qt::AlignVCenter);
    row->addWidget(m_title, 1, Qt::AlignVCenter);
    row->addWidget(m_project, 0, Qt::AlignVCenter);
    row->addWidget(m_timer, 0, Qt::AlignVCenter);
    row->addWidget(m_clock, 0, Qt::AlignVCenter);
    row->addWidget(m_pause, 0, Qt::AlignVCenter);
    row->addWidget(m_startStop, 0, Qt::AlignVCenter);
    // The clock and pause button stay hidden until `sync` gets a running entry.
    m_clock->hide();
    m_pause->hide();

    m_title->installEventFilter(this);
    // A right click in the title shows the row's menu, not the field's own editing menu.
    m_title->setContextMenuPolicy(Qt::NoContextMenu);
    connect(m_emoji, &QAbstractButton::clicked, this, &TimerInputRow::emojiClicked);
    connect(m_title, &QLineEdit::textEdited, this, &TimerInputRow::titleEdited);
    connect(m_title, &QLineEdit::returnPressed, this, &TimerInputRow::returnPressed);
    connect(m_project, &QAbstractButton::clicked, this, &TimerInputRow::projectClicked);
    connect(m_timer, &QAbstractButton::clicked, this, &TimerInputRow::timerClicked);
    connect(m_pause, &QAbstractButton::clicked, this, &TimerInputRow::pauseClicked);
    connect(m_startStop, &QAbstractButton::clicked, this, &TimerInputRow::startStopClicked);
}

std::optional<qint64> TimerInputRow::timerMinutes(const std::optional<Entry>& running,
                                                  const std::optional<double>& draftDuration)
{
    // Non-finite lengths are dropped before the integer cast. Conversion truncates, so a draft of
    // 150 seconds shows 2 minutes.
    if (running || !draftDuration || !std::isfinite(*draftDuration)) return std::nullopt;
    return qint64(*draftDuration / 60.0);
}

bool TimerInputRow::timerActive(const std::optional<Entry>& running,
                                const std::optional<double>& draftDuration)
{
    // While running, the chip is highlighted only for an entry with a planned length; while idle,
    // any draft length counts.
    if (running) return running->planned.has_value();
    return draftDuration.has_value();
}

double TimerInputRow::clockSeconds(const Entry& running, Moment now)
{
    // A paused entry's net time stands still from the start of its pause.
    const double x = running.remaining(now).value_or(running.duration(now));
    return std::ceil(x);
}

void TimerInputRow::sync(const State& state, Moment now)
{
    // Setting the text only on a real change keeps a QLineEdit's cursor and undo history while the
    // user types.
    if (m_title->text() != state.title) m_title->setText(state.title);
    m_emoji->set(state.emoji, state.pickingEmoji);
    m_project->setProject(state.project);
    m_timer->setVisible(state.countdownOn);
    m_timer->setMinutes(state.timerMinutes);
    m_timer->setActive(state.timerActive);
    // The copy lets `tick` redraw the clock every second without a fresh `State`.
    m_running = state.running;
    const bool running = state.running.has_value();
    m_clock->setVisible(running);
    m_pause->setVisible(running);
    if (running) m_pause->setPaused(state.running->isPaused());
    m_startStop->setRunning(running);
    // Draws the clock for `now` at once, rather than waiting for the next second.
    tick(now);
}

void TimerInputRow::tick(Moment now)
{
    if (!m_running) return;
    m_clock->setText(Fmt::clock(clockSeconds(*m_running, now)));
    // A paused clock is dimmed to 0.35 opacity, a counting one shown at 0.85.
    m_clock->setTint(Tint::of(Role::NotchInk, m_running->isPaused() ? 0.35 : 0.85));
}

bool TimerInputRow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_title && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Only a plain Tab is offered to `onTab`. Returning true swallows the key; otherwise the
        // base filter handles it and focus moves as usual.
        if (key->key() == Qt::Key_Tab && key->modifiers() == Qt::NoModifier && onTab && onTab())
            return true;
    }
    return RowCard::eventFilter(watched, event);
}

void TimerInputRow::contextMenuEvent(QContextMenuEvent* e)
{
    emit menuRequested();
    // Accepting stops the event from reaching the parent, so only the row's menu opens.
    e->accept();
}

RunningNoteRow::RunningNoteRow(const AppLanguage& language, QWidget* parent)
    : QWidget(parent)
    , m_field(new GrowingTextField(3, 13, 0.8, 0.3))
{
    m_field->setPlaceholderText(L("Комментарий"));
    // The field is the connection's context, so the connection ends when the field is destroyed.
    connect(&language, &AppLanguage::changed, m_field,
            [this] { m_field->setPlaceholderText(L("Комментарий")); });
    auto* icon = new IconView(QStringLiteral("message-square-text"), 11);
    icon->setTint(Tint::of(Role::NotchInk, 0.35));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(15, 0, 15, 0);
    row->setSpacing(8);
    row->addWidget(icon, 0, Qt::AlignTop);
    row->addWidget(m_field, 1);
    // Submitting the comment only drops focus from the field; the text stays in place.
    connect(m_field, &GrowingTextField::submitted, m_field, [this] { m_field->clearFocus(); });
}
