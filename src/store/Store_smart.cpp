// The quick-entry parser applied to the store: accepting a completion chip into the title
// being typed, and re-reading the title of the timer already running.

#include "model/SmartInput.h"
#include "store/Store.h"

#include <algorithm>

void Store::accept(const SmartInput::Suggestion& suggestion)
{
    QString token;
    switch (suggestion.kind) {
    case SmartInput::Suggestion::Kind::project:
        token = QLatin1Char('@') + suggestion.project.name;
        break;
    case SmartInput::Suggestion::Kind::newProject: {
        const ProjectColor color = nextColor();
        token = QLatin1Char('@') + addProject(suggestion.name, color).name;
        break;
    }
    case SmartInput::Suggestion::Kind::minutes:
        token = SmartInput::token(suggestion.minutes);
        break;
    }
    setCurrentTitle(SmartInput::applying(token, currentTitle()));
}

void Store::applySmartInputToRunning(Moment at)
{
    const auto i = runningIndex();
    if (!i) return;
    const SmartInput::Parsed parsed =
        SmartInput::parse(m_entries[*i].title, activeProjects(), false, at);
    if (!parsed.projectID && !parsed.minutes) return;

    editEntries(EntriesSpan{*i, 1, 1}, [&](QList<Entry>& list) {
        Entry& e = list[*i];
        e.title = parsed.title;
        if (parsed.projectID) e.projectID = parsed.projectID;
        if (parsed.minutes) {
            // Exactly the typed minutes left at `at`, paused or not.
            const double elapsed = std::max(0.0, at - e.start - e.paused(at));
            e.planned = double(qint64(*parsed.minutes) * 60) + elapsed;
        }
    });
    if (parsed.projectID) setDraftProjectID(parsed.projectID);
}
