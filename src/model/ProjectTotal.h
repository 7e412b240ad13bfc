#pragma once

#include "platform/Uuid.h"

#include <QList>
#include <QString>
#include <QUuid>
#include <optional>

// The time of one entry title within a project's total.
struct TaskTotal {
    QString title;
    double seconds = 0;

    const QString& id() const { return title; }
};

// The net time of one project (or of the entries without a project) in a period.
struct ProjectTotal {
    std::optional<QUuid> projectID;
    double seconds = 0;
    QList<TaskTotal> tasks; // the same time by entry title

    // The project's id text, or "none"; the same text as a DayPoint's key.
    QString id() const { return tav::Uuid::idText(projectID); }
};
