/*
 * Builds the export sheet's form of four titled card sections, wires every control to edit(), and
 * fills the controls back in from a View handed over by setView. edit() applies one change to a
 * copy of the current view's options and emits edited only when the copy differs. The form does
 * not apply its own edits; a control's new value stays unconfirmed until the sheet calls setView
 * again. setView pushes each value into its control with signals blocked, shows or hides rows, and
 * then redraws the separators of the first card. The projects popover is built on demand from the
 * store, and its ticks go through edit() like the rest.
 */
#include "export/ExportForm.h"

#include "export/core/ExportSheetRules.h"
#include "kit/FocusRing.h"
#include "kit/FormCard.h"
#include "kit/LocalizedLine.h"
#include "kit/MiniCalendar.h"
#include "kit/Pill.h"
#include "kit/Popover.h"
#include "kit/ProjectColors.h"
#include "kit/SwitchControl.h"
#include "kit/TavrineSegments.h"
#include "kit/TextLine.h"
#include "model/Fmt.h"
#include "platform/Clock.h"
#include "platform/Language.h"
#include "store/Store.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QStyle>
#include <QVBoxLayout>

namespace {

// The rows that a state hides are found by the control they hold.
const char* const kRowProperty = "exportFormRow";

// Reads back the FormRow that row() stored on the control, so a control never passed to row(), or
// a null one, gives null.
QWidget* rowOf(const QWidget* control)
{
    return control ? control->property(kRowProperty).value<QWidget*>() : nullptr;
}

// The ring of a control that has the keyboard.
void focusRing(QWidget* w)
{
    QPainter p(w);
    paintFocusRing(p, w, 8);
}

// The pills of the form, reached by Tab like the controls around them and opened with Space,
// with a ring while they have the keyboard.
class FocusPill : public PillLabel {
public:
    // TabFocus only: the pill takes the keyboard from Tab but not from a mouse click.
    FocusPill() { setFocusPolicy(Qt::TabFocus); }

protected:
    void paintEvent(QPaintEvent* e) override
    {
        PillLabel::paintEvent(e);
        // The ring is drawn after the pill's own painting, so it lies on top of it.
        if (hasFocus()) focusRing(this);
    }
};

class FocusDatePill : public DatePill {
public:
    FocusDatePill(Moment date, const AppLanguage& language, const Clock& clock)
        : DatePill(date, true, language)
    {
        // Only the clock's address is kept, so the clock must outlive the pill; ExportForm holds
        // it by reference for its whole life.
        setClock(&clock);
        setFocusPolicy(Qt::TabFocus);
    }

protected:
    void paintEvent(QPaintEvent* e) override
    {
        DatePill::paintEvent(e);
        if (hasFocus()) focusRing(this);
    }
};

// A titled row of a card; the control remembers its row so that the row can be shown or hidden.
FormRow* row(FormCard* card, const AppLanguage& language, const char* title, QWidget* control)
{
    // Every row but the first gets a separator before it; fixLines later decides which separators
    // show.
    if (!card->rows()->isEmpty()) card->addLine();
    // A name set beforehand, as buildColumns does, is kept.
    if (control->accessibleName().isEmpty()) control->setAccessibleName(L(title));
    auto* r = new FormRow(title, control, language);
    // The row is stored on the control itself, so setRowShown and rowShown can find it without the
    // form keeping row pointers.
    control->setProperty(kRowProperty, QVariant::fromValue<QWidget*>(r));
    card->addRow(r);
    return r;
}

void setRowShown(QWidget* control, bool shown)
{
    // A control without a stored row is left alone.
    if (QWidget* r = rowOf(control)) r->setHidden(!shown);
}

// Hairlines only between shown rows.
void fixLines(FormCard* card)
{
    // Hides every separator, then shows one only with a shown row before it and a shown row after
    // it. For A shown, line1, B hidden, line2, C shown: line1 becomes pending, line2 replaces it,
    // and C shows line2, so one line stands between A and C. With A hidden, B shown, no line goes
    // before B, because no row was seen yet.
    QWidget* pending = nullptr;
    bool rowSeen = false;
    for (int i = 0; i < card->rows()->count(); ++i) {
        QWidget* w = card->rows()->itemAt(i)->widget();
        // Layout items that hold no widget, such as spacers, are skipped.
        if (!w) continue;
        if (qobject_cast<FormLine*>(w)) {
            w->hide();
            pending = w;
        } else if (!w->isHidden()) {
            if (rowSeen && pending) pending->show();
            rowSeen = true;
            pending = nullptr;
        }
    }
}

// A section: its title over its card.
QWidget* section(const char* title, FormCard* card, const AppLanguage& language)
{
    auto* w = new QWidget;
    auto* box = new QVBoxLayout(w);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(6);
    auto* heading = new LocalizedLine(title, language);
    heading->setFont(Theme::font(13, QFont::DemiBold));
    heading->setContentsMargins(12, 0, 12, 0);
    box->addWidget(heading);
    box->addWidget(card);
    return w;
}

QComboBox* picker()
{
    auto* box = new QComboBox;
    // The box widens to fit its longest item.
    box->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    return box;
}

// A text field of a card row: no frame or background, its text against the trailing edge.
QLineEdit* field()
{
    auto* f = new QLineEdit;
    f->setFrame(false);
    f->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    f->setMinimumWidth(150);
    // A transparent base lets the card's own background show through the field.
    Theme::derivePalette(f, [](QPalette& p) { p.setColor(QPalette::Base, Qt::transparent); });
    return f;
}

// A 8 x 8 dot in a project's colour.
QIcon dot(const ProjectColor& color)
{
    // 16×16 pixels at a ratio of 2 make an 8×8 logical image, which the 8×8 ellipse fills.
    QPixmap pixmap(16, 16);
    pixmap.setDevicePixelRatio(2.0);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(ProjectColorGui::color(color));
    p.drawEllipse(QRectF(0, 0, 8, 8));
    return QIcon(pixmap);
}

// What a checkbox takes beside its text: the box, its icon and the spacings.
int checkRoom(const QCheckBox* check)
{
    const QStyle* style = check->style();
    // The sum is subtracted from a row's width to leave the room for the project's name.
    return style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, check) +
           2 * style->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, check) +
           check->iconSize().width() + 4;
}

