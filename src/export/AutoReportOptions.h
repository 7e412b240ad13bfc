#pragma once

#include "kit/Theme.h"

#include <QWidget>

class AppLanguage;
class Defaults;
class FileDialogs;
class QComboBox;
class QPushButton;
class TextLine;

// A line of text that, short of room, leaves out the middle of the text (a file name keeps its
// beginning and its extension).
class MiddleElidedLine : public QWidget {
    Q_OBJECT
public:
    explicit MiddleElidedLine(QWidget* parent = nullptr);
    void setText(const QString& text);
    const QString& text() const { return m_text; }
    void setTint(Role role);
    QString shownText() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QString m_text;
    Role m_role = Role::Primary;
};

// The automatic report's block on the settings page: how often ("Каждую неделю", "Каждый
// месяц"), the folder (its name, and "Выбрать…" or "Изменить…") and a status line: the last file
// written, or that no reports are saved while no folder is chosen. It writes its settings at
// once and follows them when the automatic report (or anything else) writes them.
class AutoReportOptions : public QWidget {
    Q_OBJECT
public:
    AutoReportOptions(Defaults& settings, const AppLanguage& language, FileDialogs& files,
                      QWidget* parent = nullptr);

    // What the folder button does: a folder chosen in the dialog is stored as an absolute path;
    // a cancel changes nothing. No report is written here: the next run writes it.
    void pick();

    QComboBox* periodPicker() const { return m_period; }
    // The folder's name; hidden while no folder is set.
    MiddleElidedLine* folderName() const { return m_folder; }
    QPushButton* folderButton() const { return m_button; }
    // The status line; hidden while it has nothing to say.
    MiddleElidedLine* status() const { return m_status; }

private:
    void refresh();

    Defaults& m_settings;
    FileDialogs& m_files;
    QComboBox* m_period;
    MiddleElidedLine* m_folder;
    QPushButton* m_button;
    MiddleElidedLine* m_status;
};
