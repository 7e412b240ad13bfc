/*
 * Tests SmartInput, which splits a typed task line into a title plus an optional project, duration
 * in minutes, priority and due moment. It also tests the suggestions offered for the word being
 * typed, and applying a chosen token back into the text. Most parse tests go through expectParses,
 * which runs each row against a fixed "now" and checks every field. expectParses finds the
 * expected project by name in the same list, because ids are random on each run. minutes() and
 * token() are checked to read each other back over the whole 1 to 720 range.
 */
#include "model/SmartInput.h"
#include "model/ModelTesting.h"
#include "platform/Uuid.h"

using ModelTesting::at;
using SmartInput::Parsed;
using SmartInput::Suggestion;

namespace {

// Each call makes a fresh random id, so projects with equal names still differ by id.
Project project(const QString& name)
{
    Project p;
    p.id = QUuid::createUuid();
    p.name = name;
    return p;
}

QList<Project> projects(std::initializer_list<const char*> names)
{
    QList<Project> list;
    for (const char* name : names)
        list.append(project(QString::fromUtf8(name)));
    return list;
}

// One parse row; an empty minutes or priority means no word was taken for it.
struct ParseCase {
    const char* text;
    const char* title;
    const char* project; // nullptr: none
    std::optional<int> minutes;
    std::optional<int> priority;
};

// Every row is also checked for an empty due moment, so rows passed with allowDue true must hold
// no due word.
void expectParses(const QList<Project>& list, std::initializer_list<ParseCase> cases,
                  bool allowDue = false)
{
    for (const ParseCase& c : cases) {
        SCOPED_TRACE(c.text);
        const Parsed p =
            SmartInput::parse(QString::fromUtf8(c.text), list, allowDue, at(2025, 3, 12, 15));
        EXPECT_EQ(p.title, QString::fromUtf8(c.title));
        std::optional<QUuid> expected;
        // Exact name match against the list; when a row names no project, expected stays empty and
        // parse must find none.
        for (const Project& pr : list)
            if (c.project && pr.name == QString::fromUtf8(c.project)) expected = pr.id;
        if (c.project) {
            // Without this, a misspelt project in a row would leave expected empty and pass
            // silently as "no project".
            ASSERT_TRUE(expected) << "no project " << c.project << " in the list";
        }
        EXPECT_EQ(p.projectID, expected);
        EXPECT_EQ(p.minutes, c.minutes);
        EXPECT_EQ(p.priority, c.priority);
        EXPECT_FALSE(p.due);
    }
}

} // namespace

TEST(SmartInput, ReadsProjectsDurationsAndPriorities)
{
    // A bare number such as 45 stays in the title, and "1ч75" reads as 60 + 75 = 135 minutes.
    // Durations run from 1 to 720 minutes, so "13ч", "0м" and "721m" stay. Only the first duration
    // word and the first priority word are taken, so the later "30м" and "!!!" stay. "!" gives
    // priority 1, "!!" gives 2, and "!!!!" is no priority. "завтра" stays because allowDue is
    // false. Runs of any whitespace collapse to one space.
    expectParses(projects({"Клиент"}), {
                                           {"звонок @Клиент 30м", "звонок", "Клиент", 30, {}},
                                           {"звонок @клиент 30 мин", "звонок", "Клиент", 30, {}},
                                           {"звонок @Кли 2ч !!", "звонок", "Клиент", 120, 2},
                                           {"@ @Клиент звонок", "@ звонок", "Клиент", {}, {}},
                                           {"звонок 45", "звонок 45", nullptr, {}, {}},
                                           {"1ч 30м звонок", "30м звонок", nullptr, 60, {}},
                                           {"1ч30м звонок", "звонок", nullptr, 90, {}},
                                           {"1ч75", "", nullptr, 135, {}},
                                           {"13ч", "13ч", nullptr, {}, {}},
                                           {"0м", "0м", nullptr, {}, {}},
                                           {"721m", "721m", nullptr, {}, {}},
                                           {"5 2ч", "5", nullptr, 120, {}},
                                           {"! !!!", "!!!", nullptr, {}, 1},
                                           {"!!!!", "!!!!", nullptr, {}, {}},
                                           {"завтра звонок", "завтра звонок", nullptr, {}, {}},
                                           {"", "", nullptr, {}, {}},
                                           {"  a \t\n  b  ", "a b", nullptr, {}, {}},
                                       });
}

