/*
 * Manages the autostart desktop entry with no state between calls. path derives the file name,
 * enable writes the entry through QSaveFile with a quoted Exec value, disable deletes the file,
 * and isEnabled rereads it for a Hidden=true key.
 */
#include "kit/LoginItem.h"

#include "platform/Log.h"
#include "platform/Paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QSaveFile>

QString LoginItem::path()
{
    QString id = QGuiApplication::desktopFileName();
    // ".desktop" is 8 characters, so "app.desktop" becomes "app". An empty name or one with a
    // slash falls back to the fixed id, which keeps the file inside the autostart folder.
    if (id.endsWith(QLatin1String(".desktop"))) id.chop(8);
    if (id.isEmpty() || id.contains(QLatin1Char('/'))) id = QStringLiteral("tavrine");
    return tav::Paths::configHome() + QStringLiteral("/autostart/") + id +
           QStringLiteral(".desktop");
}

bool LoginItem::isEnabled()
{
    QFile f(path());
    if (!f.open(QIODevice::ReadOnly)) return false;
    while (!f.atEnd()) {
        const QByteArray line = f.readLine();
        const qsizetype eq = line.indexOf('=');
        // Key and value are compared after trimming spaces. A line with '=' first or with no '='
        // is skipped, so any file without Hidden=true counts as on.
        if (eq > 0 && line.left(eq).trimmed() == "Hidden" && line.mid(eq + 1).trimmed() == "true")
            return false;
    }
    return true;
}

QString LoginItem::execArgument(const QString& program)
{
    if (program.contains(QLatin1Char('\n')) || program.contains(QLatin1Char('\r')))
        return QString();
    // Inside the quotes ", `, $ and \ take a backslash; the value's own escaping then doubles
    // every backslash; a % is written %% so it is not read as a field code.
    QString quoted;
    for (const QChar c : program) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') ||
            c == QLatin1Char('\\'))
            quoted += QLatin1Char('\\');
        quoted += c;
    }
    // For example, the path /x/$y becomes /x/\$y in the loop, then /x/\\$y here, and is returned
    // in double quotes. A path of 50% ends up as 50%%.
    quoted.replace(QLatin1String("\\"), QLatin1String("\\\\"));
    quoted.replace(QLatin1String("%"), QLatin1String("%%"));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

bool LoginItem::enable(const QString& program)
{
    const QString exe = program.isEmpty()
                            ? QFileInfo(QCoreApplication::applicationFilePath()).absoluteFilePath()
                            : program;
    const QString exec = execArgument(exe);
    if (exe.isEmpty() || exec.isEmpty()) {
        tav::Log::line(QStringLiteral("login item not written: the program path cannot be used"));
        return false;
    }
    const QString file = path();
    // mkpath also succeeds when the folder already exists, so only a real failure to create it
    // stops here.
    if (!QDir().mkpath(QFileInfo(file).path())) {
        tav::Log::line(QStringLiteral("login item not written: no folder for ") + file);
        return false;
    }
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly)) {
        tav::Log::line(QStringLiteral("login item not written: ") + out.errorString());
        return false;
    }
    const QString text = QStringLiteral("[Desktop Entry]\n"
                                        "Type=Application\n"
                                        "Name=Tavrine\n"
                                        "Exec=") +
                         exec +
                         QStringLiteral("\n"
                                        "Terminal=false\n"
                                        "X-GNOME-Autostart-enabled=true\n");
    // QSaveFile writes to a temporary file and replaces the entry only on commit, so a failed
    // write leaves any earlier file as it was.
    out.write(text.toUtf8());
    if (!out.commit()) {
        tav::Log::line(QStringLiteral("login item not written: ") + out.errorString());
        return false;
    }
    return true;
}

bool LoginItem::disable()
{
    QFile f(path());
    if (!f.exists()) return true;
    if (!f.remove()) {
        tav::Log::line(QStringLiteral("login item not removed: ") + f.errorString());
        return false;
    }
    return true;
}
