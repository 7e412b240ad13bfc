#include "platform/Language.h"

#include "platform/Defaults.h"

#include <QCoreApplication>

namespace {
struct Row {
    const char16_t* code;
    const char16_t* locale;
};
constexpr Row kRows[] = {
    {u"en", u"en_US"}, {u"ru", u"ru_RU"}, {u"uk", u"uk_UA"}, {u"zh-Hans", u"zh_Hans_CN"},
    {u"es", u"es_ES"}, {u"pt-BR", u"pt_BR"}, {u"cs", u"cs_CZ"}, {u"it", u"it_IT"},
};
} // namespace

AppLanguage::AppLanguage() { reload(); }

AppLanguage& AppLanguage::shared()
{
    static AppLanguage* instance = new AppLanguage();
    return *instance;
}

const QStringList& AppLanguage::codes()
{
    static const QStringList list = [] {
        QStringList l;
        for (const Row& r : kRows)
            l.append(QString::fromUtf16(r.code));
        return l;
    }();
    return list;
}

QString AppLanguage::localeFor(const QString& code)
{
    for (const Row& r : kRows)
        if (code == QString::fromUtf16(r.code))
            return QString::fromUtf16(r.locale);
    return QStringLiteral("en_US");
}

QString AppLanguage::resolve(const QString& requested)
{
    return codes().contains(requested) ? requested : QStringLiteral("en");
}

void AppLanguage::reload()
{
    QString requested;
    if (qEnvironmentVariableIsSet("TAVRINE_LANG"))
        requested = qEnvironmentVariable("TAVRINE_LANG");
    else
        requested = Defaults::standard().string(QStringLiteral("appLanguage"));
    const QString next = resolve(requested.isNull() ? QStringLiteral("en") : requested);
    if (next != m_code) {
        m_code = next;
        emit changed();
    }
}

void AppLanguage::setCode(const QString& code)
{
    const QString next = resolve(code);
    if (next == m_code)
        return;
    m_code = next;
    emit changed();
}

QString L(const char* russianUtf8) { return qtTrId(russianUtf8); }

QString L(const QString& russian)
{
    const QByteArray id = russian.toUtf8();
    return qtTrId(id.constData());
}
