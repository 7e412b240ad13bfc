/*
 * Holds the interface language: a requested setting, the effective code it resolves to among the
 * eight fixed rows, and the translation table read for that code. The default constructor, the
 * code constructor, setCode, setSetting and reload all end in resolveSetting, which searches
 * tableFolders() for <code>.tsv and emits changed only after the table is in place. translate
 * looks a Russian text up in that table and falls back to the text itself; L and formatL do the
 * same through shared(). fillFormat then fills the placeholders of a translated format.
 */
#include "platform/Language.h"

#include "platform/Settings.h"

#include <QCoreApplication>
#include <QFile>

namespace {

// A function-local static, so the override exists on first use; empty means the default folders.
QString& tableFolderOverride()
{
    static QString folder;
    return folder;
}

} // namespace

// A set but empty TAVRINE_LANG still wins over the default and resolves to "en".
AppLanguage::AppLanguage()
{
    // Nothing stored is known yet: the variable, else the setting's default.
    setCode(qEnvironmentVariableIsSet("TAVRINE_LANG")
                ? qEnvironmentVariable("TAVRINE_LANG")
                : Settings::fallbackText(Settings::appLanguage));
}

AppLanguage::AppLanguage(const QString& code)
{
    setCode(code);
}

// No file is searched and changed is not emitted; hasTable() is true even for an empty table.
AppLanguage::AppLanguage(const QString& code, QHash<QString, QString> table)
    : m_setting(code)
    , m_code(resolve(code))
    , m_table(std::move(table))
    , m_hasTable(true)
{
}

AppLanguage& AppLanguage::shared()
{
    // Made on the first call and never deleted, so its destructor never runs.
    static AppLanguage* instance = new AppLanguage();
    return *instance;
}

const QList<AppLanguage::Row>& AppLanguage::all()
{
    static const QList<Row> rows = {
        {QStringLiteral("en"), QStringLiteral("en_US"), QStringLiteral("English")},
        {QStringLiteral("ru"), QStringLiteral("ru_RU"), QStringLiteral("Русский")},
        {QStringLiteral("uk"), QStringLiteral("uk_UA"), QStringLiteral("Українська")},
        {QStringLiteral("zh-Hans"), QStringLiteral("zh_Hans_CN"), QStringLiteral("简体中文")},
        {QStringLiteral("es"), QStringLiteral("es_ES"), QStringLiteral("Español")},
        {QStringLiteral("pt-BR"), QStringLiteral("pt_BR"), QStringLiteral("Português")},
        {QStringLiteral("cs"), QStringLiteral("cs_CZ"), QStringLiteral("Čeština")},
        {QStringLiteral("it"), QStringLiteral("it_IT"), QStringLiteral("Italiano")},
    };
    return rows;
}

const QStringList& AppLanguage::codes()
{
    static const QStringList list = [] {
        QStringList l;
        for (const Row& r : all())
            l.append(r.code);
        return l;
    }();
    return list;
}

QString AppLanguage::localeFor(const QString& code)
{
    // Exact, case-sensitive match: "pt-BR" gives "pt_BR", "pt" gives "en_US".
    for (const Row& r : all())
        if (r.code == code) return r.locale;
    return QStringLiteral("en_US");
}

QString AppLanguage::resolve(const QString& requested)
{
    // For example, "de" and "EN" both resolve to "en".
    return codes().contains(requested) ? requested : QStringLiteral("en");
}

void AppLanguage::reload(const Defaults& settings)
{
    // The initial choice is taken without writing it back: starting never stores a language.
    if (qEnvironmentVariableIsSet("TAVRINE_LANG")) {
        m_setting = qEnvironmentVariable("TAVRINE_LANG");
    } else {
        // Settings::get yields the default "en" when the key is missing or not a text.
        m_setting = Settings::get(settings, Settings::appLanguage);
    }
    resolveSetting();
}

void AppLanguage::setSetting(Defaults& settings, const QString& value)
{
    m_setting = value;
    // The raw value is stored even when unsupported, so setting() keeps it while code() falls back
    // to "en".
    Settings::set(settings, Settings::appLanguage, value);
    resolveSetting();
}

void AppLanguage::setCode(const QString& code)
{
    m_setting = code;
    resolveSetting();
}

void AppLanguage::resolveSetting()
{
    // Only one of the eight fixed codes ever names a table file, whatever the setting holds.
    m_code = resolve(m_setting);
    // Cleared before the search, so a language without a file never keeps the previous language's
    // table.
    m_table.clear();
    m_hasTable = false;
    // Russian has a short table too: the keys are the source's own texts, and the few of them
    // that speak of another desktop read differently here.
    for (const QString& folder : tableFolders()) {
        // For example, "pt-BR" looks for "<folder>/pt-BR.tsv"; the first folder holding the file
        // wins.
        const QString path = folder + QLatin1Char('/') + m_code + QStringLiteral(".tsv");
        if (QFile::exists(path)) {
            // A file that exists but cannot be opened gives an empty table, with hasTable() still
            // true.
            m_table = readTable(path);
            m_hasTable = true;
            break;
        }
    }
    // Emitted on every resolution, also when the code did not change.
    emit changed();
}

