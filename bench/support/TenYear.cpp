/*
 * Generates the ten-year document from one seeded 64-bit Mersenne Twister, so every name, time and
 * id follows from the seed. Source wraps that engine with bounded draws, chances, ranges, picks
 * and UUIDs, and the word lists and sentence build text from it. document draws projects first,
 * then entries walked back from the end, tasks, notes, pins and expenses, and finally archive
 * records copied from those lists under fresh ids. Every draw advances the one engine, so adding
 * or removing a draw anywhere shifts everything drawn after it.
 */
#include "support/TenYear.h"

#include "platform/Text.h"

#include <QStringList>
#include <algorithm>
#include <random>

namespace {

class Source {
public:
    explicit Source(quint64 seed)
        : m_engine(seed)
    {
    }

    // The raw 64-bit value modulo n gives 0 to n-1; n must be positive, so below(4) yields a
    // priority from 0 to 3.
    int below(int n) { return int(m_engine() % quint64(n)); }
    // A uniform value in [0, 1) below p, so chance(0.8) holds about four times in five.
    bool chance(double p) { return std::uniform_real_distribution<double>(0, 1)(m_engine) < p; }
    double between(double lo, double hi)
    {
        return std::uniform_real_distribution<double>(lo, hi)(m_engine);
    }
    // The list must not be empty, since below(0) would take a value modulo zero.
    template <typename T> const T& pick(const QList<T>& list)
    {
        return list.at(below(int(list.size())));
    }

    // A version 4 UUID from the generator, so ids repeat with the seed.
    QUuid uuid()
    {
        const quint64 hi = m_engine();
        const quint64 lo = m_engine();
        uchar bytes[16];
        // Big-endian: hi fills bytes 0 to 7 and lo bytes 8 to 15.
        for (int i = 0; i < 8; ++i) {
            bytes[i] = uchar(hi >> (56 - 8 * i));
            bytes[8 + i] = uchar(lo >> (56 - 8 * i));
        }
        // The high nibble of byte 6 becomes 4, the version.
        bytes[6] = uchar((bytes[6] & 0x0F) | 0x40);
        // The top two bits of byte 8 become 10, the RFC 4122 variant.
        bytes[8] = uchar((bytes[8] & 0x3F) | 0x80);
        return QUuid::fromRfc4122(QByteArrayView(reinterpret_cast<const char*>(bytes), 16));
    }

private:
    std::mt19937_64 m_engine;
};

QStringList words(const char* text)
{
    // Splits on single spaces only, so each list must keep exactly one space between items.
    return QString::fromUtf8(text).split(QLatin1Char(' '));
}

const QStringList& titles()
{
    static const QStringList list = words(
        "Созвон Ревью Дизайн Вёрстка Почта Планирование Тесты Релиз Документация Исследование "
        "Встреча Отчёт Рефакторинг Поддержка Интервью Правки Аналитика Standup Review Deploy "
        "Bugfix Design Research Writing Onboarding Презентация Смета Бэклог Макеты Прототип");
    return list;
}

const QStringList& vocabulary()
{
    static const QStringList list = words(
        "проверить обсудить клиент макет сроки бюджет задача идея заметка письмо договор счёт "
        "the a of and to in meeting notes draft plan budget release ship check call list");
    return list;
}

const QStringList& emojis()
{
    static const QStringList list = words("☕ 🚀 📞 🧪 📝 🎨 🐛 📦 💡 🔥");
    return list;
}

QString sentence(Source& s, int minWords, int maxWords)
{
    // Inclusive range: sentence(s, 2, 12) draws 2 + below(11), 2 to 12 words; with minWords 0 the
    // result may be empty.
    const int n = minWords + s.below(maxWords - minWords + 1);
    QStringList out;
    for (int i = 0; i < n; ++i)
        out.append(s.pick(vocabulary()));
    return out.join(QLatin1Char(' '));
}

std::optional<QUuid> someProject(Source& s, const QList<Project>& projects, double none)
{
    // With probability `none` there is no project: 0.1 leaves about one record in ten without one.
    if (s.chance(none)) return std::nullopt;
    return projects.at(s.below(int(projects.size()))).id;
}

} // namespace

