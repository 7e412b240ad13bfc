#pragma once

#include <QFile>
#include <QString>
#include <sys/stat.h>

// The permission bits of what stands at `path` (through links), or mode_t(-1) where nothing
// does.
inline mode_t permissionBits(const QString& path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 07777 : mode_t(-1);
}
