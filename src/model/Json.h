#pragma once

#include "model/Archive.h"
#include "model/Entry.h"
#include "model/Expense.h"
#include "model/Note.h"
#include "model/PinnedTask.h"
#include "model/Project.h"
#include "model/TodoTask.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <optional>
#include <stdexcept>
#include <string>

// JSON coding of the records, as their fields are described in RecordFields.h. Keys are the field
// names; optional fields are written only when present; a wrong JSON type, an unreadable UUID or
// moment is a DecodeError, also under an optional key; a number that is not finite is an
// EncodeError (never written as null).
namespace Json {

// How moments are written: ISO 8601 whole seconds in UTC with "Z" (data.json), or seconds
// since 2001-01-01 as a JSON number (records kept inside settings values).
enum class DateForm { Iso8601, ReferenceSeconds };

struct DecodeError : std::runtime_error {
    using std::runtime_error::runtime_error;
};
struct EncodeError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct Coder {
    DateForm dates = DateForm::Iso8601;
    // "The moment of reading": the default of TodoTask.created and of defaulted moments.
    Moment now;
};

// The calendar years the date pickers offer: every day of them can be written to data.json in
// any time zone (the text form holds the years 0000 to 9999 in UTC).
inline constexpr int firstWritableYear = 1;
inline constexpr int lastWritableYear = 9999;

// Moments in either form.
// "YYYY-MM-DDTHH:MM:SSZ" of the whole second at or before m (fractions are dropped); a null
// QString when m is not finite or lies outside the years 0000 to 9999.
QString iso8601(Moment m);
// The date text of data.json: iso8601(m) for the years 0000 to 9999. A moment less than a day
// beyond them, which parseIso8601 reads from a text with an offset, is written as the same
// second in local time with the smallest whole-minute offset that brings its date within the
// years ("9999-12-31T23:59:00-00:01"), so that whatever was read can be written back. A null
// QString when m is not finite or lies further out.
QString storedIso8601(Moment m);
// Reads exactly the internet date-time form "YYYY-MM-DDTHH:MM:SS" followed by "Z" or
// "+hh:mm" / "-hh:mm"; no fractions, no other spellings.
std::optional<Moment> parseIso8601(const QString& text);
QJsonValue encodeMoment(Moment m, DateForm form);        // throws EncodeError
Moment decodeMoment(const QJsonValue& v, DateForm form); // throws DecodeError

QJsonValue encode(const ProjectColor& c);
QJsonObject encode(const Project& p, const Coder& c);
QJsonObject encode(const Entry& e, const Coder& c);
QJsonObject encode(const TodoTask& t, const Coder& c);
QJsonObject encode(const Note& n, const Coder& c);
QJsonObject encode(const PinnedTask& p, const Coder& c);
QJsonObject encode(const Expense& x, const Coder& c);
QJsonObject encode(const DeletedProject& d, const Coder& c);
QJsonObject encode(const ArchiveBox& box, const Coder& c);
// For the archived entries, tasks, notes and expenses.
template <typename T> QJsonObject encode(const ArchiveItem<T>& a, const Coder& c);

// decode<T>(value, coder) for every record above; throws DecodeError.
template <typename T> T decode(const QJsonValue& v, const Coder& c);

template <> ProjectColor decode<ProjectColor>(const QJsonValue& v, const Coder& c);
template <> Project decode<Project>(const QJsonValue& v, const Coder& c);
template <> Entry decode<Entry>(const QJsonValue& v, const Coder& c);
template <> TodoTask decode<TodoTask>(const QJsonValue& v, const Coder& c);
template <> Note decode<Note>(const QJsonValue& v, const Coder& c);
template <> PinnedTask decode<PinnedTask>(const QJsonValue& v, const Coder& c);
template <> Expense decode<Expense>(const QJsonValue& v, const Coder& c);
template <> ArchiveItem<Entry> decode<ArchiveItem<Entry>>(const QJsonValue& v, const Coder& c);
template <>
ArchiveItem<TodoTask> decode<ArchiveItem<TodoTask>>(const QJsonValue& v, const Coder& c);
template <> ArchiveItem<Note> decode<ArchiveItem<Note>>(const QJsonValue& v, const Coder& c);
template <> ArchiveItem<Expense> decode<ArchiveItem<Expense>>(const QJsonValue& v, const Coder& c);
template <> DeletedProject decode<DeletedProject>(const QJsonValue& v, const Coder& c);
template <> ArchiveBox decode<ArchiveBox>(const QJsonValue& v, const Coder& c);

// A list as a JSON array in list order.
template <typename T> QJsonArray encodeList(const QList<T>& list, const Coder& c)
{
    QJsonArray out;
    for (const T& item : list)
        out.append(encode(item, c));
    return out;
}

// A JSON array of records; anything but an array, or any unreadable element, is a DecodeError
// (the message names the element's index).
template <typename T> QList<T> decodeList(const QJsonValue& v, const Coder& c)
{
    if (!v.isArray()) throw DecodeError("expected an array");
    const QJsonArray array = v.toArray();
    QList<T> out;
    out.reserve(array.size());
    for (qsizetype i = 0; i < array.size(); ++i) {
        try {
            out.append(decode<T>(array.at(i), c));
        } catch (const DecodeError& e) {
            throw DecodeError("[" + std::to_string(i) + "]." + e.what());
        }
    }
    return out;
}

} // namespace Json
