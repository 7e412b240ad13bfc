#pragma once

#include "export/core/ExportOptions.h"
#include "export/core/ExportReport.h"
#include "platform/Moment.h"

#include <QByteArray>
#include <QDialog>
#include <QImage>
#include <QList>
#include <QUuid>
#include <functional>
#include <optional>

class AppLanguage;
class Defaults;
class ExportForm;
class ExportPreview;
class FileDialogs;
class Opener;
class QLineEdit;
class QMenu;
class QPushButton;
class Store;
class TextLine;

// The export sheet: the options of one export in a form on the left, what the export writes on
// the right (the first PDF page, the CSV text, or a message when the period has no records),
// and in the footer the templates, the total, "Отмена" and "Экспорт…". Every change of the
// options rebuilds the report at once and is remembered as the last options; the next sheet and
// the automatic report start from them. The report is also rebuilt when the entries, projects or
// expenses change, or the extras and names it reads.
class ExportSheet : public QDialog {
    Q_OBJECT
public:
    struct Deps {
        Store& store;
        Defaults& settings;
        const AppLanguage& language;
        // The save and open dialogs and the alerts.
        FileDialogs& files;
        // Opens a written PDF in the desktop's reader.
        Opener& opener;
        // Makes the PDF (the export's own by default; tests hand in one that fails).
        std::function<std::optional<QByteArray>(const ExportReport&)> renderPdf = {};
    };

    // Seeded from the last options, narrowed to the project of the entries it was opened from
    // and to the period of the report it was opened from.
    ExportSheet(Deps deps, const std::optional<QUuid>& projectID,
                const std::optional<Interval>& interval, QWidget* parent = nullptr);

    // Presents the sheet window-modally over `window` without blocking; it deletes itself when
    // closed.
    static ExportSheet* present(Deps deps, const std::optional<QUuid>& projectID,
                                const std::optional<Interval>& interval, QWidget* window);

    const ExportOptions& options() const { return m_options; }
    // What every control does: the options change, are remembered and the report is rebuilt.
    // The same options change nothing.
    void setOptions(const ExportOptions& options);
    const QList<ExportTemplate>& templates() const { return m_templates; }
    // Client reports are on / rates are on, as the settings say now.
    bool pdfOn() const { return m_pdfOn; }
    bool ratesOn() const { return m_ratesOn; }
    // The sheet writes a PDF: client reports are on and the options ask for one.
    bool isPDF() const;
    // The report the preview, the total and the export show.
    const ExportReport& report() const { return *m_report; }
    // Raised by one whenever the logo is set or removed.
    int logoVersion() const { return m_logoVersion; }

    // What the buttons do.
    // "Экспорт…": asks where, writes the file, opens a PDF in the reader and closes.
    void exportReport();
    // "Сохранить как шаблон…": the name prompt, with an empty name.
    void askTemplateName();
    // The prompt's "Сохранить": the options under the trimmed name, replacing a template of
    // exactly that name. An empty name saves nothing.
    void saveTemplate(const QString& name);
    void applyTemplate(const QUuid& id);
    void deleteTemplate(const QUuid& id);
    // The logo row's "Выбрать…" and "Убрать".
    void chooseLogo();
    void removeLogo();

    ExportForm* form() const { return m_form; }
    ExportPreview* preview() const { return m_preview; }
    QPushButton* templatesButton() const { return m_templatesButton; }
    QMenu* templatesMenu() const { return m_templatesMenu; }
    TextLine* totalLine() const { return m_total; }
    QPushButton* cancelButton() const { return m_cancel; }
    QPushButton* exportButton() const { return m_export; }
    // The name prompt while it is open, else null.
    QDialog* templatePrompt() const;
    QLineEdit* templateNameField() const { return m_promptField; }

    static constexpr int sheetWidth = 860;
    static constexpr int sheetHeight = 640;

private:
    QWidget* buildFooter();
    void buildPrompt();
    void rebuild();
    void refreshTemplatesMenu();
    void readLogo();
    void storeTemplates(const QList<ExportTemplate>& templates);
    // A file the user chose could not be written (or made): the alert, the sheet stays.
    void cannotSave(const QString& reason);

    Deps m_deps;
    ExportOptions m_options;
    QList<ExportTemplate> m_templates;
    bool m_pdfOn = false;
    bool m_ratesOn = false;
    int m_logoVersion = 0;
    // The stored logo, read again at every change of it, and why a logo file that is there is
    // not used (empty when it is, or when there is none).
    QImage m_logo;
    QString m_logoProblem;
    std::optional<ExportReport> m_report;

    ExportForm* m_form;
    ExportPreview* m_preview;
    QPushButton* m_templatesButton = nullptr;
    QMenu* m_templatesMenu = nullptr;
    TextLine* m_total = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_export = nullptr;
    QDialog* m_prompt = nullptr;
    QLineEdit* m_promptField = nullptr;
};
