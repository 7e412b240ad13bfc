#pragma once

#include <functional>

// Haptic feedback. Desktops have no such hardware, so performing a pattern does nothing beyond
// telling an observer (tests count the taps through it).
namespace Haptics {

enum class Pattern { alignment, levelChange };

void perform(Pattern pattern);
// Receives every performed pattern; empty = nobody.
void setObserver(std::function<void(Pattern)> observer);

} // namespace Haptics
