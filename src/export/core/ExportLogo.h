#pragma once

#include <QImage>
#include <QSize>
#include <QString>
#include <optional>

// The user's logo for the PDF header: "export-logo.png" in the folder of the data file. One
// pixel of the stored image counts as one point.
class ExportLogo {
public:
    static constexpr double kMaxHeight = 240;

    // The logo beside this data file.
    explicit ExportLogo(const QString& dataFile);

    QString path() const { return m_path; }

    // Why a logo could not be read or stored.
    enum class Problem {
        notAFile,   // a folder, a pipe, a device: never read
        tooLarge,   // a file larger than kLargestFile
        notAnImage, // no image, or one without width or height
        failed,     // the system refused the read or the write; its reason says why
    };
    // The largest file read as a logo or as the picture it is made from.
    static constexpr qint64 kLargestFile = qint64(64) << 20;

    struct Loaded {
        // Null when there is no logo or it cannot be used.
        QImage image;
        // Why a logo file that is there cannot be used; none when it can, or when there is none.
        std::optional<Problem> problem;
    };

    // The stored logo, read anew at every call, only from a regular file of at most
    // kLargestFile (opened without waiting: a pipe in its place holds nothing up).
    // `reason` gets the system's description of a failed read.
    Loaded load(QString* reason = nullptr) const;
    // The stored logo; a null image when it is missing or cannot be used.
    QImage image() const { return load().image; }
    // Stores the image of any regular file of at most kLargestFile as the logo, no higher than
    // kMaxHeight (never enlarged), replacing the old one in a single step. False when the file
    // is no such file, no image, has no width or height, or cannot be written; the old logo then
    // stays as it was. `problem` gets the kind of failure and `reason` the system's description
    // of a failed read or write.
    bool set(const QString& fromFile, QString* reason = nullptr, Problem* problem = nullptr) const;
    // Deletes the stored logo; a missing file is no error.
    void remove() const;

    // The size an image of `source` points is stored at: scaled down to kMaxHeight, each side
    // rounded to whole points. None for an image without width or height.
    static std::optional<QSize> storedSize(QSizeF source);

private:
    QString m_path;
};
