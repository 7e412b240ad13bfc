/*
 * Finds the OAuth client the program signs in with and reads it from an XML property list.
 * current() works the answer out once, from the sources environment() gathers, and workOut() tries
 * them in a fixed order. read() loads one size-bounded file, and textDictionary() then checks it
 * element by element with a streaming XML reader, giving none at the first deviation from the
 * plist/dict/key/string layout.
 */
#include "integrations/core/GoogleOAuthConfig.h"

#include "platform/Files.h"
#include "platform/Log.h"

#include <QCoreApplication>
#include <QFile>
#include <QXmlStreamReader>

namespace {

// Reads the text of the current element, which must hold nothing but text.
std::optional<QString> elementText(QXmlStreamReader& xml)
{
    // ErrorOnUnexpectedElement turns a child element inside a key or string into an error, so
    // values are plain text only.
    const QString text = xml.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
    if (xml.hasError()) return std::nullopt;
    return text;
}

// The next start element, skipping white space and comments; none at the end of the current
// element or on an error.
bool nextElement(QXmlStreamReader& xml)
{
    return xml.readNextStartElement() && !xml.hasError();
}

} // namespace

const std::optional<GoogleOAuthConfig>& GoogleOAuthConfig::current()
{
    // A function-local static is initialised on the first call only and returned by reference
    // afterwards.
    static const std::optional<GoogleOAuthConfig> config = workOut(environment());
    return config;
}

GoogleOAuthConfig::Sources GoogleOAuthConfig::environment()
{
    Sources sources;
    sources.fake = qEnvironmentVariableIsSet("TAVRINE_GCAL_FAKE");
    if (qEnvironmentVariableIsSet("TAVRINE_GOOGLE_CONFIG"))
        sources.path = qEnvironmentVariable("TAVRINE_GOOGLE_CONFIG");
    // Without an application object there is no program folder, so `installed` stays empty.
    if (QCoreApplication::instance()) {
        const QString dir = QCoreApplication::applicationDirPath();
        sources.installed = {dir + QStringLiteral("/GoogleOAuth.plist"),
                             dir + QStringLiteral("/../share/tavrine/GoogleOAuth.plist")};
    }
    return sources;
}

std::optional<GoogleOAuthConfig> GoogleOAuthConfig::workOut(const Sources& sources)
{
    // The fake mode wins over any file. An explicit path comes next and, when unreadable, gives
    // none instead of falling back to the installed files. Only the first installed file that
    // exists is read, even if it turns out invalid.
    if (sources.fake)
        return GoogleOAuthConfig{QStringLiteral("placeholder"), QStringLiteral("placeholder")};
    if (sources.path) return read(*sources.path);
    for (const QString& path : sources.installed)
        if (QFile::exists(path)) return read(path);
    return std::nullopt;
}

std::optional<GoogleOAuthConfig> GoogleOAuthConfig::read(const QString& path)
{
    tav::Files::Contents file;
    QString reason;
    if (!file.read(path, &reason, largestFile)) {
        tav::Log::line(QStringLiteral("настройка Google не прочитана: ") + path +
                       QStringLiteral(": ") + reason);
        return std::nullopt;
    }
    const auto values = textDictionary(file.bytes());
    if (!values) return std::nullopt;
    const QString id = values->value(QStringLiteral("ClientID"));
    const QString secret = values->value(QStringLiteral("ClientSecret"));
    // Only the id is trimmed: an id of spaces counts as missing, while the secret just has to be
    // non-empty.
    if (id.trimmed().isEmpty() || secret.isEmpty() || id.startsWith(QStringLiteral("PASTE_")))
        return std::nullopt;
    return GoogleOAuthConfig{id, secret};
}

std::optional<QMap<QString, QString>> GoogleOAuthConfig::textDictionary(const QByteArray& bytes)
{
    QXmlStreamReader xml(bytes);
    // The layout required is <plist><dict><key>ClientID</key><string>…</string>…</dict></plist>;
    // any other root or first child gives none.
    if (!nextElement(xml) || xml.name() != QStringLiteral("plist")) return std::nullopt;
    if (!nextElement(xml) || xml.name() != QStringLiteral("dict")) return std::nullopt;
    QMap<QString, QString> values;
    // Each pass takes one key and the string that must follow it; a repeated key keeps the later
    // value, since insert replaces.
    while (nextElement(xml)) {
        if (xml.name() != QStringLiteral("key")) return std::nullopt;
        const auto name = elementText(xml);
        if (!name || !nextElement(xml) || xml.name() != QStringLiteral("string"))
            return std::nullopt;
        const auto value = elementText(xml);
        if (!value) return std::nullopt;
        values.insert(*name, *value);
    }
    // The loop stops at </dict> or on an error; the check below then requires </plist> to come
    // next.
    if (xml.hasError()) return std::nullopt;
    // Nothing but the dictionary in the list.
    if (nextElement(xml)) return std::nullopt;
    // Reading to the end still reports malformed XML after the list.
    while (!xml.atEnd())
        xml.readNext();
    if (xml.hasError()) return std::nullopt;
    return values;
}
