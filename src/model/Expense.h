#pragma once

#include "model/Hashing.h"
#include "model/Project.h"
#include "platform/Moment.h"
#include "platform/Uuid.h"

#include <QString>
#include <QUuid>
#include <optional>

struct Expense {
    QUuid id = tav::Uuid::make(); // a record made without an id gets a fresh one
    QUuid projectID;
    QString title;
    double amount = 0;
    Moment date;

    // Reads an amount typed by the user: the number notation of Project::parseRate (a decimal
    // comma allowed, no "inf", "nan" or hex, nothing that overflows), greater than 0.
    static std::optional<double> parseAmount(const QString& text)
    {
        const std::optional<double> value = Project::parseRate(text);
        if (!value || !(*value > 0)) return std::nullopt;
        return value;
    }

    bool operator==(const Expense&) const = default;
};

inline size_t qHash(const Expense& x, size_t seed = 0)
{
    return RecordHash::combine(seed, x.id, x.projectID, x.title, x.amount, x.date);
}