TenYear::Document TenYear::document(quint64 seed, Moment end)
{
    Source s(seed);
    Document d;
    // Ten years of 365.25 days is 315,576,000 seconds.
    const double span = 10 * 365.25 * 86400;
    const Moment begin = end - span;
    const QStringList& palette = ProjectColor::allCases();

    d.projects.reserve(kProjects);
    for (int i = 0; i < kProjects; ++i) {
        Project p;
        p.id = s.uuid();
        p.name = QStringLiteral("Проект %1 %2").arg(i + 1).arg(s.pick(titles()));
        // Four projects in five take a palette name; the rest take a zero-padded uppercase hex
        // colour, so below returning 255 gives #0000FF.
        p.color = s.chance(0.8) ? ProjectColor(palette.at(s.below(int(palette.size()))))
                                : ProjectColor(QStringLiteral("#%1")
                                                   .arg(s.below(0xFFFFFF), 6, 16, QLatin1Char('0'))
                                                   .toUpper());
        if (s.chance(0.5)) p.emoji = s.pick(emojis());
        if (s.chance(0.6)) p.rate = double(10 + s.below(190)) + (s.chance(0.3) ? 0.5 : 0.0);
        if (s.chance(0.1)) p.fixedPrice = double(500 + s.below(20000));
        // Only the first half, indices 0 to 99, can be archived.
        if (i < kProjects / 2 && s.chance(0.5)) p.archivedAt = begin + s.between(0, span);
        d.projects.append(p);
    }

    // Entries: about 14 a day, walked back from the end, newest first.
    d.entries.reserve(kEntries);
    // The newest entry starts 30 minutes before the end. The step is 315,576,000 / 50,000 =
    // 6,311.52 s, about 13.7 entries a day, and each move back is 0.8 to 1.2 steps.
    Moment cursor = end - 1800;
    const double step = span / kEntries;
    for (int i = 0; i < kEntries; ++i) {
        Entry e;
        e.id = s.uuid();
        e.title = s.chance(0.05) ? QString() : s.pick(titles());
        e.projectID = someProject(s, d.projects, 0.1);
        e.start = Moment(std::floor(cursor.secs));
        // Five minutes to three hours, capped at 0.9 of a step (about 5,680 s).
        const double length = std::min(step * 0.9, s.between(300, 3 * 3600));
        // Entry 0 gets no end: it is the running entry.
        if (i > 0) e.end = e.start + std::floor(length);
        if (s.chance(0.2)) e.note = sentence(s, 2, 12);
        if (s.chance(0.1)) e.planned = double(15 * 60 * (1 + s.below(8)));
        if (s.chance(0.15)) e.emoji = s.pick(emojis());
        if (s.chance(0.1)) e.pausedTotal = std::floor(s.between(0, length / 3));
        // Only the running entry can be paused, half the time, ten minutes after its start.
        if (i == 0 && s.chance(0.5)) e.pausedAt = e.start + 600;
        d.entries.append(e);
        cursor -= step * s.between(0.8, 1.2);
    }
    d.draftProjectID = d.projects.first().id;
    d.draftDuration = 1500;

    d.tasks.reserve(kTasks);
    for (int i = 0; i < kTasks; ++i) {
        TodoTask t;
        t.id = s.uuid();
        t.title = sentence(s, 1, 6);
        t.projectID = someProject(s, d.projects, 0.3);
        // Indices 0 to 399 stay open: 400 open tasks of 5,000.
        t.done = i >= 400; // the newest few hundred are open
        t.created = Moment(std::floor((begin + s.between(0, span)).secs));
        t.priority = s.below(4);
        if (s.chance(0.1)) t.emoji = s.pick(emojis());
        if (s.chance(0.3)) {
            // The day of creation, floored to a multiple of 86,400 s, plus seven days.
            t.due = Moment(std::floor(t.created.secs / 86400) * 86400 + 7 * 86400);
            // 480 to 1,020 minutes in steps of 60.
            if (s.chance(0.5)) t.dueMinutes = 60 * (8 + s.below(10));
            if (s.chance(0.3)) t.dueReminded = *t.due + 3600;
        }
        if (s.chance(0.2)) t.rank = double(i) + 0.5;
        // The && skips the draw for done tasks, so only open tasks consume a value here.
        t.inProgress = !t.done && s.chance(0.2);
        d.tasks.append(t);
    }

    d.notes.reserve(kNotes);
    for (int i = 0; i < kNotes; ++i) {
        Note n;
        n.id = s.uuid();
        QStringList lines;
        const int count = 1 + s.below(12);
        for (int l = 0; l < count; ++l)
            lines.append(sentence(s, 0, 14));
        n.text = lines.join(QLatin1Char('\n'));
        // A blank note is dropped by the program the first time the panel closes, which would
        // make opening the journal save the whole document once. Given a word without drawing
        // from the source, so that everything after it stays as it was.
        if (tav::Text::isBlank(n.text)) n.text = vocabulary().first();
        n.created = Moment(std::floor((begin + s.between(0, span)).secs));
        // Up to 30 days after creation.
        n.updated = n.created + std::floor(s.between(0, 86400 * 30));
        d.notes.append(n);
    }

    for (int i = 0; i < 3; ++i) {
        PinnedTask p;
        p.id = s.uuid();
        p.title = s.pick(titles());
        p.projectID = someProject(s, d.projects, 0.2);
        if (s.chance(0.5)) p.emoji = s.pick(emojis());
        d.pins.append(p);
    }

    d.expenses.reserve(kExpenses);
    for (int i = 0; i < kExpenses; ++i) {
        Expense x;
        x.id = s.uuid();
        // Unlike entries and tasks, every expense has a project.
        x.projectID = d.projects.at(s.below(kProjects)).id;
        x.title = sentence(s, 1, 4);
        // 0.00 to 999.99 in whole cents.
        x.amount = double(s.below(100000)) / 100.0;
        x.date = Moment(std::floor((begin + s.between(0, span)).secs));
        d.expenses.append(x);
    }

    // The archive: a few hundred deleted records of each kind and some deleted projects.
    auto deletedAt = [&] { return Moment(std::floor((begin + s.between(0, span)).secs)); };
    for (int i = 0; i < 500; ++i) {
        // Indices start at 1, so the running entry is never copied into the archive.
        Entry e = d.entries.at(1 + s.below(kEntries - 1));
        e.id = s.uuid();
        d.archive.entries.append({e, deletedAt()});
    }
    for (int i = 0; i < 300; ++i) {
        TodoTask t = d.tasks.at(s.below(kTasks));
        t.id = s.uuid();
        d.archive.tasks.append({t, deletedAt()});
    }
    for (int i = 0; i < 200; ++i) {
        Note n = d.notes.at(s.below(kNotes));
        n.id = s.uuid();
        d.archive.notes.append({n, deletedAt()});
    }
    for (int i = 0; i < 100; ++i) {
        Expense x = d.expenses.at(s.below(kExpenses));
        x.id = s.uuid();
        d.archive.expenses.append({x, deletedAt()});
    }
    for (int i = 0; i < 20; ++i) {
        // A copy of a live project under a new id; its entry, task and pin ids are fresh and match
        // no record in the lists.
        DeletedProject dp{d.projects.at(s.below(kProjects)), deletedAt(), {}, {}, {}};
        dp.project.id = s.uuid();
        for (int k = 0; k < 40; ++k)
            dp.entryIDs.insert(s.uuid());
        for (int k = 0; k < 5; ++k)
            dp.taskIDs.insert(s.uuid());
        if (s.chance(0.3)) dp.pinIDs.insert(s.uuid());
        d.archive.projects.append(dp);
    }

    // 60 days before the end, floored to a multiple of 86,400: with the default end of
    // 1,767,225,600 this is 1,762,041,600.
    d.lockedBefore = Moment(std::floor(((end - 60 * 86400).secs) / 86400) * 86400);
    return d;
}
