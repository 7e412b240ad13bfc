/*
 * Lays out the split sheet as a form card over a cancel and split button row, and keeps it in step
 * with the time field. The card holds the cut's clock time, the two resulting ranges and a title
 * for the second part. The field reports two things. A committed minute moves m_time through
 * setMinutes. A live reading becomes m_shown in preview, which also sets the ranges' text and
 * whether the split button is enabled. Only split hands anything to the store, and it uses the
 * committed m_time, not the previewed one.
 */
#include "journal/SplitEntrySheet.h"

#include "journal/SheetParts.h"
#include "kit/FormCard.h"
#include "kit/TavrineSheet.h"
#include "kit/TextLine.h"
#include "kit/Theme.h"
#include "kit/TimeField.h"
#include "model/EntryTimes.h"
#include "model/Fmt.h"
#include "platform/Language.h"
#include "store/Store.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Returns the store's entry, or a default Entry carrying only the asked id when the store has
// none.
Entry storedOrEmpty(const Store& store, const QUuid& id)
{
    if (std::optional<Entry> e = store.entry(id)) return *e;
    Entry none;
    none.id = id;
    return none;
}

QString clockText(const AppLanguage& language, Moment m)
{
    return Fmt::time(language, m);
}

TextLine* rangeLine()
{
    auto* line = new TextLine;
    line->setFont(Theme::font(13));
    line->setElide(false);
    return line;
}

} // namespace

SplitEntrySheet::SplitEntrySheet(Store& store, const QUuid& entryID, QWidget* parent)
    : SplitEntrySheet(store, storedOrEmpty(store, entryID), parent)
{
}

// Members initialise in declaration order, so m_time reads m_entry and m_field reads m_time. The
// cut starts at the midpoint: an entry of 10:00–11:00 gives 10:30. An entry without an end uses
// its start, which cutsInside rejects.
SplitEntrySheet::SplitEntrySheet(Store& store, const Entry& entry, QWidget* parent)
    : QDialog(parent)
    , m_store(&store)
    , m_language(store.language())
    , m_entry(entry)
    , m_time(entry.start + (entry.end.value_or(entry.start) - entry.start) / 2)
    , m_shown(m_time)
    , m_field(new TimeField(EntryTimes::minutes(m_time)))
    , m_first(rangeLine())
    , m_second(rangeLine())
    , m_title(SheetParts::plainLine(Theme::font(13)))
    , m_cancel(new QPushButton)
    , m_split(new QPushButton)
{
    auto* card = new FormCard;
    card->addRow(new FormRow("Разделить в", m_field, store.language()));
    card->addLine();
    card->addRow(new FormRow("Первая часть", m_first, store.language()));
    card->addLine();
    card->addRow(new FormRow("Вторая часть", m_second, store.language()));
    card->addLine();
    m_title->setText(entry.title);
    card->addRow(m_title);

    m_sheet = new TavrineSheet(QString(), sheetWidth, card, {m_cancel, m_split});
    m_sheet->buttonRow()->insertStretch(0, 1);
    auto* frame = new QVBoxLayout(this);
    frame->setContentsMargins(0, 0, 0, 0);
    frame->setSizeConstraint(QLayout::SetFixedSize);
    frame->addWidget(m_sheet);

    // Neither button is auto-default, so Return triggers only the split button, which is the
    // dialog's default.
    m_cancel->setAutoDefault(false);
    m_split->setAutoDefault(false);
    m_split->setDefault(true);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_split, &QPushButton::clicked, this, &SplitEntrySheet::split);
    m_field->setObjectName(QStringLiteral("splitTime"));
    m_first->setObjectName(QStringLiteral("firstRange"));
    m_second->setObjectName(QStringLiteral("secondRange"));
    m_title->setObjectName(QStringLiteral("secondTitle"));
    m_split->setObjectName(QStringLiteral("split"));
    connect(m_field, &TimeField::minutesChanged, this, &SplitEntrySheet::setMinutes);
    connect(m_field, &TimeField::readingChanged, this, &SplitEntrySheet::preview);
    // Key presses in the field's text edit reach eventFilter before the dialog's default button
    // sees them.
    m_field->edit()->installEventFilter(this);
    connect(&m_language, &AppLanguage::changed, this, &SplitEntrySheet::retranslate);
    // retranslate ends with refresh, which fills in the field, the ranges and the button state for
    // the first time.
    retranslate();
}

