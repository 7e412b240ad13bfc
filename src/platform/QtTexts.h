#pragma once

#include <QObject>
#include <QString>

#include <memory>

class AppLanguage;
class QTranslator;

// Qt's own texts in the interface language: the file dialogs ("Save As", "Look in", "Cancel"),
// an alert's buttons, the context menu of every text field ("Undo", "Copy", "Select All") and
// the colour dialog. Qt translates them with its own tables (qtbase_<name>.qm, from the Debian
// package qt6-translations-l10n, in Qt's translations folder); this installs the table of the
// language it follows in the application, at once and again after every change of that language,
// in place of the one before. English needs none: Qt's texts are English. A language Qt has no
// table for shows them in English too, without a word.
//
// The program makes one on its shared language; Qt's widgets retranslate themselves on the
// change, and a menu or dialog made later comes in the new language.
class QtTexts : public QObject {
    Q_OBJECT
public:
    explicit QtTexts(const AppLanguage& language, QObject* parent = nullptr);
    ~QtTexts() override;

    // The name Qt gives its table of a language, without the folder and ".qm"
    // ("qtbase_ru_RU", "qtbase_zh_CN", "qtbase_pt_BR"; loading falls back from "ru_RU" to
    // "ru"); empty for English and for a code that is not one of the program's.
    static QString tableName(const QString& code);
    // Where Qt's tables are: Qt's translations folder, unless a test gave another.
    static QString folder();
    // The folder the tables are read from instead of Qt's (tests); empty restores Qt's.
    static void setFolder(const QString& folder);

    // The language whose table is installed; empty while none is (English, or no table).
    const QString& installed() const { return m_installed; }

private:
    void follow();

    const AppLanguage& m_language;
    std::unique_ptr<QTranslator> m_translator;
    QString m_installed;
    // The language last followed, installed or not: a resolution to the same code changes
    // nothing.
    QString m_followed;
};
