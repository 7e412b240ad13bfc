/*
 * Builds the onboarding page where the user switches optional extras, appearance and calendar
 * integration. OnboardingCustomizeView puts a fixed-width, centred form in a scroll area and lays
 * a gradient BottomBar holding two buttons over the area's bottom edge; resizeEvent places both by
 * hand. buildForm walks every extra group, adding an OnboardingExtraRow for each offered extra,
 * then adds the appearance section, the integrations and an optional Google section. Each extra
 * row keeps its switch and its setting in step in both directions and, through follow, opens or
 * collapses a Reveal holding the extra's options. The back and start signals only report clicks.
 */
#include "onboarding/OnboardingCustomizeView.h"

#include "journal/ExtrasSection.h"
#include "kit/BoundSwitch.h"
#include "kit/FormCard.h"
#include "kit/LocalizedLine.h"
#include "kit/NotchColors.h"
#include "kit/SettingIcon.h"
#include "kit/SettingsRowLabel.h"
#include "kit/Shell.h"
#include "kit/SwitchControl.h"
#include "kit/ThemeButtons.h"
#include "onboarding/OnboardingButton.h"
#include "onboarding/OnboardingInfo.h"
#include "onboarding/OnboardingPreviewParts.h"
#include "onboarding/OnboardingStage.h"
#include "onboarding/Reveal.h"
#include "platform/Language.h"
#include "platform/Settings.h"

#include <QHBoxLayout>
#include <QLinearGradient>
#include <QPainter>
#include <QScrollArea>
#include <QShortcut>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

// A switch bound to a Boolean setting, named for the screen reader.
SwitchControl* namedSwitch(Defaults& defaults, const Settings::Setting<bool>& setting,
                           const char* label)
{
    SwitchControl* s = boundSwitch(defaults, setting);
    // The label is a key passed through L once, when the switch is made.
    s->setAccessibleName(L(label));
    return s;
}

QWidget* sectionHeader(const char* title, QWidget* top = nullptr)
{
    return new SectionHeaderWithTop(top, L(title));
}

// The page's bottom bar: the paper colour, fading in over its upper third so the form scrolls
// out beneath it.
class BottomBar : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        const QColor paper = NotchPaper::color(Theme::schemeOf(this));
        QLinearGradient g(QPointF(0, 0), QPointF(0, height()));
        QColor clear = paper;
        clear.setAlpha(0);
        g.setColorAt(0, clear);
        // Only the top 0.32 fades in; the rest is opaque, so the buttons sit on solid paper.
        g.setColorAt(0.32, paper);
        g.setColorAt(1, paper);
        p.fillRect(rect(), g);
    }
};

} // namespace

// ---- OnboardingRow

OnboardingRow::OnboardingRow(const OnboardingDeps& deps, const QString& symbol, const char* title,
                             const char* subtitle, std::optional<OnboardingDemo> demo,
                             QWidget* control, QWidget* parent)
    : QWidget(parent)
    , m_control(control)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    row->addWidget(new SettingIcon(symbol, 24), 0, Qt::AlignVCenter);
    auto* label = new LocalizedLine(title, deps.language);
    label->setTint(Tint::of(Role::Primary));
    row->addWidget(label, 0, Qt::AlignVCenter);
    // A row without a demo gets no info button, and info() stays null.
    if (demo) {
        m_info = new OnboardingInfo(deps, subtitle, *demo);
        row->addWidget(m_info, 0, Qt::AlignVCenter);
    }
    // The fixed 12 comes before the stretch, so a gap remains before the control even when the row
    // is tight.
    row->addSpacing(12);
    row->addStretch(1);
    // With a null control the row holds only the icon, the title and the info button.
    if (control) row->addWidget(control, 0, Qt::AlignVCenter);
    setMinimumHeight(30);
}

// ---- OnboardingExtraRow

OnboardingDemo OnboardingExtraRow::demoOf(Extra extra)
{
    // Any extra not listed here maps to the report card.
    switch (extra.value) {
    case Extra::smartInput:
        return OnboardingDemo::smartInput;
    case Extra::goal:
        return OnboardingDemo::goal;
    case Extra::dueDates:
        return OnboardingDemo::dueDates;
    case Extra::rates:
        return OnboardingDemo::rates;
    default:
        return OnboardingDemo::report;
    }
}

