#pragma once

#include <QString>

// Why a request to Google or a sign-in failed. Says nothing secret: no token, code or body.
struct GoogleFailure {
    enum class Kind {
        // An answer with a status outside 200 to 299 (0: not an HTTP answer).
        http,
        // The grant is gone: no configuration or no stored token when one is needed, or the
        // token endpoint refused the grant.
        tokenRevoked,
        // A token answer lacked what the sign-in needs.
        badResponse,
        // No answer: no network, a refused connection, a time-out.
        transport,
        // A body that does not read.
        unreadable,
        // A list whose pages do not end: a page token came again, or too many pages.
        paging,
    };
    Kind kind = Kind::http;
    int status = 0;
    // What went wrong, in words that hold nothing secret.
    QString detail;

    static GoogleFailure http(int status) { return {Kind::http, status, {}}; }
    static GoogleFailure of(Kind kind, QString detail = {}) { return {kind, 0, std::move(detail)}; }
    // For the log.
    QString description() const;
    bool operator==(const GoogleFailure&) const = default;
};
