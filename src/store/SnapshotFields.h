#pragma once

#include "model/RecordFields.h"
#include "store/Snapshot.h"

// The keys of data.json's top level, described as a record's fields are, so that the general
// coding (Snapshot::encodeGeneral, decodeGeneral) and the direct text coder (DocumentText) are
// driven by this one list. `version` is written as 1 whatever was read.
template <> struct RecordFields::Described<Snapshot> {
    static constexpr auto fields = std::tuple{
        fixed("version", &Snapshot::version),
        required("projects", &Snapshot::projects),
        required("entries", &Snapshot::entries),
        optional("draftProjectID", &Snapshot::draftProjectID),
        optional("draftDuration", &Snapshot::draftDuration),
        defaulted("tasks", &Snapshot::tasks),
        defaulted("notes", &Snapshot::notes),
        defaulted("pins", &Snapshot::pins),
        defaulted("archive", &Snapshot::archive),
        defaulted("expenses", &Snapshot::expenses),
        optional("lockedBefore", &Snapshot::lockedBefore),
    };
    static Snapshot blank() { return Snapshot{}; }
};
