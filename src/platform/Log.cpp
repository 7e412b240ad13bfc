/*
 * Prefixes each message with "Tavrine: " and hands it to the sink set by setSink, or without one
 * to syslog at user notice level and to stderr.
 */
#include "platform/Log.h"

#include <cstdio>
#include <syslog.h>

namespace {
tav::Log::Sink& sink()
{
    static tav::Log::Sink s;
    return s;
}
} // namespace

void tav::Log::line(const QString& message)
{
    const QString text = QStringLiteral("Tavrine: ") + message;
    if (sink()) {
        sink()(text);
        return;
    }
    const QByteArray utf8 = text.toUtf8();
    // The text is passed through "%s" so a "%" in the message is never read as a conversion.
    syslog(LOG_USER | LOG_NOTICE, "%s", utf8.constData());
    std::fprintf(stderr, "%s\n", utf8.constData());
}

void tav::Log::setSink(Sink s)
{
    sink() = std::move(s);
}
