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

    // The stored logo, read anew at every call; a null image when it is missing or unreadable.
    QImage image() const;
    // Stores the image of any readable file as the logo, no higher than kMaxHeight (never
    // enlarged), replacing the old one in a single step. False when the file is no image, has
    // no width or height, or cannot be written; the old logo then stays as it was. `reason`
    // gets the system's description of a failed read or write.
    bool set(const QString& fromFile, QString* reason = nullptr) const;
    // Deletes the stored logo; a missing file is no error.
    void remove() const;

    // The size an image of `source` points is stored at: scaled down to kMaxHeight, each side
    // rounded to whole points. None for an image without width or height.
    static std::optional<QSize> storedSize(QSizeF source);

private:
    QString m_path;
};
