#pragma once

#include <QString>
#include <QUrl>

// Where the Google client sends its requests and the scope it asks for. The program always uses
// Google's own endpoints; only tests put a local server in their place.
struct GoogleEndpoints {
    // The OAuth authorisation page, opened in the browser (path /o/oauth2/v2/auth).
    QUrl auth;
    // The OAuth token endpoint (path /token).
    QUrl token;
    // The OAuth revocation endpoint (path /revoke).
    QUrl revoke;
    // The Calendar API's base, without a trailing slash (path /calendar/v3).
    QString apiBase;
    // Read-only access to Google Calendar.
    QString scope;

    static GoogleEndpoints google();
};
