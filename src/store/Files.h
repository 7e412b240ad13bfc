#pragma once

#include <QFile>
#include <QString>
#include <filesystem>
#include <system_error>

// Small file-system helpers of the store.
namespace Files {

inline std::filesystem::path native(const QString& path) {
    return std::filesystem::path(QFile::encodeName(path).toStdString());
}

// True when anything is at the path: a file, a folder, a link (also a dangling one) or an
// entry that cannot be looked at. False only when nothing is there.
inline bool exists(const QString& path) {
    std::error_code ec;
    return std::filesystem::symlink_status(native(path), ec).type() !=
           std::filesystem::file_type::not_found;
}

} // namespace Files
