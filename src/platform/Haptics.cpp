/*
 * Hands each pattern performed to one program-wide observer, when set; setting another replaces
 * it.
 */
#include "platform/Haptics.h"

namespace {
std::function<void(Haptics::Pattern)>& observer()
{
    static std::function<void(Haptics::Pattern)> o;
    return o;
}
} // namespace

void Haptics::perform(Pattern pattern)
{
    // With no observer set, the pattern is dropped.
    if (observer()) observer()(pattern);
}

void Haptics::setObserver(std::function<void(Pattern)> o)
{
    observer() = std::move(o);
}
