/*
 * Describes the optional extras of the settings and builds their switches. ExtrasSection makes one
 * header and one card per group, with one ExtraToggle per extra. Each toggle writes its switch
 * state to Defaults and also listens to Defaults::changed, so writes made elsewhere move the
 * switch. While a toggle is on it holds an ExtraOptions widget, built when the switch turns on and
 * deleted when it turns off. ExtraOptions reads and writes the goal hours, the rates currency and
 * the expenses flag in Defaults, or embeds the widget that the automatic-report callback returns.
 */
#include "journal/ExtrasSection.h"

#include "kit/FormCard.h"
#include "kit/LocalizedLine.h"
#include "kit/SettingsRowLabel.h"
#include "kit/SwitchControl.h"
#include "kit/Theme.h"
#include "model/Fmt.h"
#include "platform/Language.h"
#include "platform/Settings.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>
#include <cmath>

ExtraInfo ExtraInfo::of(Extra extra)
{
    // Returns untranslated keys; callers pass them through L() or the language. dueDates and
    // autoReport share one icon.
    switch (extra.value) {
    case Extra::smartInput:
        return {"text-cursor-input", "Умный ввод", "Всё одной строкой: созвон @клиент 30м"};
    case Extra::goal:
        return {"target", "Цель на день", "Прогресс рядом со временем за сегодня"};
    case Extra::dueDates:
        return {"calendar-clock", "Сроки у задач",
                "Сегодня, завтра, просрочено. Просроченные наверху"};
    case Extra::rates:
        return {"banknote", "Ставки и суммы", "Ставка задаётся в проекте, сумма видна в отчёте"};
    case Extra::clientReport:
        return {"file-text", "PDF-отчёт для клиента",
                "Экспорт в PDF: кнопка в отчёте и формат в окне экспорта"};
    case Extra::autoReport:
        return {"calendar-clock", "Отчёт по расписанию",
                "Сам сохраняет отчёт за прошедший период в папку"};
    case Extra::closeMonths:
        return {"lock", "Закрытие месяцев",
                "Оплаченный месяц нельзя случайно изменить. Закрывается в отчёте"};
    case Extra::yearReview:
        return {"chart-column", "Год в отчёте",
                "Карта года, часы работы и итоги, которые можно сохранить картинкой"};
    }
    // Reached only by a value outside the listed cases.
    return {"", "", ""};
}

const QList<ExtraGroup>& ExtraGroup::allCases()
{
    // This order sets the order of the sections: time first, then clients.
    static const QList<ExtraGroup> all{{time}, {clients}};
    return all;
}

const char* ExtraGroup::rawValue() const
{
    // Any value other than time reads as clients, in this and in title() and extras().
    return value == time ? "time" : "clients";
}

const char* ExtraGroup::title() const
{
    return value == time ? "Учёт времени" : "Клиенты";
}

QList<Extra> ExtraGroup::extras() const
{
    // This order is the order of the rows in the group's card.
    if (value == time) return {Extra::smartInput, Extra::goal, Extra::dueDates, Extra::yearReview};
    return {Extra::rates, Extra::clientReport, Extra::autoReport, Extra::closeMonths};
}

const QStringList& extraCurrencies()
{
    // The picker's indexes map onto this list, and the chosen entry's code string is what gets
    // stored.
    static const QStringList all{
        QStringLiteral("USD"), QStringLiteral("EUR"), QStringLiteral("GBP"), QStringLiteral("RUB"),
        QStringLiteral("CNY"), QStringLiteral("BRL"), QStringLiteral("CZK")};
    return all;
}

namespace {

// An option row: the callout caption, at least 12 pt of space, the control.
QHBoxLayout* optionRow(QVBoxLayout* column, const char* caption, const AppLanguage& language)
{
    auto* row = new QHBoxLayout;
    row->setSpacing(0);
    auto* label = new LocalizedLine(caption, language);
    label->setFont(Theme::font(12));
    label->setTint(Tint::of(Role::Secondary));
    label->setElide(false);
    row->addWidget(label);
    // The stretch after the spacing pushes the controls the caller adds to the right end of the
    // row.
    row->addSpacing(12);
    row->addStretch(1);
    column->addLayout(row);
    return row;
}

} // namespace

qint64 ExtraOptions::goalHours(double sliderValue)
{
    // NaN or infinity gives 1. Otherwise the value is rounded half away from zero and clamped: 0.4
    // gives 1, 6.5 gives 7, and 20 gives 12.
    if (!std::isfinite(sliderValue)) return 1;
    return std::clamp<qint64>(qint64(std::round(sliderValue)), 1, 12);
}

