/*
 * Builds the settings pane with two tabs, main and advanced, and stores the chosen tab in the
 * settings. Each build() creates a fresh tab bar and the chosen tab's sections, swaps them into
 * the scroll area and deletes the old content later. Most switches are bound directly to settings.
 * Launch at login and the display mode are handled here, and the language, Google and callback
 * dependencies come in through Deps.
 */
#include "journal/SettingsPage.h"

#include "journal/ExtrasSection.h"
#include "kit/BoundSwitch.h"
#include "kit/DisplayMode.h"
#include "kit/FormCard.h"
#include "kit/LanguagePicker.h"
#include "kit/LocalizedLine.h"
#include "kit/LoginItem.h"
#include "kit/SettingsRowLabel.h"
#include "kit/Shell.h"
#include "kit/SoundsToggle.h"
#include "kit/SwitchControl.h"
#include "kit/TavrineSegments.h"
#include "kit/ThemeButtons.h"
#include "platform/Language.h"
#include "platform/Log.h"
#include "platform/Settings.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QVBoxLayout>

const char* SettingsTab::rawValue() const
{
    // These strings are what is stored in the settings and used as the tab bar's values; the user
    // sees the L() titles.
    return value == advanced ? "Дополнительно" : "Основные";
}

SettingsTab SettingsTab::stored(const Defaults& defaults)
{
    // Any stored value other than the advanced string, including an empty one, opens the main tab.
    return Settings::get(defaults, Settings::settingsTab) == QString::fromUtf8("Дополнительно")
               ? SettingsTab{advanced}
               : SettingsTab{main};
}

namespace {

struct FeatureInfo {
    const char* icon;
    const char* title;
    const char* subtitle;
};

// Titles and subtitles are translation keys passed on to settingLabel. A feature with no case here
// gets empty strings.
FeatureInfo featureInfo(Feature f)
{
    switch (f.value) {
    case Feature::recent:
        return {"history", "Недавние", "Последние задачи для запуска в один клик"};
    case Feature::tasks:
        return {"list-checks", "Задачи", "Список дел с приоритетами"};
    case Feature::notes:
        return {"sticky-note", "Заметки", "Быстрые заметки"};
    case Feature::events:
        return {"calendar", "События", "Встречи на сегодня из Google Календаря"};
    case Feature::today:
        return {"chart-column", "Итог за сегодня", "Полоска дня с временем по проектам"};
    case Feature::comments:
        return {"message-square-text", "Комментарии", "Поле для заметки к идущей записи"};
    case Feature::countdown:
        return {"timer", "Таймер обратного отсчёта", "Кнопка с часами рядом с проектом"};
    }
    return {"", "", ""};
}

struct ModeRow {
    DisplayMode mode;
    const char* title;
};
// The order of this table is the order and index of the display-mode combo box, which
// chooseDisplayMode relies on.
constexpr ModeRow kModes[] = {{DisplayMode::auto_, "Авто"},
                              {DisplayMode::notch, "Notch"},
                              {DisplayMode::menuBar, "Строка меню"}};

// A row made elsewhere, padded like the others.
QWidget* padded(QWidget* inner)
{
    auto* row = new QWidget;
    auto* line = new QHBoxLayout(row);
    // Margins of 12 by 8 around rows built by other widgets.
    line->setContentsMargins(12, 8, 12, 8);
    line->addWidget(inner);
    return row;
}

TextLine* sectionTitle(const char* key)
{
    auto* t = new TextLine(L(key));
    t->setFont(Theme::font(13, QFont::DemiBold));
    t->setTint(Tint::of(Role::Secondary));
    return t;
}

} // namespace

// The tab is read from the settings before build() runs, so the page reopens on the tab last
// chosen.
SettingsPage::SettingsPage(Deps deps, QWidget* parent)
    : JournalPane(parent)
    , m_deps(std::move(deps))
    , m_tab(SettingsTab::stored(m_deps.defaults))
    , m_scroll(new QScrollArea)
{
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    // Horizontal scrolling is off, and the sections' maximum width of 620 lets the content shrink
    // and grow with the pane.
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->viewport()->setAutoFillBackground(false);
    box->addWidget(m_scroll);
    build();
}

QString SettingsPage::title() const
{
    return L("Настройки");
}

void SettingsPage::setTab(SettingsTab tab)
{
    // The tab is written to the settings even when it is unchanged, but only a change rebuilds.
    Settings::set(m_deps.defaults, Settings::settingsTab, QString::fromUtf8(tab.rawValue()));
    if (tab == m_tab) return;
    m_tab = tab;
    build();
}

