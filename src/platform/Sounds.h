#pragma once

#include <QByteArray>
#include <QList>

#include <functional>
#include <random>

// The two click sounds. The core decides when a click plays; the shell plugs in the player
// that makes the sound. Nothing plays while `hush` is set, or while the setting
// "sounds.enabled" is off (the default).
//
// The clicks are not sound files: each is 50 ms of 16-bit mono audio made of three decaying
// sine tones and a millisecond of noise, wrapped in an in-memory WAV file.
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

// The samples of one click at a sample rate: 0.05 s of them (2205 at 44100 Hz). The noise of
// the first millisecond is drawn from `random`.
QList<qint16> samples(Kind kind, double rate, std::mt19937& random);
// The same with a freshly seeded generator, so the click differs a little from run to run.
QList<qint16> samples(Kind kind, double rate);
// A complete WAV file (PCM, one channel, 44100 Hz, 16 bit) of the click.
QByteArray wav(Kind kind);
QByteArray wav(const QList<qint16>& samples);

} // namespace Sounds