TEST(SmartInput, DurationWords)
{
    struct Case {
        const char* word;
        std::optional<int> minutes;
    };
    // Russian, Ukrainian and English unit words are accepted in any case, and so are hours
    // followed by minutes with or without a unit, and leading zeros. For example
    // "11години59хвилини" is 660 + 59 = 719 and passes, while "12години59хвилини" is 779 and
    // fails. A total of 0 or above 720, a bare number, an inner space, a sign, a fraction,
    // non-ASCII digits or trailing text all give no duration.
    const Case cases[] = {
        {"30м", 30},
        {"30мин", 30},
        {"30минут", 30},
        {"30минуты", 30},
        {"1минута", 1},
        {"5хв", 5},
        {"5хвилин", 5},
        {"5хвилини", 5},
        {"1хвилина", 1},
        {"45m", 45},
        {"45min", 45},
        {"45MIN", 45},
        {"30М", 30},
        {"720m", 720},
        {"1ч", 60},
        {"2час", 120},
        {"2часа", 120},
        {"5часов", 300},
        {"1год", 60},
        {"3години", 180},
        {"1година", 60},
        {"2годин", 120},
        {"2h", 120},
        {"2H", 120},
        {"1hr", 60},
        {"1ч30", 90},
        {"1ч30м", 90},
        {"1Ч30М", 90},
        {"1h60", 120},
        {"0ч30м", 30},
        {"12ч", 720},
        {"007m", 7},
        {"01ч05мин", 65},
        {"11години59хвилини", 719}, // the longest word that writes a duration
        // Not durations.
        {"30", {}},
        {"0м", {}},
        {"721m", {}},
        {"1000m", {}},
        {"13ч", {}},
        {"12ч1м", {}},
        {"0ч", {}},
        {"000м", {}},
        {"123ч", {}},
        {"12години59хвилини", {}}, // 779 minutes
        {"1ч100", {}},
        {"m", {}},
        {"30мм", {}},
        {"30 м", {}},
        {"30m!", {}},
        {"ч30", {}},
        {"99999мин", {}},
        {"1.5h", {}},
        {"+30m", {}},
        {"-30m", {}},
        {"٣٠м", {}},
        {"３０m", {}},
        {"30minutes", {}},
        {"1ч30мин5", {}},
        {"", {}},
    };
    // The loop after this table also checks the reverse direction: each count from 1 to 720,
    // written by token(), must read back through minutes() as itself.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        EXPECT_EQ(SmartInput::minutes(QString::fromUtf8(c.word)), c.minutes);
    }
    // Tokens read back as the minutes they were made from.
    for (int m = 1; m <= 720; ++m)
        ASSERT_EQ(SmartInput::minutes(SmartInput::token(m)), m) << m;
}

TEST(SmartInput, WordBoundaries)
{
    // Any Unicode space splits words. A bare number joins only a next word with no digit, so in
    // "30 5м" the 30 stays and 5 minutes is read, and "1 ч30" is left whole. A number too long, or
    // in other digits, leaves the pair in the title. Trailing "!" or a combining mark spoils a
    // duration, priority or "@" word. A failed first "@xyz" blocks the later "@Клиент".
    expectParses(projects({"Клиент"}),
                 {
                     // A no-break space, a tab or a line break separate words.
                     {"звонок\u00a030м", "звонок", nullptr, 30, {}},
                     {"30\u00a0мин\t!!\nзвонок", "звонок", nullptr, 30, 2},
                     {"звонок\u2003@Клиент", "звонок", "Клиент", {}, {}},
                     // A number joins only a next word without any number in it.
                     {"30 5м", "30", nullptr, 5, {}},
                     {"30 мин 2ч", "2ч", nullptr, 30, {}},
                     {"1 ч30", "1 ч30", nullptr, {}, {}},
                     {"1 ч 30м", "30м", nullptr, 60, {}},
                     {"9999999999999999999999 мин", "9999999999999999999999 мин", nullptr, {}, {}},
                     {"٣٠ мин", "٣٠ мин", nullptr, {}, {}},
                     {"30m!!", "30m!!", nullptr, {}, {}},
                     {"!! !!!", "!!!", nullptr, {}, 2},
                     {"!!\u0301", "!!\u0301", nullptr, {}, {}},
                     // A mark on the "@" makes another character: no project word.
                     {"@\u0301Клиент", "@\u0301Клиент", nullptr, {}, {}},
                     // Only the first "@" word is tried.
                     {"@xyz @Клиент", "@xyz @Клиент", nullptr, {}, {}},
                     {"@Клиент @Клиент", "@Клиент", "Клиент", {}, {}},
                 });
    // Control characters and unpaired surrogates stay in the title.
    const QString odd =
        QString(QChar(0xDC00)) + QStringLiteral("x") + QChar(0xD800) + QChar(0) + QChar(0x1B);
    // The halves are a lone low surrogate, "x", a lone high surrogate, NUL and ESC; parse must
    // keep them as they are and still read the duration between.
    const Parsed p =
        SmartInput::parse(odd + QStringLiteral(" 30м ") + odd, {}, false, at(2025, 3, 12, 15));
    // The duration word and the spaces around it leave exactly one space between the two halves.
    EXPECT_EQ(p.title, odd + u' ' + odd);
    EXPECT_EQ(p.minutes, 30);
}

