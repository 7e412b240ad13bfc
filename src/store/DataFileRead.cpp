/*
 * Reads the data file once, sorts what it found into missing, unreadable, damaged or decoded, and
 * keeps the read contents with any decoded snapshot.
 */
#include "store/DataFileRead.h"

#include "model/Json.h"
#include "platform/Files.h"

DataFileRead DataFileRead::read(const QString& dataFile, Moment now, bool later)
{
    DataFileRead found;
    // A missing file returns the default outcome, missing.
    if (!tav::Files::exists(dataFile)) return found;
    auto contents = std::make_shared<tav::Files::Contents>();
    if (!contents->read(dataFile, &found.reason)) {
        found.outcome = Outcome::unreadable;
        return found;
    }
    found.identity = contents->identity();
    try {
        if (later) {
            found.snapshot =
                DocumentText::read(contents->bytes(), now, &found.laterEntries, contents);
            // When the text reader gives up, the general decoding decides; its DecodeError marks
            // the file damaged.
            if (!found.snapshot) found.snapshot = Snapshot::decodeGeneral(contents->bytes(), now);
        } else {
            found.snapshot = Snapshot::decode(contents->bytes(), now);
        }
        found.outcome = Outcome::decoded;
    } catch (const Json::DecodeError&) {
        found.outcome = Outcome::damaged;
    }
    // Reached for damaged as well as decoded files.
    found.contents = std::move(contents);
    return found;
}
