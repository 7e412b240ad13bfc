#include "journal/JournalView.h"

#include "journal/DayCalendarPage.h"
#include "journal/EntriesModel.h"
#include "journal/EntriesPage.h"
#include "journal/EntryDelegate.h"
#include "journal/EntryEditor.h"
#include "journal/JournalNav.h"
#include "journal/SplitEntrySheet.h"
#include "journal/TasksPage.h"
#include "kit/AppIcon.h"
#include "kit/EmojiPixmap.h"
#include "kit/ProjectColors.h"
#include "kit/StoreBound.h"
#include "kit/TextLine.h"
#include "kit/UndoBar.h"
#include "model/Fmt.h"
#include "platform/Defaults.h"
#include "platform/Language.h"
#include "platform/Settings.h"
#include "store/Store.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QImage>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QSplitter>
#include <QStackedLayout>
#include <QStyledItemDelegate>

namespace {

constexpr int kTagRole = Qt::UserRole + 1;
// Rows that are not pages: the section header and the new-project button.
constexpr int kKindRole = Qt::UserRole + 2;
// A project's emoji, shown before its name.
constexpr int kEmojiRole = Qt::UserRole + 3;
enum RowKind { pageRow, sectionRow, newProjectRow, spacerRow };

struct FixedRow {
    const char* title;
    const char* icon;
    SidebarItem::Case tag;
};

// The sidebar's pages above the projects.
constexpr FixedRow kTopRows[] = {{"Журнал", "list", SidebarItem::journal},
                                 {"Задачи", "list-checks", SidebarItem::tasks},
                                 {"Заметки", "sticky-note", SidebarItem::notes},
                                 {"Отчёт", "chart-column", SidebarItem::report}};
// The drawings of the sidebar's other rows, and the entries page's toolbar's.
constexpr const char* kOtherIcons[] = {"plus", "archive", "settings", "upload"};
constexpr double kIconSize = 15;

// Loads the font and draws, once, the characters titles, names and times are mostly written
// with (ASCII, Cyrillic, dashes), so that their glyphs are rendered and kept by the font.
void warmUpFont(const QFont& font)
{
    QString text;
    for (char16_t c = 0x20; c < 0x7F; ++c)
        text += QChar(c);
    for (char16_t c = 0x0401; c <= 0x0451; ++c)
        text += QChar(c);
    text += QStringLiteral("\u2013\u2014\u2026\u00A0");
    EmojiPixmap::ascent(font);
    const QFontMetrics metrics(font);
    QImage canvas(metrics.horizontalAdvance(text) + 8, metrics.height() + 4, QImage::Format_RGB32);
    canvas.fill(Qt::white);
    QPainter p(&canvas);
    p.setFont(font);
    p.setPen(Qt::black);
    p.drawText(QPointF(2, 2 + metrics.ascent()), text);
}

QIcon iconOf(const QString& name, const QWidget* w)
{
    QIcon icon;
    const AppIcon::Image& image = AppIcon::image(name, kIconSize);
    icon.addPixmap(image.pixmap(Theme::color(Role::Secondary, w), 2.0));
    // On the selected row the icon takes the selected text's colour, as its title does.
    icon.addPixmap(image.pixmap(Theme::color(Role::SelectedPrimary, w), 2.0), QIcon::Selected);
    return icon;
}

QIcon dotOf(const QColor& colour)
{
    QPixmap pm(36, 36);
    pm.setDevicePixelRatio(2.0);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawEllipse(QRectF(4.5, 4.5, 9, 9));
    return QIcon(pm);
}

// The sidebar's rows as the style draws them, but a project's emoji is drawn from its picture
// (EmojiPixmap) before the name: as text it would be looked for through every fallback font.
class SidebarDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* p, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override
    {
        const QString emoji = index.data(kEmojiRole).toString();
        if (emoji.isEmpty()) {
            QStyledItemDelegate::paint(p, option, index);
            return;
        }
        QStyleOptionViewItem row = option;
        initStyleOption(&row, index);
        const QWidget* w = row.widget;
        const QStyle* style = w ? w->style() : QApplication::style();
        // Where the style puts the text, less the margin it keeps inside.
        const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, w) + 1;
        const QRect text = style->subElementRect(QStyle::SE_ItemViewItemText, &row, w)
                               .adjusted(margin, 0, -margin, 0);
        const QString name = row.text;
        row.text.clear();
        style->drawControl(QStyle::CE_ItemViewItem, &row, p, w);

