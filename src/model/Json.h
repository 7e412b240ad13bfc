#pragma once

#include "model/Archive.h"
#include "model/Entry.h"
#include "model/Expense.h"
#include "model/Note.h"
#include "model/PinnedTask.h"
#include "model/Project.h"
#include "model/TodoTask.h"

#include <QJsonObject>
#include <QJsonValue>
#include <optional>
#include <stdexcept>

// JSON coding of the records. Keys are the field names; optional fields are written only when
// present; a wrong JSON type, an unreadable UUID or moment is a DecodeError, also under an
// optional key; a number that is not finite is an EncodeError (never written as null).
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

// Moments in either form.
QString iso8601(Moment m);
std::optional<Moment> parseIso8601(const QString& text);
QJsonValue encodeMoment(Moment m, DateForm form);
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
template <typename T> QJsonObject encode(const ArchiveItem<T>& a, const Coder& c)
{
    return QJsonObject{{QStringLiteral("item"), encode(a.item, c)},
                       {QStringLiteral("deletedAt"), encodeMoment(a.deletedAt, c.dates)}};
}

// decode<T>(value, coder) for every record above; throws DecodeError.
template <typename T> T decode(const QJsonValue& v, const Coder& c);

} // namespace Json
