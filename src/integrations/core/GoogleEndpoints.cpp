/*
 * Builds Google's own authorisation, token and revocation addresses, the Calendar v3 base and the
 * read-only Calendar scope, in field order.
 */
#include "integrations/core/GoogleEndpoints.h"

GoogleEndpoints GoogleEndpoints::google()
{
    return {QUrl(QStringLiteral("https://accounts.google.com/o/oauth2/v2/auth")),
            QUrl(QStringLiteral("https://oauth2.googleapis.com/token")),
            QUrl(QStringLiteral("https://oauth2.googleapis.com/revoke")),
            QStringLiteral("https://www.googleapis.com/calendar/v3"),
            QStringLiteral("https://www.googleapis.com/auth/calendar.readonly")};
}