TEST(SmartInput, ProjectMatching)
{
    const QList<Project> clients = projects({"Client", "Client Work"});
    // The longest project name spelt by the words after "@" wins, ignoring case, so "Client Work"
    // beats "Client". "Works" is not "Work", so only "Client" matches there. A prefix that fits
    // both names, such as "@Cl", picks nothing and stays in the title.
    expectParses(clients, {
                              {"@Client Work now", "now", "Client Work", {}, {}},
                              {"@client work", "", "Client Work", {}, {}},
                              {"@Client Works", "Works", "Client", {}, {}},
                              {"call @Client", "call", "Client", {}, {}},
                              {"@Cl now", "@Cl now", nullptr, {}, {}},
                              {"@Client\u00a0Work", "", "Client Work", {}, {}},
                          });
    // Both names start with "cli", so no project is chosen and the word stays.
    expectParses(projects({"Clinic", "Client"}), {{"@cli", "@cli", nullptr, {}, {}}});
    // Among equal names the first in the list wins.
    const QList<Project> twins = projects({"Дом", "ДОМ"});
    // The two names fold to the same text, and the earlier project in the list is chosen.
    EXPECT_EQ(
        SmartInput::parse(QStringLiteral("@дом"), twins, false, at(2025, 3, 12, 15)).projectID,
        twins[0].id);
    // Archived projects are not in the list the callers pass.
    expectParses({}, {{"звонок @Клиент 30м", "звонок @Клиент", nullptr, 30, {}}});

    // Case is ignored by Unicode folding; marks are not.
    expectParses(projects({"STRASSE", "Café", "İzmir"}),
                 {
                     {"@straße", "", "STRASSE", {}, {}},
                     {"@Cafe\u0301", "", "Café", {}, {}},
                     {"@Cafe", "@Cafe", nullptr, {}, {}},
                     {"@caf", "", "Café", {}, {}},
                     {"@İZMIR", "", "İzmir", {}, {}},
                     // Folding maps "İ" to "i" and a dot above, which the name lacks there.
                     {"@İZMİR", "@İZMİR", nullptr, {}, {}},
                 });
    // A prefix must end between characters.
    expectParses(projects({"Cafe\u20dd Noir"}), {{"@cafe", "@cafe", nullptr, {}, {}}});
}

TEST(SmartInput, LongTexts)
{
    // Many words after the "@" word, names of many lengths: the longest run still wins.
    QStringList words{QStringLiteral("@a")};
    // 100000 words cycling through w0 to w6 follow "@a", and "30м" comes last.
    for (int i = 0; i < 100000; ++i)
        words.append(QStringLiteral("w%1").arg(i % 7));
    words.append(QStringLiteral("30м"));
    QList<Project> list;
    QString name = QStringLiteral("A");
    // Each name adds one word to the last, so every name is a prefix of the next; only a
    // longest-run match reaches the last one, "A" plus 199 words.
    for (int i = 0; i < 200; ++i) {
        list.append(project(name));
        name += QStringLiteral(" W%1").arg(i % 7);
    }
    const Parsed p = SmartInput::parse(words.join(u' '), list, false, at(2025, 3, 12, 15));
    EXPECT_EQ(p.projectID, list.last().id);
    EXPECT_EQ(p.minutes, 30);
    // The name takes "@a" and 199 words, and 199 = 28·7 + 3, so the title starts at w3. The 100000
    // − 199 words left have one space fewer between them.
    EXPECT_TRUE(p.title.startsWith(QStringLiteral("w3 w4")));
    EXPECT_EQ(p.title.count(u' '), 100000 - 199 - 1);

    // A million-digit number must give neither a duration nor minute suggestions.
    const QString huge(1 << 20, QChar(u'9'));
    EXPECT_EQ(
        SmartInput::parse(huge + QStringLiteral(" мин"), {}, false, at(2025, 3, 12, 15)).minutes,
        std::nullopt);
    EXPECT_TRUE(SmartInput::suggestions(huge, {}).isEmpty());
}

