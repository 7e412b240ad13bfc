#pragma once

#include "model/Project.h"
#include "platform/Moment.h"

#include <QList>
#include <QString>
#include <QUuid>
#include <optional>

// The quick-entry grammar of a typed title: "@project", a duration word ("30м", "1ч30м",
// "2h"), one to three "!" for the priority and, for tasks, a day word ("завтра"); the other
// words stay as the title. Words are separated by Unicode white space (so a no-break space
// separates too). Pure; any text is read in time linear in its length.
namespace SmartInput {

struct Parsed {
    QString title;
    std::optional<QUuid> projectID;
    std::optional<int> minutes;  // 1 to 720
    std::optional<int> priority; // 1 to 3
    std::optional<Moment> due;

    bool operator==(const Parsed&) const = default;
};

// A completion chip for the word being typed.
struct Suggestion {
    enum class Kind { project, newProject, minutes };

    Kind kind = Kind::minutes;
    Project project; // kind project
    QString name;    // kind newProject: the name as typed
    int minutes = 0; // kind minutes

    static Suggestion forProject(const Project& project);
    static Suggestion forNewProject(const QString& name);
    static Suggestion forMinutes(int minutes);

    // "p" and the project id, "n" and the name, or "m" and the minutes.
    QString id() const;

    bool operator==(const Suggestion&) const = default;
};

// Reads the text against the given projects (callers pass the active ones); day words count
// only with `allowDue`, relative to `now`.
Parsed parse(const QString& text, const QList<Project>& projects, bool allowDue, Moment now);

// The completions for the last word of the text: projects for "@…" (at most five, names
// beginning with the typed rest first), a new project when none contains it, or minutes (and
// hours) for a number from 1 to 720. Empty when the text ends in white space.
QList<Suggestion> suggestions(const QString& text, const QList<Project>& projects);

// The text with its last, unfinished word replaced by the token and one space.
QString applying(const QString& token, const QString& text);

// "45m", or "2h" for whole hours.
QString token(int minutes);

// The duration one word writes, in minutes: "30м", "2ч", "1ч30м", "90min", "1h"…; absent for
// any other word, for a bare number and outside 1 to 720.
std::optional<int> minutes(const QString& word);

} // namespace SmartInput
