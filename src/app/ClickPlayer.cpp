/*
 * Each kind has one slot in m_voices, with start at 0 and every other kind at 1. voice() fills a
 * slot on first play with the samples, a buffer over them and a sink. play() rewinds that buffer
 * and restarts the sink. An unusable device sets m_silent, and from then on play returns at once.
 */
#include "app/ClickPlayer.h"

#include <QAudioFormat>
#include <QAudioSink>
#include <QBuffer>
#include <QMediaDevices>
#include <QPointer>

struct ClickPlayer::Voice {
    QByteArray pcm;
    QBuffer buffer;
    std::unique_ptr<QAudioSink> sink;
    int played = 0;
};

ClickPlayer::ClickPlayer(QObject* parent)
    : QObject(parent)
{
}

ClickPlayer::ClickPlayer(const QAudioDevice& device, QObject* parent)
    : QObject(parent)
    , m_device(device)
{
}

ClickPlayer::~ClickPlayer()
{
    for (auto& v : m_voices)
        if (v && v->sink) v->sink->stop();
}

void ClickPlayer::install()
{
    QPointer<ClickPlayer> self(this);
    Sounds::setPlayer([self](Sounds::Kind kind) {
        if (self) self->play(kind);
    });
}

int ClickPlayer::played(Sounds::Kind kind) const
{
    const auto& v = m_voices[kind == Sounds::Kind::start ? 0 : 1];
    return v ? v->played : 0;
}

ClickPlayer::Voice* ClickPlayer::voice(Sounds::Kind kind)
{
    auto& slot = m_voices[kind == Sounds::Kind::start ? 0 : 1];
    // A slot left without a sink by a failed device yields null.
    if (slot) return slot->sink ? slot.get() : nullptr;
    slot = std::make_unique<Voice>();
    if (!m_device) m_device = QMediaDevices::defaultAudioOutput();
    QAudioFormat format;
    format.setSampleRate(44100);
    format.setChannelCount(1);
    format.setSampleFormat(QAudioFormat::Int16);
    // On failure the slot stays without a sink, and m_silent stops any later lookup.
    if (m_device->isNull() || !m_device->isFormatSupported(format)) {
        m_silent = true;
        return nullptr;
    }
    // The samples of the WAV data, after its 44-byte header.
    slot->pcm = Sounds::wav(kind).mid(44);
    slot->buffer.setData(slot->pcm);
    slot->buffer.open(QIODevice::ReadOnly);
    slot->sink = std::make_unique<QAudioSink>(*m_device, format);
    slot->sink->setVolume(volume);
    return slot.get();
}

void ClickPlayer::play(Sounds::Kind kind)
{
    if (m_silent) return;
    Voice* v = voice(kind);
    if (!v) return;
    // Stopping before the rewind restarts the click rather than layering a second one over it.
    v->sink->stop();
    v->buffer.seek(0);
    v->sink->start(&v->buffer);
    ++v->played;
}
