/*
 * Shows a dialog that holds one ExportOptions value and builds an ExportReport from the store each
 * time the options, the store's entries, projects or expenses, the settings it reads, or the
 * language change. Each build pushes the result into the form (as an ExportForm::View), the
 * preview and the footer total. Form edits come back through setOptions, which saves them as the
 * last options before rebuilding. Templates live in m_templates, and every change is also written
 * to the settings and rebuilds the menu. Logo changes bump m_logoVersion, reread the stored image
 * and rebuild; exportReport writes the chosen file and closes the sheet.
 */
#include "export/ExportSheet.h"

#include "export/ExportForm.h"
#include "export/ExportPreview.h"
#include "export/core/ExportLogo.h"
#include "export/core/ExportPDF.h"
#include "export/core/ExportSheetRules.h"
#include "export/core/ExportStorage.h"
#include "kit/FileDialogs.h"
#include "kit/Opener.h"
#include "kit/TavrineSheet.h"
#include "kit/TextLine.h"
#include "model/Extra.h"
#include "platform/Defaults.h"
#include "platform/Files.h"
#include "platform/Language.h"
#include "platform/Settings.h"
#include "store/Store.h"

#include <QDir>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// A hairline between the sheet's parts: 1 point of the primary colour at 0.1.
class Divider : public QWidget {
public:
    // Only the thin side is fixed: 1 pixel wide for a vertical line, 1 high for a horizontal one,
    // so the layout stretches the other side.
    explicit Divider(Qt::Orientation orientation)
    {
        if (orientation == Qt::Vertical)
            setFixedWidth(1);
        else
            setFixedHeight(1);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter(this).fillRect(rect(), Theme::color(Role::Primary, this, 0.1));
    }
};

// The settings whose change the report or the form shows.
bool readByTheSheet(const QString& key)
{
    // Compares the changed key with each setting the report or form reads; any other key is
    // ignored, so unrelated settings never trigger a rebuild.
    return Settings::extra[Extra::clientReport].is(key) || Settings::extra[Extra::rates].is(key) ||
           Settings::ratesExpenses.is(key) || Settings::ratesCurrency.is(key) ||
           Settings::clientReportName.is(key);
}

// Why a picture is not the logo, as the user reads it: the kind of file, or the system's reason.
QString logoProblemText(ExportLogo::Problem problem, const QString& reason)
{
    // Named problems get fixed wording; failed falls out of the switch and shows the reason the
    // system gave.
    switch (problem) {
    case ExportLogo::Problem::notAFile:
        return L("Это не обычный файл.");
    case ExportLogo::Problem::tooLarge:
        // Shifting the byte limit right by 20 gives whole mebibytes, rounded down: 3,500,000 bytes
        // would read as 3.
        return formatL("Файл больше %@ МБ.", {QString::number(ExportLogo::kLargestFile >> 20)});
    case ExportLogo::Problem::notAnImage:
        return L("В файле нет картинки.");
    case ExportLogo::Problem::failed:
        break;
    }
    return reason;
}

} // namespace

