#pragma once

#include "platform/Uuid.h"

#include <QString>
#include <QUuid>
#include <optional>

// One recent title and project pair offered for a quick restart.
struct Recent {
    QUuid entryID; // the entry the pair was taken from
    QString title;
    std::optional<QUuid> projectID;
    QString note;
    std::optional<QString> emoji;

    // "<project id or none>|<title>": one row per pair, whatever the note and emoji.
    QString id() const { return tav::Uuid::idText(projectID) + QLatin1Char('|') + title; }
};
