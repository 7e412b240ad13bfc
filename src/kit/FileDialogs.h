#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class QWidget;

// The file dialogs and the file alert of the program's sheets: saving a file of a kind under a
// proposed name, choosing a folder, opening an image, and telling the user that a file could
// not be written or opened. The application makes one and hands it to the views that save or open
// files.
//
// Each dialog opens in the folder of the last choice made through it (a chosen folder, or the
// folder of a chosen file) while that folder exists, and otherwise in the user's home folder.
//
// Tests queue the answers the next dialogs give (a path, or none for a cancel) and catch the
// alerts, so that nothing waits for a person under the offscreen platform.
class FileDialogs {
public:
    enum class Kind { png, pdf, csv };

    // What a dialog was asked, in order (tests read it).
    struct Request {
        enum class Dialog { saveFile, chooseFolder, openImage };
        Dialog dialog;
        QString suggestedName; // saveFile only
        std::optional<Kind> kind;
        QString folder; // where the dialog opens
    };

    // The path the user chose, or none when the dialog was cancelled. The dialogs are modal
    // over `parent`'s window (the active window when none is given).
    std::optional<QString> saveFile(const QString& suggestedName, Kind kind,
                                    QWidget* parent = nullptr);
    std::optional<QString> chooseFolder(QWidget* parent = nullptr);
    std::optional<QString> openImage(QWidget* parent = nullptr);

    // A warning with a message and, when not empty, an informative text, over `parent`'s window
    // (the active window when none is given) until answered. It is shown without a loop of its
    // own: the click that raised it ends at once.
    void alert(const QString& message, const QString& informative, QWidget* parent = nullptr);
    // The same warning without waiting for its answer: it stays until dismissed while the work
    // that raised it goes on, and no loop of its own runs inside that work.
    void tell(const QString& message, const QString& informative);

    // ---- Tests.
    // The next dialog answers `answer` at once instead of showing itself; answers are used in the
    // order they were queued.
    void answerNext(std::optional<QString> answer);
    // Alerts go to `sink` instead of a message box.
    void catchAlerts(std::function<void(const QString& message, const QString& informative)> sink);
    const QList<Request>& requests() const { return m_requests; }

    // The file dialog's filter of a kind ("PNG (*.png)") and its suffix ("png").
    static QString filter(Kind kind);
    static QString suffix(Kind kind);

private:
    // The queued answer for a request, if there is one.
    std::optional<std::optional<QString>> queued(Request request);
    // The folder the next dialog opens in.
    QString startFolder() const;
    // Remembers the folder of a choice; passes the choice on.
    std::optional<QString> remember(const std::optional<QString>& path, bool isFolder);

    QString m_lastFolder;
    QList<std::optional<QString>> m_answers;
    QList<Request> m_requests;
    std::function<void(const QString&, const QString&)> m_alertSink;
};
