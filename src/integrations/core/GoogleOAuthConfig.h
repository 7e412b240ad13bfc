#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>
#include <optional>

// The OAuth client the program signs in with: registered with Google for an installed
// application, and never part of the program itself. Without one, Google Calendar is not
// offered at all.
struct GoogleOAuthConfig {
    QString clientID;
    QString clientSecret;

    bool operator==(const GoogleOAuthConfig&) const = default;

    // Where the configuration is looked for.
    struct Sources {
        // TAVRINE_GCAL_FAKE is present: a placeholder client, for the diagnostic mode.
        bool fake = false;
        // The property list named by TAVRINE_GOOGLE_CONFIG, when that variable is present.
        std::optional<QString> path;
        // Else the first of these files that exists: the one installed with the program.
        QStringList installed;
    };

    // The program's configuration: worked out once, on first use, from the environment and the
    // installed files, and unchanged for the rest of the run.
    static const std::optional<GoogleOAuthConfig>& current();
    // The sources current() reads.
    static Sources environment();
    static std::optional<GoogleOAuthConfig> workOut(const Sources& sources);
    // The configuration in a property list file: "ClientID" and "ClientSecret", both non-empty,
    // in a root dictionary of texts only; a client id of blanks, or one that begins with
    // "PASTE_" (the template's placeholder), counts as none. Only a regular file of at most
    // `largestFile` bytes is read (a pipe or a device in its place is never waited on); any
    // other is logged and counts as none.
    static std::optional<GoogleOAuthConfig> read(const QString& path);
    // The largest configuration read: a client id and a secret take a few hundred bytes.
    static constexpr qint64 largestFile = qint64(1) << 20;
    // The root dictionary of an XML property list when every value in it is a text.
    static std::optional<QMap<QString, QString>> textDictionary(const QByteArray& xml);
};
