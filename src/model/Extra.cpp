/*
 * Maps each Extra to its Boolean setting in Settings::extra and reads it.
 */
#include "model/Extra.h"

#include "platform/Settings.h"

QString Extra::key() const
{
    return Settings::extra[*this].key();
}

bool Extra::isOn(const Defaults& defaults) const
{
    return Settings::get(defaults, Settings::extra[*this]);
}
