#pragma once

#include <QString>
#include <QStringList>
#include <functional>

// Opens a file with the desktop's default application for its kind (a written PDF in the
// reader). The application makes one and hands it to the views that open what they wrote.
//
// Tests catch the calls: there is no desktop to open anything under the offscreen platform.
class Opener {
public:
    // False when the desktop found no application for it.
    bool open(const QString& path);

    // ---- Tests.
    // Opening goes to `sink` instead of the desktop; its answer is open()'s.
    void catchOpens(std::function<bool(const QString& path)> sink);
    // The paths asked to be opened, in order.
    const QStringList& opened() const { return m_opened; }

private:
    std::function<bool(const QString&)> m_sink;
    QStringList m_opened;
};
