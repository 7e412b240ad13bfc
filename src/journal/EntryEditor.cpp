#include "journal/EntryEditor.h"

#include "journal/SheetParts.h"
#include "kit/FormCard.h"
#include "kit/IconView.h"
#include "kit/LocalizedLine.h"
#include "kit/MiniCalendar.h"
#include "kit/ProjectLine.h"
#include "kit/StoreBound.h"
#include "kit/TavrineSheet.h"
#include "kit/Theme.h"
#include "kit/TimeField.h"
#include "model/EntryTimes.h"
#include "model/Fmt.h"
#include "platform/Language.h"
#include "store/Store.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// The comment grows with its text from two to six lines.
constexpr int noteMinLines = 2;
constexpr int noteMaxLines = 6;
constexpr int notePadding = 12;

Entry storedOrEmpty(const Store& store, const QUuid& id)
{
    if (std::optional<Entry> e = store.entry(id)) return *e;
    Entry none;
    none.id = id;
    return none;
}

} // namespace

EntryEditor::EntryEditor(Store& store, const QUuid& entryID, QWidget* parent, bool focusNote)
    : EntryEditor(store, storedOrEmpty(store, entryID), false, focusNote, parent)
{
}

EntryEditor::EntryEditor(Store& store, const Entry& proposal, QWidget* parent)
    : EntryEditor(store, proposal, !store.contains(proposal.id), false, parent)
{
}

EntryEditor::EntryEditor(Store& store, const Entry& entry, bool isNew, bool focusNote,
                         QWidget* parent)
    : QDialog(parent)
    , m_store(&store)
    , m_language(store.language())
    , m_isNew(isNew)
    , m_focusNote(focusNote)
    , m_draft(entry)
    , m_original(entry)
{
    build();
    connect(&m_language, &AppLanguage::changed, this, &EntryEditor::retranslate);
    // The closed-months limit may move while the sheet is open.
    connect(&store, &Store::changed, this, [this](Store::Fields fields) {
        if (fields & (Store::Field::lockedBefore | Store::Field::entries)) refresh();
    });
    retranslate();
}

EntryEditor::~EntryEditor()
{
    // The dialog's own end hides it, which takes the focus from a time field being typed in and
    // commits it: by then this is no EntryEditor any more, so the fields' signals stop here.
    for (TimeField* f : {m_start, m_end}) {
        f->disconnect(this);
        f->edit()->disconnect(this);
    }
}

EntryEditor* EntryEditor::present(Store& store, const Entry& entry, bool isNew, bool focusNote,
                                  QWidget* window)
{
    auto* editor = new EntryEditor(store, entry, isNew, focusNote, window);
    editor->setAttribute(Qt::WA_DeleteOnClose);
    editor->setWindowModality(Qt::WindowModal);
    editor->open();
    return editor;
}

void EntryEditor::build()
{
    auto* content = new QWidget;
    auto* cards = new QVBoxLayout(content);
    cards->setContentsMargins(0, 0, 0, 0);
    cards->setSpacing(10);
    cards->addWidget(buildFirstCard());
    cards->addWidget(buildTimesCard());
    cards->addWidget(buildLockLine());
    buildSheet(content);
    refresh();
}

// First card: title, project, comment.
QWidget* EntryEditor::buildFirstCard()
{
    auto* first = new FormCard;
    m_title = SheetParts::plainLine(Theme::font(14, QFont::Medium));
    m_title->setText(m_draft.title);
    connect(m_title, &QLineEdit::textChanged, this,
            [this](const QString& t) { m_draft.title = t; });
    first->addRow(m_title);
    first->addLine();
    m_project = StoreBound::projectLine(*m_store);
    m_project->setSelection(m_draft.projectID);
    connect(m_project, &ProjectLine::selectionChanged, this,
            [this](std::optional<QUuid> id) { m_draft.projectID = id; });
    first->addRow(m_project);
    first->addLine();
    first->addRow(buildNote());
    fitNote();
    return first;
}

