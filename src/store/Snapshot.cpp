#include "store/Snapshot.h"

#include "model/Json.h"
#include "platform/Uuid.h"
#include "store/DocumentText.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <cmath>

namespace {

const QString kVersion = QStringLiteral("version");
const QString kProjects = QStringLiteral("projects");
const QString kEntries = QStringLiteral("entries");
const QString kDraftProjectID = QStringLiteral("draftProjectID");
const QString kDraftDuration = QStringLiteral("draftDuration");
const QString kTasks = QStringLiteral("tasks");
const QString kNotes = QStringLiteral("notes");
const QString kPins = QStringLiteral("pins");
const QString kArchive = QStringLiteral("archive");
const QString kExpenses = QStringLiteral("expenses");
const QString kLockedBefore = QStringLiteral("lockedBefore");

[[noreturn]] void fail(const QString& key, const char* what)
{
    throw Json::DecodeError(QStringLiteral("%1: %2").arg(key, QLatin1String(what)).toStdString());
}

bool isAbsent(const QJsonValue& v)
{
    return v.isUndefined() || v.isNull();
}

// A list under `key`: missing or null is an empty list, or an error when the key is required.
template <typename T>
QList<T> decodeRecords(const QJsonObject& doc, const QString& key, bool required,
                       const Json::Coder& coder)
{
    const QJsonValue v = doc.value(key);
    if (isAbsent(v)) {
        if (required) fail(key, "missing");
        return {};
    }
    try {
        return Json::decodeList<T>(v, coder);
    } catch (const Json::DecodeError& e) {
        throw Json::DecodeError(key.toStdString() + e.what());
    }
}

} // namespace

QByteArray Snapshot::encode() const
{
    return DocumentText::write(*this);
}

void Snapshot::encode(const std::function<void(const char*, qsizetype)>& out) const
{
    DocumentText::write(*this, out);
}

Snapshot Snapshot::decode(const QByteArray& bytes, Moment now)
{
    if (std::optional<Snapshot> s = DocumentText::read(bytes, now)) return std::move(*s);
    return decodeGeneral(bytes, now);
}

QByteArray Snapshot::encodeGeneral() const
{
    const Json::Coder coder{Json::DateForm::Iso8601, Moment()};
    QJsonObject doc;
    doc.insert(kVersion, 1);
    doc.insert(kProjects, Json::encodeList(projects, coder));
    doc.insert(kEntries, Json::encodeList(entries, coder));
    if (draftProjectID) doc.insert(kDraftProjectID, Uuid::text(*draftProjectID));
    if (draftDuration) {
        if (!std::isfinite(*draftDuration))
            throw Json::EncodeError("draftDuration: not a finite number");
        doc.insert(kDraftDuration, *draftDuration);
    }
    doc.insert(kTasks, Json::encodeList(tasks, coder));
    doc.insert(kNotes, Json::encodeList(notes, coder));
    doc.insert(kPins, Json::encodeList(pins, coder));
    doc.insert(kArchive, Json::encode(archive, coder));
    doc.insert(kExpenses, Json::encodeList(expenses, coder));
    if (lockedBefore) doc.insert(kLockedBefore, Json::encodeMoment(*lockedBefore, coder.dates));
    return QJsonDocument(doc).toJson(QJsonDocument::Indented);
}

Snapshot Snapshot::decodeGeneral(const QByteArray& bytes, Moment now)
{
    QJsonParseError error;
    const QJsonDocument json = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError)
        throw Json::DecodeError(error.errorString().toStdString());
    if (!json.isObject()) throw Json::DecodeError("the document is not an object");
    const QJsonObject doc = json.object();
    const Json::Coder coder{Json::DateForm::Iso8601, now};

    Snapshot s;
    const QJsonValue version = doc.value(kVersion);
    if (isAbsent(version)) fail(kVersion, "missing");
    const double v = version.toDouble(std::nan(""));
    if (!version.isDouble() || !std::isfinite(v) || std::trunc(v) != v || std::fabs(v) >= 9.2e18)
        fail(kVersion, "not an integer");
    s.version = qint64(v);

    s.projects = decodeRecords<Project>(doc, kProjects, true, coder);
    s.entries = decodeRecords<Entry>(doc, kEntries, true, coder);

    const QJsonValue draftProject = doc.value(kDraftProjectID);
    if (!isAbsent(draftProject)) {
        if (!draftProject.isString()) fail(kDraftProjectID, "not a text");
        s.draftProjectID = Uuid::parse(draftProject.toString());
        if (!s.draftProjectID) fail(kDraftProjectID, "not a UUID");
    }
    const QJsonValue draftDuration = doc.value(kDraftDuration);
    if (!isAbsent(draftDuration)) {
        if (!draftDuration.isDouble()) fail(kDraftDuration, "not a number");
        s.draftDuration = draftDuration.toDouble();
    }

    s.tasks = decodeRecords<TodoTask>(doc, kTasks, false, coder);
    s.notes = decodeRecords<Note>(doc, kNotes, false, coder);
    s.pins = decodeRecords<PinnedTask>(doc, kPins, false, coder);
    const QJsonValue archive = doc.value(kArchive);
    if (!isAbsent(archive)) s.archive = Json::decode<ArchiveBox>(archive, coder);
    s.expenses = decodeRecords<Expense>(doc, kExpenses, false, coder);
    const QJsonValue locked = doc.value(kLockedBefore);
    if (!isAbsent(locked)) s.lockedBefore = Json::decodeMoment(locked, coder.dates);
    return s;
}
