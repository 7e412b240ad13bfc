#include "model/SmartInput.h"

#include "model/Cal.h"
#include "platform/Text.h"
#include "platform/Uuid.h"

#include <QRegularExpression>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <vector>

namespace {

// The longest duration word is 17 characters ("12години59хвилини"): longer words are
// not read at all, so a huge word costs nothing.
constexpr qsizetype kLongestDurationWord = 32;

template <typename F> bool allCodePoints(const QString& s, F f)
{
    const qsizetype n = s.size();
    for (qsizetype i = 0; i < n;) {
        char32_t c = s.at(i).unicode();
        qsizetype len = 1;
        if (QChar::isHighSurrogate(c) && i + 1 < n && s.at(i + 1).isLowSurrogate()) {
            c = QChar::surrogateToUcs4(s.at(i), s.at(i + 1));
            len = 2;
        }
        if (!f(c)) return false;
        i += len;
    }
    return true;
}

bool allNumeric(const QString& s)
{
    return !s.isEmpty() && allCodePoints(s, [](char32_t c) { return tav::Text::isNumericChar(c); });
}

bool containsNumeric(const QString& s)
{
    return !allCodePoints(s, [](char32_t c) { return !tav::Text::isNumericChar(c); });
}

// Where the first user-perceived character of the text ends.
qsizetype firstGraphemeEnd(const QString& s)
{
    if (s.size() <= 1) return s.size();
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, s);
    const qsizetype end = finder.toNextBoundary();
    return end > 0 ? end : s.size();
}

bool isGraphemeBoundary(const QString& s, qsizetype position)
{
    if (position <= 0 || position >= s.size()) return true;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, s);
    finder.setPosition(position);
    return finder.isAtBoundary();
}

// A word whose first character is "@" on its own (a mark on the "@" makes another character).
bool beginsWithAt(const QString& word)
{
    return word.startsWith(u'@') && firstGraphemeEnd(word) == 1;
}

// The comparison key of "ignoring case only": canonical form, then Unicode case folding.
QString folded(const QString& s)
{
    return tav::Text::caseFolded(tav::Text::canonical(s));
}

// The key of the lower-cased comparisons (prefix and contains).
QString lowered(const QString& s)
{
    return tav::Text::canonical(s).toLower();
}

bool hasPrefix(const QString& lowerName, const QString& lowerQuery)
{
    return lowerName.startsWith(lowerQuery) && isGraphemeBoundary(lowerName, lowerQuery.size());
}

struct ProjectMatch {
    qsizetype atIndex = 0;   // the "@" word
    qsizetype runLength = 0; // the following words that belong to the name
    QUuid id;
};

// The project named by the first "@" word: the longest run of that word and the words after
// it that equals a name (ignoring case), else the only project whose name begins with the
// typed rest.
std::optional<ProjectMatch> projectMatch(const QStringList& words, const QList<Project>& projects)
{
    qsizetype at = -1;
    for (qsizetype i = 0; i < words.size(); ++i) {
        if (words.at(i).size() > 1 && beginsWithAt(words.at(i))) {
            at = i;
            break;
        }
    }
    if (at < 0) return std::nullopt;
    const QString query = words.at(at).mid(1);

    // The folded run of r following words is the folded query, then for each word a space and
    // the folded word (folding and the canonical form both work piece by piece across a
    // space). Its length grows with r, so a name can equal at most one run: the one of its
    // length.
    std::vector<QString> pieces{folded(query)};
    std::vector<qsizetype> runLengths{pieces.front().size()};
    for (qsizetype j = at + 1; j < words.size(); ++j) {
        pieces.push_back(folded(words.at(j)));
        runLengths.push_back(runLengths.back() + 1 + pieces.back().size());
    }
    std::optional<qsizetype> bestRun;
    QUuid bestId;
    for (const Project& project : projects) {
        const QString name = folded(project.name);
        const auto found = std::lower_bound(runLengths.begin(), runLengths.end(), name.size());
        if (found == runLengths.end() || *found != name.size()) continue;
        const qsizetype run = found - runLengths.begin();
        if (bestRun && run <= *bestRun) continue;
        bool equal = QStringView(name).left(pieces.front().size()) == pieces.front();
        qsizetype pos = pieces.front().size();
        for (qsizetype r = 1; equal && r <= run; ++r) {
            equal = name.at(pos) == u' ' &&
                    QStringView(name).mid(pos + 1, pieces[r].size()) == pieces[r];
            pos += 1 + pieces[r].size();
        }
        if (equal) {
            bestRun = run;
            bestId = project.id;
        }
    }
    if (bestRun) return ProjectMatch{at, *bestRun, bestId};

    const QString lowerQuery = lowered(query);
    std::optional<QUuid> only;
    for (const Project& project : projects) {
        if (!hasPrefix(lowered(project.name), lowerQuery)) continue;
        if (only) return std::nullopt;
        only = project.id;
    }
    if (!only) return std::nullopt;
    return ProjectMatch{at, 0, *only};
}