        p->save();
        const QPalette::ColorGroup group = !(row.state & QStyle::State_Enabled) ? QPalette::Disabled
                                           : (row.state & QStyle::State_Active)
                                               ? QPalette::Normal
                                               : QPalette::Inactive;
        p->setPen(row.palette.color(group, (row.state & QStyle::State_Selected)
                                               ? QPalette::HighlightedText
                                               : QPalette::Text));
        p->setFont(row.font);
        const QFontMetricsF metrics(row.font);
        const QPixmap& picture =
            EmojiPixmap::get(emoji, row.font, p->device()->devicePixelRatioF(), p->pen().color());
        const double baseline =
            text.top() + (text.height() - metrics.height()) / 2 + metrics.ascent();
        p->drawPixmap(QPointF(text.left(), baseline - EmojiPixmap::ascent(row.font)), picture);
        const int left =
            text.left() + int(std::lround(picture.deviceIndependentSize().width() +
                                          metrics.horizontalAdvance(QLatin1Char(' '))));
        const QRect rest(left, text.top(), std::max(0, text.right() + 1 - left), text.height());
        p->drawText(rest, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                    QFontMetrics(row.font).elidedText(name, Qt::ElideRight, rest.width()));
        p->restore();
    }
};

} // namespace

QString JournalView::titleFor(const std::optional<SidebarItem>& item,
                              const QList<Project>& projects)
{
    switch (item.value_or(SidebarItem::journal).value()) {
    case SidebarItem::journal:
        return L("Журнал");
    case SidebarItem::tasks:
        return L("Задачи");
    case SidebarItem::notes:
        return L("Заметки");
    case SidebarItem::report:
        return L("Отчёт");
    case SidebarItem::settings:
        return L("Настройки");
    case SidebarItem::archive:
        return L("Архив");
    case SidebarItem::project:
        for (const Project& p : projects)
            if (p.id == item->projectId()) return p.emoji ? *p.emoji + u' ' + p.name : p.name;
        return L("Проект");
    }
    return L("Журнал");
}

void JournalView::warmUp(Store& store)
{
    const AppLanguage& language = store.language();
    const Moment now = store.now();
    QList<QFont> fonts = EntryDelegate::rowFonts();
    // The application's, the header's title, the sidebar's section, the list's empty state.
    fonts << QApplication::font() << Theme::font(17, QFont::DemiBold)
          << Theme::font(11, QFont::DemiBold) << Theme::font(18, QFont::DemiBold);
    for (const QFont& font : std::as_const(fonts))
        warmUpFont(font);
    // Kept for the life of the program: the font cache lets go of the engines no font refers
    // to, and the first open would load them again.
    static QList<QFont> kept;
    kept = fonts;
    // A day title of this year and one of an earlier year, and a time.
    constexpr double day = 24 * 3600.0;
    Fmt::dayTitle(language, now - 3 * day, now);
    Fmt::dayTitle(language, now - 400 * day, now);
    Fmt::time(language, now);
    QStringList icons;
    for (const FixedRow& r : kTopRows)
        icons << QString::fromLatin1(r.icon);
    for (const char* name : kOtherIcons)
        icons << QString::fromLatin1(name);
    for (const QString& name : std::as_const(icons))
        AppIcon::image(name, kIconSize).render(Qt::black, 2.0);
    if (JournalMode::stored(store.defaults()).value == JournalMode::list)
        EntriesModel::prepare(store);
}