// The list's vertical scroll bar, when it needs one.
constexpr int scrollBarRoom = 16;

void setCurrent(QComboBox* box, const QVariant& value)
{
    // Signals are blocked so that filling a control from the view never comes back as an edit;
    // findData gives −1 for a value no item carries.
    const QSignalBlocker quiet(box);
    box->setCurrentIndex(box->findData(value));
}

void setChecked(SwitchControl* s, bool on)
{
    const QSignalBlocker quiet(s);
    s->setChecked(on);
}

void setText(QLineEdit* f, const QString& text)
{
    // Only a different text, so that the cursor of the field being typed in stays.
    if (f->text() == text) return;
    const QSignalBlocker quiet(f);
    f->setText(text);
}

} // namespace

// ---- ExportProjectsPicker

ExportProjectsPicker::ExportProjectsPicker(const Store& store, QWidget* parent)
    : QWidget(parent)
    , m_all(new QPushButton(L("Все проекты")))
{
    // Fixed at 280 so that the room for each name below can be worked out before layout.
    setFixedWidth(width);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(14, 14, 14, 14);
    column->setSpacing(8);
    column->addWidget(m_all, 0, Qt::AlignLeft);
    column->addWidget(new FormLine);

    auto* list = new QWidget;
    auto* rows = new QVBoxLayout(list);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(8);
    // One checkbox row per store project, in the store's order.
    for (const Project& p : store.projects()) {
        auto* line = new QWidget;
        auto* box = new QHBoxLayout(line);
        box->setContentsMargins(0, 0, 0, 0);
        box->setSpacing(6);
        auto* check = new QCheckBox;
        check->setIcon(dot(p.color));
        check->setIconSize(QSize(8, 8));
        box->addWidget(check);
        // The width left for the name: 280 minus both 14-point margins, the 16 of a scroll bar and
        // the checkbox's own room. An archived mark takes its width plus the 6 of spacing as well,
        // and std::max keeps at least 40 for the name.
        int room = width - 2 * 14 - scrollBarRoom - checkRoom(check);
        if (p.isArchived()) {
            auto* archived = new LocalizedLine("в архиве", store.language());
            archived->setTint(Tint::of(Role::Secondary));
            archived->setElide(false);
            box->addWidget(archived);
            room -= archived->sizeHint().width() + box->spacing();
        }
        // A long name is cut at its end, whole in the tooltip.
        check->setText(check->fontMetrics().elidedText(p.name, Qt::ElideRight, std::max(room, 40)));
        // The tooltip is set only when the name was cut.
        if (check->text() != p.name) check->setToolTip(p.name);
        box->addStretch(1);
        rows->addWidget(line);
        m_boxes.insert(p.id, check);
        // The id is copied into the lambda because p refers to the store's list only for the loop.
        const QUuid id = p.id;
        connect(check, &QCheckBox::toggled, this, [this, id](bool on) { emit toggled(id, on); });
    }
    rows->addStretch(1);
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(list);
    scroll->viewport()->setAutoFillBackground(false);
    list->setAutoFillBackground(false);
    scroll->setMaximumHeight(listHeight);
    // The list shows whole when it is shorter than 240; a longer one stops at 240 and scrolls.
    scroll->setMinimumHeight(std::min(listHeight, list->sizeHint().height()));
    column->addWidget(scroll);
    connect(m_all, &QPushButton::clicked, this, &ExportProjectsPicker::allPicked);
}

