#pragma once

#include <QString>
#include <functional>

// The program's log. Every line goes out as "Tavrine: " followed by the message, to the system
// log and to stderr. Tests swap the sink to read what was logged.
namespace tav::Log {

using Sink = std::function<void(const QString& line)>;

// Writes "Tavrine: <message>".
void line(const QString& message);
// Replaces the sink; an empty function restores the default (syslog + stderr).
void setSink(Sink sink);

} // namespace tav::Log