EntrySheets JournalView::standardSheets(Store& store, QWidget* host)
{
    // The sheets may be asked for after the store or the host went (a page deleted later).
    QPointer<Store> s(&store);
    QPointer<QWidget> h(host);
    EntrySheets sheets;
    sheets.edit = [s, h](const Entry& entry, bool isNew, bool focusNote) {
        if (s && h) EntryEditor::present(*s, entry, isNew, focusNote, h->window());
    };
    sheets.split = [s, h](const Entry& entry) {
        if (s && h) SplitEntrySheet::present(*s, entry, h->window());
    };
    return sheets;
}

JournalView::JournalView(Store& store, Defaults& defaults, JournalNav& nav, QWidget* parent)
    : QWidget(parent)
    , m_store(store)
    , m_defaults(defaults)
    , m_nav(nav)
    , m_sheets(standardSheets(store, this))
{
    auto* box = new QHBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    m_split = new QSplitter(Qt::Horizontal);
    m_split->setChildrenCollapsible(false);
    box->addWidget(m_split);
    m_split->addWidget(buildSidebar());
    m_split->addWidget(buildDetail());
    m_split->setStretchFactor(1, 1);
    m_split->setSizes({sidebarIdeal, 730});

    m_undo = StoreBound::undoBar(UndoBar::Style::window, store, this);
    addStandardPages();
    connectSidebar();
    follow();

    // The rows' icons and dimmed titles are coloured when they are made: made again in a new
    // theme.
    Theme::follow(m_sidebar, [this] { rebuildSidebar(); });
    showPage();
    setMinimumSize(720, 460);
    // An offer made before the view existed shows at once, where a later one would.
    placeUndoBar();
}

QWidget* JournalView::buildSidebar()
{
    m_sidebar = new QListWidget;
    m_sidebar->setMinimumWidth(sidebarMin);
    m_sidebar->setMaximumWidth(sidebarMax);
    m_sidebar->setFrameShape(QFrame::NoFrame);
    m_sidebar->setIconSize(QSize(18, 18));
    m_sidebar->setSelectionMode(QAbstractItemView::SingleSelection);
    m_sidebar->setContextMenuPolicy(Qt::CustomContextMenu);
    m_sidebar->setSpacing(1);
    m_sidebar->setAutoFillBackground(true);
    // The sidebar lies on the window's colour, the page on the list's, in either theme.
    Theme::derivePalette(
        m_sidebar, [](QPalette& p) { p.setColor(QPalette::Base, p.color(QPalette::Window)); });
    m_sidebar->setItemDelegate(new SidebarDelegate(m_sidebar));
    return m_sidebar;
}

// The page's side: its title and subtitle over the page, with the page's own tools at the right.
QWidget* JournalView::buildDetail()
{
    m_detail = new QWidget;
    auto* detail = new QVBoxLayout(m_detail);
    detail->setContentsMargins(0, 0, 0, 0);
    detail->setSpacing(0);
    detail->addWidget(buildHeader());
    m_paneHolder = new QStackedLayout;
    detail->addLayout(m_paneHolder, 1);
    m_detail->setAutoFillBackground(true);
    Theme::derivePalette(
        m_detail, [](QPalette& p) { p.setColor(QPalette::Window, p.color(QPalette::Base)); });
    return m_detail;
}

QWidget* JournalView::buildHeader()
{
    auto* header = new QWidget;
    auto* hl = new QHBoxLayout(header);
    hl->setContentsMargins(20, 12, 16, 6);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(1);
    m_title = new TextLine;
    m_title->setFont(Theme::font(17, QFont::DemiBold));
    m_subtitle = new TextLine;
    m_subtitle->setFont(Theme::font(12));
    m_subtitle->setTint(Tint::of(Role::Secondary));
    titles->addWidget(m_title);
    titles->addWidget(m_subtitle);
    hl->addLayout(titles, 1);
    m_toolbar = new QWidget;
    auto* tl = new QHBoxLayout(m_toolbar);
    tl->setContentsMargins(0, 0, 0, 0);
    tl->setSpacing(6);
    hl->addWidget(m_toolbar, 0, Qt::AlignVCenter);
    return header;
}

