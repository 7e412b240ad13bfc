/*
 * Builds the feature previews shown in the info cards. OnboardingDemoCard's constructor asks
 * content() for its demo's preview, then places the wrapped subtitle beneath it at the card's
 * fixed width. content() hands off to one builder per demo, and every builder except the report's
 * is wrapped in a shared rounded panel. The builders assemble ordinary widgets from the small
 * helpers and the sample constants, and format durations and amounts through Fmt using the deps'
 * language and defaults. Every task checkmark created along the way is collected in m_checks, so
 * tintChecks can colour them after building and again on each palette change.
 */
#include "onboarding/OnboardingDemo.h"

#include "kit/AppIcon.h"
#include "kit/GoalRing.h"
#include "kit/IconView.h"
#include "kit/NotchColors.h"
#include "kit/TextLine.h"
#include "model/Fmt.h"
#include "onboarding/OnboardingPreviewParts.h"
#include "platform/Language.h"
#include "tasks/TaskCheckmark.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

const QList<OnboardingDemo>& OnboardingDemo::allCases()
{
    // Kept in the enum's order, built on the first call, and shared by every later call.
    static const QList<OnboardingDemo> all{smartInput, goal, dueDates, rates, report, calendar};
    return all;
}

namespace {

// The sample figures agree across the previews: the report's first task lasts as long as the
// calendar's event, its total is the sum of its two tasks, and the goal ring's share is the
// day's time against the goal.
constexpr double kEventSeconds = 5400;
// 5400 s is the 90 minutes of the calendar block 14:20–15:50, and 2700 s is 45 minutes, so the
// report's total is 8100 s.
constexpr double kCallSeconds = 2700;
constexpr double kGoalDone = 14700;
// 14700 / 21600 is about 0.6806, which is where the ring's 0.68 comes from.
constexpr double kGoal = 21600;
constexpr double kGoalShare = 0.68;

// The label has no parent until a layout in the calling builder takes it in.
TextLine* line(const QString& text, double size, QFont::Weight weight, const Tint& tint)
{
    auto* l = new TextLine(text);
    l->setFont(Theme::font(size, weight));
    l->setTint(tint);
    return l;
}

// Previews drawn in the notch's ink keep following it, because a Tint is resolved against the
// widget.
Tint ink(double opacity = 1.0)
{
    return Tint::of(Role::NotchInk, opacity);
}

// Equal channels, from 0 (black) to 1 (white); the report sheet uses these so its colours stay the
// same in either scheme.
QColor grey(double white)
{
    return QColor::fromRgbF(float(white), float(white), float(white));
}

// Passing the host installs the row as host's own layout, and zero margins let rows nest without
// extra inset.
QHBoxLayout* row(QWidget* host, int spacing)
{
    auto* r = new QHBoxLayout(host);
    r->setContentsMargins(0, 0, 0, 0);
    r->setSpacing(spacing);
    return r;
}

} // namespace

OnboardingDemoCard::OnboardingDemoCard(const OnboardingDeps& deps, OnboardingDemo demo,
                                       const char* subtitle, const QColor& design,
                                       const QColor& client, QWidget* parent)
    : QWidget(parent)
    , m_deps(deps)
    , m_demo(demo)
    , m_design(design)
    , m_client(client)
{
    // With the width fixed, the subtitle below is given exactly 372 − 2 × 14 = 344 to wrap in.
    setFixedWidth(cardWidth);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(padding, padding, padding, padding);
    column->setSpacing(12);
    column->addWidget(content());
    auto* text = new WrappedText(L(subtitle));
    text->setFont(Theme::font(13));
    text->setTint(Tint::of(Role::Secondary));
    // The fixed width also sets the maximum width, so WrappedText's sizeHint measures its wrapped
    // height at 344 even before the first layout.
    text->setFixedWidth(cardWidth - 2 * padding);
    column->addWidget(text);
    // Runs after content() has created every checkmark, which taskRow made with placeholder
    // colours.
    tintChecks();
}

QWidget* OnboardingDemoCard::content()
{
    QWidget* preview = nullptr;
    switch (m_demo.value) {
    case OnboardingDemo::smartInput:
        preview = smartInputPreview();
        break;
    case OnboardingDemo::goal:
        preview = goalPreview();
        break;
    case OnboardingDemo::dueDates:
        preview = dueDatesPreview();
        break;
    case OnboardingDemo::rates:
        preview = ratesPreview();
        break;
    case OnboardingDemo::report:
        // The report returns its own white sheet and skips the shared panel below.
        return reportPreview();
    case OnboardingDemo::calendar:
        preview = calendarPreview();
        break;
    }
    // Every preview but the report sits on the common panel.
    auto* panel = new FilledBox(ink(0.06), 14);
    auto* box = new QVBoxLayout(panel);
    box->setContentsMargins(12, 12, 12, 12);
    box->addWidget(preview);
    return panel;
}

