#pragma once

#include <optional>

// What a project earns, at one moment: made by Store::economy(), shown by the project page.
struct ProjectEconomy {
    // The fixed price, else the hourly rate times the hours; absent without either.
    std::optional<double> income;
    // `income` is the fixed price.
    bool isFixed = false;
    // Net seconds of all the project's entries, the running one up to the moment asked for.
    double seconds = 0;
    // The sum of the project's expenses; 0 while expenses are off.
    double expenses = 0;

    // What an hour of the project earns after expenses; absent without income or with less
    // than a minute of time.
    std::optional<double> effectiveRate() const
    {
        if (!income || seconds < 60) return std::nullopt;
        return (*income - expenses) / (seconds / 3600.0);
    }

    bool operator==(const ProjectEconomy&) const = default;
};
