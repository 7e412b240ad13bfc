#include "platform/QtTexts.h"

#include "platform/Language.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace {

QString& folderOverride()
{
    static QString folder;
    return folder;
}

} // namespace

QtTexts::QtTexts(const AppLanguage& language, QObject* parent)
    : QObject(parent)
    , m_language(language)
{
    follow();
    connect(&m_language, &AppLanguage::changed, this, &QtTexts::follow);
}

QtTexts::~QtTexts()
{
    if (m_translator) QCoreApplication::removeTranslator(m_translator.get());
}

QString QtTexts::tableName(const QString& code)
{
    if (code == QStringLiteral("en") || !AppLanguage::codes().contains(code)) return {};
    // Qt names its tables by language and territory, without the script: zh_Hans_CN is
    // "zh_CN", pt_BR stays "pt_BR", and ru_RU is found as "ru".
    return QStringLiteral("qtbase_") + QLocale(AppLanguage::localeFor(code)).name();
}

QString QtTexts::folder()
{
    if (!folderOverride().isEmpty()) return folderOverride();
    return QLibraryInfo::path(QLibraryInfo::TranslationsPath);
}

void QtTexts::setFolder(const QString& folder)
{
    folderOverride() = folder;
}

void QtTexts::follow()
{
    const QString code = m_language.code();
    if (code == m_followed) return;
    m_followed = code;
    // The table of the language before goes first: two would answer for the same texts.
    if (m_translator) {
        QCoreApplication::removeTranslator(m_translator.get());
        m_translator.reset();
        m_installed.clear();
    }
    const QString name = tableName(code);
    if (name.isEmpty()) return;
    auto translator = std::make_unique<QTranslator>();
    // "_" lets "qtbase_ru_RU" fall back to "qtbase_ru"; no table at all leaves Qt's English.
    if (!translator->load(name, folder(), QStringLiteral("_"))) return;
    if (!QCoreApplication::installTranslator(translator.get())) return;
    m_translator = std::move(translator);
    m_installed = code;
}