OnboardingExtraRow::OnboardingExtraRow(const OnboardingDeps& deps, Extra extra, QWidget* parent)
    : QWidget(parent)
    , m_deps(deps)
    , m_extra(extra)
    , m_switch(new SwitchControl)
{
    const ExtraInfo info = ExtraInfo::of(extra);
    m_row = new OnboardingRow(deps, QString::fromLatin1(info.icon), info.title, info.subtitle,
                              demoOf(extra), m_switch);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    column->addWidget(m_row);
    m_switch->setAccessibleName(L(info.title));
    // The switch is set before the toggled connection exists, so this first setChecked writes
    // nothing back.
    m_switch->setChecked(Settings::get(deps.defaults, Settings::extra[extra]));
    connect(m_switch, &SwitchControl::toggled, this, [this](bool on) {
        Settings::set(m_deps.defaults, Settings::extra[m_extra], on);
        follow(true);
    });
    // Writes to this extra's setting made elsewhere are mirrored into the switch.
    connect(&deps.defaults, &Defaults::changed, this, [this](const QString& key) {
        if (!Settings::extra[m_extra].is(key)) return;
        const bool on = Settings::get(m_deps.defaults, Settings::extra[m_extra]);
        if (m_switch->isChecked() != on) {
            // Blocking signals keeps the mirrored value from firing toggled and writing the same
            // value back.
            const QSignalBlocker quiet(m_switch);
            m_switch->setChecked(on);
        }
        // follow reads the switch's current state itself, so calling it when nothing changed does
        // nothing.
        follow(true);
    });
    // First sync, without animation: an extra that is already on shows its options open.
    follow(false);
}

ExtraOptions* OnboardingExtraRow::options() const
{
    // A closing Reveal still holds its content but counts as gone. QPointer makes m_options null
    // once the Reveal is deleted.
    if (!m_options || m_options->isClosing()) return nullptr;
    return qobject_cast<ExtraOptions*>(m_options->content());
}

void OnboardingExtraRow::follow(bool animated)
{
    const bool on = m_switch->isChecked();
    // A new Reveal is built when none exists or the old one is closing, so switching on during a
    // collapse never reopens the closing one.
    if (on && (!m_options || m_options->isClosing())) {
        auto* options = new ExtraOptions(m_deps.defaults, m_deps.language, m_extra);
        // An extra whose options have nothing to show gets no Reveal. The unparented widget is
        // deleted here, since nothing else owns it.
        if (options->isEmpty()) {
            delete options;
            return;
        }
        m_options = new Reveal(m_deps, options);
        // Appended to this row's own column, directly under the switch row.
        layout()->addWidget(m_options);
        m_options->expand(animated);
    } else if (!on && m_options && !m_options->isClosing()) {
        // m_options keeps pointing at the closing Reveal; the isClosing checks stop it from being
        // collapsed twice.
        m_options->collapse();
    }
}

// ---- OnboardingAppearanceSection

namespace {

// A row of a card, padded as the form's rows are.
QWidget* padded(QWidget* content)
{
    auto* w = new QWidget;
    auto* box = new QVBoxLayout(w);
    box->setContentsMargins(12, 8, 12, 8);
    box->addWidget(content);
    return w;
}

} // namespace

