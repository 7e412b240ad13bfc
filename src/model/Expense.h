#pragma once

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