// The entries and tasks pages; the application adds the others.
void JournalView::addStandardPages()
{
    m_factories.insert(SidebarItem::journal, [this](const SidebarItem&) -> JournalPane* {
        return new EntriesPage(m_store, m_defaults, [this](Moment day) {
            return new DayCalendarPage(m_store, m_defaults, day);
        });
    });
    m_factories.insert(SidebarItem::tasks, [this](const SidebarItem&) -> JournalPane* {
        return new TasksPage(m_store, m_defaults);
    });
}

void JournalView::connectSidebar()
{
    connect(m_sidebar, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        if (item->data(kKindRole).toInt() == newProjectRow) emit newProjectRequested();
    });
    connect(m_sidebar, &QListWidget::itemSelectionChanged, this, [this] {
        if (m_syncing) return;
        const QList<QListWidgetItem*> sel = m_sidebar->selectedItems();
        if (sel.isEmpty()) {
            m_nav.setSelection(std::nullopt);
            return;
        }
        QListWidgetItem* item = sel.first();
        if (item->data(kKindRole).toInt() != pageRow) {
            syncSidebar();
            return;
        }
        const int tag = item->data(kTagRole).toInt();
        m_nav.setSelection(tag == SidebarItem::project
                               ? SidebarItem::forProject(item->data(kTagRole + 10).toUuid())
                               : SidebarItem(SidebarItem::Case(tag)));
    });
    connect(m_sidebar, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        QListWidgetItem* item = m_sidebar->itemAt(pos);
        if (!item || item->data(kTagRole).toInt() != SidebarItem::project ||
            item->data(kKindRole).toInt() != pageRow)
            return;
        const QUuid id = item->data(kTagRole + 10).toUuid();
        auto* menu = new QMenu(this);
        menu->setAttribute(Qt::WA_DeleteOnClose);
        QPointer<Store> store(&m_store);
        menu->addAction(L("В архив"), menu, [store, id] {
            if (store) store->setArchived(true, id);
        });
        menu->popup(m_sidebar->viewport()->mapToGlobal(pos));
    });
}

// What the view follows: the store's undo offer and projects, the selection, the feature
// switches and the language.
void JournalView::follow()
{
    connect(&m_store, &Store::changed, this, [this](Store::Fields f) {
        if (f & Store::Field::undoOffer) placeUndoBar();
        if (f & Store::Field::projects) {
            rebuildSidebar();
            refreshHeader();
        }
    });
    connect(&m_nav, &JournalNav::selectionChanged, this, [this] {
        syncSidebar();
        showPage();
    });
    connect(&m_defaults, &Defaults::changed, this, [this](const QString& key) {
        const bool tasks = Settings::feature[Feature::tasks].is(key);
        const bool notes = Settings::feature[Feature::notes].is(key);
        if (!tasks && !notes) return;
        rebuildSidebar();
        // A page whose feature is switched off gives way to the entries page.
        const SidebarItem::Case page = tasks ? SidebarItem::tasks : SidebarItem::notes;
        if (!featureOn(tasks ? Feature::tasks : Feature::notes) && m_nav.selection() &&
            *m_nav.selection() == SidebarItem(page))
            m_nav.setSelection(SidebarItem(SidebarItem::journal));
    });
    connect(&m_store.language(), &AppLanguage::changed, this, [this] {
        rebuildSidebar();
        m_panePage.reset();
        showPage();
    });
}

bool JournalView::featureOn(Feature feature) const
{
    return feature.isOn(m_defaults);
}

void JournalView::setPaneFactory(SidebarItem::Case page, PaneFactory factory)
{
    m_factories.insert(page, std::move(factory));
    if (m_nav.page().value() == page) {
        m_panePage.reset();
        showPage();
    }
}

