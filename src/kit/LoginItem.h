#pragma once

#include <QString>

// Starting the program at login: an XDG autostart entry, <config home>/autostart/<id>.desktop,
// where the config home follows XDG_CONFIG_HOME. The item is on while that file exists and does
// not hide itself. Failures are logged and reported as false; the state on disk is the truth.
namespace LoginItem {

// The autostart file's path; the name follows the desktop file name the program set, else
// "tavrine".
QString path();
bool isEnabled();
// Writes the entry that starts `program` (the running program when empty).
bool enable(const QString& program = QString());
bool disable();

// The program path as one argument of an Exec key: quoted, with the characters the desktop
// entry format reserves escaped. Empty when the path cannot be written there (a line break).
QString execArgument(const QString& program);

} // namespace LoginItem
