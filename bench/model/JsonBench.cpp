// Coding a heavy user's ten years of data as data.json: records to JSON objects, the document
// to indented text, and back.
#include "model/Json.h"
#include "support/PeakMemory.h"
#include "support/TenYear.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <benchmark/benchmark.h>

namespace {

// Every encode and decode in this file uses this one coder, so the text documentText writes is
// read back with the same ISO 8601 date form.
const Json::Coder kCoder{Json::DateForm::Iso8601, Moment(1767225600.0)};

// Builds the top-level object of data.json key by key. The draft project, draft duration and lock
// date are written only when set, so a document without them has no such keys at all. QJsonObject
// keeps its keys sorted, so the order of the inserts does not change the text.
QJsonObject encodeDocument(const TenYear::Document& d)
{
    QJsonObject o;
    o.insert(QLatin1String("version"), 1);
    o.insert(QLatin1String("projects"), Json::encodeList(d.projects, kCoder));
    o.insert(QLatin1String("entries"), Json::encodeList(d.entries, kCoder));
    if (d.draftProjectID)
        o.insert(QLatin1String("draftProjectID"), tav::Uuid::text(*d.draftProjectID));
    if (d.draftDuration) o.insert(QLatin1String("draftDuration"), *d.draftDuration);
    o.insert(QLatin1String("tasks"), Json::encodeList(d.tasks, kCoder));
    o.insert(QLatin1String("notes"), Json::encodeList(d.notes, kCoder));
    o.insert(QLatin1String("pins"), Json::encodeList(d.pins, kCoder));
    o.insert(QLatin1String("archive"), Json::encode(d.archive, kCoder));
    o.insert(QLatin1String("expenses"), Json::encodeList(d.expenses, kCoder));
    if (d.lockedBefore)
        o.insert(QLatin1String("lockedBefore"), Json::encodeMoment(*d.lockedBefore, kCoder.dates));
    return o;
}

// Mirrors encodeDocument but never reads "version". The optional fields are guarded: draftDuration
// is taken only when it is a number, and lockedBefore only when the key exists. Otherwise they
// keep the defaults of a fresh Document.
TenYear::Document decodeDocument(const QJsonObject& o)
{
    TenYear::Document d;
    d.projects = Json::decodeList<Project>(o.value(QLatin1String("projects")), kCoder);
    d.entries = Json::decodeList<Entry>(o.value(QLatin1String("entries")), kCoder);
    d.draftProjectID = tav::Uuid::parse(o.value(QLatin1String("draftProjectID")).toString());
    if (o.value(QLatin1String("draftDuration")).isDouble())
        d.draftDuration = o.value(QLatin1String("draftDuration")).toDouble();
    d.tasks = Json::decodeList<TodoTask>(o.value(QLatin1String("tasks")), kCoder);
    d.notes = Json::decodeList<Note>(o.value(QLatin1String("notes")), kCoder);
    d.pins = Json::decodeList<PinnedTask>(o.value(QLatin1String("pins")), kCoder);
    d.archive = Json::decode<ArchiveBox>(o.value(QLatin1String("archive")), kCoder);
    d.expenses = Json::decodeList<Expense>(o.value(QLatin1String("expenses")), kCoder);
    if (o.contains(QLatin1String("lockedBefore")))
        d.lockedBefore = Json::decodeMoment(o.value(QLatin1String("lockedBefore")), kCoder.dates);
    return d;
}

// Generated once, on the first call, and shared by every benchmark here. That keeps its cost out
// of their timing loops; only BM_GenerateDocument times it.
const TenYear::Document& document()
{
    static const TenYear::Document d = TenYear::document(1);
    return d;
}

// Also built once, outside any loop. toJson() without an argument writes indented text, the same
// form BM_EncodeToText produces, so the load path reads what the save path writes.
const QByteArray& documentText()
{
    static const QByteArray text = QJsonDocument(encodeDocument(document())).toJson();
    return text;
}

// "bytes" is the size of one document's text, and SetBytesProcessed multiplies it by the iteration
// count to get a throughput. For example, 10 iterations over 40 MB of text report 400 MB
// processed.
void setBytes(benchmark::State& state, qsizetype bytes)
{
    state.counters["bytes"] = double(bytes);
    state.SetBytesProcessed(qint64(state.iterations()) * bytes);
}

// The peak resident memory of the benchmark's work, the document in memory included.
void setPeak(benchmark::State& state, bool resetWorked)
{
    // When reset reported false, no peakMB counter is written at all, so the report shows no
    // number rather than a wrong one.
    if (resetWorked) state.counters["peakMB"] = PeakMemory::megabytes();
}

// The whole save path: records to objects, then indented text.
void BM_EncodeToText(benchmark::State& state)
{
    const TenYear::Document& d = document();
    // Reset after document() has returned, so the generation that ran before this point is not
    // part of the peak, while the document it left in memory is.
    const bool reset = PeakMemory::reset();
    qsizetype bytes = 0;
    for (auto _ : state) {
        QByteArray text = QJsonDocument(encodeDocument(d)).toJson(QJsonDocument::Indented);
        benchmark::DoNotOptimize(text.data());
        // Every iteration writes the same text, so the last size stands for all of them. It stays
        // 0 if the loop never ran.
        bytes = text.size();
    }
    setBytes(state, bytes);
    setPeak(state, reset);
}
BENCHMARK(BM_EncodeToText)->Unit(benchmark::kMillisecond);

// The whole load path: text to objects, then records.
void BM_DecodeFromText(benchmark::State& state)
{
    const QByteArray& text = documentText();
    const bool reset = PeakMemory::reset();
    for (auto _ : state) {
        QJsonParseError error;
        const QJsonDocument doc = QJsonDocument::fromJson(text, &error);
        if (error.error != QJsonParseError::NoError) state.SkipWithError("parse error");
        TenYear::Document d = decodeDocument(doc.object());
        benchmark::DoNotOptimize(d.entries.data());
    }
    // The input never changes, so its size alone gives the bytes per iteration.
    setBytes(state, text.size());
    setPeak(state, reset);
}
BENCHMARK(BM_DecodeFromText)->Unit(benchmark::kMillisecond);

// The parts, to see where the time goes.
void BM_EncodeRecordsOnly(benchmark::State& state)
{
    const TenYear::Document& d = document();
    for (auto _ : state) {
        QJsonObject o = encodeDocument(d);
        benchmark::DoNotOptimize(&o);
    }
}
BENCHMARK(BM_EncodeRecordsOnly)->Unit(benchmark::kMillisecond);

void BM_WriteTextOnly(benchmark::State& state)
{
    // Encoded once before the loop, so only the writing of indented text is timed.
    const QJsonDocument doc(encodeDocument(document()));
    for (auto _ : state) {
        QByteArray text = doc.toJson(QJsonDocument::Indented);
        benchmark::DoNotOptimize(text.data());
    }
}
BENCHMARK(BM_WriteTextOnly)->Unit(benchmark::kMillisecond);

void BM_ParseTextOnly(benchmark::State& state)
{
    const QByteArray& text = documentText();
    for (auto _ : state) {
        QJsonDocument doc = QJsonDocument::fromJson(text);
        benchmark::DoNotOptimize(&doc);
    }
}
BENCHMARK(BM_ParseTextOnly)->Unit(benchmark::kMillisecond);

void BM_DecodeRecordsOnly(benchmark::State& state)
{
    // Parsed once before the loop, so only the turning of objects into records is timed.
    const QJsonObject object = QJsonDocument::fromJson(documentText()).object();
    for (auto _ : state) {
        TenYear::Document d = decodeDocument(object);
        benchmark::DoNotOptimize(d.entries.data());
    }
}
BENCHMARK(BM_DecodeRecordsOnly)->Unit(benchmark::kMillisecond);

void BM_GenerateDocument(benchmark::State& state)
{
    for (auto _ : state) {
        // Shows what the first call of document() costs, the work every other benchmark here does
        // before its timing loop.
        TenYear::Document d = TenYear::document(1);
        benchmark::DoNotOptimize(d.entries.data());
    }
}
BENCHMARK(BM_GenerateDocument)->Unit(benchmark::kMillisecond);

} // namespace
