/*
 * Builds the notch's notes list from several widgets. The list shows up to shownNotes of the
 * store's sorted notes as rows, with the one being edited swapped for an inline editor card, then
 * a footer counting the rest and a field for a new note. refresh rebuilds the column from the
 * store and the model's editing id, and reuses row widgets by note id. open and close set that id
 * and hold or release the note in the store. The other actions write to the store; the list itself
 * changes only in refresh.
 */
#include "notch/NotesSection.h"

#include "kit/AppIcon.h"
#include "model/Fmt.h"
#include "model/SidebarItem.h"
#include "notch/InlineRows.h"
#include "notch/NotchController.h"
#include "notch/NotchModel.h"
#include "notch/PanelControls.h"
#include "notch/PanelFields.h"
#include "platform/Language.h"
#include "platform/Text.h"
#include "platform/Uuid.h"
#include "store/Store.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>

namespace {

QColor ink(const QWidget* w, double opacity)
{
    return Theme::color(Role::NotchInk, w, opacity);
}

void paintIcon(QPainter& p, const QString& name, double size, const QRectF& frame,
               const QColor& colour)
{
    // The image's side may differ from the requested size, so the box is centred on the frame
    // rather than filling it.
    const AppIcon::Image& img = AppIcon::image(name, size);
    QRectF box(0, 0, img.side(), img.side());
    box.moveCenter(frame.center());
    img.paint(p, box, colour);
}

// The "plus" before the new-note field.
class PlusMark : public QWidget {
public:
    explicit PlusMark(QWidget* parent)
        : QWidget(parent)
    {
        setFixedSize(14, 28);
        // Clicks pass through to the new-note row beneath, whose event filter focuses the field.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        paintIcon(p, QStringLiteral("plus"), 10, QRectF(rect()), ink(this, 0.35));
    }
};

} // namespace

// ---- NoteRow

NoteRow::NoteRow(const Note& note, const AppLanguage& language, QWidget* parent)
    : PaintedButton(parent)
    , m_language(language)
    , m_note(note)
{
    setFixedHeight(28);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFocusPolicy(Qt::NoFocus);
    setFont(Theme::font(13));
}

void NoteRow::setNote(const Note& note, Moment now)
{
    m_note = note;
    m_now = now;
    update();
}

QString NoteRow::timeText() const
{
    return Fmt::noteDate(m_language, m_note.updated, m_now);
}

void NoteRow::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r(rect());
    if (isHovered()) p.fillPath(roundedPath(r, 8), ink(this, 0.07));
    paintIcon(p, QStringLiteral("sticky-note"), 11, QRectF(8, 0, 14, r.height()), ink(this, 0.4));
    const QFont small = Theme::font(11);
    const QString time = timeText();
    // The time is measured first and right-aligned 8 points from the edge; the title and preview
    // share what is left. E.g. a 300-wide row with a 40-wide time gives right = 244, and the text
    // starts at x = 31.
    const double timeW = QFontMetricsF(small).horizontalAdvance(time) + 1;
    p.setFont(small);
    p.setPen(ink(this, 0.35));
    p.drawText(QRectF(r.width() - 8 - timeW, 0, timeW, r.height()),
               Qt::AlignRight | Qt::AlignVCenter, time);
    const double right = r.width() - 8 - timeW - 8;
    double x = 8 + 14 + 9;
    p.setFont(font());
    const QFontMetrics fm = fontMetrics();
    const QString title = m_note.title(m_language);
    // The title keeps its full width only if it fits before right; otherwise it is elided, and a
    // negative width is clamped to zero.
    const double titleW = std::min<double>(fm.horizontalAdvance(title) + 1, right - x);
    p.setPen(ink(this, 0.85));
    p.drawText(QRectF(x, 0, std::max(0.0, titleW), r.height()), Qt::AlignLeft | Qt::AlignVCenter,
               fm.elidedText(title, Qt::ElideRight, int(std::max(0.0, titleW))));
    x += titleW + 9;
    const QString preview = m_note.preview();
    // The preview appears only when space remains after the title and its 9-point gap.
    if (!preview.isEmpty() && x < right) {
        p.setPen(ink(this, 0.4));
        p.drawText(QRectF(x, 0, right - x, r.height()), Qt::AlignLeft | Qt::AlignVCenter,
                   fm.elidedText(preview, Qt::ElideRight, int(right - x)));
    }
}

