// Fuzzes the quick-entry parser and its completions with any text against projects with
// awkward names (and one name taken from the input).
#include "FuzzInput.h"

#include "model/SmartInput.h"
#include "platform/Text.h"

#include <QUuid>

namespace {

// Thirteen names chosen to be hard on the matcher: a Cyrillic one, two that share a prefix, upper
// case, accented and dotted capitals, a combining mark, an empty name, blank and lone-symbol
// names, doubled inner spaces and one that starts with digits.
QList<Project> fixedProjects()
{
    QList<Project> list;
    int n = 0;
    for (const QString& name :
         {QStringLiteral("Клиент"), QStringLiteral("Client"), QStringLiteral("Client Work"),
          QStringLiteral("STRASSE"), QStringLiteral("Café"), QStringLiteral("İzmir"),
          QStringLiteral("Cafe\u20dd Noir"), QString(), QStringLiteral("  "), QStringLiteral("@"),
          QStringLiteral("a b  c"), QStringLiteral("30м"), QStringLiteral("!!")}) {
        Project p;
        // Ids count up from 1 in the last group, padded to twelve digits, so the third project
        // gets ...000000000003; with only thirteen names they never reach the extra project's ff.
        p.id = QUuid::fromString(
            QStringLiteral("00000000-0000-0000-0000-%1").arg(++n, 12, 10, QLatin1Char('0')));
        p.name = name;
        list.append(p);
    }
    return list;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Built once per process and copied each run, so every input starts from the same list.
    static const QList<Project> fixed = fixedProjects();
    FuzzInput input(data, size);
    // Bit 1 allows due dates, bit 2 picks the fixed moment, bit 4 reads the rest as UTF-16, bit 8
    // takes the first line as one more project name.
    const uint8_t mode = input.byte();
    const bool allowDue = mode & 1;
    // 2025-03-29 23:30 in Berlin: "tomorrow" is the short day.
    const Moment now = (mode & 2) ? Moment(1743287400.0) : Moment(input.number());
    QString text = input.text(mode & 4);

    QList<Project> projects = fixed;
    if (mode & 8) {
        // The first line names one more project.
        const qsizetype cut = text.indexOf(u'\n');
        Project extra;
        extra.id = QUuid::fromString(QStringLiteral("00000000-0000-0000-0000-0000000000ff"));
        // With no newline the whole text becomes the name and the parser gets empty text;
        // prepended, the extra project is seen before the fixed ones.
        extra.name = cut < 0 ? text : text.left(cut);
        text = cut < 0 ? QString() : text.mid(cut + 1);
        projects.prepend(extra);
    }

    const SmartInput::Parsed parsed = SmartInput::parse(text, projects, allowDue, now);
    FUZZ_CHECK(!parsed.minutes || (*parsed.minutes >= 1 && *parsed.minutes <= 720));
    FUZZ_CHECK(!parsed.priority || (*parsed.priority >= 1 && *parsed.priority <= 3));
    FUZZ_CHECK(allowDue || !parsed.due);
    // The title is whole words joined by single spaces.
    FUZZ_CHECK(tav::Text::words(parsed.title).join(u' ') == parsed.title);
    FUZZ_CHECK(parsed.title.size() <= text.size());
    // A parsed project must be one that was passed in, never an invented id.
    if (parsed.projectID) {
        bool known = false;
        for (const Project& p : projects)
            known = known || p.id == *parsed.projectID;
        FUZZ_CHECK(known);
    }

    const QList<SmartInput::Suggestion> suggestions = SmartInput::suggestions(text, projects);
    FUZZ_CHECK(suggestions.size() <= 5);
    for (const SmartInput::Suggestion& s : suggestions) {
        QString token;
        switch (s.kind) {
        case SmartInput::Suggestion::Kind::project:
            token = u'@' + s.project.name;
            break;
        case SmartInput::Suggestion::Kind::newProject:
            FUZZ_CHECK(suggestions.size() == 1 && !s.name.isEmpty());
            token = u'@' + s.name;
            break;
        case SmartInput::Suggestion::Kind::minutes:
            // Suggested minutes may reach 720 hours, but only those up to 720 must round-trip
            // through their token.
            FUZZ_CHECK(s.minutes >= 1 && s.minutes <= 720 * 60);
            token = SmartInput::token(s.minutes);
            if (s.minutes <= 720) FUZZ_CHECK(SmartInput::minutes(token) == s.minutes);
            break;
        }
        const QString applied = SmartInput::applying(token, text);
        FUZZ_CHECK(applied.endsWith(token + u' '));
        // Everything before the inserted token must be a prefix of the typed text: were the result
        // "a @Client ", its head "a " must start the text.
        FUZZ_CHECK(text.startsWith(applied.left(applied.size() - token.size() - 1)));
    }
    // Each word alone must keep the parser's minute range too.
    for (const QString& word : tav::Text::words(text)) {
        const std::optional<int> m = SmartInput::minutes(word);
        FUZZ_CHECK(!m || (*m >= 1 && *m <= 720));
    }
    return 0;
}
