#pragma once

#include "model/Archive.h"
#include "model/Entry.h"
#include "model/Expense.h"
#include "model/Note.h"
#include "model/PinnedTask.h"
#include "model/Project.h"
#include "model/TodoTask.h"

#include <QList>
#include <QSet>
#include <QUuid>
#include <array>
#include <cstddef>
#include <optional>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>

// The one list of every record's fields: the key each is written under, the member it is
// kept in and how it is present in the text. Both codings of the records, the general one
// through Qt's JSON values (Json.h) and the store's direct text coder, are driven by these
// lists, so a field added here is written and read by both.
//
// How a value is written follows from the member's type: QString as text, QUuid as its
// upper-case text, Moment as a date, double as a number, int and qint64 as a whole number, bool
// as a flag, ProjectColor as its text, QSet<QUuid> as a sorted array of ids, a described record
// as an object, a QList of described records as an array.
namespace RecordFields {

enum class Presence {
    // Always written; a missing or null value is an error.
    Required,
    // A std::optional member: written when set; missing or null reads as unset.
    Optional,
    // Always written; missing or null reads as the member's value in a blank record.
    Defaulted,
    // A moment, always written; missing or null reads as the moment of reading.
    Reading,
    // Always written as the member's value in a blank record; read as any value of its type,
    // and then required.
    Fixed,
};

template <typename R, typename M> struct Field {
    using Record = R;
    using Member = M;
    std::string_view name;
    M R::*member;
    Presence presence;
};

template <typename T> inline constexpr bool isOptional = false;
template <typename T> inline constexpr bool isOptional<std::optional<T>> = true;
template <typename T> inline constexpr bool isList = false;
template <typename T> inline constexpr bool isList<QList<T>> = true;

template <typename R, typename M>
constexpr Field<R, M> required(std::string_view name, M R::*member)
{
    return {name, member, Presence::Required};
}
template <typename R, typename M>
constexpr Field<R, M> optional(std::string_view name, M R::*member)
{
    static_assert(isOptional<M>, "an optional field is kept in a std::optional");
    return {name, member, Presence::Optional};
}
template <typename R, typename M>
constexpr Field<R, M> defaulted(std::string_view name, M R::*member)
{
    return {name, member, Presence::Defaulted};
}
template <typename R, typename M> constexpr Field<R, M> fixed(std::string_view name, M R::*member)
{
    static_assert(!isOptional<M>, "a fixed field is always written");
    return {name, member, Presence::Fixed};
}
template <typename R> constexpr Field<R, Moment> atReading(std::string_view name, Moment R::*member)
{
    return {name, member, Presence::Reading};
}

// Described<R>::fields (in the order the general reader checks them) and Described<R>::blank()
// (the record a reader fills: no fresh random id, every other member at its default).
template <typename R> struct Described;

template <typename T>
concept Record = requires
{
    Described<T>::fields;
};

// The blank records are filled by name, the rest taking their defaults.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

template <> struct Described<Project> {
    static constexpr auto fields = std::tuple{
        required("id", &Project::id),
        required("name", &Project::name),
        required("color", &Project::color),
        optional("emoji", &Project::emoji),
        optional("rate", &Project::rate),
        optional("fixedPrice", &Project::fixedPrice),
        optional("archivedAt", &Project::archivedAt),
    };
    static Project blank() { return Project{.id = QUuid()}; }
};

template <> struct Described<Entry> {
    static constexpr auto fields = std::tuple{
        required("id", &Entry::id),
        required("title", &Entry::title),
        optional("projectID", &Entry::projectID),
        required("start", &Entry::start),
        optional("end", &Entry::end),
        defaulted("note", &Entry::note),
        optional("planned", &Entry::planned),
        optional("emoji", &Entry::emoji),
        optional("pausedAt", &Entry::pausedAt),
        defaulted("pausedTotal", &Entry::pausedTotal),
    };
    static Entry blank() { return Entry{.id = QUuid()}; }
};

template <> struct Described<TodoTask> {
    static constexpr auto fields = std::tuple{
        required("id", &TodoTask::id),
        required("title", &TodoTask::title),
        optional("projectID", &TodoTask::projectID),
        defaulted("done", &TodoTask::done),
        atReading("created", &TodoTask::created),
        defaulted("priority", &TodoTask::priority),
        optional("emoji", &TodoTask::emoji),
        optional("due", &TodoTask::due),
        optional("dueMinutes", &TodoTask::dueMinutes),
        optional("dueReminded", &TodoTask::dueReminded),
        optional("rank", &TodoTask::rank),
        defaulted("inProgress", &TodoTask::inProgress),
    };
    static TodoTask blank() { return TodoTask{.id = QUuid()}; }
};

template <> struct Described<Note> {
    static constexpr auto fields = std::tuple{
        required("id", &Note::id),
        required("text", &Note::text),
        required("created", &Note::created),
        required("updated", &Note::updated),
    };
    static Note blank() { return Note{.id = QUuid()}; }
};

template <> struct Described<PinnedTask> {
    static constexpr auto fields = std::tuple{
        required("id", &PinnedTask::id),
        required("title", &PinnedTask::title),
        optional("projectID", &PinnedTask::projectID),
        optional("emoji", &PinnedTask::emoji),
    };
    static PinnedTask blank() { return PinnedTask{.id = QUuid()}; }
};

template <> struct Described<Expense> {
    static constexpr auto fields = std::tuple{
        required("id", &Expense::id),       required("projectID", &Expense::projectID),
        required("title", &Expense::title), required("amount", &Expense::amount),
        required("date", &Expense::date),
    };
    static Expense blank() { return Expense{.id = QUuid()}; }
};

template <typename T> struct Described<ArchiveItem<T>> {
    static constexpr auto fields = std::tuple{
        required("item", &ArchiveItem<T>::item),
        required("deletedAt", &ArchiveItem<T>::deletedAt),
    };
    static ArchiveItem<T> blank() { return ArchiveItem<T>{.item = Described<T>::blank()}; }
};

template <> struct Described<DeletedProject> {
    static constexpr auto fields = std::tuple{
        required("project", &DeletedProject::project),
        required("deletedAt", &DeletedProject::deletedAt),
        required("entryIDs", &DeletedProject::entryIDs),
        required("taskIDs", &DeletedProject::taskIDs),
        required("pinIDs", &DeletedProject::pinIDs),
    };
    static DeletedProject blank() { return DeletedProject{.project = Described<Project>::blank()}; }
};

template <> struct Described<ArchiveBox> {
    static constexpr auto fields = std::tuple{
        defaulted("entries", &ArchiveBox::entries),   defaulted("tasks", &ArchiveBox::tasks),
        defaulted("notes", &ArchiveBox::notes),       defaulted("projects", &ArchiveBox::projects),
        defaulted("expenses", &ArchiveBox::expenses),
    };
    static ArchiveBox blank() { return ArchiveBox{}; }
};

#pragma GCC diagnostic pop

template <Record R>
inline constexpr std::size_t fieldCount =
    std::tuple_size_v<std::decay_t<decltype(Described<R>::fields)>>;

// The keys in the order of the description.
template <Record R> constexpr auto fieldNames()
{
    return std::apply(
        [](const auto&... f) { return std::array<std::string_view, fieldCount<R>>{f.name...}; },
        Described<R>::fields);
}

// The fields' positions in the order of their keys (as the written text has them: sorted by
// their UTF-16 code units, which for these ASCII keys is the order of the bytes).
template <Record R> constexpr auto keyOrder()
{
    constexpr std::size_t n = fieldCount<R>;
    const std::array<std::string_view, n> names =
        std::apply([](const auto&... f) { return std::array<std::string_view, n>{f.name...}; },
                   Described<R>::fields);
    std::array<std::size_t, n> order{};
    for (std::size_t i = 0; i < n; ++i)
        order[i] = i;
    for (std::size_t i = 1; i < n; ++i)
        for (std::size_t j = i; j > 0 && names[order[j]] < names[order[j - 1]]; --j)
            std::swap(order[j], order[j - 1]);
    return order;
}

// Whether every key of the record is a distinct name of ASCII letters (the direct reader reads
// no other keys).
template <Record R> constexpr bool plainDistinctKeys()
{
    constexpr auto order = keyOrder<R>();
    const auto names = std::apply(
        [](const auto&... f) { return std::array<std::string_view, fieldCount<R>>{f.name...}; },
        Described<R>::fields);
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (names[i].empty()) return false;
        for (char c : names[i])
            if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) return false;
        if (i > 0 && names[order[i]] == names[order[i - 1]]) return false;
    }
    return names.size() <= 32;
}

// Calls f(field) for every field of R, in the order of the description.
template <Record R, typename F> constexpr void forEachField(F&& f)
{
    std::apply([&](const auto&... field) { (f(field), ...); }, Described<R>::fields);
}

// Calls f(field) for every field of R in the order of the keys.
template <Record R, typename F> void forEachFieldByKey(F&& f)
{
    [&]<std::size_t... I>(std::index_sequence<I...>)
    {
        constexpr auto order = keyOrder<R>();
        (f(std::get<order[I]>(Described<R>::fields)), ...);
    }
    (std::make_index_sequence<fieldCount<R>>{});
}

} // namespace RecordFields