void NoteRow::contextMenuEvent(QContextMenuEvent* e)
{
    // Without a menu callback, the event is still accepted, so it does not travel to the parent.
    if (menu) popUpTaskMenu(menu(), this);
    e->accept();
}

// ---- NotesSection

NotesSection::NotesSection(Store& store, NotchModel& model, NotchController& controller,
                           QWidget* parent)
    : QWidget(parent)
    , m_store(store)
    , m_model(model)
    , m_controller(controller)
    , m_column(new QVBoxLayout(this))
{
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(1);

    // The editor of the open note.
    m_editor = new RowCard(11, 0.06, this);
    auto* editorRow = new QHBoxLayout(m_editor);
    editorRow->setContentsMargins(12, 8, 8, 8);
    editorRow->setSpacing(10);
    m_editorField = new GrowingTextField(8, 13, 1.0, 0.3, m_editor);
    m_editorField->setPlaceholderText(L("Заметка"));
    editorRow->addWidget(m_editorField, 1, Qt::AlignTop);
    m_check = new RoundCheckButton(m_editor);
    editorRow->addWidget(m_check, 0, Qt::AlignTop);
    // Ctrl+Return fires anywhere inside the editor card, not only in the text field.
    auto* shortcut = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Return), m_editor);
    shortcut->setContext(Qt::WidgetWithChildrenShortcut);
    connect(shortcut, &QShortcut::activated, this, &NotesSection::close);
    connect(m_check, &QAbstractButton::clicked, this, &NotesSection::close);
    connect(m_editorField, &GrowingTextField::submitted, this, &NotesSection::close);
    connect(m_editorField, &GrowingTextField::escaped, this, &NotesSection::close);
    // Each edit is written straight to the store for the note the editor is bound to; nothing is
    // written while no note is bound.
    connect(m_editorField, &GrowingTextField::edited, this, [this](const QString& text) {
        if (m_editorFor) m_store.updateNote(*m_editorFor, text);
    });
    m_editor->hide();

    auto* footer = new FooterButton(this);
    m_footer = footer;
    connect(m_footer, &QAbstractButton::clicked, this,
            [this] { m_controller.openJournal(SidebarItem::notes); });

    m_newRow = new QWidget(this);
    m_newRow->setFixedHeight(28);
    m_newRow->installEventFilter(this);
    auto* row = new QHBoxLayout(m_newRow);
    row->setContentsMargins(8, 0, 8, 0);
    row->setSpacing(9);
    row->addWidget(new PlusMark(m_newRow));
    m_field = new PanelLineField("Новая заметка", 13, 0.3, m_store.language(), m_newRow);
    row->addWidget(m_field, 1);
    connect(m_field, &QLineEdit::returnPressed, this, &NotesSection::submit);
    refresh();
}

QList<NoteRow*> NotesSection::rows() const
{
    QList<NoteRow*> out;
    for (const QUuid& id : m_order)
        if (NoteRow* r = m_rows.value(id)) out << r;
    return out;
}

QString NotesSection::footerText() const
{
    // %lld takes the count of notes beyond those shown.
    return formatL("Ещё %lld в журнале", {QString::number(m_store.notes().size() - shownNotes)});
}

