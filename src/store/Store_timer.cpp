// The one timer of the program: the running entry, the two starts, pause, stop, the
// countdown length and the values the timer input shows.

#include "model/Extra.h"
#include "model/Feature.h"
#include "model/SmartInput.h"
#include "platform/Defaults.h"
#include "platform/Settings.h"
#include "platform/Text.h"
#include "store/Store.h"

#include <QScopeGuard>
#include <algorithm>
#include <utility>

bool Store::featureOn(Feature feature) const
{
    return feature.isOn(m_defaults);
}

void Store::sortNewestFirst(QList<Entry>& entries)
{
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Entry& a, const Entry& b) { return a.start > b.start; });
}

std::optional<qsizetype> Store::runningIndex() const
{
    completeHistory();
    return heldRunningIndex();
}

std::optional<qsizetype> Store::heldRunningIndex() const
{
    // Known from the start while the rest of the history is being read: the front holds it.
    if (m_runningIndex) return *m_runningIndex;
    // Read through once after an edit that did not tell its span; the edits that tell it keep
    // the place and the count of open entries from then on.
    const OpenEntries open = openEntries(m_entries);
    m_runningIndex = open.first;
    m_openEntries = open.count;
    return open.first;
}

Store::OpenEntries Store::openEntries(const QList<Entry>& entries)
{
    OpenEntries open;
    for (qsizetype i = 0; i < entries.size(); ++i) {
        if (entries[i].end) continue;
        if (!open.first) open.first = i;
        ++open.count;
    }
    return open;
}

void Store::makeRoomForStarts()
{
    // A list grown at its front keeps free room there (half of what it grew by); one that has
    // room already only moves its start and back. A list still shared with its giver is copied
    // here rather than by the first edit.
    if (m_entries.isEmpty()) return;
    m_entries.prepend(Entry());
    m_entries.removeFirst();
}

namespace {

qsizetype openIn(const QList<Entry>& entries, qsizetype at, qsizetype count)
{
    qsizetype open = 0;
    for (qsizetype i = at; i < at + count && i < entries.size(); ++i)
        open += entries[i].end ? 0 : 1;
    return open;
}

} // namespace

Store::RunningBefore Store::runningBefore(const EntriesSpan& span) const
{
    return {m_runningIndex, m_openEntries ? openIn(m_entries, span.at, span.removed) : 0};
}

void Store::followRunning(const EntriesSpan& span, const RunningBefore& before)
{
    if (m_openEntries)
        *m_openEntries += openIn(m_entries, span.at, span.added) - before.openRemoved;
    std::optional<qsizetype> added;
    for (qsizetype i = span.at; i < span.at + span.added && i < m_entries.size() && !added; ++i)
        if (!m_entries[i].end) added = i;
    m_runningIndex.reset();
    if (m_openEntries && *m_openEntries == 0) {
        m_runningIndex = std::optional<qsizetype>();
    } else if (before.index && !*before.index) {
        // None ran before: only an entry the edit brought can.
        m_runningIndex = added;
    } else if (before.index) {
        const qsizetype was = **before.index;
        if (was < span.at)
            m_runningIndex = was;
        else if (added)
            m_runningIndex = added;
        else if (was >= span.at + span.removed)
            m_runningIndex = was + span.added - span.removed;
        // Else the running entry was replaced by entries that have ended: the next one is
        // looked for when asked.
    }
}

std::optional<Entry> Store::running() const
{
    const auto i = heldRunningIndex();
    if (!i) return std::nullopt;
    return m_entries[*i];
}

void Store::requestSound(Sound sound)
{
    if (m_soundsHushed) return;
    if (!Settings::get(m_defaults, Settings::soundsEnabled)) return;
    emit soundRequested(sound);
}

void Store::endRunningForStart()
{
    {
        const bool was = std::exchange(m_soundsHushed, true);
        const auto restore = qScopeGuard([this, was] { m_soundsHushed = was; });
        stop();
    }
    requestSound(Sound::start);
}

void Store::insertRunning(const QString& title, std::optional<QUuid> projectID,
                          std::optional<double> planned, std::optional<QString> emoji)
{
    Entry e;
    e.id = tav::Uuid::make();
    e.title = tav::Text::trimmed(title);
    e.projectID = projectID;
    e.start = now();
    e.planned = planned;
    e.emoji = std::move(emoji);
    // Placed before the first entry that starts at or before it, so that an entry lying in the
    // future keeps the list newest first (normally that is the front).
    const QList<Entry>& entries = allEntries();
    const qsizetype at = std::find_if(entries.cbegin(), entries.cend(),
                                      [&](const Entry& other) { return other.start <= e.start; }) -
                         entries.cbegin();
    editEntries(EntriesSpan{at, 0, 1}, [&](QList<Entry>& list) { list.insert(at, std::move(e)); });
}