OnboardingAppearanceSection::OnboardingAppearanceSection(const OnboardingDeps& deps,
                                                         QWidget* parent)
    : QWidget(parent)
    , m_deps(deps)
    , m_preview(new OnboardingStage(deps, OnboardingScene::notch, deps.menuBar(), previewScale))
    , m_theme(new ThemeButtons(deps.defaults, deps.language))
    , m_aurora(namedSwitch(deps.defaults, Settings::aurora, "Сияние"))
    , m_glass(namedSwitch(deps.defaults, Settings::glass, "Стекло"))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    column->addWidget(sectionHeader("Оформление"));
    auto* card = new FormCard;
    auto* preview = new QWidget;
    auto* previewRow = new QHBoxLayout(preview);
    previewRow->setContentsMargins(12, 12, 12, 12);
    previewRow->addWidget(m_preview, 0, Qt::AlignHCenter | Qt::AlignTop);
    card->addRow(preview);
    card->addLine();
    card->addRow(padded(
        new OnboardingRow(deps, QStringLiteral("contrast"), "Тема", "", std::nullopt, m_theme)));
    card->addLine();
    card->addRow(padded(
        new OnboardingRow(deps, QStringLiteral("sparkles"), "Сияние", "", std::nullopt, m_aurora)));
    card->addLine();
    card->addRow(padded(
        new OnboardingRow(deps, QStringLiteral("droplet"), "Стекло", "", std::nullopt, m_glass)));
    column->addWidget(card);
    // The display mode decides the preview's form; it is read again whenever the page shows
    // or the setting changes.
    connect(&deps.defaults, &Defaults::changed, this, [this](const QString& key) {
        if (Settings::displayMode.is(key)) m_preview->setMenuBar(m_deps.menuBar());
    });
}

void OnboardingAppearanceSection::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    m_preview->setMenuBar(m_deps.menuBar());
}

// ---- OnboardingCustomizeView

const QList<Extra>& OnboardingCustomizeView::offeredExtras()
{
    // The scheduled report, closing months and the year review are left to the settings.
    static const QList<Extra> all = [] {
        QList<Extra> out;
        // Built once, on the first call, by the static initializer; later calls return the same
        // list.
        for (const ExtraGroup& group : ExtraGroup::allCases())
            for (const Extra& e : group.extras())
                if (e != Extra::autoReport && e != Extra::closeMonths && e != Extra::yearReview)
                    out << e;
        return out;
    }();
    return all;
}

OnboardingCustomizeView::OnboardingCustomizeView(const OnboardingDeps& deps, QWidget* parent)
    : QWidget(parent)
    , m_deps(deps)
    , m_scroll(new QScrollArea(this))
    , m_bar(new BottomBar(this))
    , m_back(new OnboardingButton("Назад", 170, OnboardingButton::Style::quiet))
    , m_start(new OnboardingButton("Начать", 170))
{
    m_scroll->setFrameShape(QFrame::NoFrame);
    // A resizable widget tracks the viewport's width, so the stretches around the fixed-width form
    // keep it centred.
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->viewport()->setAutoFillBackground(false);
    m_scroll->setWidget(buildForm());
    // The page's paper shows through (the scroll area fills what it holds otherwise).
    m_scroll->widget()->setAutoFillBackground(false);

    auto* buttons = new QHBoxLayout(m_bar);
    // The margins of 34 and 26 plus the 44-high buttons add up to barHeight, so the bar holds
    // exactly the button row.
    buttons->setContentsMargins(0, 34, 0, 26);
    buttons->setSpacing(10);
    buttons->addStretch(1);
    buttons->addWidget(m_back);
    buttons->addWidget(m_start);
    buttons->addStretch(1);
    connect(m_back, &QAbstractButton::clicked, this, &OnboardingCustomizeView::back);
    connect(m_start, &QAbstractButton::clicked, this, &OnboardingCustomizeView::start);
    // Return and keypad Enter both click Start anywhere on this page, including inside its child
    // widgets.
    for (const auto key : {Qt::Key_Return, Qt::Key_Enter}) {
        auto* enter = new QShortcut(QKeySequence(key), this);
        enter->setContext(Qt::WidgetWithChildrenShortcut);
        connect(enter, &QShortcut::activated, m_start, &QAbstractButton::click);
    }
    // The bar and the scroll area are siblings; raising the bar keeps it drawn over the form.
    m_bar->raise();
}

OnboardingExtraRow* OnboardingCustomizeView::extraRow(Extra extra) const
{
    // A linear search that returns nullptr for an extra the page does not offer.
    for (OnboardingExtraRow* row : m_extras)
        if (row->extra() == extra) return row;
    return nullptr;
}

