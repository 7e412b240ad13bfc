#pragma once

#include <QString>
#include <QUuid>
#include <optional>

// A start template pinned in the notch (at most three).
struct PinnedTask {
    QUuid id;
    QString title;
    std::optional<QUuid> projectID;
    std::optional<QString> emoji;

    bool operator==(const PinnedTask&) const = default;
};
