#pragma once

#include "platform/Moment.h"
#include "platform/Uuid.h"

#include <QString>
#include <QUuid>
#include <optional>

// One time entry. The running timer is an entry without an end.
struct Entry {
    QUuid id = Uuid::make(); // a record made without an id gets a fresh one
    QString title;
    std::optional<QUuid> projectID;
    Moment start;
    std::optional<Moment> end;
    QString note;
    std::optional<double> planned; // countdown length in seconds
    std::optional<QString> emoji;
    std::optional<Moment> pausedAt; // start of the pause still open
    double pausedTotal = 0;         // closed pauses, seconds

    bool operator==(const Entry&) const = default;
};
