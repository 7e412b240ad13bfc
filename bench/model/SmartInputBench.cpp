// Reading a typed title must stay linear in its length, whatever the text: many words after an
// "@" word, long words, many projects.
#include "model/SmartInput.h"
#include "platform/Clock.h"

#include <QCoreApplication>
#include <QUuid>
#include <benchmark/benchmark.h>

namespace {

// Builds count projects with fresh ids. Each name is the previous one plus one word cycling
// through w0 to w6, so the names share one prefix and grow: "a", "a w0", "a w0 w1", and so on.
// With 50 projects the last name has 50 words.
QList<Project> projects(int count)
{
    QList<Project> list;
    QString name = QStringLiteral("a");
    for (int i = 0; i < count; ++i) {
        Project p;
        p.id = QUuid::createUuid();
        p.name = name;
        list.append(p);
        name += QStringLiteral(" w%1").arg(i % 7);
    }
    return list;
}

// Builds "@a", then n words cycling through w0 to w6, then "30м", joined by spaces. For n = 3 that
// is "@a w0 w1 w2 30м".
QString wordsAfterAt(qsizetype n)
{
    QStringList words{QStringLiteral("@a")};
    for (qsizetype i = 0; i < n; ++i)
        words.append(QStringLiteral("w%1").arg(i % 7));
    words.append(QStringLiteral("30м"));
    return words.join(u' ');
}

void parseManyWords(benchmark::State& state)
{
    // range(0) is the number of words after "@a". SetComplexityN below passes that same n, so the
    // library fits the timings against the word count and a superlinear parse shows in the fitted
    // curve.
    const QString text = wordsAfterAt(state.range(0));
    const QList<Project> list = projects(50);
    const Moment now = Clock::system().now();
    for (auto _ : state)
        benchmark::DoNotOptimize(SmartInput::parse(text, list, true, now));
    state.SetComplexityN(state.range(0));
}
// Runs 256, 1024, 4096, 16384 and 65536 words.
BENCHMARK(parseManyWords)->RangeMultiplier(4)->Range(1 << 8, 1 << 16)->Complexity();

void parseOneLongWord(benchmark::State& state)
{
    // The text is one "@" word of n nines, then " мин ", then n exclamation marks, 2n + 6
    // characters in all. For n = 256 that is 518 characters.
    const QString text = QStringLiteral("@") + QString(state.range(0), QChar(u'9')) +
                         QStringLiteral(" мин ") + QString(state.range(0), QChar(u'!'));
    const QList<Project> list = projects(50);
    const Moment now = Clock::system().now();
    for (auto _ : state)
        benchmark::DoNotOptimize(SmartInput::parse(text, list, true, now));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(parseOneLongWord)->RangeMultiplier(4)->Range(1 << 8, 1 << 18)->Complexity();

void suggestionsForLongText(benchmark::State& state)
{
    // Appends a second "@" word after the whole text, so the suggestions are asked for at the end
    // of n + 2 words.
    const QString text = wordsAfterAt(state.range(0)) + QStringLiteral(" @w");
    const QList<Project> list = projects(50);
    for (auto _ : state)
        benchmark::DoNotOptimize(SmartInput::suggestions(text, list));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(suggestionsForLongText)->RangeMultiplier(4)->Range(1 << 8, 1 << 16)->Complexity();

} // namespace