QString AppLanguage::translate(const QString& russian) const
{
    if (m_table.isEmpty()) return russian;
    const auto it = m_table.constFind(russian);
    return it == m_table.constEnd() ? russian : it.value();
}

QString AppLanguage::translate(const char* russianUtf8) const
{
    return translate(QString::fromUtf8(russianUtf8));
}

void AppLanguage::setTableFolder(const QString& folder)
{
    tableFolderOverride() = folder;
}

QStringList AppLanguage::tableFolders()
{
    // The override replaces both default places; without a QCoreApplication no folder is searched
    // and no table is found.
    if (!tableFolderOverride().isEmpty()) return {tableFolderOverride()};
    if (!QCoreApplication::instance()) return {};
    const QString dir = QCoreApplication::applicationDirPath();
    return {dir + QStringLiteral("/translations"),
            dir + QStringLiteral("/../share/tavrine/translations")};
}

// On false, out may hold part of the field. A trailing lone backslash also fails.
bool AppLanguage::unescape(const QString& field, QString& out)
{
    out.clear();
    out.reserve(field.size());
    for (qsizetype i = 0; i < field.size(); ++i) {
        const QChar c = field.at(i);
        if (c != u'\\') {
            out.append(c);
            continue;
        }
        if (i + 1 >= field.size()) return false;
        const QChar n = field.at(++i);
        if (n == u'n')
            out.append(u'\n');
        else if (n == u't')
            out.append(u'\t');
        else if (n == u'\\')
            out.append(u'\\');
        else
            return false;
    }
    return true;
}

QHash<QString, QString> AppLanguage::readTable(const QString& path)
{
    QHash<QString, QString> table;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return table;
    const QString text = QString::fromUtf8(file.readAll());
    for (const QStringView line : QStringView(text).split(u'\n')) {
        const QStringView l = line.endsWith(u'\r') ? line.chopped(1) : line;
        const qsizetype tab = l.indexOf(u'\t');
        // Skips lines without a tab, with an empty key ("\tYes") or with a second tab.
        if (tab <= 0 || l.indexOf(u'\t', tab + 1) >= 0) continue;
        QString key, value;
        if (!unescape(l.left(tab).toString(), key) || !unescape(l.mid(tab + 1).toString(), value))
            continue;
        // A line with an empty translation is dropped, so translate returns the Russian key. A
        // repeated key keeps its last line.
        if (value.isEmpty()) continue;
        table.insert(key, value);
    }
    return table;
}

QString L(const char* russianUtf8)
{
    return AppLanguage::shared().translate(QString::fromUtf8(russianUtf8));
}

QString L(const QString& russian)
{
    return AppLanguage::shared().translate(russian);
}

QString fillFormat(const QString& format, const QStringList& args)
{
    QString out;
    out.reserve(format.size() + 16);
    qsizetype next = 0;
    const qsizetype n = format.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = format.at(i);
        // A "%" at the very end is copied as it is.
        if (c != u'%' || i + 1 >= n) {
            out.append(c);
            continue;
        }
        if (format.at(i + 1) == u'%') {
            out.append(u'%');
            ++i;
            continue;
        }
        // An optional position "<digits>$", then the conversion.
        qsizetype j = i + 1;
        qsizetype position = -1;
        qsizetype k = j;
        while (k < n && format.at(k).unicode() >= '0' && format.at(k).unicode() <= '9')
            ++k;
        // "%2$@" takes args[1]. "%0$@" or a number too big for toLongLong keeps the "%", and the
        // rest is copied character by character.
        if (k > j && k < n && format.at(k) == u'$') {
            bool ok = false;
            position = format.mid(j, k - j).toLongLong(&ok) - 1;
            if (!ok || position < 0) {
                out.append(c);
                continue;
            }
            j = k + 1;
        }
        qsizetype end = -1;
        // "lld" is tried before "ld" and "d", so "%lld" is consumed whole.
        for (const QLatin1StringView conv :
             {QLatin1StringView("@"), QLatin1StringView("lld"), QLatin1StringView("ld"),
              QLatin1StringView("d"), QLatin1StringView("i"), QLatin1StringView("u")}) {
            if (QStringView(format).mid(j).startsWith(conv)) {
                end = j + conv.size();
                break;
            }
        }
        if (end < 0) {
            out.append(c);
            continue;
        }
        // A numbered placeholder does not advance next: "%2$@ %@ %@" with {"a","b"} gives "b a b".
        const qsizetype index = position >= 0 ? position : next++;
        if (index < args.size()) out.append(args.at(index));
        // The loop's ++i then lands on the first character after the conversion.
        i = end - 1;
    }
    return out;
}

QString formatL(const char* russianUtf8, const QStringList& args)
{
    // The format is translated first, so the table's text decides the placeholders' order.
    return fillFormat(L(russianUtf8), args);
}