// m_deps is declared before m_options and m_templates, so their initializers can read the settings
// and store already moved into m_deps.
ExportSheet::ExportSheet(Deps deps, const std::optional<QUuid>& projectID,
                         const std::optional<Interval>& interval, QWidget* parent)
    : QDialog(parent)
    , m_deps(std::move(deps))
    , m_options(ExportSheetRules::seeded(ExportStorage::lastOptions(m_deps.settings), projectID,
                                         interval, m_deps.store.now()))
    , m_templates(ExportStorage::templates(m_deps.settings))
    , m_form(new ExportForm(m_deps.store, m_deps.language, m_deps.store.clock()))
    , m_preview(new ExportPreview(m_deps.language))
{
    // Loads the logo before the first rebuild so the first PDF preview and the form's logo row
    // already show it.
    readLogo();
    // The default renderer captures the store's file location once, by value, when the sheet is
    // made.
    if (!m_deps.renderPdf)
        m_deps.renderPdf = [file = m_deps.store.fileURL()](const ExportReport& report) {
            return ExportPDF::pdf(report, ExportLogo(file));
        };
    setWindowTitle(L("Экспорт"));
    setFixedSize(sheetWidth, sheetHeight);

    auto* columns = new QHBoxLayout;
    columns->setContentsMargins(0, 0, 0, 0);
    columns->setSpacing(0);
    columns->addWidget(m_form);
    columns->addWidget(new Divider(Qt::Vertical));
    // Only the preview takes stretch factor 1, so it gets the width left over by the form.
    columns->addWidget(m_preview, 1);
    auto* frame = new QVBoxLayout(this);
    frame->setContentsMargins(0, 0, 0, 0);
    frame->setSpacing(0);
    frame->addLayout(columns, 1);
    frame->addWidget(new Divider(Qt::Horizontal));
    frame->addWidget(buildFooter());
    // The footer must exist before the menu refresh and the first rebuild below, which fill
    // m_templatesMenu, m_total and m_export.
    buildPrompt();

    connect(m_form, &ExportForm::edited, this, &ExportSheet::setOptions);
    connect(m_form, &ExportForm::authorEdited, this, [this](const QString& name) {
        Settings::set(m_deps.settings, Settings::clientReportName, name);
    });
    connect(m_form, &ExportForm::chooseLogoClicked, this, &ExportSheet::chooseLogo);
    connect(m_form, &ExportForm::removeLogoClicked, this, &ExportSheet::removeLogo);
    // Other store changes leave the report as it is.
    connect(&m_deps.store, &Store::changed, this, [this](Store::Fields fields) {
        if (fields & (Store::Field::entries | Store::Field::projects | Store::Field::expenses))
            rebuild();
    });
    connect(&m_deps.settings, &Defaults::changed, this, [this](const QString& key) {
        if (readByTheSheet(key)) rebuild();
    });
    connect(&m_deps.language, &AppLanguage::changed, this, &ExportSheet::rebuild);
    // The menu starts empty and is filled here from the templates read in the initializer list.
    refreshTemplatesMenu();
    rebuild();
}

ExportSheet* ExportSheet::present(Deps deps, const std::optional<QUuid>& projectID,
                                  const std::optional<Interval>& interval, QWidget* window)
{
    auto* sheet = new ExportSheet(std::move(deps), projectID, interval, window);
    // The sheet deletes itself once closed, so the returned pointer is only usable until then.
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->setWindowModality(Qt::WindowModal);
    // open() returns at once; exec() would block the caller until the sheet closed.
    sheet->open();
    return sheet;
}

QWidget* ExportSheet::buildFooter()
{
    auto* footer = new QWidget;
    auto* row = new QHBoxLayout(footer);
    row->setContentsMargins(14, 14, 14, 14);
    row->setSpacing(10);
    m_templatesButton = new QPushButton(L("Шаблоны"));
    m_templatesMenu = new QMenu(m_templatesButton);
    m_templatesButton->setMenu(m_templatesMenu);
    m_templatesButton->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_total = new TextLine;
    m_total->setTint(Tint::of(Role::Secondary));
    m_total->setElide(false);
    m_cancel = new QPushButton(L("Отмена"));
    m_export = new QPushButton(L("Экспорт…"));
    row->addWidget(m_templatesButton, 0, Qt::AlignVCenter);
    row->addWidget(m_total, 0, Qt::AlignVCenter);
    row->addStretch(1);
    row->addWidget(m_cancel, 0, Qt::AlignVCenter);
    row->addWidget(m_export, 0, Qt::AlignVCenter);

    // Return exports wherever the focus is (a field of the form too), Escape cancels (the
    // dialog's own reject); no other button of the sheet takes Return.
    for (QPushButton* b : findChildren<QPushButton*>())
        b->setAutoDefault(false);
    for (QPushButton* b : {m_templatesButton, m_cancel, m_export})
        b->setAutoDefault(false);
    // As the default button, Export takes Return from the focused widget, since autoDefault is off
    // on every button.
    m_export->setDefault(true);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_export, &QPushButton::clicked, this, &ExportSheet::exportReport);
    return footer;
}

void ExportSheet::buildPrompt()
{
    // One prompt is built and reused. Its parent is the sheet, so it goes away with the sheet.
    m_prompt = new QDialog(this);
    m_prompt->setWindowTitle(L("Сохранить как шаблон"));
    m_prompt->setWindowModality(Qt::WindowModal);
    m_promptField = new QLineEdit;
    m_promptField->setPlaceholderText(L("Название"));
    auto* cancel = new QPushButton(L("Отмена"));
    auto* save = new QPushButton(L("Сохранить"));
    cancel->setAutoDefault(false);
    save->setAutoDefault(false);
    save->setDefault(true);
    auto* sheet = new TavrineSheet(L("Сохранить как шаблон"), 320, m_promptField, {cancel, save});
    sheet->buttonRow()->insertStretch(0, 1);
    auto* frame = new QVBoxLayout(m_prompt);
    frame->setContentsMargins(0, 0, 0, 0);
    // A fixed-size constraint sizes the prompt to the content's size hint and stops the user from
    // resizing it.
    frame->setSizeConstraint(QLayout::SetFixedSize);
    frame->addWidget(sheet);
    connect(cancel, &QPushButton::clicked, m_prompt, &QDialog::reject);
    connect(save, &QPushButton::clicked, m_prompt, &QDialog::accept);
    // Only an accepted prompt saves. Per the header, savingTemplate trims the name and ignores an
    // empty one.
    connect(m_prompt, &QDialog::accepted, this, [this] { saveTemplate(m_promptField->text()); });
}