void ExportProjectsPicker::setSelection(const QSet<QUuid>& projectIDs)
{
    // The button only empties the selection, so it is disabled while the selection is already
    // empty.
    m_all->setEnabled(!projectIDs.isEmpty());
    for (auto it = m_boxes.begin(); it != m_boxes.end(); ++it) {
        // Blocked so that ticking from the view does not emit toggled and start a new edit.
        const QSignalBlocker quiet(it.value());
        it.value()->setChecked(projectIDs.contains(it.key()));
    }
}

QCheckBox* ExportProjectsPicker::checkbox(const QUuid& projectID) const
{
    // Null for an id that has no checkbox.
    return m_boxes.value(projectID);
}

// ---- ExportForm

ExportForm::ExportForm(const Store& store, const AppLanguage& language, const Clock& clock,
                       QWidget* parent)
    : QWidget(parent)
    , m_store(store)
    , m_language(language)
    , m_clock(clock)
{
    setFixedWidth(width);
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(18);
    column->addWidget(buildWhat());
    column->addWidget(buildLooks());
    column->addWidget(buildColumns());
    // Kept so that refreshHeader can hide the whole section when the sheet does not write a PDF.
    m_pdfSection = buildHeader();
    column->addWidget(m_pdfSection);
    column->addStretch(1);

    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The keyboard goes to the controls; the area follows the one that has it.
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setWidget(content);
    scroll->viewport()->setAutoFillBackground(false);
    content->setAutoFillBackground(false);
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->addWidget(scroll);

    // The connections come after the builds because they use the controls the builds create; run
    // earlier, they would connect null pointers.
    connectWhat();
    connectLooks();
    connectHeader();
}

QWidget* ExportForm::buildWhat()
{
    auto* card = new FormCard;
    // Only this card is listed for fixLines, because all the rows that setRowShown hides lie in
    // it.
    m_cards << card;
    m_format = new TavrineSegments({{QStringLiteral("pdf"), QStringLiteral("PDF"), {}, {}},
                                    {QStringLiteral("csv"), QStringLiteral("CSV"), {}, {}}},
                                   TavrineSegments::Size::compact);
    row(card, m_language, "Формат", m_format);
    m_period = picker();
    for (const ExportPreset& p : ExportPreset::allCases())
        m_period->addItem(m_language.translate(p.title()), p.rawValue());
    row(card, m_language, "Период", m_period);
    // Both pills start at the present moment; setView replaces that with the options' custom
    // dates.
    m_start = new FocusDatePill(m_clock.now(), m_language, m_clock);
    row(card, m_language, "С", m_start);
    m_end = new FocusDatePill(m_clock.now(), m_language, m_clock);
    row(card, m_language, "По", m_end);
    m_projects = new FocusPill;
    m_projectsText = new TextLine;
    m_projectsText->setFont(Theme::font(13, QFont::Medium));
    m_projects->addWidget(m_projectsText);
    m_projects->addWidget(new PillChevron);
    row(card, m_language, "Проекты", m_projects);
    m_noProject = new SwitchControl(SwitchControl::Size::mini);
    row(card, m_language, "Записи без проекта", m_noProject);
    m_expenses = new SwitchControl(SwitchControl::Size::mini);
    row(card, m_language, "Расходы", m_expenses);
    return section("Что выгружать", card, m_language);
}