// The comment grows with its text, from noteMinLines to noteMaxLines.
QWidget* EntryEditor::buildNote()
{
    m_note = new QPlainTextEdit;
    m_note->setFrameShape(QFrame::NoFrame);
    m_note->setPlainText(m_draft.note);
    m_note->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_note->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_note->setTabChangesFocus(true);
    m_note->setFont(Theme::font(13));
    m_note->document()->setDocumentMargin(0);
    QPalette pal = m_note->palette();
    pal.setColor(QPalette::Base, Qt::transparent);
    m_note->setPalette(pal);
    m_note->viewport()->setAutoFillBackground(false);
    connect(m_note->document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged,
            this, &EntryEditor::fitNote);
    connect(m_note, &QPlainTextEdit::textChanged, this,
            [this] { m_draft.note = m_note->toPlainText(); });
    auto* noteBox = new QWidget;
    auto* noteMargins = new QVBoxLayout(noteBox);
    noteMargins->setContentsMargins(notePadding, notePadding, notePadding, notePadding);
    noteMargins->addWidget(m_note);
    return noteBox;
}

void EntryEditor::fitNote()
{
    // The plain-text layout counts the document's height in lines.
    const int lines = std::clamp(int(m_note->document()->documentLayout()->documentSize().height()),
                                 noteMinLines, noteMaxLines);
    m_note->setFixedHeight(lines * m_note->fontMetrics().lineSpacing() + 4);
}

// Second card: the day and the times.
QWidget* EntryEditor::buildTimesCard()
{
    m_timesCard = new FormCard;
    m_date = new DateLine(m_draft.start, m_store->language());
    connect(m_date, &DateLine::dateChanged, this, &EntryEditor::setDay);
    m_timesCard->addRow(m_date);
    m_timesCard->addLine();
    m_timesCard->addRow(buildTimeRow());

    // While a time field holds text that is not a time, nothing can be saved; Return there
    // puts the last good time back instead of saving.
    for (TimeField* f : {m_start, m_end}) {
        connect(f->edit(), &QLineEdit::textChanged, this, &EntryEditor::refreshButtons);
        f->edit()->installEventFilter(this);
    }
    return m_timesCard;
}

// The clock, the start and end (or the running mark), the day offset and the duration.
QWidget* EntryEditor::buildTimeRow()
{
    auto* timeRow = new QWidget;
    timeRow->setFixedHeight(44);
    auto* row = new QHBoxLayout(timeRow);
    row->setContentsMargins(12, 0, 12, 0);
    row->setSpacing(8);
    auto* clock = new IconView(QStringLiteral("clock"), 13);
    clock->setTint(Tint::of(Role::Secondary));
    clock->setBox(QSize(14, clock->sizeHint().height()));
    row->addWidget(clock, 0, Qt::AlignVCenter);
    auto* times = new QHBoxLayout;
    times->setSpacing(6);
    m_start = new TimeField(EntryTimes::minutes(m_draft.start));
    connect(m_start, &TimeField::minutesChanged, this, &EntryEditor::setStartMinutes);
    times->addWidget(m_start, 0, Qt::AlignVCenter);
    auto* dash = new TextLine(QStringLiteral("\u2013"));
    dash->setTint(Tint::of(Role::Tertiary));
    dash->setFont(Theme::font(13));
    times->addWidget(dash, 0, Qt::AlignVCenter);
    m_running = new TextLine;
    m_running->setTint(Tint::of(Role::Secondary));
    m_running->setFont(Theme::font(13));
    m_running->setElide(false);
    times->addWidget(m_running, 0, Qt::AlignVCenter);
    m_end = new TimeField(m_draft.end ? EntryTimes::minutes(*m_draft.end) : 0);
    connect(m_end, &TimeField::minutesChanged, this, &EntryEditor::setEndMinutes);
    times->addWidget(m_end, 0, Qt::AlignVCenter);
    m_offset = new TextLine;
    m_offset->setFont(Theme::font(11, QFont::DemiBold));
    m_offset->setTint(Tint::of(Role::Secondary));
    m_offset->setElide(false);
    times->addWidget(m_offset, 0, Qt::AlignVCenter);
    row->addLayout(times);
    row->addStretch(1);
    row->addSpacing(8);
    m_duration = new TextLine;
    m_duration->setFont(Theme::font(13));
    m_duration->setElide(false);
    row->addWidget(m_duration, 0, Qt::AlignVCenter);
    return timeRow;
}

