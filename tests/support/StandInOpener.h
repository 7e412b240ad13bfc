#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// A stand-in for the desktop's opener: an `xdg-open` script in a temporary folder, put first on
// PATH while this object lives (PATH is put back afterwards). Each run writes the argument it was
// given to a file and ends with `status`: at once, or when `held`, only once the test lets it go
// (release()), as a browser that stays in the foreground does.
class StandInOpener {
public:
    explicit StandInOpener(int status, bool held = false)
        : m_hadPath(qEnvironmentVariableIsSet("PATH"))
        , m_path(qgetenv("PATH"))
    {
        const QByteArray dir = QFile::encodeName(m_dir.path());
        QByteArray script = "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" + dir + "/calls'\n";
        if (held)
            // Gone with its folder too, so that no run outlives the test.
            script += "while [ ! -e '" + dir + "/release' ] && [ -d '" + dir +
                      "' ]; do sleep 0.02; done\n";
        script += "exit " + QByteArray::number(status) + '\n';
        QFile file(m_dir.filePath(QStringLiteral("xdg-open")));
        m_ready = file.open(QIODevice::WriteOnly) && file.write(script) == script.size();
        file.close();
        m_ready =
            m_ready && file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("PATH", m_path.isEmpty() ? dir : dir + ':' + m_path);
    }
    ~StandInOpener()
    {
        release();
        if (m_hadPath)
            qputenv("PATH", m_path);
        else
            qunsetenv("PATH");
    }
    StandInOpener(const StandInOpener&) = delete;
    StandInOpener& operator=(const StandInOpener&) = delete;

    // The script is in place.
    bool ready() const { return m_ready; }
    // What each run was given, in order.
    QStringList calls() const
    {
        QFile file(m_dir.filePath(QStringLiteral("calls")));
        if (!file.open(QIODevice::ReadOnly)) return {};
        QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
        lines.removeAll(QString());
        return lines;
    }
    // Lets held runs end.
    void release()
    {
        QFile file(m_dir.filePath(QStringLiteral("release")));
        if (!file.exists() && file.open(QIODevice::WriteOnly)) file.close();
    }

private:
    QTemporaryDir m_dir;
    bool m_hadPath;
    QByteArray m_path;
    bool m_ready = false;
};
