#pragma once

#include <QByteArray>
#include <QFile>

// The process's peak resident memory (VmHWM), which the kernel lets a process reset to its
// present size, so that each benchmark can report the peak of its own work.
namespace PeakMemory {

// Starts a new peak at the present resident size. False where the kernel does not allow it.
inline bool reset()
{
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    return refs.open(QIODevice::WriteOnly) && refs.write("5") == 1;
}

// The peak resident size since the last reset (or the start), in megabytes; 0 when unknown.
inline double megabytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (!line.startsWith("VmHWM:")) continue;
        const QByteArray kb = line.mid(6).trimmed().split(' ').value(0);
        return kb.toDouble() / 1024.0;
    }
    return 0;
}

} // namespace PeakMemory
