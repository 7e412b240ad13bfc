#pragma once

#include "platform/FileIdentity.h"
#include "platform/Moment.h"
#include "store/DocumentText.h"
#include "store/Snapshot.h"

#include <QString>
#include <memory>
#include <optional>

namespace tav::Files {
class Contents;
}

// What reading data.json found: the file's bytes and what they decode to. Made by read(), on
// any thread: the program's start reads the file on a thread of its own while the rest of the
// program starts, and the store takes what was found (Store::Deps::readAhead).
struct DataFileRead {
    enum class Outcome {
        missing,    // nothing at the path: the first launch
        unreadable, // something is there but could not be read (see reason)
        damaged,    // read, but not a document of ours
        decoded,    // read and decoded (see snapshot)
    };

    Outcome outcome = Outcome::missing;
    // Why an unreadable file could not be read.
    QString reason;
    // The file read, still open, for the copies of what was read (all but missing and
    // unreadable).
    std::shared_ptr<const tav::Files::Contents> contents;
    // The file read as it was at the end of the read.
    std::optional<tav::Files::Identity> identity;
    // The document of a decoded file; `now` stands for the moments the file leaves out.
    std::optional<Snapshot> snapshot;
    // With `later` asked for, the entries of a long history past the snapshot's (see
    // DocumentText::read); the file's contents stay with them.
    std::unique_ptr<DocumentText::LaterEntries> laterEntries;

    static DataFileRead read(const QString& dataFile, Moment now, bool later = false);
};
