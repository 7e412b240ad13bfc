/*
 * Builds the archive page from the store: ArchiveRows supplies the sections and rows, each row
 * becomes an ArchiveRow widget, and the row's signals are wired here to restore, open or erase
 * actions on the store. Erasing a row and clearing the archive both go through one non-blocking,
 * window-modal confirmation at a time, tracked by m_dialog, m_pending and m_confirmAll and reset
 * together in dialogClosed. Every relevant store change and every language change throws the whole
 * list away and builds it again, so row widgets never outlive one rebuild.
 */
#include "journal/ArchiveView.h"

#include "journal/core/ArchiveRows.h"
#include "kit/AppIcon.h"
#include "kit/Confirmation.h"
#include "kit/FormCard.h"
#include "kit/IconView.h"
#include "kit/LocalizedLine.h"
#include "kit/PaintedButton.h"
#include "kit/ProjectColors.h"
#include "kit/Theme.h"
#include "platform/Language.h"
#include "platform/Uuid.h"
#include "store/Store.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The small icon buttons of a row: a 13 pt icon in a 24 by 22 pt frame that takes clicks over
// its whole rectangle.
class RowIconButton : public PaintedButton {
public:
    // The opacity callback is asked on every paint; an empty callback paints at full opacity.
    RowIconButton(QString icon, Tint tint, std::function<double()> opacity, QWidget* parent)
        : PaintedButton(parent)
        , m_icon(std::move(icon))
        , m_tint(tint)
        , m_opacity(std::move(opacity))
    {
        setFixedSize(24, 22);
        setCursor(Qt::ArrowCursor);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setOpacity(m_opacity ? m_opacity() : 1.0);
        // The icon is centred in the frame rather than stretched, so a 13 pt image keeps its size
        // in the 24 by 22 frame.
        const AppIcon::Image& image = AppIcon::image(m_icon, 13);
        const QRectF target(QPointF((width() - image.side()) / 2, (height() - image.side()) / 2),
                            image.size());
        image.paint(p, target, m_tint.resolve(this));
    }

private:
    QString m_icon;
    Tint m_tint;
    std::function<double()> m_opacity;
};

} // namespace

// ---- ArchiveRow

ArchiveRow::ArchiveRow(QString title, QString detail, std::optional<QColor> dot, bool canOpen,
                       QWidget* parent)
    : QWidget(parent)
    , m_title(std::move(title))
    , m_detail(std::move(detail))
    , m_dot(dot)
    , m_canOpen(canOpen)
{
    setAttribute(Qt::WA_Hover);
    setMouseTracking(true);
    auto* row = new QHBoxLayout(this);
    // The left margin leaves room for the painted dot: 12 to its left edge, 8 for the dot itself,
    // then a 10 gap before the title.
    row->setContentsMargins(12 + 8 + 10, 5, 12, 5);
    row->setSpacing(10);
    auto* name = new TextLine(m_title);
    name->setFont(Theme::font(13));
    row->addWidget(name, 1, Qt::AlignVCenter);
    row->addSpacing(12 - 10);
    auto* detailLine = new TextLine(m_detail);
    detailLine->setFont(Theme::font(12));
    detailLine->setTint(Tint::of(Role::Secondary));
    detailLine->setElide(false);
    row->addWidget(detailLine, 0, Qt::AlignVCenter);
    // Both buttons are created without a parent; adding them to the row's layout reparents them to
    // the row.
    m_restoreButton =
        new RowIconButton(QStringLiteral("undo"), Tint::of(Role::Secondary), {}, nullptr);
    // The erase button reads eraseOpacity() at paint time, so a hover change only needs a repaint
    // of this button to dim or undim it.
    m_eraseButton = new RowIconButton(
        QStringLiteral("trash-2"), Tint::exactly(Theme::system(SystemColor::Red)),
        [this] { return eraseOpacity(); }, nullptr);
    row->addWidget(m_restoreButton, 0, Qt::AlignVCenter);
    row->addWidget(m_eraseButton, 0, Qt::AlignVCenter);
    m_restoreButton->setToolTip(L("Вернуть"));
    m_eraseButton->setToolTip(L("Удалить навсегда"));
    // Clicks only emit the row's request signals; what they do is decided by the view that
    // connects them.
    connect(m_restoreButton, &QAbstractButton::clicked, this, &ArchiveRow::restore);
    connect(m_eraseButton, &QAbstractButton::clicked, this, &ArchiveRow::erase);
    setMinimumHeight(32);
}

