#include "journal/ArchiveView.h"

#include "kit/AppIcon.h"
#include "kit/Confirmation.h"
#include "kit/FormCard.h"
#include "kit/ProjectColors.h"
#include "kit/Theme.h"
#include "kit/Views.h"
#include "model/Fmt.h"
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
#include <algorithm>

namespace {

// The small icon buttons of a row: a 13 pt icon in a 24 by 22 pt frame that takes clicks over
// its whole rectangle.
class RowIconButton : public PaintedButton {
public:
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

QString projectTitle(const Project& p)
{
    return p.emoji ? *p.emoji + u' ' + p.name : p.name;
}

std::optional<QColor> colorOf(const Store& store, std::optional<QUuid> projectID)
{
    const std::optional<Project> p = store.project(projectID);
    if (!p) return std::nullopt;
    return ProjectColorGui::color(p->color);
}

// Every item with the id leaves the list.
template <typename T> void dropItems(QList<ArchiveItem<T>>& list, const QUuid& id)
{
    list.removeIf([&](const ArchiveItem<T>& a) { return a.item.id == id; });
}

} // namespace

// ---- ArchiveRow

ArchiveRow::ArchiveRow(QString title, QString detail, std::optional<QColor> dot,
                       std::function<void()> open, std::function<void()> restore,
                       std::function<void()> erase, QWidget* parent)
    : QWidget(parent)
    , m_title(std::move(title))
    , m_detail(std::move(detail))
    , m_dot(dot)
    , m_open(std::move(open))
    , m_restore(std::move(restore))
    , m_erase(std::move(erase))
{
    setAttribute(Qt::WA_Hover);
    setMouseTracking(true);
    auto* row = new QHBoxLayout(this);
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
    m_restoreButton =
        new RowIconButton(QStringLiteral("undo"), Tint::of(Role::Secondary), {}, nullptr);
    m_eraseButton = new RowIconButton(
        QStringLiteral("trash-2"), Tint::exactly(Theme::system(SystemColor::Red)),
        [this] { return eraseOpacity(); }, nullptr);
    row->addWidget(m_restoreButton, 0, Qt::AlignVCenter);
    row->addWidget(m_eraseButton, 0, Qt::AlignVCenter);
    m_restoreButton->setToolTip(L("Вернуть"));
    m_eraseButton->setToolTip(L("Удалить навсегда"));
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
    if (m_restore) m_restore();
}

void ArchiveRow::erase()
{
    if (m_erase) m_erase();
}

void ArchiveRow::open()
{
    if (m_open) m_open();
}

void ArchiveRow::setHover(bool hover)
{
    if (m_hover == hover) return;
    m_hover = hover;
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
    if (event->button() == Qt::LeftButton) open();
    QWidget::mouseDoubleClickEvent(event);
}

void ArchiveRow::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor fill = m_dot ? *m_dot : Theme::color(Role::Primary, this, 0.2);
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawEllipse(QRectF(12, height() / 2.0 - 4, 8, 8));
}

// ---- ArchiveView

ArchiveView::ArchiveView(Store& store, std::function<void(SidebarItem)> openPage, QWidget* parent)
    : JournalPane(parent)
    , m_store(&store)
    , m_openPage(std::move(openPage))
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
    m_scroll->viewport()->setAutoFillBackground(false);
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
    auto* emptyTitle = new LocalizedLine("В архиве пусто");
    emptyTitle->setFont(Theme::font(17, QFont::DemiBold));
    emptyTitle->setElide(false);
    head->addWidget(emptyTitle, 0, Qt::AlignVCenter);
    head->addStretch(1);
    empty->addLayout(head);
    auto* description =
        new LocalizedLine("Сюда попадает всё удалённое. Удалить окончательно можно только отсюда.");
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

    connect(&store, &Store::changed, this, [this](Store::Fields fields) {
        constexpr auto shown = Store::Field::archive | Store::Field::projects |
                               Store::Field::entries | Store::Field::tasks | Store::Field::notes |
                               Store::Field::expenses;
        if (fields & shown) rebuild();
    });
    connect(&AppLanguage::shared(), &AppLanguage::changed, this, &ArchiveView::retranslate);
    retranslate();
}

