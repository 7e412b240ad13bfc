#pragma once

#include <QByteArray>
#include <QString>
#include <QVector>

#include <functional>

// The named alert sounds of the notch ("Glass" when a countdown ends or a task falls due). The
// desktop has no sound of that name, so the program plays a chime of its own. Unlike the click
// sounds these play whatever the click-sound setting says; only the process-wide hush of
// Sounds silences them. Without an audio device nothing is heard and nothing fails.
namespace SystemSound {

using Player = std::function<void(const QString& name)>;

// Plays the named sound; an unknown name plays nothing.
void play(const QString& name);
// Replaces the player (tests record the names); empty restores the built-in one.
void setPlayer(Player player);

// The chime: 16-bit mono samples at `rate`, and the same as a WAV file.
QVector<qint16> glassSamples(int rate = 44100);
QByteArray glassWav();

} // namespace SystemSound
