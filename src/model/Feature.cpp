/*
 * Maps each Feature to its Boolean setting in Settings::feature and reads it.
 */
#include "model/Feature.h"

#include "platform/Settings.h"

QString Feature::key() const
{
    return Settings::feature[*this].key();
}

bool Feature::isOn(const Defaults& defaults) const
{
    return Settings::get(defaults, Settings::feature[*this]);
}