QDialog* ExportSheet::templatePrompt() const
{
    // Null both before the prompt is built and while it is hidden.
    return m_prompt && m_prompt->isVisible() ? m_prompt : nullptr;
}

bool ExportSheet::isPDF() const
{
    return ExportSheetRules::isPDF(m_options, m_pdfOn);
}

void ExportSheet::setOptions(const ExportOptions& options)
{
    // Unchanged options neither write the settings nor rebuild.
    if (options == m_options) return;
    m_options = options;
    ExportStorage::setLastOptions(m_deps.settings, m_options);
    rebuild();
}

void ExportSheet::rebuild()
{
    Store& store = m_deps.store;
    const Moment now = store.now();
    // The extras are read again on every rebuild, so switching client reports or rates on or off
    // takes effect without reopening the sheet.
    m_pdfOn = Extra(Extra::clientReport).isOn(m_deps.settings);
    m_ratesOn = Extra(Extra::rates).isOn(m_deps.settings);
    // The report is built from the options as adjusted for whether client reports are on; emplace
    // replaces the previous report.
    m_report.emplace(ExportReport::build(store, ExportSheetRules::working(m_options, m_pdfOn), now,
                                         m_deps.language));
    const ExportReport& report = *m_report;

    // No rows shows the empty message. Otherwise a PDF shows its first page with the current logo,
    // and a CSV shows its text.
    if (report.rows().isEmpty())
        m_preview->showEmpty();
    else if (isPDF())
        m_preview->showPage(ExportPDF::firstPage(report, m_logo));
    else
        m_preview->showCsv(report.csv());

    ExportForm::View view;
    view.options = m_options;
    view.columns = report.columns();
    view.pdfOn = m_pdfOn;
    view.ratesOn = m_ratesOn;
    view.isPDF = isPDF();
    // The && stops the store being asked for expenses while rates are off.
    view.hasExpenses =
        m_ratesOn && !store.expensesIn(m_options.interval(now), m_options.projectIDs).isEmpty();
    view.author = Settings::get(m_deps.settings, Settings::clientReportName);
    view.logo = m_logo;
    view.logoProblem = m_logoProblem;
    m_form->setView(view);

    m_total->setText(ExportSheetRules::total(report));
    // An empty report cannot be exported; exportReport checks this again for direct calls.
    m_export->setEnabled(!report.rows().isEmpty());
}

void ExportSheet::refreshTemplatesMenu()
{
    // The whole menu is rebuilt each time. Each action captures its template's id by value, so it
    // stays valid after m_templates is replaced.
    m_templatesMenu->clear();
    for (const ExportTemplate& t : m_templates) {
        const QUuid id = t.id;
        m_templatesMenu->addAction(t.name, this, [this, id] { applyTemplate(id); });
    }
    // The separator and the delete submenu appear only when at least one template exists.
    if (!m_templates.isEmpty()) m_templatesMenu->addSeparator();
    m_templatesMenu->addAction(L("Сохранить как шаблон…"), this, &ExportSheet::askTemplateName);
    if (m_templates.isEmpty()) return;
    QMenu* remove = m_templatesMenu->addMenu(L("Удалить шаблон"));
    for (const ExportTemplate& t : m_templates) {
        const QUuid id = t.id;
        remove->addAction(t.name, this, [this, id] { deleteTemplate(id); });
    }
}

void ExportSheet::storeTemplates(const QList<ExportTemplate>& templates)
{
    // The settings are written before the menu is rebuilt, so the menu always lists what is
    // stored.
    m_templates = templates;
    ExportStorage::setTemplates(m_deps.settings, m_templates);
    refreshTemplatesMenu();
}

