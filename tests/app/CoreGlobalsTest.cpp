// The model, the store and the platform's text helpers take the language, the clock and the
// settings they work with as parameters and leave the clicks to the shell. This reads their
// sources for the calls that would reach the program's globals instead.

#include "Printing.h"

#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

const QString kSources = QStringLiteral(TAVRINE_SOURCE_DIR "/src");

// The source with comments, string and character literals blanked out (line breaks kept), so
// that only code is searched.
QString codeOnly(const QString& src)
{
    QString out = src;
    const qsizetype n = src.size();
    const auto blank = [&](qsizetype from, qsizetype to) {
        for (qsizetype k = from; k < to && k < n; ++k)
            if (out[k] != u'\n') out[k] = u' ';
    };
    qsizetype i = 0;
    while (i < n) {
        const QChar c = src[i];
        if (c == u'/' && i + 1 < n && src[i + 1] == u'/') {
            const qsizetype end = src.indexOf(u'\n', i);
            blank(i, end < 0 ? n : end);
            i = end < 0 ? n : end;
        } else if (c == u'/' && i + 1 < n && src[i + 1] == u'*') {
            const qsizetype end = src.indexOf(QStringLiteral("*/"), i + 2);
            blank(i, end < 0 ? n : end + 2);
            i = end < 0 ? n : end + 2;
        } else if (c == u'R' && i + 1 < n && src[i + 1] == u'"') {
            const qsizetype open = src.indexOf(u'(', i);
            const QString close = u')' + src.mid(i + 2, open - i - 2) + u'"';
            const qsizetype end = open < 0 ? -1 : src.indexOf(close, open);
            blank(i, end < 0 ? n : end + close.size());
            i = end < 0 ? n : end + close.size();
        } else if (c == u'"' || (c == u'\'' && !(i > 0 && src[i - 1].isLetterOrNumber()))) {
            qsizetype j = i + 1;
            while (j < n && src[j] != c && src[j] != u'\n')
                j += src[j] == u'\\' ? 2 : 1;
            blank(i, j + 1);
            i = j + 1;
        } else {
            ++i;
        }
    }
    return out;
}

// The calls of a source that reach a global: "name (line)" for each.
QStringList globalCalls(const QString& source)
{
    static const QRegularExpression call(QStringLiteral(
        R"((?<![\w:])(L|formatL)\s*\(|\bAppLanguage::shared\b|\bClock::system\b|)"
        R"(\bDefaults::standard\b|\bScheduler::main\b|\bSounds::\w+|\bSystemSound::\w+)"));
    const QString code = codeOnly(source);
    QStringList out;
    for (auto it = call.globalMatch(code); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const qsizetype line = code.left(m.capturedStart()).count(u'\n') + 1;
        QString name = m.captured(0);
        name.remove(QRegularExpression(QStringLiteral(R"(\s*\($)")));
        out << name + QStringLiteral(" (") + QString::number(line) + u')';
    }
    return out;
}

} // namespace

TEST(CoreGlobals, TheScanFindsCallsInCodeOnly)
{
    struct Case {
        const char* name;
        const char* source;
        QStringList calls;
    };
    const Case cases[] = {
        {"a translation", "x = L(\"Да\");", {QStringLiteral("L (1)")}},
        {"a format", "y;\nformatL(\"Ещё %@\", {n});", {QStringLiteral("formatL (2)")}},
        {"the language",
         "AppLanguage::shared().locale()",
         {QStringLiteral("AppLanguage::shared (1)")}},
        {"the clock and a setting",
         "Clock::system().now(); Defaults::standard();",
         {QStringLiteral("Clock::system (1)"), QStringLiteral("Defaults::standard (1)")}},
        {"the event loop's timers",
         "Scheduler::main().after(1, f);",
         {QStringLiteral("Scheduler::main (1)")}},
        {"a click",
         "Sounds::play(Sounds::Kind::start);",
         {QStringLiteral("Sounds::play (1)"), QStringLiteral("Sounds::Kind (1)")}},
        {"a fake clock", "FakeClock::system(); MyDefaults::standard();", {}},
        {"a comment", "// L(\"x\") and AppLanguage::shared()\n/* Sounds::play */ int a;", {}},
        {"a literal", "auto s = QStringLiteral(\"L(Clock::system)\"); char q = '\"'; L2(1);", {}},
        {"a member or qualified name", "language.translate(\"мин\"); Fmt::L(1); xL(2);", {}},
        {"digit separators", "int n = 1'000; L(\"a\");", {QStringLiteral("L (1)")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(globalCalls(QString::fromUtf8(c.source)), c.calls);
    }
}

TEST(CoreGlobals, TheModelAndTheStoreReachNoGlobal)
{
    // The language is the one global of its own file: it makes the program's language and
    // translates with it, but is handed the settings it reads and stores the choice in.
    const QStringList language{QStringLiteral("AppLanguage::shared"), QStringLiteral("L"),
                               QStringLiteral("formatL")};
    const QMap<QString, QStringList> allowed{
        {QStringLiteral("platform/Language.cpp"), language},
        {QStringLiteral("platform/Language.h"), language},
    };
    // Every source of the model and the store, and the platform's text helpers (the language
    // itself, the settings file, the clock and the sounds are the globals).
    QStringList paths;
    for (const QString& folder : {QStringLiteral("model"), QStringLiteral("store")}) {
        QDirIterator it(kSources + u'/' + folder, {QStringLiteral("*.cpp"), QStringLiteral("*.h")},
                        QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            paths << it.next();
    }
    for (const char* name : {"Language.cpp", "Language.h", "Moment.h", "Settings.h", "Text.cpp",
                             "Text.h", "TextEnum.h", "Uuid.cpp", "Uuid.h"})
        paths << kSources + QStringLiteral("/platform/") + QLatin1String(name);
    int files = 0;
    QStringList found;
    for (const QString& path : paths) {
        const QString rel = path.mid(kSources.size() + 1);
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << rel.toStdString();
        ++files;
        for (const QString& hit : globalCalls(QString::fromUtf8(f.readAll()))) {
            const QString name = hit.section(u' ', 0, 0);
            if (!allowed.value(rel).contains(name)) found << rel + u':' + u' ' + hit;
        }
    }
    EXPECT_GT(files, 27);
    EXPECT_EQ(found, QStringList());
}

TEST(CoreGlobals, TheViewsReachNoSharedInstance)
{
    // The views are handed the language, the settings and the scheduler by their owners; only
    // the application (and the diagnostic modes) reach the shared instances.
    const QStringList shared{QStringLiteral("AppLanguage::shared"),
                             QStringLiteral("Defaults::standard"),
                             QStringLiteral("Scheduler::main")};
    const QStringList folders{
        QStringLiteral("kit"),          QStringLiteral("journal"),    QStringLiteral("reports"),
        QStringLiteral("notch"),        QStringLiteral("tasks"),      QStringLiteral("export"),
        QStringLiteral("integrations"), QStringLiteral("onboarding"),
    };
    int files = 0;
    QStringList found;
    for (const QString& folder : folders) {
        QDirIterator it(kSources + u'/' + folder, {QStringLiteral("*.cpp"), QStringLiteral("*.h")},
                        QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
            ++files;
            for (const QString& hit : globalCalls(QString::fromUtf8(f.readAll())))
                if (shared.contains(hit.section(u' ', 0, 0)))
                    found << path.mid(kSources.size() + 1) + u':' + u' ' + hit;
        }
    }
    EXPECT_GT(files, 300);
    EXPECT_EQ(found, QStringList());
}