QAbstractButton* ArchiveRow::restoreButton() const
{
    return m_restoreButton;
}

QAbstractButton* ArchiveRow::eraseButton() const
{
    return m_eraseButton;
}

void ArchiveRow::restore()
{
    emit restoreRequested();
}

void ArchiveRow::erase()
{
    emit eraseRequested();
}

void ArchiveRow::open()
{
    if (m_canOpen) emit openRequested();
}

void ArchiveRow::setHover(bool hover)
{
    // Skips the repaint when the hover state did not actually change.
    if (m_hover == hover) return;
    m_hover = hover;
    // Only the erase button's look depends on hover, so only it is repainted.
    m_eraseButton->update();
}

void ArchiveRow::enterEvent(QEnterEvent* event)
{
    setHover(true);
    QWidget::enterEvent(event);
}

void ArchiveRow::leaveEvent(QEvent* event)
{
    setHover(false);
    QWidget::leaveEvent(event);
}

void ArchiveRow::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Only a left-button double click opens the item; the event still reaches the base class
    // either way.
    if (event->button() == Qt::LeftButton) open();
    QWidget::mouseDoubleClickEvent(event);
}

void ArchiveRow::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Rows without a project colour get a faint primary-coloured dot at 20% opacity.
    const QColor fill = m_dot ? *m_dot : Theme::color(Role::Primary, this, 0.2);
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    // The 8 pt dot is centred vertically: in a 32 pt row its top is at 16 - 4 = 12.
    p.drawEllipse(QRectF(12, height() / 2.0 - 4, 8, 8));
}

// ---- ArchiveView

ArchiveView::ArchiveView(Store& store, QWidget* parent)
    : JournalPane(parent)
    , m_store(&store)
    , m_clear(new QToolButton)
    , m_scroll(new QScrollArea)
    , m_empty(new QWidget)
{
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);

    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The viewport does not fill its background, so the page's own background shows through.
    m_scroll->viewport()->setAutoFillBackground(false);
    // The scroll area and the empty state share the stack; rebuild shows exactly one of them.
    stack->addWidget(m_scroll);

    // The empty state: the archive icon and title over the description, in the middle.
    auto* empty = new QVBoxLayout(m_empty);
    empty->setSpacing(8);
    empty->addStretch(1);
    auto* head = new QHBoxLayout;
    head->setSpacing(8);
    head->addStretch(1);
    auto* icon = new IconView(QStringLiteral("archive"), 18);
    icon->setTint(Tint::of(Role::Secondary));
    head->addWidget(icon, 0, Qt::AlignVCenter);
    // LocalizedLine is given the untranslated key and the language, so it retranslates itself.
    auto* emptyTitle = new LocalizedLine("В архиве пусто", m_store->language());
    emptyTitle->setFont(Theme::font(17, QFont::DemiBold));
    emptyTitle->setElide(false);
    head->addWidget(emptyTitle, 0, Qt::AlignVCenter);
    head->addStretch(1);
    empty->addLayout(head);
    auto* description =
        new LocalizedLine("Сюда попадает всё удалённое. Удалить окончательно можно только отсюда.",
                          m_store->language());
    description->setTint(Tint::of(Role::Secondary));
    description->setFont(Theme::font(13));
    description->setElide(false);
    description->setAlignment(Qt::AlignCenter);
    empty->addWidget(description, 0, Qt::AlignHCenter);
    empty->addStretch(1);
    stack->addWidget(m_empty);

    m_clear->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_clear->setAutoRaise(true);
    m_clear->setIcon(QIcon(AppIcon::image(QStringLiteral("trash-2"), 15)
                               .pixmap(Theme::system(SystemColor::Red), devicePixelRatioF())));
    // Red while it can be used; the disabled look is the style's own.
    QPalette pal = m_clear->palette();
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
        pal.setColor(group, QPalette::ButtonText, Theme::system(SystemColor::Red));
    m_clear->setPalette(pal);
    connect(m_clear, &QToolButton::clicked, this, &ArchiveView::requestClear);

    // Only the store fields the archive page displays trigger a rebuild; other changes leave the
    // list alone.
    connect(&store, &Store::changed, this, [this](Store::Fields fields) {
        constexpr auto shown = Store::Field::archive | Store::Field::projects |
                               Store::Field::entries | Store::Field::tasks | Store::Field::notes |
                               Store::Field::expenses;
        if (fields & shown) rebuild();
    });
    connect(&store.language(), &AppLanguage::changed, this, &ArchiveView::retranslate);
    // The first retranslate also performs the first rebuild, so the list is filled on
    // construction.
    retranslate();
}