void SettingsPage::build()
{
    // The sections of the tab start from fresh state, the system's switches from the system.
    m_displayMode = nullptr;
    m_login = nullptr;
    m_features.clear();
    m_extras = nullptr;
    m_aurora = m_glass = m_calendar = nullptr;
    m_tabBar = new TavrineSegments(
        {{QString::fromUtf8(SettingsTab{SettingsTab::main}.rawValue()), L("Основные"), {}, {}},
         {QString::fromUtf8(SettingsTab{SettingsTab::advanced}.rawValue()),
          L("Дополнительно"),
          {},
          {}}},
        TavrineSegments::Size::large);
    // Selecting by the stored value keeps the bar in step with m_tab on every rebuild.
    m_tabBar->setSelection(QString::fromUtf8(m_tab.rawValue()));
    connect(m_tabBar, &TavrineSegments::picked, this, [this](const QVariant& v) {
        // Built anew on the next turn: the bar that was clicked goes with the old sections.
        const SettingsTab tab = v.toString() == QString::fromUtf8("Дополнительно")
                                    ? SettingsTab{SettingsTab::advanced}
                                    : SettingsTab{SettingsTab::main};
        QMetaObject::invokeMethod(
            this, [this, tab] { setTab(tab); }, Qt::QueuedConnection);
    });
    auto* barBox = new QWidget;
    auto* barRow = new QHBoxLayout(barBox);
    barRow->setContentsMargins(0, 0, 0, 0);
    barRow->addWidget(m_tabBar, 0, Qt::AlignHCenter);

    auto* holder = new QWidget;
    holder->setAutoFillBackground(false);
    auto* outer = new QHBoxLayout(holder);
    outer->setContentsMargins(24, 8, 24, 24);
    // The tab bar's box goes into the chosen tab, which places it in its first section header.
    QWidget* sections =
        m_tab == SettingsTab{SettingsTab::advanced} ? buildAdvanced(barBox) : buildMain(barBox);
    sections->setMaximumWidth(620);
    outer->addWidget(sections);
    // The old content is taken out rather than deleted by setWidget, and its deletion is deferred
    // because the clicked tab bar inside it may still be handling its signal.
    QWidget* old = m_scroll->takeWidget();
    m_scroll->setWidget(holder);
    m_content = holder;
    if (old) old->deleteLater();
}

QWidget* SettingsPage::buildMain(QWidget* top)
{
    Defaults& defaults = m_deps.defaults;
    auto* w = new QWidget;
    auto* column = new QVBoxLayout(w);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);

    column->addWidget(new SectionHeaderWithTop(top, L("Общие")));
    auto* general = new FormCard;
    general->addRow(padded(new LanguagePicker("Язык", m_deps.language, defaults)));
    general->addLine();
    m_displayMode = new QComboBox;
    for (const ModeRow& r : kModes)
        m_displayMode->addItem(L(r.title), r.mode.rawText().toString());
    const DisplayMode stored = Settings::get(defaults, Settings::displayMode);
    for (int i = 0; i < int(std::size(kModes)); ++i)
        if (kModes[i].mode == stored) m_displayMode->setCurrentIndex(i);
    // activated fires only on the user's choice, not when setCurrentIndex is called above.
    connect(m_displayMode, &QComboBox::activated, this, &SettingsPage::chooseDisplayMode);
    general->addRow(
        settingRow(settingLabel(QStringLiteral("panel-top"), "Вид",
                                "Авто: Notch, если есть вырез, иначе значок в\u00A0строке меню",
                                m_deps.language),
                   m_displayMode));
    general->addLine();
    m_login = new SwitchControl;
    // The switch starts from the system's actual login item, not from a setting.
    m_login->setChecked(LoginItem::isEnabled());
    connect(m_login, &SwitchControl::toggled, this, &SettingsPage::setLaunchAtLogin);
    general->addRow(
        settingRow(settingLabel(QStringLiteral("power"), "Открывать при входе в\u00A0систему",
                                "Tavrine запустится вместе с\u00A0Mac", m_deps.language),
                   m_login));
    column->addWidget(general);

    column->addSpacing(14);
    column->addWidget(sectionTitle("Notch"));
    auto* notch = new FormCard;
    bool firstRow = true;
    for (const TextCase<Feature::Case>& c : Feature::cases) {
        const Feature f(c.value);
        // Without Google configured, the events feature is hidden altogether.
        if (f == Feature::events && !m_deps.googleConfigured) continue;
        // firstRow draws separators only between rows, even when events is skipped.
        if (!firstRow) notch->addLine();
        firstRow = false;
        const FeatureInfo info = featureInfo(f);
        SwitchControl* s = boundSwitch(defaults, Settings::feature[f]);
        s->setAccessibleName(L(info.title));
        // Switches are kept by the feature's numeric value.
        m_features.insert(int(f.value), s);
        notch->addRow(settingRow(settingLabel(QString::fromLatin1(info.icon), info.title,
                                              info.subtitle, m_deps.language),
                                 s));
    }
    column->addWidget(notch);
    auto* footer = new LocalizedLine(
        "Выключите лишнее — если выключить всё, в\u00A0Notch останется только строка таймера.",
        m_deps.language);
    footer->setFont(Theme::font(11));
    footer->setTint(Tint::of(Role::Secondary));
    column->addWidget(footer);
    column->addStretch(1);
    return w;
}

