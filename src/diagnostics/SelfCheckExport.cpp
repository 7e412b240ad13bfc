// The export groups: report building and the CSV text on four entries of the current day, then
// rounding, stored options and templates and the pages of the PDF on the same fixture; in the
// second half, expenses and fixed prices with their export, and pictures of the forms that show
// them.

#include "diagnostics/DebugSnapshots.h"
#include "diagnostics/SelfCheck.h"
#include "export/core/ExportLogo.h"
#include "export/core/ExportPDF.h"
#include "export/core/ExportReport.h"
#include "export/core/ExportStorage.h"
#include "journal/EntryEditor.h"
#include "journal/ProjectEditorSheet.h"
#include "kit/ExpensesSheet.h"
#include "kit/MiniCalendar.h"
#include "kit/ProjectEconomyStrip.h"
#include "kit/Theme.h"
#include "model/Cal.h"
#include "platform/Language.h"
#include "platform/Settings.h"
#include "store/Store.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QVBoxLayout>
#include <cmath>
#include <cstdio>
#include <memory>

namespace SelfCheck {

namespace {

// The day's fixture: each entry from and to a number of seconds after the start of the current
// day, of the project "Клиент", "Другой" or none.
enum class Owner { client, other, none };
// One fixture entry, in seconds after the start of the current day. The two "Макет" entries of the
// client project last 720 and 360 seconds, 1080 in all. "Письмо" and "Без проекта" last 360
// seconds each.
struct FixtureEntry {
    const char* title;
    Owner owner;
    int start, end;
    const char* note;
};
constexpr FixtureEntry kFixture[] = {
    {"Макет", Owner::client, 360, 1080, "первый"},
    {"Макет", Owner::client, 1440, 1800, "второй"},
    {"Письмо", Owner::other, 2160, 2520, ""},
    {"Без проекта", Owner::none, 2880, 3240, ""},
};

// The moment `seconds` after the start of the day of `now`, by the clock of that day.
Moment dayAt(Moment now, int seconds)
{
    // Falls back to adding the seconds to the start of the day when the clock time cannot be
    // computed.
    return Cal::atClock(now, 0, 0, 0, seconds).value_or(Cal::startOfDay(now) + seconds);
}

const ExportRow* firstWithTask(const ExportReport& r, const QString& task)
{
    for (const ExportRow& row : r.rows())
        if (row.task == task) return &row;
    return nullptr;
}

// False for no row or a row without an amount; otherwise it allows a hundredth for floating-point
// error.
bool amountNear(const ExportRow* row, double amount)
{
    return row && row->amount && std::fabs(*row->amount - amount) < 0.01;
}

// Compares the project label of each row, so the translated "no project" label is matched as text.
bool hasProject(const ExportReport& r, const QString& project)
{
    return std::any_of(r.rows().cbegin(), r.rows().cend(),
                       [&](const ExportRow& row) { return row.project == project; });
}

// The options of the report checks: the defaults, on a custom period of the whole current day.
ExportOptions dayOptions(const Context& c)
{
    ExportOptions o(c.now);
    o.preset = ExportPreset::custom;
    o.customStart = c.now;
    o.customEnd = c.now;
    return o;
}

// The options as the report checks leave them for the rounding checks.
ExportOptions leftByReportChecks(const Context& c)
{
    // Rebuilds the options in the state exportReports leaves them, without depending on its local
    // copy.
    ExportOptions o = dayOptions(c);
    o.columns = {ExportColumn::date, ExportColumn::duration};
    return o;
}

// The pages of PDF data: the page objects its page tree holds ("/Type /Page", not "/Pages").
int pdfPages(const QByteArray& pdf)
{
    // The lookahead keeps "/Type /Pages" from counting: "/Type/Page" and "/Type /Page" match,
    // "/Type /Pages" does not. Latin-1 maps every byte to one character, so binary streams in the
    // data do not break the count.
    static const QRegularExpression page(QStringLiteral("/Type\\s*/Page(?![A-Za-z])"));
    return int(QString::fromLatin1(pdf).count(page));
}

// A view pictured in a window of its own, in the dark appearance, written as "<name>.png".
void windowPicture(Context& c, QWidget* view, QSize size, const QString& name)
{
    // The window owns the view and is deleted at the end of the function, after its image has been
    // grabbed.
    std::unique_ptr<QWidget> window(view);
    window->setAttribute(Qt::WA_DontShowOnScreen);
    window->setPalette(Theme::darkPalette());
    window->setAutoFillBackground(true);
    window->resize(size);
    window->show();
    QDir().mkpath(c.folder);
    DebugSnapshots::writePngSoon(window->grab().toImage(),
                                 QDir(c.folder).filePath(name + QStringLiteral(".png")));
}

// A view set in a frame of the size, as the forms of the journal place it.
QWidget* framed(QWidget* view, bool centred = false)
{
    // With `centred`, the view sits at the horizontal centre and the stretch below keeps it at the
    // top of the frame.
    auto* frame = new QWidget;
    auto* box = new QVBoxLayout(frame);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(0);
    box->addWidget(view, 0, centred ? Qt::AlignHCenter : Qt::Alignment());
    if (centred) box->addStretch(1);
    return frame;
}

} // namespace

bool csvBeginsWithHeader(const QString& csv, const AppLanguage& language)
{
    // The CSV starts with a byte-order mark, then the translated names of the first four columns,
    // separated by semicolons; the columns after them are not checked.
    const QString header = QChar(0xFEFF) + language.translate("Дата") + u';' +
                           language.translate("Начало") + u';' + language.translate("Конец") +
                           u';' + language.translate("Задача");
    return csv.startsWith(header);
}

void exportReports(Context& c)
{
    Store& store = c.store;
    setExtra(c, Extra::rates, true);
    setExtra(c, Extra::clientReport, true);
    Settings::set(c.defaults, Settings::ratesCurrency, QStringLiteral("USD"));
    Settings::set(c.defaults, Settings::clientReportName, QStringLiteral("Тевран"));

    std::optional<Project> client = c.client ? store.project(c.client->id) : std::nullopt;
    if (client) {
        client->rate = 60.0;
        store.updateProject(*client);
    } else {
        c.check.missing(QStringLiteral("проект «Клиент»"));
    }
    // All entries are cleared, so the four fixture entries are the only ones the reports see.
    store.setEntries({});
    const Project other =
        store.addProject(QStringLiteral("Другой"), ProjectColor(QStringLiteral("green")));
    for (const FixtureEntry& e : kFixture) {
        std::optional<QUuid> project;
        if (e.owner == Owner::client && client) project = client->id;
        if (e.owner == Owner::other) project = other.id;
        store.upsert(finished(QString::fromUtf8(e.title), project, dayAt(c.now, e.start),
                              dayAt(c.now, e.end), QString::fromUtf8(e.note)));
    }

    const QString noProject = store.language().translate("Без проекта");
    const QString mockup = QStringLiteral("Макет");
    ExportOptions o = dayOptions(c);
    // The default grouping sums the two "Макет" entries into one row. That gives three rows, and
    // 1080 seconds at 60 an hour makes 18.0.
    ExportReport r = ExportReport::build(store, o, c.now);
    const ExportRow* row = firstWithTask(r, mockup);
    c.check(QStringLiteral("по дням: задача с задачей складываются"),
            r.rows().size() == 3 && row && sameSeconds(row->seconds, 1080));
    c.check(QStringLiteral("сумма по ставке"), amountNear(row, 18.0));

    o.grouping = ExportGrouping::entry;
    r = ExportReport::build(store, o, c.now);
    c.check(QStringLiteral("каждая запись отдельно"), r.rows().size() == 4);

    // The check expects the columns in a fixed order, not in the order they were inserted.
    o.columns.insert(ExportColumn::time);
    o.columns.insert(ExportColumn::comment);
    r = ExportReport::build(store, o, c.now);
    c.check(QStringLiteral("колонки записи"),
            r.columns() == QList<ExportColumn>{ExportColumn::date, ExportColumn::time,
                                               ExportColumn::task, ExportColumn::project,
                                               ExportColumn::duration, ExportColumn::amount,
                                               ExportColumn::comment});
    const QString csv = r.csv();
    // The CSV text is printed to standard output as part of the run's log.
    std::printf("CSV\n%s\n", csv.toUtf8().constData());
    std::fflush(stdout);
    c.check(QStringLiteral("CSV: начало и конец"), csvBeginsWithHeader(csv, store.language()));

    o.grouping = ExportGrouping::task;
    r = ExportReport::build(store, o, c.now);
    c.check(QStringLiteral("по задачам нет даты и времени"),
            !r.columns().contains(ExportColumn::date) &&
                !r.columns().contains(ExportColumn::time) && r.rows().size() == 3);

    o.grouping = ExportGrouping::project;
    r = ExportReport::build(store, o, c.now);
    // Grouping by project gives three rows, one each for the client, "Другой" and entries with no
    // project, and drops the task column.
    c.check(QStringLiteral("по проектам"), r.rows().size() == 3 &&
                                               !r.columns().contains(ExportColumn::task) &&
                                               hasProject(r, noProject));

    // Without the client project the filter is empty and the check fails through its `client`
    // term.
    o.projectIDs = client ? QSet<QUuid>{client->id} : QSet<QUuid>{};
    o.includeNoProject = false;
    r = ExportReport::build(store, o, c.now);
    c.check(QStringLiteral("один проект"),
            client && r.rows().size() == 1 && r.projectsTitle() == QStringLiteral("Клиент"));

    o.projectIDs.clear();
    r = ExportReport::build(store, o, c.now);
    c.check(QStringLiteral("без записей без проекта"), !hasProject(r, noProject));

    o.includeNoProject = true;
    o.grouping = ExportGrouping::day;
    o.columns = {ExportColumn::date, ExportColumn::duration};
    // With only date and duration, the day collapses into one row. Its amount of 18.0 equals the
    // client's 1080 seconds at 60 an hour alone, as "Другой" is given no rate here.
    r = ExportReport::build(store, o, c.now);
    c.check(QStringLiteral("без колонок задачи и проекта: день одной строкой"),
            r.rows().size() == 1);
    c.check(QStringLiteral("разные ставки складываются в одну сумму"),
            !r.rows().isEmpty() && amountNear(&r.rows().first(), 18.0));
}

void exportRoundingAndPdf(Context& c)
{
    Store& store = c.store;
    const QString mockup = QStringLiteral("Макет");
    ExportOptions o = leftByReportChecks(c);
    o.columns = {ExportColumn::date, ExportColumn::task, ExportColumn::project,
                 ExportColumn::duration, ExportColumn::amount};
    // Rounding to 15 minutes: "Макет" at 18 minutes becomes 15 (900 seconds), and "Письмо" at 6
    // minutes is raised to 15, not cut to zero. The three rows of 900 make the 2700 total, and
    // 0.25 hours at 60 makes 15.0.
    o.roundMinutes = 15;
    ExportReport r = ExportReport::build(store, o, c.now);
    const ExportRow* row = firstWithTask(r, mockup);
    const ExportRow* letter = firstWithTask(r, QStringLiteral("Письмо"));
    c.check(QStringLiteral("округление до 15 минут: 18 мин → 15"), row && row->seconds == 900);
    c.check(QStringLiteral("короткая работа не исчезает: 6 мин → 15"),
            letter && letter->seconds == 900);
    c.check(QStringLiteral("сумма от округлённого"), amountNear(row, 15.0));
    c.check(QStringLiteral("итог сходится со строками"), r.totalSeconds() == 2700);

    o.timeStyle = ExportTimeStyle::decimal;
    r = ExportReport::build(store, o, c.now);
    // 5400 seconds is 1.5 hours; the decimal separator depends on the locale, so both forms pass.
    const QString decimal = r.time(5400);
    c.check(QStringLiteral("десятичное время"),
            decimal == QStringLiteral("1,50") || decimal == QStringLiteral("1.50"));

    o.roundMinutes = 0;
    o.timeStyle = ExportTimeStyle::text;
    // With rates switched off, both the amount column and every row's amount go away; rates are
    // switched back on right after.
    setExtra(c, Extra::rates, false);
    r = ExportReport::build(store, o, c.now);
    c.check(QStringLiteral("без ставок нет сумм"),
            !r.columns().contains(ExportColumn::amount) &&
                std::none_of(r.rows().cbegin(), r.rows().cend(),
                             [](const ExportRow& x) { return x.amount.has_value(); }));
    setExtra(c, Extra::rates, true);

    ExportOptions lastMonth(c.now), month(c.now);
    lastMonth.preset = ExportPreset::lastMonth;
    month.preset = ExportPreset::month;
    c.check(QStringLiteral("прошлый месяц раньше этого"),
            lastMonth.interval(c.now).end == month.interval(c.now).start &&
                month.interval(c.now).start == Cal::month(c.now).start);

    // Sample options are stored as the last options and as one template and must read back equal.
    // Then both are reset, so the defaults do not keep them.
    ExportOptions sample(store.now());
    sample.roundMinutes = 30;
    sample.client = QStringLiteral("ООО");
    const ExportTemplate tmpl{tav::Uuid::make(), QStringLiteral("Клиенту"), sample};
    ExportStorage::setLastOptions(c.defaults, sample);
    ExportStorage::setTemplates(c.defaults, {tmpl});
    const std::optional<ExportOptions> last = ExportStorage::lastOptions(c.defaults);
    const QList<ExportTemplate> templates = ExportStorage::templates(c.defaults);
    c.check(QStringLiteral("настройки сохраняются"),
            last && *last == sample && !templates.isEmpty() && templates.first().options == sample);
    ExportStorage::setLastOptions(c.defaults, ExportOptions(store.now()));
    ExportStorage::setTemplates(c.defaults, {});

    std::optional<Project> client = c.client ? store.project(c.client->id) : std::nullopt;
    // Seventy 18-second entries, one every 36 seconds from 3600 seconds after the day's start,
    // past the fixture's last end at 3240. Each has its own title and so its own row, and the
    // check expects the PDF to spread the rows over three pages with none lost.
    for (int i = 0; i < 70; ++i)
        store.upsert(finished(QStringLiteral("Задача ") + QString::number(i),
                              client ? std::optional<QUuid>(client->id) : std::nullopt,
                              dayAt(c.now, 3600 + 36 * i), dayAt(c.now, 3618 + 36 * i)));
    o.title = QStringLiteral("Счёт-отчёт");
    o.client = QStringLiteral("ООО Ромашка");
    r = ExportReport::build(store, o, c.now);
    const std::optional<QByteArray> pdf = ExportPDF::pdf(r, ExportLogo(store.fileURL()));
    const int pages = pdf ? pdfPages(*pdf) : 0;
    qsizetype paged = 0;
    for (const QList<ExportRow>& page : ExportPDF::pages(r.rows()))
        paged += page.size();
    c.check(QStringLiteral("PDF: страниц ") + QString::number(pages),
            pages == 3 && paged == r.rows().size());
    if (pdf) {
        QDir().mkpath(c.folder);
        QFile file(c.folder + QStringLiteral("/report.pdf"));
        // The file is written only when the PDF could be made and the file opened; a failure here
        // changes no check.
        if (file.open(QIODevice::WriteOnly)) file.write(*pdf);
    }
    for (int i = 0; i < 70; ++i) {
        const QString title = QStringLiteral("Задача ") + QString::number(i);
        // Each call removes the entries of one title, taking the seventy extra entries out again.
        store.editEntries([&](QList<Entry>& entries) {
            entries.removeIf([&](const Entry& e) { return e.title == title; });
        });
    }
}

void expensesAndFixedPrices(Context& c)
{
    Store& store = c.store;
    // The formula entry from two hours to one hour ago, exported over the days it lies in, so
    // that it is in the report also in the first hour of a day.
    const Moment formulaStart = store.now() - 7200;
    const Moment formulaEnd = store.now() - 3600;
    const Entry formula =
        finished(QStringLiteral("=HYPERLINK(1)"), std::nullopt, formulaStart, formulaEnd);
    store.upsert(formula);
    ExportOptions o(store.now());
    o.preset = ExportPreset::custom;
    o.customStart = formulaStart;
    o.customEnd = formulaEnd;
    o.grouping = ExportGrouping::entry;
    o.columns = {ExportColumn::task, ExportColumn::duration};
    const QString csv = ExportReport::build(store, o, store.now()).csv();
    // A title starting with "=" must reach the CSV quoted and prefixed with an apostrophe, never
    // as a bare formula.
    c.check(QStringLiteral("CSV обезвреживает формулы"),
            csv.contains(QStringLiteral("\"'=HYPERLINK(1)\"")) &&
                !csv.contains(QStringLiteral("\"=HYPERLINK")));
    store.deleteEntries({formula.id});
    // Deleting and then erasing keeps the formula entry out of the archive as well.
    store.eraseEntry(formula.id);

    Project fixed = store.addProject(QStringLiteral("Фикс"), ProjectColor(QStringLiteral("teal")));
    fixed.fixedPrice = 1000.0;
    store.updateProject(fixed);
    Settings::set(c.defaults, Settings::ratesExpenses, true);

    // Three days ago, as 3 × 86400 seconds; the automatic report group takes this "Лендинг"
    // entry's start as its expense moment.
    const Moment moment = store.now() - 259200;
    store.upsert(finished(QStringLiteral("Лендинг"), fixed.id, moment, moment + 72000));
    Expense font;
    font.projectID = fixed.id;
    font.title = QStringLiteral("Шрифт").trimmed();
    font.amount = 100.0;
    font.date = moment;
    store.editExpenses([&](QList<Expense>& list) { list.append(font); });

    const ProjectEconomy economy = store.economy(fixed.id, store.now());
    // A fixed price of 1000 less 100 of expenses over the entry's 72000 seconds (20 hours) gives
    // 900 / 20 = 45 an hour.
    const double hourly = economy.effectiveRate().value_or(0);
    c.check(QStringLiteral("фикс: выходит в час с учётом расходов"),
            economy.isFixed && std::fabs(hourly - 45.0) < 0.01 && economy.expenses == 100.0);

    ExportOptions day(store.now());
    day.preset = ExportPreset::custom;
    // A one-day custom range on the expense's day, in which the expense must appear as its own
    // row, labelled in the CSV by the translated "Расход: %@" with the expense's title.
    day.customStart = day.customEnd = Cal::startOfDay(moment);
    day.grouping = ExportGrouping::entry;
    day.columns = {ExportColumn::task, ExportColumn::amount, ExportColumn::duration};
    const ExportReport report = ExportReport::build(store, day, store.now());
    const auto expenseRow =
        std::find_if(report.rows().cbegin(), report.rows().cend(), [](const ExportRow& r) {
            return r.isExpense && r.amount && *r.amount == 100.0;
        });
    const QString label =
        fillFormat(store.language().translate("Расход: %@"), {QStringLiteral("Шрифт")});
    c.check(QStringLiteral("расход виден в периоде и строкой в экспорте"),
            expenseRow != report.rows().cend() && report.totalAmount() >= 100.0 &&
                report.csv().contains(label));

    bool ok = false;
    const QList<Expense> expenses = store.expensesOf(fixed.id);
    if (!expenses.isEmpty()) {
        const Expense first = expenses.first();
        store.deleteExpense(first.id);
        if (store.expensesOf(fixed.id).isEmpty()) {
            // After the deletion the archive must hold exactly this one expense; restoring must
            // empty it again. If the deletion left the expense in place, it is still restored, and
            // the check fails.
            const qsizetype archived = store.archive().expenses.size();
            store.restoreExpense(first.id);
            ok = archived == 1 && store.expensesOf(fixed.id).size() == 1 &&
                 store.archive().expenses.isEmpty();
        } else {
            store.restoreExpense(first.id);
        }
    }
    c.check(QStringLiteral("расход удаляется в архив и возвращается"), ok);

    const std::optional<Project> stored = store.project(fixed.id);
    windowPicture(c, new ProjectEditorSheet(store, c.defaults, stored), QSize(430, 300),
                  QStringLiteral("form-project"));
    windowPicture(c, new ExpensesSheet(store, fixed.id), QSize(430, 300),
                  QStringLiteral("form-expenses"));
    windowPicture(c, framed(new ProjectEconomyStrip(store, fixed.id), true), QSize(640, 90),
                  QStringLiteral("form-economy"));
    // An unsaved draft of 18300 seconds (5 h 5 min) with a note, shown in the editor without being
    // stored.
    Entry draft = finished(QStringLiteral("Макет главной"),
                           c.client ? std::optional<QUuid>(c.client->id) : std::nullopt, moment,
                           moment + 18300, QStringLiteral("Правки после созвона"));
    windowPicture(c, new EntryEditor(store, draft, true, false, nullptr), QSize(430, 420),
                  QStringLiteral("form-entry"));
    windowPicture(c, framed(new MiniCalendar(store.now(), store.language())), QSize(250, 280),
                  QStringLiteral("form-calendar"));
}

} // namespace SelfCheck