// The lock line, under the cards while the entry lies in a closed month.
QWidget* EntryEditor::buildLockLine()
{
    m_lock = new QWidget;
    auto* lockRow = new QHBoxLayout(m_lock);
    lockRow->setContentsMargins(2, 0, 2, 0);
    lockRow->setSpacing(6);
    auto* lockIcon = new IconView(QStringLiteral("lock"), 13);
    lockIcon->setTint(Tint::of(Role::Secondary));
    lockRow->addWidget(lockIcon, 0, Qt::AlignVCenter);
    m_lockText =
        new LocalizedLine("Месяц закрыт. Открыть его можно в отчёте.", m_store->language());
    m_lockText->setTint(Tint::of(Role::Secondary));
    m_lockText->setFont(Theme::font(12));
    lockRow->addWidget(m_lockText, 1, Qt::AlignVCenter);
    return m_lock;
}

// The sheet around the cards, with its buttons and the keyboard's order.
void EntryEditor::buildSheet(QWidget* content)
{
    m_delete = SheetParts::destructiveButton();
    m_cancel = new QPushButton;
    m_save = new QPushButton;
    m_sheet = new TavrineSheet(QString(), sheetWidth, content, {m_delete, m_cancel, m_save});
    m_sheet->buttonRow()->insertStretch(1, 1);
    auto* frame = new QVBoxLayout(this);
    frame->setContentsMargins(0, 0, 0, 0);
    frame->setSizeConstraint(QLayout::SetFixedSize);
    frame->addWidget(m_sheet);

    m_delete->setAutoDefault(false);
    m_cancel->setAutoDefault(false);
    m_save->setAutoDefault(false);
    m_save->setDefault(true);
    connect(m_delete, &QPushButton::clicked, this, &EntryEditor::deleteEntry);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_save, &QPushButton::clicked, this, &EntryEditor::save);
    // Tab walks the sheet in reading order: the first card, the day and times, the buttons.
    QWidget* order[] = {m_title,       m_project, m_note,   m_date, m_start->edit(),
                        m_end->edit(), m_delete,  m_cancel, m_save};
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
}

bool EntryEditor::isValid() const
{
    return !m_draft.end || *m_draft.end > m_draft.start;
}

bool EntryEditor::inClosedPeriod() const
{
    // A running draft counts too: once stopped it would change a closed month's totals.
    const std::optional<Moment> lock = m_store ? m_store->closedBefore() : std::nullopt;
    return lock && m_draft.start < *lock;
}

bool EntryEditor::isLocked() const
{
    return !m_isNew && m_store && m_store->isClosed(m_original);
}

bool EntryEditor::hasUnreadableTime() const
{
    if (!EntryTimes::parse(m_start->text())) return true;
    return m_draft.end && !EntryTimes::parse(m_end->text());
}

bool EntryEditor::canSave() const
{
    // A day the data file cannot hold would make every later save fail.
    return isValid() && !inClosedPeriod() && (m_isNew || !isLocked()) && !hasUnreadableTime() &&
           Store::isWritable(m_draft);
}

void EntryEditor::setClock(const Clock* clock)
{
    m_date->setClock(clock);
}

void EntryEditor::setDay(Moment day)
{
    // Only the days the date line offers: one beyond the years a data file holds (or no day at
    // all) is not taken.
    if (!MiniCalendar::isWritableDay(day)) return;
    m_draft = EntryTimes::settingDay(m_draft, day);
    refresh();
}