void JournalView::setEntrySheets(EntrySheets sheets)
{
    // The page shown asks for them through connectPane(): it is not made again.
    m_sheets = std::move(sheets);
}

void JournalView::rebuildSidebar()
{
    m_syncing = true;
    m_sidebar->clear();
    const auto add = [this](const QString& title, const QIcon& icon, int kind, int tag = -1,
                            const QUuid& id = {}) {
        auto* item = new QListWidgetItem(icon, title, m_sidebar);
        item->setData(kKindRole, kind);
        item->setData(kTagRole, tag);
        if (!id.isNull()) item->setData(kTagRole + 10, id);
        item->setSizeHint(QSize(0, kind == spacerRow ? 10 : 28));
        if (kind != pageRow)
            item->setFlags(kind == newProjectRow ? Qt::ItemIsEnabled : Qt::NoItemFlags);
        return item;
    };
    for (const FixedRow& r : kTopRows) {
        if (r.tag == SidebarItem::tasks && !featureOn(Feature::tasks)) continue;
        if (r.tag == SidebarItem::notes && !featureOn(Feature::notes)) continue;
        add(L(r.title), iconOf(QString::fromLatin1(r.icon), m_sidebar), pageRow, r.tag);
    }
    QListWidgetItem* section = add(L("Проекты"), QIcon(), sectionRow);
    section->setFont(Theme::font(11, QFont::DemiBold));
    section->setForeground(Theme::color(Role::Secondary, m_sidebar));
    // Projects share a dozen colours: each dot is drawn once.
    QHash<QRgb, QIcon> dots;
    for (const Project& p : m_store.activeProjects()) {
        const QColor colour = ProjectColorGui::color(p.color);
        auto dot = dots.find(colour.rgba());
        if (dot == dots.end()) dot = dots.insert(colour.rgba(), dotOf(colour));
        QListWidgetItem* item = add(p.name, *dot, pageRow, SidebarItem::project, p.id);
        if (!p.emoji) continue;
        item->setData(kEmojiRole, *p.emoji);
        item->setData(Qt::AccessibleTextRole, QString(*p.emoji + u' ' + p.name));
    }
    QListWidgetItem* newProject =
        add(L("Новый проект"), iconOf(QStringLiteral("plus"), m_sidebar), newProjectRow);
    newProject->setForeground(Theme::color(Role::Secondary, m_sidebar));
    add(QString(), QIcon(), spacerRow);
    add(L("Архив"), iconOf(QStringLiteral("archive"), m_sidebar), pageRow, SidebarItem::archive);
    add(L("Настройки"), iconOf(QStringLiteral("settings"), m_sidebar), pageRow,
        SidebarItem::settings);
    m_syncing = false;
    syncSidebar();
}

void JournalView::syncSidebar()
{
    m_syncing = true;
    const SidebarItem page = m_nav.page();
    QListWidgetItem* match = nullptr;
    for (int i = 0; i < m_sidebar->count(); ++i) {
        QListWidgetItem* item = m_sidebar->item(i);
        if (item->data(kKindRole).toInt() != pageRow) continue;
        const int tag = item->data(kTagRole).toInt();
        if (tag != page.value()) continue;
        if (tag == SidebarItem::project && item->data(kTagRole + 10).toUuid() != page.projectId())
            continue;
        match = item;
        break;
    }
    // The current row (the one the keys move from, framed while the sidebar has the focus) is
    // the selected one. A page whose row is hidden (a feature switched off) is shown without a
    // highlighted or current row.
    if (match) {
        m_sidebar->setCurrentItem(match, QItemSelectionModel::ClearAndSelect);
    } else {
        m_sidebar->clearSelection();
        m_sidebar->selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    }
    m_syncing = false;
}