QWidget* ExportForm::buildLooks()
{
    auto* card = new FormCard;
    m_grouping = picker();
    for (const ExportGrouping& g : ExportGrouping::allCases())
        m_grouping->addItem(m_language.translate(g.title()), g.rawValue());
    row(card, m_language, "Группировка", m_grouping);
    m_rounding = picker();
    for (const qint64 m : ExportSheetRules::roundingSteps())
        m_rounding->addItem(ExportSheetRules::roundingTitle(m, m_language), m);
    row(card, m_language, "Округление времени", m_rounding);
    m_timeStyle =
        new TavrineSegments({{QStringLiteral("text"), Fmt::short_(m_language, 5400), {}, {}},
                             {QStringLiteral("decimal"), Fmt::hours(m_language, 5400), {}, {}}},
                            TavrineSegments::Size::compact);
    row(card, m_language, "Формат времени", m_timeStyle);
    return section("Как выглядит", card, m_language);
}

QWidget* ExportForm::buildColumns()
{
    auto* card = new FormCard;
    for (const ExportColumn& c : ExportColumn::allCases()) {
        auto* s = new SwitchControl(SwitchControl::Size::mini);
        s->setAccessibleName(m_language.translate(c.title()));
        // Keyed by the column's value as an int; columnSwitch looks it up the same way.
        m_columns.insert(int(c.value), s);
        row(card, m_language, c.title(), s);
        connect(s, &SwitchControl::toggled, this, [this, c](bool on) {
            // The rule's withColumn returns the whole new options for the column turned on or off.
            edit([&](ExportOptions& o) { o = ExportSheetRules::withColumn(o, c, on); });
        });
    }
    return section("Колонки", card, m_language);
}

QWidget* ExportForm::buildHeader()
{
    auto* card = new FormCard;
    m_title = field();
    m_title->setPlaceholderText(L("Отчёт о работе"));
    row(card, m_language, "Заголовок", m_title);
    m_author = field();
    m_author->setPlaceholderText(L("Не указано"));
    row(card, m_language, "Ваше имя или компания", m_author);
    m_client = field();
    m_client->setPlaceholderText(L("Не указан"));
    row(card, m_language, "Клиент", m_client);
    row(card, m_language, "Логотип", buildLogoRow());
    return section("Шапка PDF", card, m_language);
}

QWidget* ExportForm::buildLogoRow()
{
    auto* w = new QWidget;
    auto* column = new QVBoxLayout(w);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    auto* box = new QHBoxLayout;
    box->setSpacing(8);
    m_logoImage = new QLabel;
    m_removeLogo = new QPushButton(L("Убрать"));
    m_chooseLogo = new QPushButton(L("Выбрать…"));
    box->addStretch(1);
    box->addWidget(m_logoImage, 0, Qt::AlignVCenter);
    box->addWidget(m_removeLogo, 0, Qt::AlignVCenter);
    box->addWidget(m_chooseLogo, 0, Qt::AlignVCenter);
    column->addLayout(box);
    // Under the buttons: why a logo file that is there is left out of the PDF.
    m_logoProblem = new TextLine;
    m_logoProblem->setFont(Theme::font(11));
    m_logoProblem->setTint(Tint::of(Role::Secondary));
    m_logoProblem->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    column->addWidget(m_logoProblem);
    return w;
}

