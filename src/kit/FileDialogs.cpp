#include "kit/FileDialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QImageReader>
#include <QMessageBox>

namespace {

QWidget* hostOf(QWidget* parent)
{
    if (parent) return parent->window();
    return QApplication::activeWindow();
}

std::optional<QString> chosen(const QString& path)
{
    if (path.isEmpty()) return std::nullopt;
    return path;
}

} // namespace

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

std::optional<std::optional<QString>> FileDialogs::queued(Request request)
{
    m_requests.append(std::move(request));
    if (m_answers.isEmpty()) return std::nullopt;
    return m_answers.takeFirst();
}

std::optional<QString> FileDialogs::saveFile(const QString& suggestedName, Kind kind,
                                             QWidget* parent)
{
    if (auto answer = queued({Request::Dialog::saveFile, suggestedName, kind})) return *answer;
    QFileDialog dialog(hostOf(parent));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(filter(kind));
    dialog.setDefaultSuffix(suffix(kind));
    dialog.selectFile(suggestedName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return chosen(dialog.selectedFiles().first());
}

std::optional<QString> FileDialogs::chooseFolder(QWidget* parent)
{
    if (auto answer = queued({Request::Dialog::chooseFolder, QString(), std::nullopt}))
        return *answer;
    return chosen(QFileDialog::getExistingDirectory(hostOf(parent), QString(), QString(),
                                                    QFileDialog::ShowDirsOnly));
}

std::optional<QString> FileDialogs::openImage(QWidget* parent)
{
    if (auto answer = queued({Request::Dialog::openImage, QString(), std::nullopt})) return *answer;
    QStringList patterns;
    for (const QByteArray& format : QImageReader::supportedImageFormats())
        patterns.append(QStringLiteral("*.") + QString::fromLatin1(format));
    // The patterns alone: the dialog needs no name for the one filter it offers.
    const QString filter = patterns.join(QLatin1Char(' '));
    return chosen(QFileDialog::getOpenFileName(hostOf(parent), QString(), QString(), filter));
}

void FileDialogs::alert(const QString& message, const QString& informative, QWidget* parent)
{
    if (m_alertSink) {
        m_alertSink(message, informative);
        return;
    }
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Tavrine"), message, QMessageBox::Ok,
                    hostOf(parent));
    if (!informative.isEmpty()) box.setInformativeText(informative);
    box.exec();
}

void FileDialogs::answerNext(std::optional<QString> answer)
{
    m_answers.append(std::move(answer));
}

void FileDialogs::catchAlerts(std::function<void(const QString&, const QString&)> sink)
{
    m_alertSink = std::move(sink);
}
