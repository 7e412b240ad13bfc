#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

// The interface language. The code comes from TAVRINE_LANG, else the setting "appLanguage",
// else "en"; a code outside the eight supported ones resolves to "en".
class AppLanguage : public QObject {
    Q_OBJECT
public:
    static AppLanguage& shared();

    // The eight supported codes, in the order the settings offer them.
    static const QStringList& codes();
    // The ICU locale id of a code ("en" -> "en_US", "zh-Hans" -> "zh_Hans_CN"); en_US for an
    // unknown code.
    static QString localeFor(const QString& code);
    // A requested code resolved to a supported one ("en" when unsupported).
    static QString resolve(const QString& requested);

    const QString& code() const { return m_code; }
    // The ICU locale id of the effective language.
    QString locale() const { return localeFor(m_code); }

    // Switches the language (the language layer loads its tables on `changed`).
    void setCode(const QString& code);
    // Re-reads the environment and the setting (used at start-up and by tests).
    void reload();

signals:
    void changed();

private:
    AppLanguage();
    QString m_code;
};

// Translates a Russian interface text into the chosen language; the text itself when there is
// no translation. Call sites write the key as a literal, L("Новая заметка"), so that the
// translation tables can be checked against the sources.
QString L(const char* russianUtf8);
QString L(const QString& russian);