void ExportForm::connectWhat()
{
    connect(m_format, &TavrineSegments::picked, this, [this](const QVariant& v) {
        edit([&](ExportOptions& o) {
            // An unknown raw value falls back to PDF, while the other pickers fall back to the
            // current value.
            o.format = ExportFormat::fromRawValue(v.toString(), ExportFormat::pdf);
        });
    });
    // activated fires only on a user's choice, never on setCurrentIndex from a refresh.
    connect(m_period, &QComboBox::activated, this, [this](int i) {
        edit([&](ExportOptions& o) {
            // An item without a known raw value keeps the preset, so edit finds no change and
            // emits nothing.
            o.preset = ExportPreset::fromRawValue(m_period->itemData(i).toString(), o.preset);
        });
    });
    connect(m_start, &DatePill::dateChanged, this,
            [this](Moment d) { edit([&](ExportOptions& o) { o.customStart = d; }); });
    connect(m_end, &DatePill::dateChanged, this,
            [this](Moment d) { edit([&](ExportOptions& o) { o.customEnd = d; }); });
    connect(m_projects, &QAbstractButton::clicked, this, &ExportForm::openProjects);
    connect(m_noProject, &SwitchControl::toggled, this,
            [this](bool on) { edit([&](ExportOptions& o) { o.includeNoProject = on; }); });
    connect(m_expenses, &SwitchControl::toggled, this,
            [this](bool on) { edit([&](ExportOptions& o) { o.includeExpenses = on; }); });
}

void ExportForm::connectLooks()
{
    connect(m_grouping, &QComboBox::activated, this, [this](int i) {
        edit([&](ExportOptions& o) {
            o.grouping =
                ExportGrouping::fromRawValue(m_grouping->itemData(i).toString(), o.grouping);
        });
    });
    connect(m_rounding, &QComboBox::activated, this, [this](int i) {
        edit([&](ExportOptions& o) { o.roundMinutes = m_rounding->itemData(i).toLongLong(); });
    });
    connect(m_timeStyle, &TavrineSegments::picked, this, [this](const QVariant& v) {
        edit([&](ExportOptions& o) {
            o.timeStyle = ExportTimeStyle::fromRawValue(v.toString(), o.timeStyle);
        });
    });
}

void ExportForm::connectHeader()
{
    // textEdited fires only on typing, not on the setText of refreshHeader.
    connect(m_title, &QLineEdit::textEdited, this,
            [this](const QString& t) { edit([&](ExportOptions& o) { o.title = t; }); });
    connect(m_client, &QLineEdit::textEdited, this,
            [this](const QString& t) { edit([&](ExportOptions& o) { o.client = t; }); });
    // The author is not part of the options, so it goes out through its own signal.
    connect(m_author, &QLineEdit::textEdited, this, &ExportForm::authorEdited);
    connect(m_removeLogo, &QPushButton::clicked, this, &ExportForm::removeLogoClicked);
    connect(m_chooseLogo, &QPushButton::clicked, this, &ExportForm::chooseLogoClicked);
}

void ExportForm::edit(const std::function<void(ExportOptions&)>& change)
{
    // Works on a copy: m_view keeps the old options until the sheet sends a new view.
    ExportOptions next = m_view.options;
    change(next);
    // No signal for a change that leaves the options equal, such as picking the preset already
    // set.
    if (next == m_view.options) return;
    emit edited(next);
}

void ExportForm::setView(const View& view)
{
    m_view = view;
    refreshWhat();
    refreshLooks();
    refreshHeader();
    // Runs after the refreshes, which decide which rows are hidden.
    for (FormCard* card : m_cards)
        fixLines(card);
    // Last, so that an open popover ticks the same selection the form now shows.
    refreshPicker();
}

void ExportForm::refreshWhat()
{
    const ExportOptions& o = m_view.options;
    // The format row shows only while client reports (PDF) are on.
    setRowShown(m_format, m_view.pdfOn);
    m_format->setSelection(o.format.rawValue());
    setCurrent(m_period, o.preset.rawValue());
    // The date rows show only for the custom preset, but the dates are set even while hidden, so
    // they are right when the rows appear.
    const bool custom = o.preset == ExportPreset::custom;
    setRowShown(m_start, custom);
    setRowShown(m_end, custom);
    m_start->setDate(o.customStart);
    m_end->setDate(o.customEnd);
    m_projectsText->setText(projectsSummary());
    // The pill is resized to fit its new summary text.
    m_projects->adjustSize();
    setChecked(m_noProject, o.includeNoProject);
    // The expenses row needs both rates on and an expense in the period.
    setRowShown(m_expenses, m_view.ratesOn && m_view.hasExpenses);
    // An unset includeExpenses counts as on.
    setChecked(m_expenses, o.includeExpenses.value_or(true));
}

