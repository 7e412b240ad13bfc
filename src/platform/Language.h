#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

class Defaults;

// The interface language. Every interface text is written in Russian in the program and the
// Russian text is the key of the translation tables: one UTF-8 file per language, named
// <code>.tsv, in the folder "translations" beside the program (or, installed, in
// share/tavrine/translations). Russian needs no table.
//
// The user's choice is `setting`: the setting "appLanguage" ("en" when missing) of the settings
// it is given, or for the whole run the value of TAVRINE_LANG without being stored. The effective
// `code` is the setting when it is one of the eight supported codes, else "en". `changed` follows
// every resolution, after the new table is loaded, so a receiver may translate at once.
//
// The program has one, `shared()`, which the views read. Formatting and the store never reach
// it: they are handed the language they write in (the store through its Deps), so a test
// makes a language of its own.
class AppLanguage : public QObject {
    Q_OBJECT
public:
    struct Row {
        QString code;
        QString locale; // ICU locale id
        QString name;   // the language's own name, never translated
    };

    // The program's language, made on first use from TAVRINE_LANG (English without it); the
    // program's start reloads it from the settings.
    static AppLanguage& shared();

    // A language fixed to `code` (resolved as a setting is), its table read from
    // tableFolders(). Nothing is read from or stored in the settings.
    explicit AppLanguage(const QString& code);
    // The same with the table given instead of read.
    AppLanguage(const QString& code, QHash<QString, QString> table);

    // The eight languages, in the order the settings offer them.
    static const QList<Row>& all();
    static const QStringList& codes();
    // The ICU locale id of a code ("en" -> "en_US", "zh-Hans" -> "zh_Hans_CN"); en_US for an
    // unknown code.
    static QString localeFor(const QString& code);
    // A requested code resolved to a supported one: exact match, else "en".
    static QString resolve(const QString& requested);

    // The language asked for, as stored or given (may be an unsupported code).
    const QString& setting() const { return m_setting; }
    // The choice of the language picker: stored under "appLanguage" in `settings`, then
    // resolved.
    void setSetting(Defaults& settings, const QString& value);
    const QString& code() const { return m_code; }
    // The ICU locale id of the effective language.
    QString locale() const { return localeFor(m_code); }

    // Switches the language for this run only, as TAVRINE_LANG does (nothing is stored).
    void setCode(const QString& code);
    // Re-reads TAVRINE_LANG and the setting in `settings`, and resolves again.
    void reload(const Defaults& settings);

    // The translation of a Russian text; the text itself when the language has no table or
    // its table has no line for the text.
    QString translate(const QString& russian) const;
    // The same for a literal key in UTF-8: language.translate("Новая заметка").
    QString translate(const char* russianUtf8) const;
    // Whether a table was found for the effective language.
    bool hasTable() const { return m_hasTable; }

    // The folder the tables are read from instead of the places beside the program (tests).
    // An empty text restores the default places.
    static void setTableFolder(const QString& folder);
    // The folders searched for <code>.tsv, in order.
    static QStringList tableFolders();
    // Reads a table file: one line per text, the key and its translation separated by a tab,
    // with the escapes \n, \t and \\. Lines that are not of that form are skipped.
    static QHash<QString, QString> readTable(const QString& path);
    // One field of a table line with its escapes undone; false for an unknown escape.
    static bool unescape(const QString& field, QString& out);

signals:
    void changed();

private:
    AppLanguage();
    void resolveSetting();

    QString m_setting;
    QString m_code = QStringLiteral("ru");
    QHash<QString, QString> m_table;
    bool m_hasTable = false;
};

// Translates a Russian interface text into the program's language (shared()); the text itself
// when there is no translation. Call sites write the key as a literal, L("Новая заметка"), so
// that the translation tables can be checked against the sources. The views' shorthand only:
// the model, the store and Fmt translate with the language they are given.
QString L(const char* russianUtf8);
QString L(const QString& russian);

// Fills a format's placeholders with texts, by our own substitution: "%@", "%d", "%i", "%u",
// "%ld", "%lld" take the next argument and "%1$@" (any of those conversions) the numbered one;
// "%%" is a percent sign. A placeholder without an argument becomes empty; any other "%"
// sequence stays as it is. Nothing is ever read beyond the given arguments.
QString fillFormat(const QString& format, const QStringList& args);
// fillFormat() of a translated format: formatL("Ещё %@", {count}).
QString formatL(const char* russianUtf8, const QStringList& args);