void NotesSection::refresh()
{
    const Moment now = m_store.now();
    const QList<Note> sorted = m_store.sortedNotes();
    const std::optional<QUuid> editing = m_model.editingNoteID();
    QList<QUuid> order;
    QHash<QUuid, NoteRow*> rows;
    bool editorShown = false;
    // Deleting the layout items leaves their widgets alive, so the rows, editor, footer and
    // new-note row can be added again in the new order.
    while (m_column->count() > 0)
        delete m_column->takeAt(0);
    for (qsizetype i = 0; i < sorted.size() && i < shownNotes; ++i) {
        const Note& note = sorted[i];
        order << note.id;
        if (editing == note.id) {
            editorShown = true;
            // Text is loaded only when the editor switches notes or the store's text differs, so a
            // refresh while the two match leaves the field untouched.
            if (m_editorFor != note.id) {
                m_editorFor = note.id;
                m_editorField->setTextQuietly(note.text);
            } else if (m_editorField->text() != note.text) {
                // Changed elsewhere: the store's text is what shows.
                m_editorField->setTextQuietly(note.text);
            }
            m_column->addWidget(m_editor);
            continue;
        }
        // Taking reused rows out of m_rows leaves behind only the rows no longer shown, which the
        // loop below disposes of.
        NoteRow* row = m_rows.take(note.id);
        if (!row) {
            row = new NoteRow(note, m_store.language(), this);
            const QUuid id = note.id;
            connect(row, &QAbstractButton::clicked, this, [this, id] { open(id); });
            // The menu is built when it is asked for, from the store's current note; a note that
            // has since gone yields an empty menu.
            row->menu = [this, id]() -> QList<TaskMenuItem> {
                if (const std::optional<Note> n = m_store.note(id)) return rowMenu(*n);
                return {};
            };
        }
        row->setNote(note, now);
        rows.insert(note.id, row);
        m_column->addWidget(row);
    }
    for (NoteRow* gone : std::as_const(m_rows)) {
        gone->hide();
        // Hidden at once, and deleted once control returns to the event loop.
        gone->deleteLater();
    }
    m_rows = rows;
    m_order = order;
    m_editor->setVisible(editorShown);
    // Forgetting the bound note makes the next open load the store's text afresh.
    if (!editorShown) m_editorFor.reset();

    const qsizetype more = m_store.notes().size() - shownNotes;
    m_footer->setVisible(more > 0);
    if (more > 0) {
        static_cast<FooterButton*>(m_footer)->setText(footerText());
        // Added after the rows, so it sits between the list and the new-note row, left-aligned.
        m_column->addWidget(m_footer, 0, Qt::AlignLeft);
    }
    m_column->addWidget(m_newRow);
}

bool NotesSection::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == m_newRow && e->type() == QEvent::MouseButtonPress) {
        // Activating the window first lets the field take keyboard focus in a panel that was not
        // active.
        if (QWidget* w = window()) w->activateWindow();
        m_field->setFocus(Qt::MouseFocusReason);
    }
    return QWidget::eventFilter(watched, e);
}

void NotesSection::submit()
{
    const QString text = tav::Text::trimmed(m_field->text());
    // A blank note is refused; the field keeps what was typed.
    if (text.isEmpty()) return;
    const Moment now = m_store.now();
    Note note;
    note.id = tav::Uuid::make();
    note.text = text;
    note.created = now;
    note.updated = now;
    // The new note reaches the list through the store; only the field is reset here.
    m_store.editNotes([&](QList<Note>& notes) { notes.append(note); });
    m_field->clear();
    m_field->setFocus(Qt::OtherFocusReason);
}

void NotesSection::open(const QUuid& id)
{
    // The notch's editor holds one note at a time; the one open before is simply let go.
    m_store.heldNotes().hold(&m_model, id);
    m_model.setEditingNoteID(id);
    if (QWidget* w = window()) w->activateWindow();
    QPointer<GrowingTextField> field(m_editorField);
    // Focus waits one event-loop turn; the QPointer and visibility checks skip it if by then the
    // field is gone or the editor is not shown.
    QTimer::singleShot(0, this, [field] {
        if (!field || !field->isVisible()) return;
        field->setFocus(Qt::OtherFocusReason);
        field->moveCursor(QTextCursor::End);
    });
}

void NotesSection::close()
{
    m_model.setEditingNoteID(std::nullopt);
    m_store.heldNotes().release(&m_model);
    // Blank notes go without archive or undo, except one open in another editor.
    m_store.dropBlankNotes();
}

void NotesSection::copy(const QUuid& id)
{
    const std::optional<Note> note = m_store.note(id);
    if (!note) return;
    QClipboard* clipboard = QGuiApplication::clipboard();
    // Clearing first drops every format the clipboard held before the plain text is set.
    clipboard->clear();
    clipboard->setText(note->text);
}

void NotesSection::remove(const QUuid& id)
{
    m_store.deleteNote(id);
}

QList<TaskMenuItem> NotesSection::rowMenu(const Note& note)
{
    const QUuid id = note.id;
    // The actions capture only the note id, so they act on that id when chosen rather than on the
    // note as it was when the menu was built.
    return {
        TaskMenuItem::guarded(L("Изменить"), this, [id](NotesSection& s) { s.open(id); }),
        TaskMenuItem::guarded(L("Скопировать"), this, [id](NotesSection& s) { s.copy(id); }),
        TaskMenuItem::divider(),
        TaskMenuItem::guarded(
            L("Удалить"), this, [id](NotesSection& s) { s.remove(id); }, true),
    };
}
