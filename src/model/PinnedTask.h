#pragma once

#include "model/Hashing.h"
#include "platform/Uuid.h"

#include <QString>
#include <QUuid>
#include <optional>

// A start template pinned in the notch (at most three).
struct PinnedTask {
    QUuid id = tav::Uuid::make(); // a record made without an id gets a fresh one
    QString title;
    std::optional<QUuid> projectID;
    std::optional<QString> emoji;

    bool operator==(const PinnedTask&) const = default;
};

inline size_t qHash(const PinnedTask& p, size_t seed = 0)
{
    return RecordHash::combine(seed, p.id, p.title, p.projectID, p.emoji);
}
