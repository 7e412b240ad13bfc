#pragma once

#include "platform/Moment.h"

#include <QString>
#include <QUuid>

struct Expense {
    QUuid id;
    QUuid projectID;
    QString title;
    double amount = 0;
    Moment date;

    bool operator==(const Expense&) const = default;
};
