#pragma once

#include "model/Entry.h"
#include "platform/Moment.h"

#include <QByteArray>
#include <QList>
#include <functional>
#include <memory>
#include <optional>

struct Snapshot;

// data.json written and read directly between records and text, without building a tree of
// JSON values first: a ten-year file is tens of megabytes, and the tree costs several times
// the time and the memory. The text is the same as the records' general JSON coding
// (model/Json.h) gives, byte for byte; the tests hold the two paths together.
namespace DocumentText {

// The document as indented JSON with sorted keys. Throws Json::EncodeError for a number that
// is not finite or a moment outside the years 0000 to 9999.
QByteArray write(const Snapshot& snapshot);

// Takes the text of a document piece by piece.
using Sink = std::function<void(const char* data, qsizetype size)>;
// The size of the pieces, but for a single text larger than it.
inline constexpr qsizetype pieceSize = 512 * 1024;
// The same text handed to `out` in pieces as it is made, so that a large document is never in
// memory whole. Throws as write() does; the pieces handed over until then are no document.
void write(const Snapshot& snapshot, const Sink& out);

// Reads a well-formed document into records. Gives up (no result) on anything outside the
// plain form the writer produces and other tidy JSON: an unknown or repeated key, a null, a
// \u escape, a byte-order mark, anything malformed. The caller then reads the text through
// the general coding, which takes or refuses it. So a result from here is exactly what the
// general coding would give. `now` is the moment of reading (a task without `created`).
std::optional<Snapshot> read(const QByteArray& text, Moment now);

// The entries of a long history that a reading left for later: the start of the program needs
// only the front of the list, and the rest is read on threads of their own once the panel is up.
class LaterEntries {
public:
    virtual ~LaterEntries() = default;
    // Starts reading them away from the caller; `done` is called on the reading's own thread
    // once they are read. Only the first call starts anything.
    virtual void start(std::function<void()> done) = 0;
    // Waits for the reading, which it starts when nothing has: the entries, in the order of the
    // text, or nothing when the document turns out not to decode after all (the general coding
    // refuses it too). Once only.
    virtual std::optional<QList<Entry>> take() = 0;
};

// As read(), but the document's list of entries, when it is long and written newest first, is
// read only through its first entry without an end, and `later` holds the rest. The text must
// outlive `later` unless `owner` keeps it. Anything else, and a list that is not plainly
// written, newest first, is read at once, and `later` stays empty.
std::optional<Snapshot> read(const QByteArray& text, Moment now,
                             std::unique_ptr<LaterEntries>* later,
                             std::shared_ptr<const void> owner = {});

} // namespace DocumentText
