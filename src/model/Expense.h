#pragma once

#include "model/Hashing.h"
#include "platform/Moment.h"
#include "platform/Uuid.h"

#include <QString>
#include <QUuid>

struct Expense {
    QUuid id = Uuid::make(); // a record made without an id gets a fresh one
    QUuid projectID;
    QString title;
    double amount = 0;
    Moment date;

    bool operator==(const Expense&) const = default;
};

inline size_t qHash(const Expense& x, size_t seed = 0) {
    return RecordHash::combine(seed, x.id, x.projectID, x.title, x.amount, x.date);
}
