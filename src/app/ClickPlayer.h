#pragma once

#include "platform/Sounds.h"

#include <QAudioDevice>
#include <QByteArray>
#include <QObject>

#include <memory>
#include <optional>

class QAudioSink;
class QBuffer;

// Plays the two clicks through Qt Multimedia. Each click is synthesised on its first play and
// kept for the run; a click that follows another of its kind restarts it instead of
// overlapping. Without an audio output (or one that cannot take 44100 Hz 16-bit mono) it stays
// silent: playing never fails and never waits.
class ClickPlayer : public QObject {
    Q_OBJECT
public:
    static constexpr double volume = 0.22;

    // Plays on the system's default output, looked up at the first play.
    explicit ClickPlayer(QObject* parent = nullptr);
    // Plays on `device`; a null device plays nothing.
    explicit ClickPlayer(const QAudioDevice& device, QObject* parent = nullptr);
    ~ClickPlayer() override;

    void play(Sounds::Kind kind);
    // Makes this player the one Sounds::play() uses, for as long as it lives.
    void install();

    // Whether the output was found unusable (known after the first play).
    bool isSilent() const { return m_silent; }
    // How many clicks were handed to the output, per kind.
    int played(Sounds::Kind kind) const;

private:
    struct Voice;
    Voice* voice(Sounds::Kind kind);

    std::optional<QAudioDevice> m_device;
    bool m_silent = false;
    std::unique_ptr<Voice> m_voices[2];
};