QString ArchiveView::title() const
{
    return L("Архив");
}

QString ArchiveView::subtitle() const
{
    // The store is a QPointer; once it is gone the count is taken as 0 and the subtitle is empty.
    const int count = m_store ? m_store->archiveCount() : 0;
    return count > 0 ? formatL("%lld", {QString::number(count)}) : QString();
}

QList<QWidget*> ArchiveView::toolbarWidgets() const
{
    return {m_clear};
}

QList<ArchiveView::Section> ArchiveView::sections() const
{
    return m_sections;
}

QList<ArchiveRow*> ArchiveView::rows() const
{
    QList<ArchiveRow*> out;
    for (const Section& s : m_sections)
        out += s.rows;
    return out;
}

bool ArchiveView::showsEmptyState() const
{
    // isHidden reads the widget's own flag, so the answer is right even while the page itself is
    // not on screen.
    return !m_empty->isHidden();
}

ArchiveView::Confirmation ArchiveView::eraseConfirmation(const QString& rowTitle)
{
    // The row's title leads the message, e.g. "Invoice" becomes "Invoice. " followed by the
    // irreversible-action warning.
    return {L("Удалить навсегда?"), rowTitle + QStringLiteral(". ") + L("Это нельзя отменить."),
            L("Удалить навсегда")};
}

ArchiveView::Confirmation ArchiveView::clearConfirmation()
{
    return {L("Очистить архив?"), L("Всё удалённое исчезнет. Это нельзя отменить."),
            L("Удалить навсегда")};
}

QAbstractButton* ArchiveView::confirmButton() const
{
    // m_dialogConfirm is a raw pointer into a box that deletes itself on close, so it is only
    // handed out while the QPointer m_dialog still holds the box.
    return m_dialog ? m_dialogConfirm : nullptr;
}

void ArchiveView::requestClear()
{
    // Does nothing without a store, while the clear button is disabled, or while any confirmation
    // is already open.
    if (!m_store || !m_clear->isEnabled() || m_dialog) return;
    m_confirmAll = true;
    // The store is held by QPointer because the confirmation answers later, when the store may
    // already be gone.
    QPointer<Store> store = m_store;
    showConfirmation(clearConfirmation(), [store] {
        if (store) store->eraseArchive();
    });
}

void ArchiveView::requestErase(const QString& title, std::function<void()> action)
{
    // A second erase request while a confirmation is open is dropped, not queued.
    if (m_dialog) return;
    m_pending = Erase{tav::Uuid::make(), title, std::move(action)};
    // The action is read from m_pending when the box answers, not captured here.
    showConfirmation(eraseConfirmation(title), [this] {
        if (m_pending && m_pending->action) m_pending->action();
    });
}

void ArchiveView::showConfirmation(const Confirmation& c, std::function<void()> onConfirm)
{
    // The message quotes the user's own title: the box never reads it as markup.
    auto* box = new DestructiveConfirmation(c.title, c.message, c.button, this);
    // The box deletes itself once closed, which also clears the QPointer m_dialog.
    box->setAttribute(Qt::WA_DeleteOnClose);
    // open() returns at once; the answer arrives through finished.
    box->setWindowModality(Qt::WindowModal);
    m_dialogConfirm = box->confirmButton();
    m_dialog = box;
    connect(box, &QDialog::finished, this, [this, box, onConfirm] {
        // Only the destructive button counts as a yes; Escape, closing the window or the other
        // button all end without running the action.
        const bool confirmed = box->clickedButton() == m_dialogConfirm;
        // The action runs before dialogClosed so m_pending is still set when the erase callback
        // reads it.
        if (confirmed) onConfirm();
        dialogClosed();
    });
    box->open();
}

