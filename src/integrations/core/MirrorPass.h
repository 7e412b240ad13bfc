#pragma once

#include "integrations/core/EventStore.h"
#include "model/Entry.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUuid>
#include <atomic>
#include <memory>
#include <optional>

// One pass of the calendar mirror: every finished entry becomes one event of the program's
// calendar, linked back to its entry by the URL "mivra://entry/<id>"; an event whose entry is
// gone or no longer finished is removed, and so is a second event of the same entry. The
// entries are the only source: nothing is read back into them.
//
// A pass reads nothing global: the entries, the project names, the moment and the settings
// come in, the settings to store and the log lines go out, so that it can run on any thread.
namespace MirrorPass {

// The program's calendar's title, and the event title of an entry with neither project nor
// title.
inline constexpr char16_t calendarTitle[] = u"Tavrine";
// The calendar's title under the former product, taken over when found.
inline constexpr char16_t formerTitle[] = u"Mivra";
// The system blue.
inline constexpr char16_t calendarColor[] = u"#007AFF";
inline constexpr char16_t linkScheme[] = u"mivra";

inline constexpr double day = 86400.0;
// The window when there is no finished entry: from 30 days before now.
inline constexpr double emptyWindow = 30 * day;
// The longest span one fetch asks for.
inline constexpr double chunk = 365 * day;

// What a complete pass leaves to the next: the calendar's events as they stand after its
// writes, sorted the way a fetch sorts them, and the window they were fetched from. The next
// pass takes them instead of reading the whole window again, as long as the event store says
// that the calendar has not changed since. One pass at a time uses it.
class Memory {
public:
    Memory();
    ~Memory();
    Memory(const Memory&) = delete;
    Memory& operator=(const Memory&) = delete;

    bool holds() const { return bool(state); }
    void forget();

    struct State;
    std::unique_ptr<State> state;
};

struct Input {
    QList<Entry> entries; // newest first, as the store keeps them
    // The name of every project, archived ones too.
    QHash<QUuid, QString> projectNames;
    Moment now;
    // calendarSync.calendarID; a null text when none is stored.
    QString calendarID;
    // calendarSync.from.
    std::optional<Moment> from;
    // The signature of the last pass that wrote everything it had to.
    std::optional<quint64> lastSignature;
    // Forget what the event store read before (the mirror was switched on).
    bool reset = false;
    // Set from another thread to end the pass early; nothing is committed then.
    const std::atomic<bool>* stop = nullptr;
    // Kept from pass to pass by the caller; none: every pass reads the whole window.
    Memory* memory = nullptr;
};

struct Outcome {
    enum class End {
        // The finished entries are as they were at the last complete pass.
        unchanged,
        // No calendar was found or could be made.
        noCalendar,
        done,
        stopped,
    };
    End end = End::unchanged;
    // One hash over the finished entries in order: each one's id, event title, note, start and
    // end in whole seconds. Equal for entries that mirror alike.
    quint64 signature = 0;
    // Every save, removal and the commit succeeded: the signature may be recorded.
    bool complete = false;
    // Settings to store: the calendar found by its title or made, the window's start.
    std::optional<QString> calendarID;
    std::optional<Moment> from;
    // Lines for the program's log, without the "Tavrine: " that it adds.
    QStringList log;
    int saved = 0;
    int removed = 0;
    bool committed = false;
    // The pass took the events the last one left instead of reading them.
    bool remembered = false;
};

Outcome run(EventStore& events, const Input& input);

// The event title of an entry: the project's name and the title joined by " · ", either one
// alone, or the calendar's title when there is neither.
QString title(const Entry& entry, const QHash<QUuid, QString>& projectNames);
// The link of an entry's event: "mivra://entry/" and the id in upper case.
QString link(const QUuid& entryID);
// Whether the URL is a link of the mirror (its scheme is "mivra"), and then the last component
// of its path, percent-decoded.
std::optional<QString> linkKey(const QString& url);

} // namespace MirrorPass