SplitEntrySheet::~SplitEntrySheet()
{
    // The dialog's own end hides it, which takes the focus from a time field being typed in and
    // commits it: by then this is no SplitEntrySheet any more, so the field's signals stop here.
    m_field->disconnect(this);
}

SplitEntrySheet* SplitEntrySheet::present(Store& store, const Entry& entry, QWidget* window)
{
    auto* sheet = new SplitEntrySheet(store, entry, window);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    // open() returns at once. WindowModal blocks only the window beneath, and WA_DeleteOnClose
    // frees the sheet after accept or reject.
    sheet->setWindowModality(Qt::WindowModal);
    sheet->open();
    return sheet;
}

bool SplitEntrySheet::isValid() const
{
    return cutsInside(m_time);
}

bool SplitEntrySheet::cutsInside(Moment m) const
{
    // Both ends are strict, so a cut exactly at the start or at the end does not count, and an
    // entry without an end never splits.
    return m_entry.end && m > m_entry.start && m < *m_entry.end;
}

int SplitEntrySheet::minutes() const
{
    return EntryTimes::minutes(m_time);
}

void SplitEntrySheet::setMinutes(int minutes)
{
    m_time = EntryTimes::moment(m_entry, minutes);
    m_shown = m_time;
    refresh();
}

// With m_time at 10:30:30 and the field reading minute 630 (10:30), m_shown stays 10:30:30. A
// reading of 640 gives the 10:40 moment from EntryTimes::moment.
void SplitEntrySheet::preview(int minutes)
{
    // The committed cut keeps its seconds (the midpoint) until another minute is read.
    m_shown =
        minutes == EntryTimes::minutes(m_time) ? m_time : EntryTimes::moment(m_entry, minutes);
    m_first->setText(firstRange());
    m_second->setText(secondRange());
    // The button follows the previewed cut, while split itself checks only the committed one.
    m_split->setEnabled(cutsInside(m_shown));
}

QString SplitEntrySheet::firstRange() const
{
    return clockText(m_language, m_entry.start) + QStringLiteral("\u2013") +
           clockText(m_language, m_shown);
}

QString SplitEntrySheet::secondRange() const
{
    return clockText(m_language, m_shown) + QStringLiteral("\u2013") +
           clockText(m_language, m_entry.end.value_or(m_entry.start));
}

void SplitEntrySheet::split()
{
    if (!isValid()) return;
    // m_store is a QPointer: with the store gone, the sheet still accepts and closes without
    // splitting.
    if (m_store) m_store->splitEntry(m_entry.id, m_time, m_title->text());
    accept();
}

bool SplitEntrySheet::eventFilter(QObject* watched, QEvent* event)
{
    // Return in the time field commits the typed time first; with text that is not a time it
    // only puts the cut's time back.
    if (watched == m_field->edit() && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) &&
            !EntryTimes::parse(m_field->text())) {
            // Consuming the key keeps this Return from reaching the split button while the text is
            // not a time.
            m_field->commit();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void SplitEntrySheet::refresh()
{
    // The field is set first, so its reading is the committed minute and preview keeps m_time with
    // its seconds.
    m_field->setMinutes(minutes());
    preview(m_field->reading());
}

void SplitEntrySheet::retranslate()
{
    m_sheet->titleLine()->setText(L("Разделить запись"));
    m_title->setPlaceholderText(L("Название второй части"));
    m_cancel->setText(L("Отмена"));
    m_split->setText(L("Разделить"));
    refresh();
}