void JournalView::showPage()
{
    const SidebarItem page = m_nav.page();
    if (m_pane && m_panePage && *m_panePage == page) {
        refreshHeader();
        return;
    }
    // Moving to another page discards the state of the page left.
    if (m_pane) {
        // The toolbar widgets live in the header now; they go with their page.
        for (QWidget* w : m_pane->toolbarWidgets())
            w->deleteLater();
        m_paneHolder->removeWidget(m_pane);
        m_pane->deleteLater();
        m_pane->hide();
    }
    const auto factory = m_factories.constFind(page.value());
    m_pane = factory != m_factories.cend() && *factory
                 ? (*factory)(page)
                 : new TitleOnlyPane(titleFor(page, m_store.projects()));
    m_panePage = page;
    connectPane();
    // Whoever was typing in the page left keeps nothing; the sidebar keeps the keyboard while
    // the user walks its rows.
    const bool sidebarTyping = m_sidebar->hasFocus();
    m_paneHolder->addWidget(m_pane);
    m_paneHolder->setCurrentWidget(m_pane);
    refreshHeader();
    if (!sidebarTyping) focusPage();
}

void JournalView::connectPane()
{
    connect(m_pane, &JournalPane::headerChanged, this, &JournalView::refreshHeader);
    // The sheets of the moment, read when the page asks.
    connect(m_pane, &JournalPane::editRequested, this,
            [this](const Entry& entry, bool isNew, bool focusNote) {
                if (m_sheets.edit) m_sheets.edit(entry, isNew, focusNote);
            });
    connect(m_pane, &JournalPane::splitRequested, this, [this](const Entry& entry) {
        if (m_sheets.split) m_sheets.split(entry);
    });
    connect(m_pane, &JournalPane::exportRequested, this, [this](std::optional<QUuid> projectID) {
        if (m_sheets.exportEntries) m_sheets.exportEntries(projectID);
    });
}

void JournalView::focusPage()
{
    // A page names the widget that takes its keys as its focus proxy (the entries list, the
    // notes list). Pages without one take the keyboard themselves: the keys then move nothing,
    // rather than the sidebar's pages or the first setting of a settings page.
    if (m_pane) m_pane->setFocus(Qt::OtherFocusReason);
}

void JournalView::refreshHeader()
{
    if (!m_pane) return;
    const bool project = m_nav.page().value() == SidebarItem::project;
    m_title->setText(project ? titleFor(m_nav.page(), m_store.projects()) : m_pane->title());
    const QString sub = m_pane->subtitle();
    m_subtitle->setText(sub);
    m_subtitle->setVisible(!sub.isEmpty());
    auto* tl = static_cast<QHBoxLayout*>(m_toolbar->layout());
    while (QLayoutItem* it = tl->takeAt(0))
        delete it;
    for (QWidget* w : m_pane->toolbarWidgets()) {
        tl->addWidget(w);
        w->show();
    }
}

QStringList JournalView::sidebarTitles() const
{
    QStringList out;
    for (int i = 0; i < m_sidebar->count(); ++i) {
        const QListWidgetItem* item = m_sidebar->item(i);
        if (item->data(kKindRole).toInt() == spacerRow) continue;
        // As shown: a project's emoji before its name.
        const QString emoji = item->data(kEmojiRole).toString();
        out << (emoji.isEmpty() ? item->text() : emoji + u' ' + item->text());
    }
    return out;
}

QString JournalView::shownTitle() const
{
    return m_title->text();
}
QString JournalView::shownSubtitle() const
{
    return m_subtitle->isVisible() ? m_subtitle->text() : QString();
}

void JournalView::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    placeUndoBar();
}

void JournalView::placeUndoBar()
{
    // Not isVisible(): that is false until the window shows, and the first resize comes before
    // that, so a bar shown then would stay in the corner.
    if (m_undo->isHidden()) return;
    const QSize s(std::min(m_undo->sizeHint().width(), width() - 40), UndoBar::windowHeight);
    m_undo->resize(s);
    m_undo->move((width() - s.width()) / 2, height() - s.height() - 18);
    m_undo->raise();
}
