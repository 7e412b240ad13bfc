// The one timer of the program: the running entry, the two starts, pause, stop, the
// countdown length and the values the timer input shows.

#include "model/Feature.h"
#include "model/SmartInput.h"
#include "platform/Defaults.h"
#include "platform/Sounds.h"
#include "platform/Text.h"
#include "store/Store.h"

#include <algorithm>

namespace {

// Keeps the clicks quiet for its lifetime and puts the previous state back afterwards.
class Hush {
public:
    Hush()
        : m_was(Sounds::hushed()) {
        Sounds::setHush(true);
    }
    ~Hush() { Sounds::setHush(m_was); }
    Hush(const Hush&) = delete;
    Hush& operator=(const Hush&) = delete;

private:
    bool m_was;
};

} // namespace

bool Store::featureOn(const QString& key) const {
    const QJsonValue v = m_defaults.object(key);
    return v.isBool() ? v.toBool() : true;
}

void Store::sortNewestFirst(QList<Entry>& entries) {
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Entry& a, const Entry& b) { return a.start > b.start; });
}

std::optional<qsizetype> Store::runningIndex() const {
    for (qsizetype i = 0; i < m_entries.size(); ++i)
        if (!m_entries[i].end) return i;
    return std::nullopt;
}

std::optional<Entry> Store::running() const {
    const auto i = runningIndex();
    if (!i) return std::nullopt;
    return m_entries[*i];
}

void Store::endRunningForStart() {
    {
        Hush hush;
        stop();
    }
    Sounds::play(Sounds::Kind::start);
}

void Store::insertRunning(const QString& title, std::optional<QUuid> projectID,
                          std::optional<double> planned, std::optional<QString> emoji) {
    Entry e;
    e.id = Uuid::make();
    e.title = Text::trimmed(title);
    e.projectID = projectID;
    e.start = now();
    e.planned = planned;
    e.emoji = std::move(emoji);
    // Before the first entry that starts at or before it: the front, unless an entry starts
    // later than now, so the list stays newest first.
    editEntries([&](QList<Entry>& list) {
        const auto at = std::find_if(list.cbegin(), list.cend(),
                                     [&](const Entry& x) { return x.start <= e.start; });
        list.insert(at - list.cbegin(), std::move(e));
    });
}

void Store::start(const QString& title, std::optional<QUuid> projectID, Given<double> planned,
                  std::optional<QString> emoji) {
    endRunningForStart();
    std::optional<double> length;
    if (planned.isGiven())
        length = planned.value();
    else if (featureOn(Feature(Feature::countdown).key()))
        length = m_draftDuration;
    insertRunning(title, projectID, length, std::move(emoji));
    setDraftProjectID(projectID);
}

void Store::start() {
    QString title = m_draftTitle;
    std::optional<QUuid> projectID = m_draftProjectID;
    std::optional<int> minutes;
    if (extraOn("extra.smartInput")) {
        // Archived projects are never found after "@".
        const SmartInput::Parsed parsed =
            SmartInput::parse(m_draftTitle, activeProjects(), false, now());
        if (parsed.projectID) projectID = parsed.projectID;
        title = parsed.title;
        minutes = parsed.minutes;
    }
    const std::optional<QString> emoji = m_draftEmoji;
    endRunningForStart();
    std::optional<double> length;
    if (minutes)
        length = double(qint64(*minutes) * 60); // typed minutes count even without countdowns
    else if (featureOn(Feature(Feature::countdown).key()))
        length = m_draftDuration;
    insertRunning(title, projectID, length, emoji);
    setDraftProjectID(projectID);
    setDraftTitle(QString());
    setDraftEmoji(std::nullopt);
}

void Store::togglePause() {
    const auto i = runningIndex();
    if (!i) return;
    const Moment at = now();
    editEntries([&](QList<Entry>& list) {
        Entry& e = list[*i];
        if (e.pausedAt) {
            // Added as it is: a clock set back gives a negative pause.
            e.pausedTotal += at - *e.pausedAt;
            e.pausedAt.reset();
        } else {
            e.pausedAt = at;
        }
    });
}

void Store::stop() {
    const auto i = runningIndex();
    if (!i) return;
    Sounds::play(Sounds::Kind::stop);
    const Moment at = now();
    editEntries([&](QList<Entry>& list) {
        Entry& e = list[*i];
        e.pausedTotal = e.paused(at);
        e.pausedAt.reset();
        e.end = at;
        e.title = Text::trimmed(e.title);
        e.note = Text::trimmed(e.note);
        // Too short to be meant: dropped for good, without archive or undo.
        if (e.duration(now()) < 1.0) list.removeAt(*i);
    });
}

void Store::setTimer(std::optional<qint64> minutes) {
    const auto i = runningIndex();
    if (!minutes) {
        if (i)
            editEntries([&](QList<Entry>& list) { list[*i].planned.reset(); });
        else
            setDraftDuration(std::nullopt);
        return;
    }
    // A count of zero or less would cut the running entry short (it would be due at once and
    // end in the past), and would make every next timer end as it starts.
    if (*minutes <= 0) return;
    const double length = double(std::min(*minutes, maxTimerMinutes) * 60);
    if (!i) {
        setDraftDuration(length);
        return;
    }
    const Moment at = now();
    editEntries([&](QList<Entry>& list) {
        Entry& e = list[*i];
        const double base = e.planned ? *e.planned : e.duration(at);
        e.planned = base + length;
    });
}

void Store::toggle() {
    if (!runningIndex())
        start();
    else
        stop();
}

std::optional<Entry> Store::finishIfDue(Moment at) {
    const auto i = runningIndex();
    if (!i) return std::nullopt;
    const Entry& e = m_entries[*i];
    if (!e.planned) return std::nullopt;
    if (e.duration(at) < *e.planned) return std::nullopt;
    editEntries([&](QList<Entry>& list) {
        Entry& due = list[*i];
        // The moment the countdown reached zero, however late this check comes.
        due.end = due.start + *due.planned + due.pausedTotal;
        due.title = Text::trimmed(due.title);
        due.note = Text::trimmed(due.note);
    });
    return m_entries[*i];
}

QString Store::currentTitle() const {
    const auto i = runningIndex();
    return i ? m_entries[*i].title : m_draftTitle;
}

void Store::setCurrentTitle(const QString& title) {
    if (const auto i = runningIndex())
        editEntries([&](QList<Entry>& list) { list[*i].title = title; });
    else
        setDraftTitle(title);
}

std::optional<QString> Store::currentEmoji() const {
    const auto i = runningIndex();
    return i ? m_entries[*i].emoji : m_draftEmoji;
}

void Store::setCurrentEmoji(std::optional<QString> emoji) {
    if (const auto i = runningIndex())
        editEntries([&](QList<Entry>& list) { list[*i].emoji = std::move(emoji); });
    else
        setDraftEmoji(std::move(emoji));
}

std::optional<QUuid> Store::currentProjectID() const {
    const auto i = runningIndex();
    return i ? m_entries[*i].projectID : m_draftProjectID;
}

void Store::setCurrentProjectID(std::optional<QUuid> projectID) {
    if (const auto i = runningIndex())
        editEntries([&](QList<Entry>& list) { list[*i].projectID = projectID; });
    setDraftProjectID(projectID);
}