void ExportSheet::askTemplateName()
{
    // Cleared first so the previous name is not shown again; focus is set after open() so the
    // field receives it.
    m_promptField->clear();
    m_prompt->open();
    m_promptField->setFocus();
}

void ExportSheet::saveTemplate(const QString& name)
{
    // No value back means nothing to change, and then neither the settings nor the menu are
    // touched.
    if (const auto next = ExportSheetRules::savingTemplate(m_templates, name, m_options))
        storeTemplates(*next);
}

void ExportSheet::applyTemplate(const QUuid& id)
{
    // Looks the template up by id; an id no longer present does nothing.
    for (const ExportTemplate& t : m_templates) {
        if (t.id != id) continue;
        setOptions(t.options);
        return;
    }
}

void ExportSheet::deleteTemplate(const QUuid& id)
{
    storeTemplates(ExportSheetRules::deletingTemplate(m_templates, id));
}

void ExportSheet::chooseLogo()
{
    // A cancelled dialog returns no path and nothing changes.
    const std::optional<QString> path = m_deps.files.openImage(this);
    if (!path) return;
    const ExportLogo logo(m_deps.store.fileURL());
    QString reason;
    // Preset to failed so that, if set() leaves the problem unset, the alert shows the system's
    // reason.
    ExportLogo::Problem problem = ExportLogo::Problem::failed;
    if (!logo.set(*path, &reason, &problem)) {
        m_deps.files.alert(L("Не удалось добавить картинку"), logoProblemText(problem, reason),
                           this);
        return;
    }
    // The version rises only after a successful set; a failed one changes neither the logo nor the
    // preview.
    ++m_logoVersion;
    readLogo();
    rebuild();
}

void ExportSheet::removeLogo()
{
    // The version rises and the logo is reread whatever remove() did, so the sheet shows the
    // stored state.
    ExportLogo(m_deps.store.fileURL()).remove();
    ++m_logoVersion;
    readLogo();
    rebuild();
}

void ExportSheet::readLogo()
{
    QString reason;
    ExportLogo::Loaded loaded = ExportLogo(m_deps.store.fileURL()).load(&reason);
    m_logo = std::move(loaded.image);
    // The warning is filled only when loading reports a problem; otherwise it is empty.
    m_logoProblem = loaded.problem ? formatL("Логотип не попадёт в PDF. %@",
                                             {logoProblemText(*loaded.problem, reason)})
                                   : QString();
}

void ExportSheet::cannotSave(const QString& reason)
{
    m_deps.files.alert(L("Не удалось сохранить файл"), reason, this);
}

void ExportSheet::exportReport()
{
    // A copy is taken so the name proposed and the bytes written come from the same report, even
    // if m_report is rebuilt meanwhile.
    const ExportReport report = *m_report;
    if (report.rows().isEmpty()) return;
    // The kind is fixed once, so the dialog's file kind and the bytes written agree.
    const bool pdf = isPDF();
    const std::optional<QString> path =
        m_deps.files.saveFile(ExportSheetRules::proposedName(report, pdf),
                              pdf ? FileDialogs::Kind::pdf : FileDialogs::Kind::csv, this);
    if (!path) return;
    QByteArray bytes;
    if (pdf) {
        const std::optional<QByteArray> made = m_deps.renderPdf(report);
        // Said, never dropped without a word: the user asked for a file and would get none.
        if (!made) {
            // The renderer gives no reason, so the alert has an empty detail text.
            cannotSave(QString());
            return;
        }
        bytes = *made;
    } else {
        bytes = report.csv().toUtf8();
    }
    tav::Files::AtomicFile file(*path);
    file.append(bytes);
    QString reason;
    // A failed commit keeps the sheet open with the alert, so the user can pick another place.
    if (!file.commit(&reason)) {
        cannotSave(reason);
        return;
    }
    // The file is written either way; without a viewer the user is told where it is: at once,
    // or when the desktop's opener found none after all, once the sheet has gone.
    if (pdf) {
        FileDialogs& files = m_deps.files;
        // Captures the FileDialogs object and the native path, not the sheet, because the opener
        // may call this after the sheet is gone.
        const auto tellWhere = [&files, where = QDir::toNativeSeparators(*path)] {
            files.tell(L("Файл сохранён, но открыть его не удалось"), where);
        };
        // False from open() means no viewer was found at once, so the user is told straight away.
        if (!m_deps.opener.open(*path, tellWhere)) tellWhere();
    }
    // Closing here also deletes a sheet shown through present().
    accept();
}
