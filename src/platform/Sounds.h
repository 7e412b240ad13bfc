#pragma once

#include <functional>

// The two click sounds. The core decides when a click plays; the shell plugs in the player
// that makes the sound. Nothing plays while `hush` is set, or while the setting
// "sounds.enabled" is off (the default).
namespace Sounds {

enum class Kind { start, stop };

using Player = std::function<void(Kind)>;

// Plays a click unless hushed or switched off; returns at once, never fails.
void play(Kind kind);
// Installs the player (the shell's audio, or a recorder in tests); empty = silence.
void setPlayer(Player player);
// While true, play() plays nothing.
bool hushed();
void setHush(bool on);

} // namespace Sounds
