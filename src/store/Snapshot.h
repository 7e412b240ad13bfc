#pragma once

#include "model/Archive.h"
#include "model/Entry.h"
#include "model/Expense.h"
#include "model/Note.h"
#include "model/PinnedTask.h"
#include "model/Project.h"
#include "model/TodoTask.h"
#include "platform/Moment.h"

#include <QByteArray>
#include <QList>
#include <QUuid>
#include <functional>
#include <optional>

// The store document: everything data.json holds. One JSON object with sorted keys, pretty
// printed, dates as whole-second UTC text; `version` is written as 1 and read as any integer.
struct Snapshot {
    qint64 version = 1;
    QList<Project> projects;
    QList<Entry> entries;
    std::optional<QUuid> draftProjectID;
    std::optional<double> draftDuration;
    QList<TodoTask> tasks;
    QList<Note> notes;
    QList<PinnedTask> pins;
    ArchiveBox archive;
    QList<Expense> expenses;
    std::optional<Moment> lockedBefore;

    // The bytes of data.json. Throws Json::EncodeError when a number is not finite.
    QByteArray encode() const;
    // The same bytes handed to `out` in pieces as they are made (see DocumentText::write).
    void encode(const std::function<void(const char*, qsizetype)>& out) const;
    // Reads data.json's bytes; `now` is the moment of reading (the default of defaulted
    // moments). Any fault anywhere throws Json::DecodeError: no part of a bad document is taken.
    static Snapshot decode(const QByteArray& bytes, Moment now);

    // The same through the records' general JSON coding (Json.h) and Qt's JSON values: the
    // reference that encode() and decode() agree with, and the reader of documents that the
    // direct reader leaves alone.
    QByteArray encodeGeneral() const;
    static Snapshot decodeGeneral(const QByteArray& bytes, Moment now);
};