ExtraOptions::ExtraOptions(Defaults& defaults, const AppLanguage& language, Extra extra,
                           std::function<QWidget*()> autoReportOptions, QWidget* parent)
    : QWidget(parent)
    , m_defaults(defaults)
    , m_language(language)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(34, 0, 0, 0);
    column->setSpacing(8);
    if (extra == Extra::goal) {
        // m_empty is cleared only where something is added; ExtraToggle throws away a widget left
        // empty.
        m_empty = false;
        QHBoxLayout* row = optionRow(column, "Часов в день", language);
        m_goal = new QSlider(Qt::Horizontal);
        m_goal->setRange(1, 12);
        m_goal->setSingleStep(1);
        m_goal->setPageStep(1);
        m_goal->setFixedWidth(180);
        row->addWidget(m_goal);
        m_goalText = new TextLine;
        m_goalText->setFixedWidth(52);
        m_goalText->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_goalText->setElide(false);
        row->addWidget(m_goalText);
        // Runs before the connect, and under a signal blocker, so showing the stored value never
        // writes it back.
        refreshGoal();
        connect(m_goal, &QSlider::valueChanged, this, [this](int v) {
            Settings::set(m_defaults, Settings::goalHours, goalHours(v));
            refreshGoal();
        });
    } else if (extra == Extra::rates) {
        m_empty = false;
        QHBoxLayout* currency = optionRow(column, "Валюта", language);
        m_currency = new QComboBox;
        m_currency->addItems(extraCurrencies());
        m_currency->setAccessibleName(L("Валюта"));
        m_currency->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        // When the stored currency is not in the list, indexOf gives -1 and the picker shows no
        // current item.
        m_currency->setCurrentIndex(
            int(extraCurrencies().indexOf(Settings::get(defaults, Settings::ratesCurrency))));
        currency->addWidget(m_currency);
        // activated fires only on the user's choice, so the setCurrentIndex above does not write.
        connect(m_currency, &QComboBox::activated, this, [this](int i) {
            Settings::set(m_defaults, Settings::ratesCurrency, extraCurrencies().value(i));
        });
        QHBoxLayout* expenses = optionRow(column, "Расходы в проектах", language);
        m_expenses = new SwitchControl(SwitchControl::Size::mini);
        m_expenses->setAccessibleName(L("Расходы в проектах"));
        m_expenses->setChecked(Settings::get(defaults, Settings::ratesExpenses));
        expenses->addWidget(m_expenses);
        connect(m_expenses, &SwitchControl::toggled, this,
                [this](bool on) { Settings::set(m_defaults, Settings::ratesExpenses, on); });
    } else if (extra == Extra::autoReport && autoReportOptions) {
        if (QWidget* options = autoReportOptions()) {
            m_empty = false;
            column->addWidget(options);
        }
    }
}

void ExtraOptions::refreshGoal()
{
    // Reads the stored value rather than the slider. A stored 15 puts the slider at 12 but formats
    // the text from 15 × 3600 seconds.
    const qint64 hours = Settings::get(m_defaults, Settings::goalHours);
    {
        // Keeps setValue from emitting valueChanged, which would store the value again.
        const QSignalBlocker quiet(m_goal);
        m_goal->setValue(int(std::clamp<qint64>(hours, 1, 12)));
    }
    m_goalText->setText(Fmt::short_(m_language, double(hours) * 3600));
}

ExtraToggle::ExtraToggle(Defaults& defaults, const AppLanguage& language, Extra extra,
                         std::function<QWidget*()> autoReportOptions, QWidget* parent)
    : QWidget(parent)
    , m_defaults(defaults)
    , m_language(language)
    , m_extra(extra)
    , m_autoReport(std::move(autoReportOptions))
    , m_switch(new SwitchControl)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 8, 12, 8);
    column->setSpacing(10);
    auto* row = new QHBoxLayout;
    const ExtraInfo info = ExtraInfo::of(extra);
    row->addWidget(
        settingLabel(QString::fromLatin1(info.icon), info.title, info.subtitle, language), 1);
    row->addWidget(m_switch, 0, Qt::AlignVCenter);
    column->addLayout(row);
    m_switch->setAccessibleName(L(info.title));
    // Set before the connect below, so the initial state does not write to Defaults.
    m_switch->setChecked(Settings::get(defaults, Settings::extra[extra]));
    connect(m_switch, &SwitchControl::toggled, this, [this](bool on) {
        Settings::set(m_defaults, Settings::extra[m_extra], on);
        refresh();
    });
    // Ignores keys of other extras. The switch's signals are blocked so its toggled handler does
    // not write the value back, but the options still follow.
    connect(&defaults, &Defaults::changed, this, [this](const QString& key) {
        if (!Settings::extra[m_extra].is(key)) return;
        const bool on = Settings::get(m_defaults, Settings::extra[m_extra]);
        if (m_switch->isChecked() != on) {
            const QSignalBlocker quiet(m_switch);
            m_switch->setChecked(on);
        }
        refresh();
    });
    refresh();
}

void ExtraToggle::refresh()
{
    const bool on = m_switch->isChecked();
    // An extra without options builds a widget and deletes it at once. m_options stays null, so
    // every later refresh while on builds and discards again.
    if (on && !m_options) {
        auto* options = new ExtraOptions(m_defaults, m_language, m_extra, m_autoReport);
        if (options->isEmpty()) {
            delete options;
            return;
        }
        m_options = options;
        // Goes into the toggle's column, below the switch row.
        layout()->addWidget(m_options);
    } else if (!on && m_options) {
        // Switching on again builds a fresh widget that reads Defaults anew.
        delete m_options;
        m_options = nullptr;
    }
}

ExtrasSection::ExtrasSection(Defaults& defaults, const AppLanguage& language, QWidget* top,
                             std::function<QWidget*()> autoReportOptions, QWidget* parent)
    : QWidget(parent)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    bool first = true;
    for (const ExtraGroup& group : ExtraGroup::allCases()) {
        if (!first) column->addSpacing(14);
        // The tab bar is handed only to the first group's header.
        auto* header = new SectionHeaderWithTop(first ? top : nullptr, L(group.title()));
        m_titles << header->titleLine();
        column->addWidget(header);
        auto* card = new FormCard;
        bool firstRow = true;
        for (const Extra& extra : group.extras()) {
            // Puts a separator between rows, never before the first.
            if (!firstRow) card->addLine();
            firstRow = false;
            // Every toggle gets the same callback; only the automatic-report toggle ever calls it.
            auto* toggle = new ExtraToggle(defaults, language, extra, autoReportOptions);
            m_toggles << toggle;
            card->addRow(toggle);
        }
        column->addWidget(card);
        first = false;
    }
}

QStringList ExtrasSection::sectionTitles() const
{
    QStringList out;
    // Reads the headers' current texts, so the result follows the language shown now.
    for (const TextLine* t : m_titles)
        out << t->text();
    return out;
}
