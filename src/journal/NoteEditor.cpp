/*
 * Edits one stored note as a title field and a body field, and saves their joined text back to the
 * store whenever either field's text changes. The constructor reads the note, splits it at its
 * first line feed and fills both fields. Only after filling does it connect textChanged to save,
 * so loading a note never writes it. The store's notes changes refresh the time line, and the
 * title's document changes and resizes refit the title's height. Return or Enter in the title
 * moves focus to the body rather than reaching the field.
 */
#include "journal/NoteEditor.h"

#include "kit/TextLine.h"
#include "kit/Theme.h"
#include "model/Fmt.h"
#include "platform/Language.h"
#include "store/Store.h"

#include <QAbstractTextDocumentLayout>
#include <QKeyEvent>
#include <QSignalBlocker>
#include <QTextBlock>
#include <QTextLayout>
#include <QTimer>
#include <QVBoxLayout>

// For example, "Buy\nmilk\neggs" splits into the title "Buy" and the body "milk\neggs". Text
// without any line feed is all title, with an empty body.
NoteEditor::Parts NoteEditor::split(const QString& text)
{
    const qsizetype lf = text.indexOf(QLatin1Char('\n'));
    if (lf < 0) return {text, QString()};
    return {text.left(lf), text.mid(lf + 1)};
}

QString NoteEditor::join(const QString& title, const QString& body)
{
    // A title-only note keeps no trailing line feed. For example, "Buy" with an empty body joins
    // to "Buy", and split gives the same two parts back.
    return body.isEmpty() ? title : title + QLatin1Char('\n') + body;
}

namespace {

// A text input without frame or background of its own.
void makePlain(QPlainTextEdit* edit, double size, QFont::Weight weight)
{
    edit->setFrameShape(QFrame::NoFrame);
    edit->setFont(Theme::font(size, weight));
    edit->viewport()->setAutoFillBackground(false);
    edit->setAutoFillBackground(false);
    edit->document()->setDocumentMargin(0);
}

} // namespace

NoteEditor::NoteEditor(Store& store, const QUuid& id, bool focusTitle, QWidget* parent)
    : QWidget(parent)
    , m_store(&store)
    , m_id(id)
    , m_time(new TextLine)
    , m_title(new QPlainTextEdit)
    , m_body(new QPlainTextEdit)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(32, 14, 32, 20);
    column->setSpacing(10);
    m_time->setFont(Theme::font(10));
    m_time->setTint(Tint::of(Role::Secondary));
    m_time->setAlignment(Qt::AlignCenter);
    column->addWidget(m_time);

    makePlain(m_title, 26, QFont::Bold);
    m_title->setPlaceholderText(L("Заголовок"));
    m_title->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    m_title->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_title->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_title->setTabChangesFocus(true);
    m_title->installEventFilter(this);
    column->addWidget(m_title);

    makePlain(m_body, 15, QFont::Normal);
    auto* bodyRow = new QHBoxLayout;
    // The body reaches 5 pt beyond the column's edges on both sides.
    bodyRow->setContentsMargins(-5, 0, -5, 0);
    bodyRow->addWidget(m_body);
    column->addLayout(bodyRow, 1);

    // Filling: the fields change from empty, but that is no edit of the user's.
    const std::optional<Note> note = store.note(id);
    const QString full = note ? note->text : QString();
    const Parts parts = split(full);
    {
        const QSignalBlocker quietTitle(m_title);
        const QSignalBlocker quietBody(m_body);
        const QSignalBlocker quietTitleDoc(m_title->document());
        const QSignalBlocker quietBodyDoc(m_body->document());
        m_title->setPlainText(parts.title);
        m_body->setPlainText(parts.body);
    }
    connect(m_title, &QPlainTextEdit::textChanged, this, &NoteEditor::save);
    connect(m_body, &QPlainTextEdit::textChanged, this, &NoteEditor::save);
    connect(m_title->document(), &QTextDocument::contentsChanged, this, &NoteEditor::fitTitle);
    connect(&store, &Store::changed, this, [this](Store::Fields f) {
        if (f & Store::Field::notes) refreshTime();
    });
    refreshTime();
    fitTitle();
    // Focus goes to the title when asked for, or when the note is empty or missing. It is deferred
    // to the next event-loop turn, and the QPointer skips it if the field is gone by then.
    if (focusTitle || full.isEmpty()) {
        QTimer::singleShot(0, m_title, [title = QPointer(m_title)] {
            if (title) title->setFocus(Qt::OtherFocusReason);
        });
    }
}

void NoteEditor::save()
{
    // The store is held through a QPointer, so once the store is destroyed, edits are no longer
    // saved.
    if (!m_store) return;
    m_store->updateNote(m_id, join(m_title->toPlainText(), m_body->toPlainText()));
}

void NoteEditor::refreshTime()
{
    // With no store, or no note of this id, the time line hides instead of showing a stale time.
    const std::optional<Note> note = m_store ? m_store->note(m_id) : std::nullopt;
    m_time->setVisible(bool(note));
    if (note) m_time->setText(Fmt::noteFull(m_store->language(), note->updated));
}

void NoteEditor::fitTitle()
{
    // The title grows downwards with its text instead of scrolling. A block the field has not
    // laid out at its present width yet is laid out now, so its lines are counted as they show.
    const QFontMetrics fm(m_title->font());
    QAbstractTextDocumentLayout* layout = m_title->document()->documentLayout();
    int lines = 0;
    for (QTextBlock b = m_title->document()->begin(); b.isValid(); b = b.next()) {
        layout->blockBoundingRect(b);
        // A block with no laid-out lines still counts as one, so an empty title keeps one line's
        // height.
        lines += b.layout() && b.layout()->lineCount() > 0 ? b.layout()->lineCount() : 1;
    }
    // For example, two wrapped lines at a line spacing of 31 give 2 × 31 + 8 = 70.
    m_title->setFixedHeight(std::max(1, lines) * fm.lineSpacing() + 8);
}

bool NoteEditor::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_title && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Returning true keeps the key from the field, so pressing Return or Enter never puts a
        // line feed into the title.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            m_body->setFocus(Qt::OtherFocusReason);
            return true;
        }
    }
    // The field lays its text out at a new width only after this filter has seen the resize.
    if (watched == m_title && event->type() == QEvent::Resize)
        QMetaObject::invokeMethod(this, &NoteEditor::fitTitle, Qt::QueuedConnection);
    return QWidget::eventFilter(watched, event);
}