QWidget* OnboardingDemoCard::smartInputPreview()
{
    auto* w = new QWidget;
    auto* column = new QVBoxLayout(w);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);

    auto* field = new FilledBox(ink(0.09), 11);
    field->setMinimumHeight(36);
    auto* fieldRow = row(field, 0);
    fieldRow->setContentsMargins(12, 0, 12, 0);
    // The raw entry as typed; the parsed row below shows what it turns into.
    fieldRow->addWidget(
        line(L("Созвон по ТЗ") + QStringLiteral(" @") + L("Клиент А") + QStringLiteral(" 30m"), 14,
             QFont::Normal, ink()));
    column->addWidget(field);

    auto* parsed = new QWidget;
    auto* parsedRow = row(parsed, 12);
    parsedRow->setContentsMargins(4, 0, 0, 0);
    auto* client = new QHBoxLayout;
    client->setSpacing(5);
    // The same client colour as the rates preview's second row, so the two samples read as one
    // project.
    client->addWidget(new Dot(m_client, 6), 0, Qt::AlignVCenter);
    client->addWidget(line(L("Клиент А"), 11, QFont::Medium, ink(0.6)));
    parsedRow->addLayout(client);
    auto* countdown = new QHBoxLayout;
    countdown->setSpacing(4);
    auto* timer = new IconView(QStringLiteral("timer"), 12);
    timer->setTint(ink(0.6));
    countdown->addWidget(timer, 0, Qt::AlignVCenter);
    // 1800 s is the "30m" from the field, formatted in the interface language.
    countdown->addWidget(line(Fmt::short_(m_deps.language, 1800), 11, QFont::Medium, ink(0.6)));
    parsedRow->addLayout(countdown);
    // The stretch keeps the parsed chips packed to the left.
    parsedRow->addStretch(1);
    column->addWidget(parsed);
    return w;
}

QWidget* OnboardingDemoCard::goalPreview()
{
    auto* w = new QWidget;
    auto* r = row(w, 8);
    auto* ring = new GoalRing;
    ring->setProgress(kGoalShare);
    r->addWidget(ring, 0, Qt::AlignVCenter);
    r->addWidget(line(Fmt::short_(m_deps.language, kGoalDone), 14, QFont::Medium, ink(0.9)));
    r->addWidget(line(QStringLiteral("/ ") + Fmt::short_(m_deps.language, kGoal), 14, QFont::Medium,
                      ink(0.45)));
    r->addStretch(1);
    return w;
}

QWidget* OnboardingDemoCard::taskRow(const QString& title, int priority, const QString& due,
                                     bool late)
{
    auto* w = new QWidget;
    w->setFixedHeight(26);
    auto* r = row(w, 9);
    // Its ring colour is only a placeholder; tintChecks replaces it with the scheme's ink.
    auto* check = new TaskCheckmark(priority, false, 14, QColor(), QColor(0, 0, 0, 0));
    // Presses go through to whatever lies beneath, so the sample checkbox can't be ticked.
    check->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Kept so that palette changes can recolour it.
    m_checks << check;
    r->addWidget(check, 0, Qt::AlignVCenter);
    // Stretch factor 1 gives the title the free width and pushes the due text to the right edge.
    r->addWidget(line(title, 13, QFont::Normal, ink(0.85)), 1);
    auto* dueLine = line(due, 11, QFont::Medium,
                         late ? Tint::exactly(Theme::system(SystemColor::Red)) : ink(0.5));
    dueLine->setElide(false);
    r->addSpacing(8);
    r->addWidget(dueLine);
    return w;
}

QWidget* OnboardingDemoCard::dueDatesPreview()
{
    auto* w = new QWidget;
    auto* column = new QVBoxLayout(w);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    // Only this first row is late, so only its due text is red.
    column->addWidget(taskRow(L("Обновить резюме"), 2, L("Вчера"), true));
    column->addWidget(
        taskRow(L("Ответить по смете"), 3, L("Сегодня") + QStringLiteral(" 14:30"), false));
    column->addWidget(taskRow(L("Фото для галереи"), 0, L("Завтра"), false));
    return w;
}

QWidget* OnboardingDemoCard::moneyRow(const QString& name, const QColor& color, double seconds,
                                      double amount)
{
    auto* w = new QWidget;
    w->setFixedHeight(28);
    auto* r = row(w, 9);
    r->addWidget(new Dot(color, 8), 0, Qt::AlignVCenter);
    r->addWidget(line(name, 13, QFont::Medium, ink()), 1);
    r->addSpacing(8);
    auto* duration = line(Fmt::short_(m_deps.language, seconds), 13, QFont::Normal, ink(0.55));
    duration->setElide(false);
    r->addWidget(duration);
    // The currency comes from the settings at the moment the card is built; it is the only setting
    // read.
    auto* money = line(Fmt::money(m_deps.language, Fmt::currency(m_deps.defaults), amount), 13,
                       QFont::Normal, ink());
    money->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // A fixed right-aligned width of 70 lines up the amounts of both rows as one column.
    money->setFixedWidth(70);
    r->addWidget(money);
    return w;
}