void EntryEditor::setStartMinutes(int minutes)
{
    m_draft = EntryTimes::settingStart(m_draft, minutes);
    refresh();
}

void EntryEditor::setEndMinutes(int minutes)
{
    m_draft = EntryTimes::settingEnd(m_draft, minutes);
    refresh();
}

void EntryEditor::save()
{
    if (!canSave() || !m_store) return;
    if (m_isNew) {
        m_store->upsert(m_draft);
    } else if (std::optional<Entry> stored = m_store->entry(m_draft.id)) {
        // Only what the sheet shows is written, onto the entry as it is now: a stop, a pause
        // or a countdown change made elsewhere while the sheet was open stays.
        Entry next = *stored;
        next.title = m_draft.title;
        next.projectID = m_draft.projectID;
        next.note = m_draft.note;
        next.start = m_draft.start;
        if (m_draft.end && stored->end) next.end = m_draft.end;
        // A timer stopped meanwhile may have ended before the start typed here.
        if (!next.end || *next.end > next.start) m_store->upsert(next);
    }
    accept();
}

void EntryEditor::deleteEntry()
{
    if (m_store && !m_isNew && !isLocked()) m_store->deleteEntries(QSet<QUuid>{m_draft.id});
    accept();
}

void EntryEditor::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!m_focusNote) return;
    QPointer<QPlainTextEdit> note(m_note);
    QTimer::singleShot(0, this, [note] {
        if (note) note->setFocus(Qt::OtherFocusReason);
    });
}

bool EntryEditor::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            for (TimeField* f : {m_start, m_end})
                if (watched == f->edit() && !EntryTimes::parse(f->text())) {
                    f->commit();
                    return true;
                }
        }
    }
    return QDialog::eventFilter(watched, event);
}

void EntryEditor::refresh()
{
    const bool running = !m_draft.end;
    if (m_date->date() != m_draft.start) m_date->setDate(m_draft.start);
    // A field is set only when the draft moved it, so that text being typed there stays.
    const int start = EntryTimes::minutes(m_draft.start);
    if (m_start->minutes() != start) m_start->setMinutes(start);
    m_end->setVisible(!running);
    m_running->setVisible(running);
    const int end = running ? 0 : EntryTimes::minutes(*m_draft.end);
    if (m_end->minutes() != end) m_end->setMinutes(end);
    const int offset = EntryTimes::dayOffset(m_draft);
    m_offset->setVisible(!running && offset >= 1);
    m_offset->setText(QStringLiteral("+") + QString::number(offset));

    if (isValid()) {
        const Moment now = m_store ? m_store->now() : Moment();
        const double net =
            std::max(0.0, (m_draft.end.value_or(now) - m_draft.start) - m_draft.paused(now));
        m_duration->setText(Fmt::short_(m_language, net));
        m_duration->setTint(Tint::of(Role::Secondary));
    } else {
        m_duration->setText(L("конец раньше начала"));
        m_duration->setTint(Tint::exactly(Theme::system(SystemColor::Red)));
    }

    refreshButtons();
}

void EntryEditor::refreshButtons()
{
    const bool locked = isLocked();
    m_timesCard->setEnabled(!locked);
    m_lock->setVisible(locked || inClosedPeriod());
    m_delete->setVisible(!m_isNew && !locked);
    m_save->setVisible(m_isNew || !locked);
    m_save->setEnabled(canSave());
}

void EntryEditor::retranslate()
{
    m_sheet->titleLine()->setText(m_isNew ? L("Новая запись") : L("Запись"));
    m_title->setPlaceholderText(L("Чем вы занимались?"));
    m_note->setPlaceholderText(L("Заметки по ходу работы"));
    m_running->setText(L("идёт сейчас"));
    m_offset->setToolTip(L("Конец на следующий день"));
    m_delete->setText(L("Удалить"));
    m_cancel->setText(L("Отмена"));
    m_save->setText(m_isNew ? L("Добавить") : L("Сохранить"));
    refresh();
}
