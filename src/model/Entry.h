#pragma once

#include "model/Hashing.h"
#include "platform/Moment.h"
#include "platform/Uuid.h"

#include <QString>
#include <QUuid>
#include <optional>

// One time entry. The running timer is an entry without an end.
struct Entry {
    QUuid id = tav::Uuid::make(); // a record made without an id gets a fresh one
    QString title;
    std::optional<QUuid> projectID;
    Moment start;
    std::optional<Moment> end;
    QString note;
    std::optional<double> planned; // countdown length in seconds
    std::optional<QString> emoji;
    std::optional<Moment> pausedAt; // start of the pause still open
    double pausedTotal = 0;         // closed pauses, seconds

    // The running timer is an entry without an end.
    bool isRunning() const { return !end.has_value(); }
    // Running with an open pause; a finished entry is never paused.
    bool isPaused() const { return !end && pausedAt; }
    // Seconds paused up to `at`: the closed pauses plus the open one, which runs up to the end,
    // or up to `at` while the entry runs.
    double paused(Moment at) const;
    // Net seconds up to `at` (never below 0).
    double duration(Moment at) const;
    // Seconds left of the countdown (never below 0); absent for a stopwatch entry.
    std::optional<double> remaining(Moment at) const;
    // The net seconds of the entry that fall inside `with`, the pauses spread evenly over the
    // entry's wall span; `now` stands for the end of a running entry.
    double overlap(const Interval& with, Moment now) const;

    bool operator==(const Entry&) const = default;
};

// Every member may be moved as raw bytes, so a long list of them grows without moving each one.
Q_DECLARE_TYPEINFO(Entry, Q_RELOCATABLE_TYPE);

inline size_t qHash(const Entry& e, size_t seed = 0)
{
    return RecordHash::combine(seed, e.id, e.title, e.projectID, e.start, e.end, e.note, e.planned,
                               e.emoji, e.pausedAt, e.pausedTotal);
}