QWidget* OnboardingDemoCard::ratesPreview()
{
    auto* w = new QWidget;
    auto* column = new QVBoxLayout(w);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    // Both rates come to 60 per hour: 5400 s is 1.5 h × 60 = 90, and 2700 s is 0.75 h × 60 = 45.
    column->addWidget(moneyRow(L("Дизайн"), m_design, kEventSeconds, 90));
    column->addWidget(moneyRow(L("Клиент А"), m_client, kCallSeconds, 45));
    return w;
}

QWidget* OnboardingDemoCard::reportPreview()
{
    // A printed page: white with near-black text in either scheme.
    auto* sheet = new FilledBox(Tint::exactly(Qt::white), 10);
    auto* column = new QVBoxLayout(sheet);
    column->setContentsMargins(14, 14, 14, 14);
    column->setSpacing(6);
    // Exact near-black so the text stays dark on the white sheet in the dark scheme too.
    const Tint text = Tint::exactly(grey(0.1));
    auto* title = line(L("Отчёт о работе"), 15, QFont::DemiBold, text);
    column->addWidget(title);
    column->addSpacing(4);
    // Captures the column by reference, so each call appends its row and a rule beneath it, in
    // call order, ahead of the total.
    const auto item = [&](const QString& name, double seconds) {
        auto* w = new QWidget;
        auto* r = row(w, 8);
        r->addWidget(line(name, 12, QFont::Normal, text), 1);
        r->addSpacing(8);
        auto* duration = line(Fmt::short_(m_deps.language, seconds), 12, QFont::Normal,
                              Tint::exactly(grey(0.45)));
        duration->setElide(false);
        r->addWidget(duration);
        column->addWidget(w);
        // At 0.5 thick the Hairline is ceil(0.5) = 1 px tall.
        column->addWidget(new Hairline(grey(0.87), 0.5));
    };
    item(L("Правки главной страницы"), kEventSeconds);
    item(L("Созвон по ТЗ"), kCallSeconds);
    auto* total = new QWidget;
    auto* r = row(total, 8);
    r->setContentsMargins(0, 2, 0, 0);
    r->addWidget(line(L("Итого"), 12, QFont::DemiBold, text));
    r->addStretch(1);
    auto* sum =
        line(Fmt::short_(m_deps.language, kEventSeconds + kCallSeconds), 12, QFont::DemiBold, text);
    sum->setElide(false);
    r->addWidget(sum);
    column->addWidget(total);
    return sheet;
}

QWidget* OnboardingDemoCard::calendarPreview()
{
    auto* w = new QWidget;
    auto* r = row(w, 10);
    auto* hours = new QVBoxLayout;
    hours->setSpacing(18);
    hours->addWidget(line(QStringLiteral("14:00"), 11, QFont::Normal, ink(0.4)));
    hours->addWidget(line(QStringLiteral("15:00"), 11, QFont::Normal, ink(0.4)));
    // The stretch holds the two hour labels at the top beside the event.
    hours->addStretch(1);
    r->addLayout(hours);

    // Uses the design colour of the rates preview's first row, and its 14:20–15:50 span matches
    // that row's 5400 s.
    auto* event = new EventBlock(m_design);
    auto* column = new QVBoxLayout(event);
    column->setContentsMargins(8, 8, 8, 8);
    column->setSpacing(2);
    column->addWidget(line(L("Дизайн") + QStringLiteral(" · ") + L("Правки главной страницы"), 12,
                           QFont::DemiBold, ink()));
    column->addWidget(line(QStringLiteral("14:20–15:50"), 11, QFont::Normal, ink(0.55)));
    r->addWidget(event, 1, Qt::AlignTop);
    return w;
}

void OnboardingDemoCard::tintChecks()
{
    // The ring takes the notch ink of this widget's current scheme at 0.4 opacity, and the fill is
    // left transparent.
    const QColor ring = NotchInk::color(Theme::schemeOf(this), 0.4);
    for (TaskCheckmark* check : m_checks)
        check->setColors(ring, QColor(0, 0, 0, 0));
}

void OnboardingDemoCard::changeEvent(QEvent* e)
{
    // Only the checkmarks hold fixed colours; panels and text resolve their Tint at paint time and
    // need no action here.
    if (e->type() == QEvent::PaletteChange) tintChecks();
    QWidget::changeEvent(e);
}
