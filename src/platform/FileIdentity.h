#pragma once

#include <QtGlobal>
#include <sys/stat.h>
#include <sys/types.h>

namespace tav::Files {

// What tells one file from another and from its own earlier state: the device and inode it
// lives in, its size and its time of last change. A file replaced by another (a new file renamed
// into its place) or changed in place differs in one of them.
struct Identity {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    qint64 modifiedSecs = 0;
    qint64 modifiedNsecs = 0;

    static Identity of(const struct stat& st);
    friend bool operator==(const Identity&, const Identity&) = default;
};

} // namespace tav::Files