std::optional<int> priorityOf(const QString& word)
{
    if (word.isEmpty() || word.size() > 3) return std::nullopt;
    for (QChar c : word)
        if (c != u'!') return std::nullopt;
    return int(word.size());
}

// The due moment a day word names: `now` plus 0, 1 or 2 calendar days.
std::optional<Moment> due(const QString& word, Moment now)
{
    if (word.size() > 16) return std::nullopt;
    const QString w = word.toLower();
    int days = -1;
    if (w == QStringLiteral("сегодня") || w == QStringLiteral("сьогодні") ||
        w == QStringLiteral("today"))
        days = 0;
    else if (w == QStringLiteral("завтра") || w == QStringLiteral("tomorrow"))
        days = 1;
    else if (w == QStringLiteral("послезавтра") || w == QStringLiteral("післязавтра"))
        days = 2;
    if (days < 0) return std::nullopt;
    return Cal::addDays(now, days);
}

// Start of the word being typed: just after the last white space of the text.
qsizetype lastWordStart(const QString& text)
{
    qsizetype i = text.size();
    // White space is all in the Basic Multilingual Plane, so code units can be tested alone.
    while (i > 0 && !tav::Text::isWhite(text.at(i - 1).unicode()))
        --i;
    return i;
}

} // namespace

SmartInput::Suggestion SmartInput::Suggestion::forProject(const Project& project)
{
    Suggestion s;
    s.kind = Kind::project;
    s.project = project;
    return s;
}

SmartInput::Suggestion SmartInput::Suggestion::forNewProject(const QString& name)
{
    Suggestion s;
    s.kind = Kind::newProject;
    s.name = name;
    return s;
}

SmartInput::Suggestion SmartInput::Suggestion::forMinutes(int minutes)
{
    Suggestion s;
    s.kind = Kind::minutes;
    s.minutes = minutes;
    return s;
}

QString SmartInput::Suggestion::id() const
{
    switch (kind) {
    case Kind::project:
        return u'p' + tav::Uuid::text(project.id);
    case Kind::newProject:
        return u'n' + name;
    case Kind::minutes:
        break;
    }
    return u'm' + QString::number(minutes);
}