TEST(SmartInput, DueWords)
{
    // Half a second past a whole second, so due moments keep now's time of day: "tomorrow" is the
    // same wall time a day later, not midnight.
    const Moment now = at(2025, 3, 29, 10, 20, 30) + 0.5;
    struct Case {
        const char* text;
        const char* title;
        std::optional<Moment> due;
    };
    // Only the first due word is taken, so a later "сегодня" stays in the title. Matching ignores
    // case. "вчера" is not a due word. With "!!" and "30м" also taken, the title ends empty.
    const Case cases[] = {
        {"завтра звонок", "звонок", at(2025, 3, 30, 10, 20, 30) + 0.5},
        {"звонок СЕГОДНЯ", "звонок", now},
        {"today call", "call", now},
        {"сьогодні", "", now},
        {"Tomorrow", "", at(2025, 3, 30, 10, 20, 30) + 0.5},
        {"послезавтра", "", at(2025, 3, 31, 10, 20, 30) + 0.5},
        {"післязавтра", "", at(2025, 3, 31, 10, 20, 30) + 0.5},
        {"завтра звонок сегодня", "звонок сегодня", at(2025, 3, 30, 10, 20, 30) + 0.5},
        {"вчера", "вчера", std::nullopt},
        {"!! завтра 30м", "", at(2025, 3, 30, 10, 20, 30) + 0.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const Parsed p = SmartInput::parse(QString::fromUtf8(c.text), {}, true, now);
        EXPECT_EQ(p.title, QString::fromUtf8(c.title));
        EXPECT_EQ(p.due, c.due);
    }
    // Across the spring change "tomorrow" is 23 hours on.
    EXPECT_DOUBLE_EQ(
        SmartInput::parse(QStringLiteral("завтра"), {}, true, now).due->secs - now.secs, 82800.0);
    // Without allowDue the words stay.
    EXPECT_EQ(SmartInput::parse(QStringLiteral("завтра"), {}, false, now).title,
              QStringLiteral("завтра"));
}

TEST(SmartInput, Suggestions)
{
    const QList<Project> seven =
        projects({"Альфа", "Бета", "Гамма", "Дельта", "Эпсилон", "Дзета", "Эта"});
    const QList<Project> kl = projects({"Уклад", "Клиент", "Склад", "Класс", "Дом"});

    // Flattens suggestions into "p:name", "n:name" or the minutes token, joined by commas, so a
    // whole ordered list compares as one string.
    auto kinds = [](const QList<Suggestion>& list) {
        QStringList out;
        for (const Suggestion& s : list) {
            switch (s.kind) {
            case Suggestion::Kind::project:
                out.append(QStringLiteral("p:") + s.project.name);
                break;
            case Suggestion::Kind::newProject:
                out.append(QStringLiteral("n:") + s.name);
                break;
            case Suggestion::Kind::minutes:
                out.append(SmartInput::token(s.minutes));
                break;
            }
        }
        return out.join(u',');
    };
    struct Case {
        const char* text;
        const QList<Project>* list;
        const char* expected;
    };
    // Only the word being typed at the end gets suggestions; after a trailing space of any kind
    // nothing is offered. A bare "@" lists up to five projects in list order. "@" with text lists
    // names containing it, ignoring case, with those starting with it first. No match offers a new
    // project named as typed. A number offers minutes and, up to 12, hours; 13 gives minutes only
    // and 720 gives only "12h".
    const Case cases[] = {
        {"", &seven, ""},
        {"звонок ", &seven, ""},
        {"звонок @ ", &seven, ""},
        {"звонок\u00a0", &seven, ""},
        {"звонок @", &seven, "p:Альфа,p:Бета,p:Гамма,p:Дельта,p:Эпсилон"},
        {"@кл", &kl, "p:Клиент,p:Класс,p:Уклад,p:Склад"},
        {"@КЛ", &kl, "p:Клиент,p:Класс,p:Уклад,p:Склад"},
        {"@та", &seven, "p:Бета,p:Дельта,p:Дзета,p:Эта"},
        {"@xyz", &seven, "n:xyz"},
        {"call @XyZ", &seven, "n:XyZ"},
        {"@", &kl, "p:Уклад,p:Клиент,p:Склад,p:Класс,p:Дом"},
        {"5", &seven, "5m,5h"},
        {"12", &seven, "12m,12h"},
        {"13", &seven, "13m"},
        {"720", &seven, "12h"},
        {"звонок 007", &seven, "7m,7h"},
        {"0", &seven, ""},
        {"721", &seven, ""},
        {"99999999999999999999999", &seven, ""},
        {"٣", &seven, ""},
        {"+5", &seven, ""},
        {"5м", &seven, ""},
        {"звонок", &seven, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(kinds(SmartInput::suggestions(QString::fromUtf8(c.text), *c.list)),
                  QString::fromUtf8(c.expected));
    }
    // A text with no projects at all offers only a new one.
    EXPECT_TRUE(SmartInput::suggestions(QStringLiteral("@"), {}).isEmpty());

    // An id is the kind letter plus the uuid text, the new name or the minutes. Equality looks
    // beyond the id: the renamed copy keeps kl[1]'s id yet compares unequal.
    const Suggestion p = Suggestion::forProject(kl[1]);
    EXPECT_EQ(p.id(), QStringLiteral("p") + tav::Uuid::text(kl[1].id));
    EXPECT_EQ(Suggestion::forNewProject(QStringLiteral("xyz")).id(), QStringLiteral("nxyz"));
    EXPECT_EQ(Suggestion::forMinutes(300).id(), QStringLiteral("m300"));
    EXPECT_EQ(p, SmartInput::suggestions(QStringLiteral("@клие"), kl).first());
    Project renamed = kl[1];
    renamed.name = QStringLiteral("Клиент 2");
    EXPECT_NE(p, Suggestion::forProject(renamed));
    EXPECT_NE(Suggestion::forMinutes(5), Suggestion::forMinutes(300));
}

TEST(SmartInput, ApplyingTokens)
{
    struct Case {
        const char* token;
        const char* text;
        const char* expected;
    };
    // The token replaces the word being typed and a space follows it; when the text ends in a
    // space of any kind, the token is appended after it instead.
    const Case cases[] = {
        {"5h", "звонок 5", "звонок 5h "},
        {"@Client Work", "call @cl", "call @Client Work "},
        {"30m", "call ", "call 30m "},
        {"30m", "call\u00a0", "call\u00a030m "},
        {"x", "", "x "},
        {"x", "word", "x "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(SmartInput::applying(QString::fromUtf8(c.token), QString::fromUtf8(c.text)),
                  QString::fromUtf8(c.expected));
    }
    EXPECT_EQ(SmartInput::token(45), QStringLiteral("45m"));
    EXPECT_EQ(SmartInput::token(120), QStringLiteral("2h"));
    // 90 is not a whole number of hours, so the token stays in minutes.
    EXPECT_EQ(SmartInput::token(90), QStringLiteral("90m"));
    EXPECT_EQ(SmartInput::token(60), QStringLiteral("1h"));
    // A project name with spaces is found again after it was written.
    const QList<Project> list = projects({"Client", "Client Work"});
    // The written name holds a space; parse must read both words back as "Client Work" rather than
    // as "Client" followed by a title word.
    const QString title =
        SmartInput::applying(QStringLiteral("@Client Work"), QStringLiteral("call @cl")) +
        QStringLiteral("30m");
    const Parsed p = SmartInput::parse(title, list, false, at(2025, 3, 12, 15));
    EXPECT_EQ(p.projectID, list[1].id);
    EXPECT_EQ(p.minutes, 30);
    EXPECT_EQ(p.title, QStringLiteral("call"));
}
