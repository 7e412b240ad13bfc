/*
 * Keeps one process-wide player and hush flag behind play(), and makes the click audio a player
 * can use. play() checks the hush flag and an empty player before it reads the setting, then hands
 * the kind to the installed player. samples() sums the three decaying sine partials of the kind's
 * table, adds a short noise burst and scales the result to 16 bit. wav() wraps samples in a
 * 44-byte RIFF header that always declares 44100 Hz mono.
 */
#include "platform/Sounds.h"

#include "platform/Settings.h"

#include <QtEndian>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

Sounds::Player& player()
{
    static Sounds::Player p;
    return p;
}
bool g_hush = false;

struct Partial {
    double frequency;
    double amplitude;
    double decay;
};

constexpr Partial kStart[] = {{3400, 0.55, 0.004}, {5200, 0.3, 0.0025}, {1500, 0.2, 0.007}};
constexpr Partial kStop[] = {{2100, 0.55, 0.006}, {3300, 0.28, 0.003}, {950, 0.25, 0.01}};

constexpr int kRate = 44100;

void put16(QByteArray& out, quint16 v)
{
    char b[2];
    qToLittleEndian(v, b);
    out.append(b, 2);
}

void put32(QByteArray& out, quint32 v)
{
    char b[4];
    qToLittleEndian(v, b);
    out.append(b, 4);
}

} // namespace

void Sounds::play(Kind kind)
{
    if (g_hush || !player()) return;
    if (!Settings::get(Defaults::standard(), Settings::soundsEnabled)) return;
    player()(kind);
}

void Sounds::setPlayer(Player p)
{
    player() = std::move(p);
}
bool Sounds::hushed()
{
    return g_hush;
}
void Sounds::setHush(bool on)
{
    g_hush = on;
}

QList<qint16> Sounds::samples(Kind kind, double rate, std::mt19937& random)
{
    QList<qint16> out;
    // Zero, negative, NaN and infinite rates give no samples. NaN fails the first test because
    // every comparison with it is false.
    if (!(rate > 0) || !std::isfinite(rate)) return out;
    // The count is truncated: 0.05 × 44100 gives 2205 samples.
    const qsizetype count = qsizetype(0.05 * rate);
    out.reserve(count);
    const Partial* partials = kind == Kind::start ? kStart : kStop;
    std::uniform_real_distribution<double> noise(-0.35, 0.35);
    for (qsizetype i = 0; i < count; ++i) {
        const double t = double(i) / rate;
        double s = 0;
        for (int p = 0; p < 3; ++p) {
            const Partial& x = partials[p];
            s += std::sin(2 * std::numbers::pi * x.frequency * t) * x.amplitude *
                 std::exp(-t / x.decay);
        }
        // The noise fades linearly to nothing over the first millisecond, so at t = 0.0005 s it is
        // scaled by a half.
        if (t < 0.001) s += (1 - t / 0.001) * noise(random);
        // The sum is scaled before clamping, so 1.3 becomes 1.04, clips to 1 and ends as 32000.
        s = std::clamp(s * 0.8, -1.0, 1.0) * 32000;
        out.append(qint16(std::trunc(s)));
    }
    return out;
}

QList<qint16> Sounds::samples(Kind kind, double rate)
{
    std::mt19937 random{std::random_device{}()};
    return samples(kind, rate, random);
}

QByteArray Sounds::wav(const QList<qint16>& samples)
{
    const quint32 dataBytes = quint32(samples.size()) * 2;
    QByteArray out;
    out.reserve(44 + qsizetype(dataBytes));
    out.append("RIFF", 4);
    // The RIFF size counts everything after this field: 2205 samples give 4410 data bytes and 4446
    // here.
    put32(out, dataBytes + 36);
    out.append("WAVEfmt ", 8);
    put32(out, 16);
    put16(out, 1);         // PCM
    put16(out, 1);         // one channel
    put32(out, kRate);     // samples per second
    put32(out, kRate * 2); // bytes per second
    put16(out, 2);         // bytes per frame
    put16(out, 16);        // bits per sample
    out.append("data", 4);
    put32(out, dataBytes);
    for (qint16 s : samples)
        put16(out, quint16(s));
    return out;
}

QByteArray Sounds::wav(Kind kind)
{
    return wav(samples(kind, kRate));
}