void ExportForm::refreshLooks()
{
    const ExportOptions& o = m_view.options;
    setCurrent(m_grouping, o.grouping.rawValue());
    // A stored step the picker does not offer shows no entry.
    setCurrent(m_rounding, o.roundMinutes);
    m_timeStyle->setSelection(o.timeStyle.rawValue());
    for (const ExportColumn& c : ExportColumn::allCases()) {
        const ExportSheetRules::ColumnSwitch s =
            ExportSheetRules::columnSwitch(o, c, m_view.ratesOn);
        SwitchControl* control = columnSwitch(c);
        // Checked from the working report's columns in the view, not from the options; the rule
        // only decides whether the switch can be used.
        setChecked(control, m_view.columns.contains(c));
        control->setEnabled(s.enabled);
    }
}

void ExportForm::refreshHeader()
{
    // The header section hides unless the sheet writes a PDF.
    m_pdfSection->setHidden(!m_view.isPDF);
    setText(m_title, m_view.options.title);
    // The author comes from the view, not from the options.
    setText(m_author, m_view.author);
    setText(m_client, m_view.options.client);
    const bool hasLogo = !m_view.logo.isNull();
    if (hasLogo) {
        // Fits the logo within 64×22 points in device pixels, keeping its proportions. At a ratio
        // of 2, a 400×100 image fits 128×44 as 128×32 and shows as 64×16 points.
        const QImage fitted = m_view.logo.scaled(QSize(64, 22) * devicePixelRatioF(),
                                                 Qt::KeepAspectRatio, Qt::SmoothTransformation);
        QPixmap pixmap = QPixmap::fromImage(fitted);
        pixmap.setDevicePixelRatio(devicePixelRatioF());
        m_logoImage->setPixmap(pixmap);
    } else {
        m_logoImage->clear();
    }
    m_logoImage->setVisible(hasLogo);
    // A logo file that cannot be used says why, and can be removed.
    const bool hasProblem = !m_view.logoProblem.isEmpty();
    m_logoProblem->setText(m_view.logoProblem);
    m_logoProblem->setToolTip(m_view.logoProblem);
    m_logoProblem->setVisible(hasProblem);
    // Remove also shows for a logo file that cannot be used, so it can be cleared.
    m_removeLogo->setVisible(hasLogo || hasProblem);
}

QString ExportForm::projectsSummary() const
{
    return ExportSheetRules::projectsSummary(m_view.options.projectIDs, m_store.projects(),
                                             m_language);
}

SwitchControl* ExportForm::columnSwitch(ExportColumn column) const
{
    // Null for a column that has no switch.
    return m_columns.value(int(column.value));
}

bool ExportForm::rowShown(const QWidget* control) const
{
    const QWidget* r = rowOf(control);
    return r && !r->isHidden();
}

void ExportForm::openProjects()
{
    // QPointer turns null once the popover is destroyed; until then a second call returns at once.
    if (m_popover) return;
    m_picker = new ExportProjectsPicker(m_store);
    m_picker->setSelection(m_view.options.projectIDs);
    connect(m_picker, &ExportProjectsPicker::allPicked, this,
            [this] { edit([](ExportOptions& o) { o.projectIDs.clear(); }); });
    connect(m_picker, &ExportProjectsPicker::toggled, this, [this](const QUuid& id, bool on) {
        edit([&](ExportOptions& o) {
            if (on)
                o.projectIDs.insert(id);
            else
                o.projectIDs.remove(id);
        });
    });
    m_popover = new Popover(m_picker, m_projects);
    // The picker pointer is cleared on close, so refreshPicker and projectsPicker no longer reach
    // it.
    connect(m_popover, &Popover::closed, this, [this] { m_picker = nullptr; });
    m_popover->showAt(m_projects, QPointF(0.5, 1.0));
}

void ExportForm::refreshPicker()
{
    // Only while the popover is open and its picker is still known.
    if (m_popover && m_picker) m_picker->setSelection(m_view.options.projectIDs);
}

bool ExportForm::projectsOpen() const
{
    // True while the popover object still exists.
    return bool(m_popover);
}