std::optional<int> SmartInput::minutes(const QString& word)
{
    if (word.isEmpty() || word.size() > kLongestDurationWord) return std::nullopt;
    static const QRegularExpression minutesForm(QRegularExpression::anchoredPattern(QStringLiteral(
        "([0-9]{1,3})(?:м|мин|минут|минуты|минута|хв|хвилин|хвилини|хвилина|m|min)")));
    static const QRegularExpression hoursForm(QRegularExpression::anchoredPattern(
        QStringLiteral("([0-9]{1,2})(?:ч|час|часа|часов|год|годин|години|година|h|hr)"
                       "(?:([0-9]{1,2})(?:м|мин|минут|минуты|минута|хв|хвилин|хвилини|хвилина|m|"
                       "min)?)?")));
    const QString w = word.toLower();

    const QRegularExpressionMatch asMinutes = minutesForm.match(w);
    if (asMinutes.hasMatch()) {
        const int m = asMinutes.captured(1).toInt();
        if (m >= 1 && m <= 720) return m;
        return std::nullopt;
    }
    const QRegularExpressionMatch asHours = hoursForm.match(w);
    if (!asHours.hasMatch()) return std::nullopt;
    const int h = asHours.captured(1).toInt();
    const int m = asHours.hasCaptured(2) ? asHours.captured(2).toInt() : 0;
    const int total = h * 60 + m;
    if (total >= 1 && total <= 720) return total;
    return std::nullopt;
}

SmartInput::Parsed SmartInput::parse(const QString& text, const QList<Project>& projects,
                                     bool allowDue, Moment now)
{
    QStringList words = tav::Text::words(text);
    Parsed parsed;

    if (const std::optional<ProjectMatch> match = projectMatch(words, projects)) {
        parsed.projectID = match->id;
        words.remove(match->atIndex, 1 + match->runLength);
    }

    QStringList titleWords;
    for (qsizetype i = 0; i < words.size(); ++i) {
        const QString& word = words.at(i);
        if (!parsed.minutes) {
            if (i + 1 < words.size() && allNumeric(word) && !containsNumeric(words.at(i + 1)) &&
                word.size() + words.at(i + 1).size() <= kLongestDurationWord) {
                if (const std::optional<int> m = minutes(word + words.at(i + 1))) {
                    parsed.minutes = m;
                    ++i;
                    continue;
                }
            }
            if (const std::optional<int> m = minutes(word)) {
                parsed.minutes = m;
                continue;
            }
        }
        if (!parsed.priority) {
            if (const std::optional<int> p = priorityOf(word)) {
                parsed.priority = p;
                continue;
            }
        }
        if (allowDue && !parsed.due) {
            if (const std::optional<Moment> d = due(word, now)) {
                parsed.due = d;
                continue;
            }
        }
        titleWords.append(word);
    }
    parsed.title = titleWords.join(u' ');
    return parsed;
}

QList<SmartInput::Suggestion> SmartInput::suggestions(const QString& text,
                                                      const QList<Project>& projects)
{
    QList<Suggestion> out;
    if (text.isEmpty() || tav::Text::isWhite(text.back().unicode())) return out;
    const QString word = text.mid(lastWordStart(text));

    if (beginsWithAt(word)) {
        const QString rest = word.mid(1);
        const QString query = lowered(rest);
        struct Candidate {
            const Project* project;
            bool prefix;
        };
        std::vector<Candidate> candidates;
        for (const Project& project : projects) {
            const QString name = lowered(project.name);
            if (query.isEmpty() || name.contains(query))
                candidates.push_back({&project, hasPrefix(name, query)});
        }
        std::stable_partition(candidates.begin(), candidates.end(),
                              [](const Candidate& c) { return c.prefix; });
        for (std::size_t i = 0; i < candidates.size() && i < 5; ++i)
            out.append(Suggestion::forProject(*candidates[i].project));
        if (!query.isEmpty() && candidates.empty()) out.append(Suggestion::forNewProject(rest));
        return out;
    }

    qint64 v = 0;
    if (allNumeric(word) && tav::Text::parseAsciiInt(word, v) && v >= 1 && v <= 720) {
        out.append(Suggestion::forMinutes(int(v)));
        if (v <= 12) out.append(Suggestion::forMinutes(int(v) * 60));
    }
    return out;
}

QString SmartInput::applying(const QString& token, const QString& text)
{
    return text.left(lastWordStart(text)) + token + u' ';
}

QString SmartInput::token(int minutes)
{
    if (minutes % 60 != 0) return QString::number(minutes) + u'm';
    return QString::number(minutes / 60) + u'h';
}