QWidget* SettingsPage::buildAdvanced(QWidget* top)
{
    Defaults& defaults = m_deps.defaults;
    auto* w = new QWidget;
    auto* column = new QVBoxLayout(w);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    // The extras section receives the tab bar's box, so on this tab the bar sits at its top.
    m_extras = new ExtrasSection(defaults, m_deps.language, top, m_deps.autoReportOptions);
    column->addWidget(m_extras);

    column->addSpacing(14);
    column->addWidget(sectionTitle("Оформление"));
    auto* look = new FormCard;
    look->addRow(padded(new ThemePicker(defaults, m_deps.language)));
    look->addLine();
    m_aurora = boundSwitch(defaults, Settings::aurora);
    look->addRow(
        settingRow(settingLabel(QStringLiteral("sparkles"), "Сияние",
                                "Переливающаяся подсветка края в\u00A0стиле Apple Intelligence",
                                m_deps.language),
                   m_aurora));
    look->addLine();
    m_glass = boundSwitch(defaults, Settings::glass);
    look->addRow(
        settingRow(settingLabel(QStringLiteral("droplet"), "Стекло",
                                "Стеклянное покрытие вместо чёрного фона Notch", m_deps.language),
                   m_glass));
    look->addLine();
    look->addRow(padded(new SoundsToggle(defaults, m_deps.language)));
    column->addWidget(look);

    column->addSpacing(14);
    column->addWidget(sectionTitle("Интеграции"));
    auto* integrations = new FormCard;
    m_calendar = ::calendarSwitch(m_deps.shell);
    integrations->addRow(
        settingRow(settingLabel(QStringLiteral("calendar"), "Показывать в\u00A0Календаре",
                                "Завершённые записи — в\u00A0календаре «Tavrine»", m_deps.language),
                   m_calendar));
    column->addWidget(integrations);
    // The extra rows come from a callback and are added only with Google configured; a null result
    // adds nothing.
    if (m_deps.googleConfigured && m_deps.integrationRows) {
        if (QWidget* rows = m_deps.integrationRows()) {
            column->addSpacing(14);
            column->addWidget(rows);
        }
    }
    column->addStretch(1);
    return w;
}

void SettingsPage::setLaunchAtLogin(bool on)
{
    // A failure is only logged; the switch is corrected below from the re-read state in either
    // case.
    const bool done = on ? LoginItem::enable() : LoginItem::disable();
    if (!done)
        tav::Log::line(QString::fromUtf8(on ? "Tavrine: не удалось включить запуск при входе"
                                            : "Tavrine: не удалось выключить запуск при входе"));
    // The switch shows what is on disk, never the wish.
    const bool real = LoginItem::isEnabled();
    if (m_login && m_login->isChecked() != real) {
        // Blocking signals stops the correction from calling this slot again through toggled.
        const QSignalBlocker quiet(m_login);
        m_login->setChecked(real);
        m_login->update();
    }
}

void SettingsPage::chooseDisplayMode(int index)
{
    // Indexes outside kModes, such as -1 from an empty combo, are ignored.
    if (index < 0 || index >= int(std::size(kModes))) return;
    // Keeps the combo in step when the method is called with another index directly.
    if (m_displayMode && m_displayMode->currentIndex() != index)
        m_displayMode->setCurrentIndex(index);
    Settings::set(m_deps.defaults, Settings::displayMode, kModes[index].mode);
    // The setting is written first, so the applyDisplayMode callback sees the new mode.
    if (m_deps.applyDisplayMode) m_deps.applyDisplayMode();
}
