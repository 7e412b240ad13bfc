#pragma once

#include "platform/TextEnum.h"

class Defaults;

// The switchable parts of the notch panel. Each is a Boolean setting "feature.<raw value>",
// on when absent; only the settings page writes them.
class Feature : public TextEnum<Feature> {
public:
    // In the order of the settings page.
    enum Case { recent, tasks, notes, events, today, comments, countdown };
    static constexpr TextCase<Case> cases[] = {
        {recent, "recent"}, {tasks, "tasks"},       {notes, "notes"},        {events, "events"},
        {today, "today"},   {comments, "comments"}, {countdown, "countdown"}};

    constexpr Feature(Case c)
        : value(c)
    {
    }

    // "feature." followed by the raw value.
    QString key() const;
    // Read from `defaults` at every call: the stored Boolean, or true when the key is absent or
    // holds a value of another kind.
    bool isOn(const Defaults& defaults) const;

    constexpr bool operator==(const Feature&) const = default;

    Case value;
};
