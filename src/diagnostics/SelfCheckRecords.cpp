// The first groups: records that keep reading and writing as the data file needs them, the undo
// of deletions, and the order of open tasks.

#include "diagnostics/SelfCheck.h"
#include "diagnostics/SelfCheckJson.h"
#include "kit/AppIcon.h"
#include "kit/ProjectColors.h"
#include "store/Store.h"

#include <QJsonObject>
#include <QStringDecoder>
#include <algorithm>
#include <cmath>

namespace SelfCheck {

namespace {

QStringList titles(const QList<TodoTask>& tasks)
{
    QStringList out;
    for (const TodoTask& t : tasks)
        out << t.title;
    return out;
}

// Builds the expected titles from UTF-8 literals, because they are Cyrillic and a plain const
// char* would not convert to QString correctly.
QStringList ru(std::initializer_list<const char*> list)
{
    QStringList out;
    for (const char* s : list)
        out << QString::fromUtf8(s);
    return out;
}

// UTF-8 text, or absent when the bytes are not UTF-8.
std::optional<QString> utf8(const QByteArray& bytes)
{
    // decode() alone replaces invalid bytes silently, so the decoder is asked afterwards with
    // hasError(), and any bad sequence yields no text instead of replacement characters.
    QStringDecoder decoder(QStringDecoder::Utf8);
    QString text = decoder.decode(bytes);
    if (decoder.hasError()) return std::nullopt;
    return text;
}

} // namespace

void recordCompatibility(Context& c)
{
    // Passes only when AppIcon::missing() reports no icon that failed to load.
    c.check(QStringLiteral("иконки читаются"), AppIcon::missing().isEmpty());

    // A project as the first versions wrote it: no emoji, rate, fixed price or archive mark.
    const std::optional<Project> old = JsonForm::decoded<Project>(
        QStringLiteral(
            R"({"id":"11111111-1111-1111-1111-111111111111","name":"Старый","color":"teal"})")
            .toUtf8());
    // Fields absent from the old JSON must decode to defaults: the colour text is kept as written,
    // and the project is not archived.
    c.check(QStringLiteral("старый проект читается"),
            old && old->color.rawValue == QLatin1String("teal") && !old->isArchived());

    // Components 1.0, 0.5, 0.0 give "#FF8000", since 0.5 × 255 = 127.5 rounds to 128, which is
    // 0x80.
    const ProjectColor custom = ProjectColorGui::custom(QColor::fromRgbF(1.0f, 0.5f, 0.0f, 1.0f));
    c.check(QStringLiteral("свой цвет: ") + custom.rawValue,
            custom.rawValue == QLatin1String("#FF8000") && custom.isCustom());

    Project sample;
    sample.name = QStringLiteral("x");
    sample.color = custom;
    sample.rate = 100.0;
    const QByteArray data = JsonForm::encoded(sample);
    const std::optional<Project> back = JsonForm::decoded<Project>(data);
    bool colourKept = false;
    if (back && back->color.rawValue == custom.rawValue) {
        const QColor srgb = ProjectColorGui::color(back->color).toRgb();
        // After the round trip, green must come back near 128/255 ≈ 0.502; the 0.01 tolerance
        // absorbs float rounding.
        colourKept = srgb.isValid() && std::fabs(srgb.greenF() - 128.0 / 255.0) < 0.01;
    }
    c.check(QStringLiteral("свой цвет после сохранения"), colourKept);

    // The colour stands in the record as its text, not as components.
    const std::optional<QString> text = utf8(data);
    // The same encoded bytes are parsed again to inspect the raw "color" value itself, which must
    // be a JSON string equal to the custom colour's text.
    const QJsonObject object = QJsonDocument::fromJson(data).object();
    c.check(QStringLiteral("в файле цвет — строка"),
            text && text->contains(QLatin1String("FF8000")) &&
                object.value(QLatin1String("color")).isString() &&
                object.value(QLatin1String("color")).toString() == custom.rawValue);

    // A comma decimal "12,5" must parse as 12.5, while a non-number and an empty string must give
    // no rate.
    bool rate = Project::parseRate(QStringLiteral("12,5")) == 12.5;
    rate = rate && !Project::parseRate(QStringLiteral("abc"));
    rate = rate && !Project::parseRate(QString());
    c.check(QStringLiteral("ставка: 12,5"), rate);

    // Records that a data folder prepared before the start holds; without them there is
    // nothing to clean.
    const std::optional<Project> oldEmoji = projectNamed(c.store, QStringLiteral("СтарыйЭмодзи"));
    // Both emoji checks also pass when the record is absent, because only a data folder prepared
    // in advance holds these records.
    c.check(QStringLiteral("свои эмодзи очищены при загрузке"), !oldEmoji || !oldEmoji->emoji);
    const std::optional<TodoTask> oldTask = taskTitled(c.store, QStringLiteral("СтараяЗадача"));
    c.check(QStringLiteral("обычный эмодзи сохранён"),
            !oldTask || oldTask->emoji == QStringLiteral("📞"));
}

void deletionUndo(Context& c)
{
    Store& store = c.store;
    const Project client =
        store.addProject(QStringLiteral("Клиент"), ProjectColor(QStringLiteral("blue")));
    c.client = client;

    // A finished entry from 18000 s to 16800 s before the run's moment, that is, 20 minutes ending
    // 4 h 40 min ago, linked to the new project.
    store.upsert(finished(QStringLiteral("Удалить"), client.id, c.now - 18000, c.now - 16800,
                          QStringLiteral("n")));
    const std::optional<Entry> e = needEntry(c, QStringLiteral("Удалить"));
    // The project of E, read back from the store.
    const auto projectOfE = [&]() -> std::optional<QUuid> {
        if (!e) return std::nullopt;
        const std::optional<Entry> stored = store.entry(e->id);
        return stored ? stored->projectID : std::nullopt;
    };

    bool ok = false;
    if (e) {
        store.deleteEntry(e->id);
        // The deletion counts only if the entry is gone and an undo offer was left.
        ok = !store.contains(e->id) && store.undoOffer().has_value();
    }
    c.check(QStringLiteral("запись удалена, есть отмена"), ok);

    ok = false;
    if (e) {
        store.performUndo();
        // The undo must bring back an entry equal to the original and use up the offer.
        ok = store.entry(e->id) == e && !store.undoOffer();
    }
    c.check(QStringLiteral("запись вернулась"), ok);

    for (const char* title : {"Первая", "Вторая", "Третья"})
        store.addTask(QString::fromUtf8(title));
    const std::optional<TodoTask> second = needTask(c, QStringLiteral("Вторая"));
    ok = false;
    if (second) {
        store.deleteTask(second->id);
        store.performUndo();
        const QStringList expected = ru({"Первая", "Вторая", "Третья"});
        const QStringList all = titles(store.tasks());
        // The store may still hold tasks from earlier groups, so the order is also accepted when
        // the last three titles match; the restored middle task must sit between the other two.
        ok = all == expected || all.mid(std::max<qsizetype>(0, all.size() - 3)) == expected;
    }
    c.check(QStringLiteral("задача вернулась на место"), ok);

    const Note note = store.addNote(QStringLiteral("Важная мысль"));
    store.deleteNote(note.id);
    store.performUndo();
    c.check(QStringLiteral("заметка вернулась"), store.note(note.id).has_value());

    const Note empty = store.addNote(QString());
    // Clears any offer left by earlier steps, so the check sees only what deleting the empty note
    // produces.
    store.setUndoOffer(std::nullopt);
    store.deleteNote(empty.id);
    c.check(QStringLiteral("пустую заметку не предлагаем вернуть"), !store.undoOffer());

    store.deleteProject(client.id);
    // Deleting the project must also unlink the entry, so projectOfE() gives no project.
    c.check(QStringLiteral("проект удалён"), !store.project(client.id) && !projectOfE());

    store.performUndo();
    c.check(QStringLiteral("проект и связи вернулись"),
            store.project(client.id) && e && projectOfE() == client.id);

    store.start(QStringLiteral("Идёт"), std::nullopt, Given<double>::none());
    const std::optional<Entry> going = store.running();
    if (!going) c.check.missing(QStringLiteral("идущая запись «Идёт»"));
    ok = false;
    if (going) {
        // The running entry is discarded and another is started. After a wait of over a second,
        // undoing the discard must restore the old entry as finished (end set), leaving exactly
        // one running entry.
        store.discardRunning();
        store.start(QStringLiteral("Новая"), std::nullopt, Given<double>::none());
        c.wait(1.1);
        store.performUndo();
        const auto runningCount = std::count_if(store.entries().cbegin(), store.entries().cend(),
                                                [](const Entry& x) { return !x.end; });
        const std::optional<Entry> restored = store.entry(going->id);
        ok = runningCount == 1 && restored && restored->end.has_value();
    }
    c.check(QStringLiteral("вторая идущая запись не появляется"), ok);

    // Clean-up: stops the running entry and removes both test entries and the offer, so later
    // groups start without them.
    store.stop();
    if (going) store.deleteEntry(going->id);
    store.setUndoOffer(std::nullopt);
    if (const std::optional<Entry> fresh = entryTitled(store, QStringLiteral("Новая")))
        removeEntries(store, fresh->id);
}

void taskOrder(Context& c)
{
    Store& store = c.store;
    // Empties the task list so the order checks see only the tasks added here.
    store.setTasks({});
    // The "!!" prefix sets a priority and is stripped from the title, so "В" is listed above the
    // plain tasks.
    for (const char* line : {"А", "Б", "!! В"})
        store.addTask(QString::fromUtf8(line));
    const auto open = [&] { return titles(store.openTasks()); };

    c.check(QStringLiteral("приоритет сверху"), open() == ru({"В", "А", "Б"}));

    // Moves open index 2 (Б in [В, А, Б]) to position 0, giving [Б, В, А]: a manual order outranks
    // priority.
    store.moveOpenTasks({2}, 0);
    c.check(QStringLiteral("перетаскивание важнее приоритета"), open() == ru({"Б", "В", "А"}));

    store.addTask(QStringLiteral("!!! Г"));
    c.check(QStringLiteral("новая важная задача встаёт над менее важными"),
            open() == ru({"Г", "Б", "В", "А"}));

    store.addTask(QStringLiteral("Д"));
    const QStringList afterD = open();
    c.check(QStringLiteral("обычная новая задача внизу"),
            !afterD.isEmpty() && afterD.last() == QStringLiteral("Д"));

    const std::optional<TodoTask> b = needTask(c, QStringLiteral("Б"));
    bool ok = false;
    if (b) {
        // Raising Б to priority 3 must lift it to the top two; index 1 is also accepted because Г
        // holds a high priority too.
        store.setPriority(3, b->id);
        const qsizetype at = open().indexOf(QStringLiteral("Б"));
        ok = at == 0 || at == 1;
    }
    c.check(QStringLiteral("смена приоритета двигает задачу"), ok);

    ok = false;
    if (!store.tasks().isEmpty()) {
        // Encodes and decodes the first task to check that its rank survives the record form.
        const std::optional<TodoTask> back =
            JsonForm::decoded<TodoTask>(JsonForm::encoded(store.tasks().first()));
        ok = back && back->rank.has_value();
    } else {
        c.check.missing(QStringLiteral("первая задача"));
    }
    c.check(QStringLiteral("порядок сохраняется"), ok);

    const std::optional<TodoTask> d = needTask(c, QStringLiteral("Д"));
    ok = false;
    // Needs the client project that deletionUndo stored in the context; without it the check
    // fails.
    if (d && c.client) {
        store.setProject(c.client->id, d->id);
        const std::optional<TodoTask> stored = store.task(d->id);
        ok = stored && stored->projectID == c.client->id;
    }
    c.check(QStringLiteral("задаче выбран проект"), ok);

    ok = false;
    if (d) {
        store.setProject(std::nullopt, d->id);
        const std::optional<TodoTask> stored = store.task(d->id);
        // Clearing the project passes when the task has no project or can no longer be found.
        ok = !stored || !stored->projectID;
    }
    c.check(QStringLiteral("проект у задачи снят"), ok);
}

} // namespace SelfCheck
