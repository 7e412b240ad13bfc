// Fuzzes the reading of data.json with any bytes. Whatever reads without an error must save,
// and the saved text must read back as the same records; the direct reader never takes a
// document the general one refuses, and where both read one they agree.
#include "FuzzInput.h"

#include "model/Json.h"
#include "store/DocumentText.h"
#include "store/Snapshot.h"

#include <optional>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray text =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    // 2025-03-10T11:00:00Z: the moment of reading, the default of a task's `created`.
    const Moment now(1741604400.0);

    std::optional<Snapshot> general;
    try {
        general = Snapshot::decodeGeneral(text, now);
    } catch (const Json::DecodeError&) {
    }
    const std::optional<Snapshot> direct = DocumentText::read(text, now);
    FUZZ_CHECK(!direct || general);

    std::optional<Snapshot> read;
    try {
        read = Snapshot::decode(text, now);
    } catch (const Json::DecodeError&) {
    }
    FUZZ_CHECK(read.has_value() == general.has_value());
    if (!read) return 0;

    QByteArray saved;
    try {
        saved = read->encode();
    } catch (const Json::EncodeError& e) {
        std::fprintf(stderr, "a document that was read cannot be saved: %s\n", e.what());
        std::abort();
    }
    // Both writers give the same text, for what either reader took.
    FUZZ_CHECK(saved == read->encodeGeneral());
    FUZZ_CHECK(saved == general->encode());
    if (direct) FUZZ_CHECK(saved == direct->encode());

    // The saved text reads back as the same records, through either reader.
    std::optional<Snapshot> back;
    try {
        back = Snapshot::decode(saved, now);
    } catch (const Json::DecodeError& e) {
        std::fprintf(stderr, "a saved document does not read back: %s\n", e.what());
        std::abort();
    }
    FUZZ_CHECK(back->encode() == saved);
    FUZZ_CHECK(back->projects == read->projects && back->entries == read->entries &&
               back->tasks == read->tasks && back->notes == read->notes &&
               back->pins == read->pins && back->expenses == read->expenses &&
               back->draftProjectID == read->draftProjectID &&
               back->lockedBefore == read->lockedBefore);
    const std::optional<Snapshot> backDirect = DocumentText::read(saved, now);
    if (backDirect) FUZZ_CHECK(backDirect->encode() == saved);
    return 0;
}