QWidget* OnboardingCustomizeView::heading()
{
    auto* w = new QWidget;
    auto* column = new QVBoxLayout(w);
    column->setContentsMargins(0, 34, 0, 10);
    column->setSpacing(8);
    auto* title = new TextLine(L("Настройте Tavrine под себя"));
    QFont f = Theme::font(30, QFont::DemiBold);
    f.setLetterSpacing(QFont::AbsoluteSpacing, -0.4);
    title->setFont(f);
    title->setTint(Tint::of(Role::NotchInk));
    title->setAlignment(Qt::AlignCenter);
    column->addWidget(title);
    auto* subtitle = new WrappedText(
        L("Включите только то, что нужно. Всё можно поменять позже в\u00A0настройках."));
    subtitle->setFont(Theme::font(14));
    subtitle->setTint(Tint::of(Role::Secondary));
    subtitle->setAlignment(Qt::AlignHCenter);
    column->addWidget(subtitle);
    return w;
}

QWidget* OnboardingCustomizeView::buildForm()
{
    auto* page = new QWidget;
    auto* outer = new QHBoxLayout(page);
    // Under the bar at the bottom the form's end can still be scrolled into view.
    outer->setContentsMargins(0, 0, 0, barHeight);
    outer->addStretch(1);
    auto* form = new QWidget;
    // A fixed width between two stretches centres the form at any window width.
    form->setFixedWidth(formWidth);
    outer->addWidget(form);
    outer->addStretch(1);

    auto* column = new QVBoxLayout(form);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    bool first = true;
    for (const ExtraGroup& group : ExtraGroup::allCases()) {
        // Sections are 14 apart; rows inside a section are 6 apart.
        if (!first) column->addSpacing(14);
        // Only the first section's header receives the page heading.
        column->addWidget(sectionHeader(group.title(), first ? heading() : nullptr));
        auto* card = new FormCard;
        bool firstRow = true;
        for (const Extra& extra : group.extras()) {
            // Extras left out by offeredExtras are skipped before any separator is added, so lines
            // only fall between rows that actually appear.
            if (!offeredExtras().contains(extra)) continue;
            if (!firstRow) card->addLine();
            firstRow = false;
            auto* row = new OnboardingExtraRow(m_deps, extra);
            // Rows are kept in m_extras for extraRows and extraRow.
            m_extras << row;
            card->addRow(padded(row));
        }
        column->addWidget(card);
        first = false;
    }
    column->addSpacing(14);
    m_appearance = new OnboardingAppearanceSection(m_deps);
    column->addWidget(m_appearance);
    column->addSpacing(14);
    column->addWidget(integrations());
    // googleSection may be unset, and a set one may still return null; either way no Google
    // section or spacing is added.
    if (m_deps.googleSection) m_google = m_deps.googleSection();
    if (m_google) {
        column->addSpacing(14);
        column->addWidget(m_google);
    }
    // The closing stretch keeps the sections at the top when the page is taller than the form.
    column->addStretch(1);
    return page;
}

QWidget* OnboardingCustomizeView::integrations()
{
    auto* w = new QWidget;
    auto* column = new QVBoxLayout(w);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    column->addWidget(sectionHeader("Интеграции"));
    auto* card = new FormCard;
    // The leading :: picks the free function, since the member calendarSwitch would otherwise hide
    // it.
    m_calendar = ::calendarSwitch(&m_deps.shell);
    m_calendar->setAccessibleName(L("Показывать в\u00A0Календаре"));
    m_calendarRow = new OnboardingRow(
        m_deps, QStringLiteral("calendar"), "Показывать в\u00A0Календаре",
        "Завершённые записи — в\u00A0календаре «Tavrine»", OnboardingDemo::calendar, m_calendar);
    card->addRow(padded(m_calendarRow));
    column->addWidget(card);
    return w;
}

void OnboardingCustomizeView::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    // The scroll area fills the page, and the bar overlaps its bottom barHeight.
    m_scroll->setGeometry(rect());
    m_bar->setGeometry(0, height() - barHeight, width(), barHeight);
}