void Store::start(const QString& title, std::optional<QUuid> projectID, Given<double> planned,
                  std::optional<QString> emoji)
{
    endRunningForStart();
    std::optional<double> length;
    if (planned.isGiven())
        length = planned.value();
    else if (featureOn(Feature::countdown))
        length = m_draftDuration;
    insertRunning(title, projectID, length, std::move(emoji));
    setDraftProjectID(projectID);
}

void Store::start()
{
    // The drafts and the projects they are read against are those of the whole document.
    completeHistory();
    QString title = m_draftTitle;
    std::optional<QUuid> projectID = m_draftProjectID;
    std::optional<int> minutes;
    if (extraOn(Extra::smartInput)) {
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
    else if (featureOn(Feature::countdown))
        length = m_draftDuration;
    insertRunning(title, projectID, length, emoji);
    setDraftProjectID(projectID);
    setDraftTitle(QString());
    setDraftEmoji(std::nullopt);
}

void Store::togglePause()
{
    const auto i = runningIndex();
    if (!i) return;
    const Moment at = now();
    editEntries(EntriesSpan{*i, 1, 1}, [&](QList<Entry>& list) {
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

void Store::stop()
{
    const auto i = runningIndex();
    if (!i) return;
    requestSound(Sound::stop);
    const Moment at = now();
    Entry ended = m_entries[*i];
    ended.pausedTotal = ended.paused(at);
    ended.pausedAt.reset();
    ended.end = at;
    ended.title = tav::Text::trimmed(ended.title);
    ended.note = tav::Text::trimmed(ended.note);
    // Too short to be meant: dropped for good, without archive or undo.
    const bool dropped = ended.duration(now()) < 1.0;
    editEntries(EntriesSpan{*i, 1, dropped ? 0 : 1}, [&](QList<Entry>& list) {
        if (dropped)
            list.removeAt(*i);
        else
            list[*i] = std::move(ended);
    });
}

void Store::setTimer(std::optional<qint64> minutes)
{
    const auto i = runningIndex();
    if (!minutes) {
        if (i)
            editEntries(EntriesSpan{*i, 1, 1},
                        [&](QList<Entry>& list) { list[*i].planned.reset(); });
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
    editEntries(EntriesSpan{*i, 1, 1}, [&](QList<Entry>& list) {
        Entry& e = list[*i];
        const double base = e.planned ? *e.planned : e.duration(at);
        e.planned = base + length;
    });
}

void Store::toggle()
{
    if (!runningIndex())
        start();
    else
        stop();
}

std::optional<Entry> Store::finishIfDue(Moment at)
{
    const auto i = runningIndex();
    if (!i) return std::nullopt;
    const Entry& e = m_entries[*i];
    if (!e.planned) return std::nullopt;
    if (e.duration(at) < *e.planned) return std::nullopt;
    editEntries(EntriesSpan{*i, 1, 1}, [&](QList<Entry>& list) {
        Entry& due = list[*i];
        // The moment the countdown reached zero, however late this check comes.
        due.end = due.start + *due.planned + due.pausedTotal;
        due.title = tav::Text::trimmed(due.title);
        due.note = tav::Text::trimmed(due.note);
    });
    return m_entries[*i];
}

QString Store::currentTitle() const
{
    const auto i = heldRunningIndex();
    return i ? m_entries[*i].title : m_draftTitle;
}

void Store::setCurrentTitle(const QString& title)
{
    if (const auto i = runningIndex())
        editEntries(EntriesSpan{*i, 1, 1}, [&](QList<Entry>& list) { list[*i].title = title; });
    else
        setDraftTitle(title);
}

std::optional<QString> Store::currentEmoji() const
{
    const auto i = heldRunningIndex();
    return i ? m_entries[*i].emoji : m_draftEmoji;
}

void Store::setCurrentEmoji(std::optional<QString> emoji)
{
    if (const auto i = runningIndex())
        editEntries(EntriesSpan{*i, 1, 1},
                    [&](QList<Entry>& list) { list[*i].emoji = std::move(emoji); });
    else
        setDraftEmoji(std::move(emoji));
}

std::optional<QUuid> Store::currentProjectID() const
{
    const auto i = heldRunningIndex();
    return i ? m_entries[*i].projectID : m_draftProjectID;
}

void Store::setCurrentProjectID(std::optional<QUuid> projectID)
{
    if (const auto i = runningIndex())
        editEntries(EntriesSpan{*i, 1, 1},
                    [&](QList<Entry>& list) { list[*i].projectID = projectID; });
    setDraftProjectID(projectID);
}