QString ArchiveView::title() const
{
    return L("Архив");
}

QString ArchiveView::subtitle() const
{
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
    return !m_empty->isHidden();
}

QString ArchiveView::dateText(double secondsSince1970)
{
    const Moment m(secondsSince1970);
    return Fmt::formatter(AppLanguage::shared(), QString(), QStringLiteral("dMMM")).format(m) +
           QStringLiteral(", ") + Fmt::time(AppLanguage::shared(), m);
}

ArchiveView::Confirmation ArchiveView::eraseConfirmation(const QString& rowTitle)
{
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
    return m_dialog ? m_dialogConfirm : nullptr;
}

void ArchiveView::requestClear()
{
    if (!m_store || !m_clear->isEnabled() || m_dialog) return;
    m_confirmAll = true;
    QPointer<Store> store = m_store;
    showConfirmation(clearConfirmation(), [store] {
        if (store) store->eraseArchive();
    });
}

void ArchiveView::requestErase(const QString& title, std::function<void()> action)
{
    if (m_dialog) return;
    m_pending = Erase{tav::Uuid::make(), title, std::move(action)};
    showConfirmation(eraseConfirmation(title), [this] {
        if (m_pending && m_pending->action) m_pending->action();
    });
}

void ArchiveView::showConfirmation(const Confirmation& c, std::function<void()> onConfirm)
{
    // The message quotes the user's own title: the box never reads it as markup.
    auto* box = new DestructiveConfirmation(c.title, c.message, c.button, this);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::WindowModal);
    m_dialogConfirm = box->confirmButton();
    m_dialog = box;
    connect(box, &QDialog::finished, this, [this, box, onConfirm] {
        const bool confirmed = box->clickedButton() == m_dialogConfirm;
        if (confirmed) onConfirm();
        dialogClosed();
    });
    box->open();
}

void ArchiveView::dialogClosed()
{
    m_pending.reset();
    m_confirmAll = false;
    m_dialog = nullptr;
    m_dialogConfirm = nullptr;
}

