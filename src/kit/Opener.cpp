#include "kit/Opener.h"

#include <QDesktopServices>
#include <QUrl>

bool Opener::open(const QString& path)
{
    m_opened.append(path);
    if (m_sink) return m_sink(path);
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

void Opener::catchOpens(std::function<bool(const QString&)> sink)
{
    m_sink = std::move(sink);
}
