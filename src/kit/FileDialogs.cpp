/*
 * Runs the save, folder and open-image dialogs and the warning boxes, or answers them from a queue
 * and a sink that tests set. Each dialog first works out its start folder, then passes its request
 * through queued, which records it and returns a waiting answer if there is one. A real dialog is
 * shown only when no answer waits. Either way the result goes through remember, which keeps the
 * folder of a choice for the next dialog. An empty path from a real dialog becomes none through
 * chosen.
 */
#include "kit/FileDialogs.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QImageReader>
#include <QMessageBox>

namespace {

// Dialogs sit over the top-level window of parent, not over parent itself. With no parent the
// active window is used, which is null when no window is active.
QWidget* hostOf(QWidget* parent)
{
    if (parent) return parent->window();
    return QApplication::activeWindow();
}

// Qt's file dialogs return an empty string on cancel; turning it into none gives callers a single
// form of cancel.
std::optional<QString> chosen(const QString& path)
{
    if (path.isEmpty()) return std::nullopt;
    return path;
}

} // namespace

// A kind outside the switch falls through to an empty string.
QString FileDialogs::filter(Kind kind)
{
    switch (kind) {
    case Kind::png:
        return QStringLiteral("PNG (*.png)");
    case Kind::pdf:
        return QStringLiteral("PDF (*.pdf)");
    case Kind::csv:
        return QStringLiteral("CSV (*.csv)");
    }
    return {};
}

QString FileDialogs::suffix(Kind kind)
{
    switch (kind) {
    case Kind::png:
        return QStringLiteral("png");
    case Kind::pdf:
        return QStringLiteral("pdf");
    case Kind::csv:
        return QStringLiteral("csv");
    }
    return {};
}

// An outer none means no answer is queued, so the caller shows a real dialog. Otherwise the inner
// value is the answer, itself none for a queued cancel. The request is recorded in both cases, so
// requests() also lists dialogs that were really shown.
std::optional<std::optional<QString>> FileDialogs::queued(Request request)
{
    m_requests.append(std::move(request));
    if (m_answers.isEmpty()) return std::nullopt;
    return m_answers.takeFirst();
}

// Until a choice is made, and after the last chosen folder has gone, dialogs open in the home
// folder.
QString FileDialogs::startFolder() const
{
    if (!m_lastFolder.isEmpty() && QFileInfo(m_lastFolder).isDir()) return m_lastFolder;
    return QDir::homePath();
}

// For a file the folder is its absolute directory, e.g. /tmp/a/b.png gives /tmp/a. A cancel leaves
// the last folder as it was.
std::optional<QString> FileDialogs::remember(const std::optional<QString>& path, bool isFolder)
{
    if (path) m_lastFolder = isFolder ? *path : QFileInfo(*path).absolutePath();
    return path;
}

std::optional<QString> FileDialogs::saveFile(const QString& suggestedName, Kind kind,
                                             QWidget* parent)
{
    // The folder is worked out before queued, so the recorded request shows where a real dialog
    // would have opened.
    const QString folder = startFolder();
    if (auto answer = queued({Request::Dialog::saveFile, suggestedName, kind, folder}))
        return remember(*answer, false);
    QFileDialog dialog(hostOf(parent), QString(), folder);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(filter(kind));
    dialog.setDefaultSuffix(suffix(kind));
    // Selecting the full path puts the suggested name in the name field inside the start folder.
    // The default suffix adds png, pdf or csv when the user types a name without one.
    dialog.selectFile(QDir(folder).filePath(suggestedName));
    // Rejecting, or accepting with no file, counts as a cancel and leaves the last folder
    // unchanged.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return remember(chosen(dialog.selectedFiles().first()), false);
}

std::optional<QString> FileDialogs::chooseFolder(QWidget* parent)
{
    const QString folder = startFolder();
    if (auto answer = queued({Request::Dialog::chooseFolder, QString(), std::nullopt, folder}))
        return remember(*answer, true);
    // The folder itself is remembered, so the next dialog opens inside it rather than in its
    // parent.
    return remember(chosen(QFileDialog::getExistingDirectory(hostOf(parent), QString(), folder,
                                                             QFileDialog::ShowDirsOnly)),
                    true);
}

std::optional<QString> FileDialogs::openImage(QWidget* parent)
{
    const QString folder = startFolder();
    if (auto answer = queued({Request::Dialog::openImage, QString(), std::nullopt, folder}))
        return remember(*answer, false);
    QStringList patterns;
    // One pattern per format the image reader supports, e.g. png and jpg give *.png *.jpg.
    for (const QByteArray& format : QImageReader::supportedImageFormats())
        patterns.append(QStringLiteral("*.") + QString::fromLatin1(format));
    // The patterns alone: the dialog needs no name for the one filter it offers.
    const QString filter = patterns.join(QLatin1Char(' '));
    return remember(chosen(QFileDialog::getOpenFileName(hostOf(parent), QString(), folder, filter)),
                    false);
}

void FileDialogs::alert(const QString& message, const QString& informative, QWidget* parent)
{
    // With a sink set, both alert and tell hand it the two texts and show nothing.
    if (m_alertSink) {
        m_alertSink(message, informative);
        return;
    }
    // Over its window until answered, without a loop of its own inside the click that raised it.
    auto* box = new QMessageBox(QMessageBox::Warning, QStringLiteral("Tavrine"), message,
                                QMessageBox::Ok, hostOf(parent));
    if (!informative.isEmpty()) box->setInformativeText(informative);
    // The box is deleted when it closes, since nothing here keeps the pointer after open returns.
    box->setAttribute(Qt::WA_DeleteOnClose);
    // open shows the box window-modal and returns at once, unlike exec.
    box->open();
}

void FileDialogs::tell(const QString& message, const QString& informative)
{
    if (m_alertSink) {
        m_alertSink(message, informative);
        return;
    }
    // With no parent the box is a window of its own; made non-modal, it lets the work that raised
    // it carry on.
    auto* box =
        new QMessageBox(QMessageBox::Warning, QStringLiteral("Tavrine"), message, QMessageBox::Ok);
    if (!informative.isEmpty()) box->setInformativeText(informative);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::NonModal);
    box->show();
}

void FileDialogs::answerNext(std::optional<QString> answer)
{
    // Answers are kept in the order given; each dialog call takes the first one.
    m_answers.append(std::move(answer));
}

void FileDialogs::catchAlerts(std::function<void(const QString&, const QString&)> sink)
{
    m_alertSink = std::move(sink);
}