void ArchiveView::dialogClosed()
{
    // Resets every piece of confirmation state together so the next request starts clean.
    m_pending.reset();
    m_confirmAll = false;
    m_dialog = nullptr;
    m_dialogConfirm = nullptr;
}

void ArchiveView::rebuild()
{
    // Section bookkeeping is cleared first, as its row pointers belong to the widget about to be
    // dropped.
    m_sections.clear();
    if (QWidget* old = m_scroll->takeWidget()) {
        // A row's own button may be running this rebuild: the old rows go once it returns.
        old->hide();
        old->deleteLater();
    }
    Store* store = m_store;
    const bool empty = !store || store->archiveCount() == 0;
    m_scroll->setVisible(!empty);
    m_empty->setVisible(empty);
    // The clear button is enabled only when the archive holds something besides archived projects:
    // with a count of 5 and 2 archived projects it is enabled, with 2 and 2 it is not.
    m_clear->setEnabled(store && store->archiveCount() != store->archivedProjects().size());
    // The header is told to refresh before the early return, so the subtitle also empties when the
    // archive does.
    emit headerChanged();
    if (empty) return;

    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(20, 12, 20, 20);
    column->setSpacing(6);
    for (const ArchiveRows::Section& section : ArchiveRows::sections(*store, store->language()))
        addSection(column, section);
    // The trailing stretch keeps the cards at the top when they are shorter than the view.
    column->addStretch(1);
    m_scroll->setWidget(content);
}

void ArchiveView::addSection(QVBoxLayout* column, const ArchiveRows::Section& rows)
{
    // The section title is stored already translated, while the header widget keeps the key and
    // follows language changes itself.
    Section section{L(rows.key), {}};
    auto* header = new LocalizedLine(rows.key, m_store->language());
    header->setFont(Theme::font(11, QFont::DemiBold));
    header->setTint(Tint::of(Role::Secondary));
    header->setContentsMargins(12, 10, 0, 2);
    column->addWidget(header);
    auto* card = new FormCard;
    for (qsizetype i = 0; i < rows.rows.size(); ++i) {
        // Separators go only between rows, never above the first.
        if (i > 0) card->addLine();
        ArchiveRow* row = makeRow(rows.rows[i]);
        card->addRow(row);
        section.rows.append(row);
    }
    column->addWidget(card);
    m_sections.append(section);
}

ArchiveRow* ArchiveView::makeRow(const ArchiveRows::Row& row)
{
    QPointer<Store> store = m_store;
    auto* widget = new ArchiveRow(row.title, row.detail,
                                  row.dot ? std::optional<QColor>(ProjectColorGui::color(*row.dot))
                                          : std::nullopt,
                                  row.canOpen());
    connect(widget, &ArchiveRow::openRequested, this,
            [this, id = row.id] { emit pageRequested(SidebarItem::forProject(id)); });
    // The row description is captured by copy, so the lambda stays valid after ArchiveRows'
    // sections are gone.
    connect(widget, &ArchiveRow::restoreRequested, this, [store, row] {
        if (store) ArchiveRows::restore(*store, row);
    });
    // Erasing is not done here: the store action is wrapped and run only if the confirmation is
    // accepted.
    connect(widget, &ArchiveRow::eraseRequested, this, [this, store, row] {
        requestErase(row.title, [store, row] {
            if (store) ArchiveRows::erase(*store, row);
        });
    });
    return widget;
}

void ArchiveView::retranslate()
{
    m_clear->setText(L("Очистить архив"));
    // Row titles and details come from ArchiveRows in the current language, so a language change
    // needs a full rebuild.
    rebuild();
}
