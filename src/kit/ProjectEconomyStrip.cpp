/*
 * Shows up to four labelled money and time figures for one project, read from the store's economy
 * of it. The constructor builds all four label/value columns once; refresh() fills the first ones
 * from items() and hides the rest, then hides the whole strip when nothing is left. refresh() runs
 * on store changes to entries, projects or expenses, on a language change and whenever the strip
 * is shown. The store is held by a guarded pointer, so a destroyed store yields an empty strip.
 */
#include "kit/ProjectEconomyStrip.h"

#include "kit/TextLine.h"
#include "model/Fmt.h"
#include "platform/Defaults.h"
#include "platform/Language.h"
#include "store/Store.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

// An amount in the language and the currency of the settings.
QString money(const AppLanguage& language, const Defaults& defaults, double amount)
{
    // The currency comes from the settings, the number format from the language.
    return Fmt::money(language, Fmt::currency(defaults), amount);
}

// At most time, income, expenses and the hourly figure.
constexpr int kMaxItems = 4;
} // namespace

ProjectEconomyStrip::ProjectEconomyStrip(Store& store, const QUuid& projectID, QWidget* parent)
    : QWidget(parent)
    , m_store(&store)
    , m_projectID(projectID)
{
    auto* row = new QHBoxLayout(this);
    // Labels are kept whole (no eliding), so each column takes its text's full width.
    row->setContentsMargins(20, 12, 20, 2);
    row->setSpacing(itemSpacing);
    for (int i = 0; i < kMaxItems; ++i) {
        Column c{new QWidget, new TextLine, new TextLine};
        auto* stack = new QVBoxLayout(c.box);
        stack->setContentsMargins(0, 0, 0, 0);
        stack->setSpacing(1);
        c.label->setFont(Theme::font(10));
        c.label->setTint(Tint::of(Role::Secondary));
        c.label->setElide(false);
        c.value->setFont(Theme::font(15, QFont::DemiBold));
        c.value->setElide(false);
        stack->addWidget(c.label, 0, Qt::AlignLeft);
        stack->addWidget(c.value, 0, Qt::AlignLeft);
        row->addWidget(c.box, 0, Qt::AlignVCenter);
        m_columns << c;
    }
    // The stretch keeps the columns packed to the left.
    row->addStretch(1);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    connect(&store, &Store::changed, this, [this](Store::Fields fields) {
        if (fields & (Store::Field::entries | Store::Field::projects | Store::Field::expenses))
            refresh();
    });
    connect(&store.language(), &AppLanguage::changed, this, &ProjectEconomyStrip::refresh);
    refresh();
}

QList<ProjectEconomyStrip::Item> ProjectEconomyStrip::items(const ProjectEconomy& e,
                                                            const AppLanguage& language,
                                                            const Defaults& defaults)
{
    QList<Item> out;
    // Nothing is shown unless there is an income or expenses above zero; time alone never shows.
    if (!e.income && !(e.expenses > 0)) return out;
    const auto cash = [&](double amount) { return money(language, defaults, amount); };
    // Once shown, time always leads, so items() returns at least one and at most four figures.
    out << Item{"Время", Fmt::short_(language, e.seconds)};
    // A fixed-price project labels its income as per project, any other as a sum.
    if (e.income) out << Item{e.isFixed ? "За проект" : "Сумма", cash(*e.income)};
    if (e.expenses > 0) out << Item{"Расходы", cash(e.expenses)};
    // The hourly figure is left out when the economy gives no rate.
    if (const std::optional<double> rate = e.effectiveRate())
        out << Item{"Выходит в час", cash(*rate)};
    return out;
}

QStringList ProjectEconomyStrip::labels() const
{
    QStringList out;
    // Only the first m_count columns hold current figures; the rest are blank and hidden.
    for (int i = 0; i < m_count; ++i)
        out << m_columns[i].label->text();
    return out;
}

QStringList ProjectEconomyStrip::values() const
{
    QStringList out;
    for (int i = 0; i < m_count; ++i)
        out << m_columns[i].value->text();
    return out;
}

void ProjectEconomyStrip::refresh()
{
    const QList<Item> shown = m_store ? items(m_store->economy(m_projectID, m_store->now()),
                                              m_store->language(), m_store->defaults())
                                      : QList<Item>{};
    m_count = int(shown.size());
    for (int i = 0; i < kMaxItems; ++i) {
        const Column& c = m_columns[i];
        const bool used = i < m_count;
        // Labels are translated here, so a language change only needs another refresh.
        c.label->setText(used ? L(shown[i].label) : QString());
        c.value->setText(used ? shown[i].value : QString());
        c.box->setVisible(used);
    }
    // A strip without figures takes no room; a parentless one is shown by its owner.
    if (m_count == 0)
        hide();
    else if (isHidden() && parentWidget())
        show();
    updateGeometry();
}

void ProjectEconomyStrip::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // Figures may depend on the time of the moment, so they are read again on every show.
    refresh();
}