void ArchiveView::rebuild()
{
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
    m_clear->setEnabled(store && store->archiveCount() != store->archivedProjects().size());
    emit headerChanged();
    if (empty) return;

    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(20, 12, 20, 20);
    column->setSpacing(6);
    QPointer<Store> weak(store);
    QPointer<ArchiveView> self(this);

    struct RowSpec {
        QString title;
        QString detail;
        std::optional<QColor> dot;
        std::function<void()> open;
        std::function<void()> restore;
        std::function<void()> erase;
    };
    auto addSection = [&](const char* key, const QList<RowSpec>& specs) {
        if (specs.isEmpty()) return;
        Section section{L(key), {}};
        auto* header = new LocalizedLine(key);
        header->setFont(Theme::font(11, QFont::DemiBold));
        header->setTint(Tint::of(Role::Secondary));
        header->setContentsMargins(12, 10, 0, 2);
        column->addWidget(header);
        auto* card = new FormCard;
        for (qsizetype i = 0; i < specs.size(); ++i) {
            const RowSpec& s = specs[i];
            if (i > 0) card->addLine();
            const QString title = s.title;
            const std::function<void()> erase = s.erase;
            auto* row =
                new ArchiveRow(s.title, s.detail, s.dot, s.open, s.restore, [self, title, erase] {
                    if (self) self->requestErase(title, erase);
                });
            card->addRow(row);
            section.rows.append(row);
        }
        column->addWidget(card);
        m_sections.append(section);
    };

    const ArchiveBox& box = store->archive();

    QList<RowSpec> projects;
    for (const Project& p : store->archivedProjects()) {
        const QUuid id = p.id;
        projects.append({projectTitle(p), p.archivedAt ? dateText(p.archivedAt->secs) : QString(),
                         ProjectColorGui::color(p.color),
                         [self, id] {
                             if (self && self->m_openPage)
                                 self->m_openPage(SidebarItem::forProject(id));
                         },
                         [weak, id] {
                             if (weak) weak->setArchived(false, id);
                         },
                         [weak, id] {
                             if (weak) weak->eraseProject(id);
                         }});
    }
    for (const DeletedProject& d : box.projects) {
        const QUuid id = d.project.id;
        projects.append({projectTitle(d.project),
                         dateText(d.deletedAt.secs),
                         ProjectColorGui::color(d.project.color),
                         {},
                         [weak, id] {
                             if (weak) weak->restoreProject(id, std::nullopt);
                         },
                         [weak, id] {
                             if (weak) weak->eraseProject(id);
                         }});
    }
    addSection("Проекты", projects);

    QList<RowSpec> entries;
    for (const ArchiveItem<Entry>& a : box.entries) {
        const Entry& e = a.item;
        const QUuid id = e.id;
        const double net =
            std::max(0.0, (e.end.value_or(a.deletedAt) - e.start) - e.paused(a.deletedAt));
        entries.append({e.title.isEmpty() ? store->name(e.projectID) : e.title,
                        Fmt::short_(AppLanguage::shared(), net) + QStringLiteral(", ") +
                            dateText(a.deletedAt.secs),
                        colorOf(*store, e.projectID),
                        {},
                        [weak, id] {
                            if (weak) weak->restoreEntry(id);
                        },
                        [weak, id] {
                            if (weak) weak->eraseEntry(id);
                        }});
    }
    addSection("Записи", entries);

    QList<RowSpec> expenses;
    for (const ArchiveItem<Expense>& a : box.expenses) {
        const Expense& x = a.item;
        const QUuid id = x.id;
        expenses.append(
            {x.title.isEmpty() ? store->name(x.projectID) : x.title,
             Fmt::money(AppLanguage::shared(), Fmt::currency(store->defaults()), x.amount) +
                 QStringLiteral(", ") + dateText(a.deletedAt.secs),
             colorOf(*store, x.projectID),
             {},
             [weak, id] {
                 if (weak) weak->restoreExpense(id);
             },
             [weak, id] {
                 if (weak) weak->editArchive([&](ArchiveBox& b) { dropItems(b.expenses, id); });
             }});
    }
    addSection("Расходы", expenses);

    QList<RowSpec> tasks;
    for (const ArchiveItem<TodoTask>& a : box.tasks) {
        const TodoTask& t = a.item;
        const QUuid id = t.id;
        tasks.append({t.emoji ? *t.emoji + u' ' + t.title : t.title,
                      dateText(a.deletedAt.secs),
                      colorOf(*store, t.projectID),
                      {},
                      [weak, id] {
                          if (weak) weak->restoreTask(id);
                      },
                      [weak, id] {
                          if (weak)
                              weak->editArchive([&](ArchiveBox& b) { dropItems(b.tasks, id); });
                      }});
    }
    addSection("Задачи", tasks);

    QList<RowSpec> notes;
    for (const ArchiveItem<Note>& a : box.notes) {
        const QUuid id = a.item.id;
        notes.append({a.item.title(AppLanguage::shared()),
                      dateText(a.deletedAt.secs),
                      std::nullopt,
                      {},
                      [weak, id] {
                          if (weak) weak->restoreNote(id);
                      },
                      [weak, id] {
                          if (weak)
                              weak->editArchive([&](ArchiveBox& b) { dropItems(b.notes, id); });
                      }});
    }
    addSection("Заметки", notes);

    column->addStretch(1);
    m_scroll->setWidget(content);
}

void ArchiveView::retranslate()
{
    m_clear->setText(L("Очистить архив"));
    rebuild();
}
