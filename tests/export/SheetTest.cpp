// The export sheet: how it is seeded and what it remembers, the preview in its three states,
// the live settings and store, the templates, the logo, and the export with its failures.
#include "export/ExportForm.h"
#include "export/ExportPreview.h"
#include "export/core/ExportLogo.h"
#include "export/core/ExportPDF.h"
#include "kit/TavrineSegments.h"
#include "kit/TextLine.h"
#include "platform/Files.h"

#include "SheetStore.h"
#include "support/StandInOpener.h"
#include "support/Text.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <sys/stat.h>

namespace {

QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QStringList titles(const QList<QAction*>& actions)
{
    QStringList out;
    for (const QAction* a : actions)
        out << (a->isSeparator() ? QStringLiteral("—") : a->text());
    return out;
}

class SheetTest : public ::testing::Test {
protected:
    SheetTest() { week = s.fillWeek(); }

    void choose(QComboBox* box, const QString& data)
    {
        const int i = box->findData(data);
        ASSERT_GE(i, 0) << data.toStdString();
        box->setCurrentIndex(i);
        emit box->activated(i);
    }

    SheetStore s;
    SheetStore::Week week;
    QTemporaryDir out;
};

TEST_F(SheetTest, OpenedFromAReportItTakesTheWholeDaysOfItsPeriodAndStoresNothingYet)
{
    ExportOptions stored(s.clock.now());
    stored.grouping = ExportGrouping::task;
    s.setLast(stored);
    const Interval span{SheetStore::at(2025, 3, 24), SheetStore::at(2025, 3, 31)};
    auto sheet = s.sheet(std::nullopt, span);
    EXPECT_EQ(sheet->options().preset, ExportPreset::custom);
    EXPECT_EQ(sheet->options().customStart, SheetStore::at(2025, 3, 24));
    EXPECT_EQ(sheet->options().customEnd, SheetStore::at(2025, 3, 30, 23, 59) + 59);
    EXPECT_EQ(sheet->options().grouping, ExportGrouping::task);
    EXPECT_EQ(s.last(), stored);

    // The first edit stores the whole options, the narrowing with them.
    choose(sheet->form()->groupingPicker(), QStringLiteral("project"));
    EXPECT_EQ(sheet->options().grouping, ExportGrouping::project);
    EXPECT_EQ(s.last(), sheet->options());
    EXPECT_EQ(s.last()->preset, ExportPreset::custom);

    // Cancelled: what was changed stays stored, and the next opening starts from it, with its
    // own narrowing in place of the earlier one.
    sheet->cancelButton()->click();
    EXPECT_EQ(sheet->result(), QDialog::Rejected);
    auto next = s.sheet(week.design.id);
    EXPECT_EQ(next->options().grouping, ExportGrouping::project);
    EXPECT_EQ(next->options().preset, ExportPreset::custom);
    EXPECT_EQ(next->options().projectIDs, QSet<QUuid>{week.design.id});
    EXPECT_FALSE(next->options().includeNoProject);
}

TEST_F(SheetTest, WithoutClientReportsItBuildsPreviewsAndWritesCsvAndKeepsTheStoredFormat)
{
    ExportOptions stored(s.clock.now());
    ASSERT_EQ(stored.format, ExportFormat::pdf);
    s.setLast(stored);
    auto sheet = s.sheet();
    EXPECT_FALSE(sheet->isPDF());
    EXPECT_EQ(sheet->report().options().format, ExportFormat::csv);
    EXPECT_EQ(sheet->options().format, ExportFormat::pdf);
    EXPECT_EQ(sheet->preview()->state(), ExportPreview::State::csv);
    QString csv = sheet->report().csv();
    csv.remove(QChar(0xFEFF));
    // The text as shown: the document keeps its lines as paragraphs, and its no-break spaces.
    EXPECT_EQ(sheet->preview()->csvView()->document()->toRawText().replace(
                  QChar::ParagraphSeparator, QLatin1Char('\n')),
              csv);

    const QString path = out.filePath(QStringLiteral("march.csv"));
    s.files.answerNext(path);
    sheet->exportButton()->click();
    ASSERT_EQ(s.files.requests().size(), 1);
    EXPECT_EQ(s.files.requests()[0].kind, FileDialogs::Kind::csv);
    EXPECT_EQ(s.files.requests()[0].suggestedName, ru("Отчёт о работе Март 2025\u202fг..csv"));
    EXPECT_EQ(readFile(path), sheet->report().csv().toUtf8());
    EXPECT_TRUE(s.opener.opened().isEmpty());
    EXPECT_EQ(sheet->result(), QDialog::Accepted);
    EXPECT_EQ(s.last()->format, ExportFormat::pdf);
}

TEST_F(SheetTest, APdfIsWrittenThenOpenedAndTheSheetCloses)
{
    s.setExtra(Extra::clientReport, true);
    auto sheet = s.sheet();
    ASSERT_TRUE(sheet->isPDF());
    ASSERT_EQ(sheet->preview()->state(), ExportPreview::State::pdf);
    const std::optional<ExportPage>& page = sheet->preview()->pageView()->page();
    ASSERT_TRUE(page);
    EXPECT_TRUE(page->isFirst);
    EXPECT_EQ(page->rows.size(), sheet->report().rows().size());

    const QString path = out.filePath(QStringLiteral("march.pdf"));
    s.files.answerNext(path);
    sheet->exportReport();
    EXPECT_EQ(s.files.requests().value(0).kind, FileDialogs::Kind::pdf);
    EXPECT_TRUE(readFile(path).startsWith("%PDF-"));
    EXPECT_EQ(s.opener.opened(), QStringList{path});
    EXPECT_EQ(sheet->result(), QDialog::Accepted);
}

// Without a viewer for PDF files the file is still written and the sheet closes, but the user
// is told where the file is rather than left waiting for a window that never comes.
TEST_F(SheetTest, APdfNoViewerOpensIsSaidWithItsPath)
{
    s.setExtra(Extra::clientReport, true);
    s.opener.catchOpens([](const QString&) { return false; });
    auto sheet = s.sheet();
    const QString path = out.filePath(QStringLiteral("march.pdf"));
    s.files.answerNext(path);
    sheet->exportReport();
    EXPECT_TRUE(readFile(path).startsWith("%PDF-"));
    EXPECT_EQ(s.opener.opened(), QStringList{path});
    ASSERT_EQ(s.alerts.size(), 1);
    EXPECT_EQ(s.alerts[0].first, ru("Файл сохранён, но открыть его не удалось"));
    EXPECT_EQ(s.alerts[0].second, QDir::toNativeSeparators(path));
    EXPECT_EQ(sheet->result(), QDialog::Accepted);
}

// With xdg-open there but no viewer for it to start (it ends with 3), the written file is said
// with its path once the helper has ended: after the sheet has closed and gone, and once.
TEST_F(SheetTest, APdfTheDesktopCannotOpenIsSaidWhenItsOpenerHasEnded)
{
    StandInOpener standIn(3);
    ASSERT_TRUE(standIn.ready());
    s.opener.catchOpens({});
    s.opener.takeDesktopOpens();
    s.setExtra(Extra::clientReport, true);
    auto sheet = s.sheet();
    const QString path = out.filePath(QStringLiteral("march.pdf"));
    s.files.answerNext(path);
    sheet->exportReport();
    EXPECT_TRUE(readFile(path).startsWith("%PDF-"));
    EXPECT_EQ(sheet->result(), QDialog::Accepted);
    EXPECT_TRUE(s.alerts.isEmpty());
    sheet.reset();

    ASSERT_TRUE(QTest::qWaitFor([this] { return !s.alerts.isEmpty(); }, 20000));
    ASSERT_EQ(s.alerts.size(), 1);
    EXPECT_EQ(s.alerts[0].first, ru("Файл сохранён, но открыть его не удалось"));
    EXPECT_EQ(s.alerts[0].second, QDir::toNativeSeparators(path));
    EXPECT_EQ(standIn.calls(), QStringList{path});
    ASSERT_TRUE(QTest::qWaitFor([this] { return s.opener.running() == 0; }, 20000));
    QCoreApplication::processEvents();
    EXPECT_EQ(s.alerts.size(), 1);
}

TEST_F(SheetTest, ACancelledDialogWritesNothingAndTheSheetStays)
{
    s.files.answerNext(std::nullopt);
    auto sheet = s.sheet();
    sheet->show();
    sheet->exportReport();
    EXPECT_EQ(s.files.requests().size(), 1);
    EXPECT_TRUE(QDir(out.path()).isEmpty());
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_TRUE(s.alerts.isEmpty());
}

// A file that cannot be written, and a PDF that cannot be made, are said in an alert: the user
// asked for a file and would otherwise get none without a word. The sheet stays as it was.
TEST_F(SheetTest, AFileThatCannotBeWrittenOrMadeIsSaidAndTheSheetStays)
{
    s.setExtra(Extra::clientReport, true);
    ExportSheet::Deps deps = s.deps();
    int made = 0;
    deps.renderPdf = [&made](const ExportReport&) -> std::optional<QByteArray> {
        ++made;
        return std::nullopt;
    };
    ExportSheet sheet(deps, std::nullopt, std::nullopt);
    sheet.show();
    const ExportOptions before = sheet.options();

    s.files.answerNext(out.filePath(QStringLiteral("made.pdf")));
    sheet.exportReport();
    EXPECT_EQ(made, 1);
    ASSERT_EQ(s.alerts.size(), 1);
    EXPECT_EQ(s.alerts[0].first, ru("Не удалось сохранить файл"));
    EXPECT_FALSE(QFile::exists(out.filePath(QStringLiteral("made.pdf"))));

    choose(sheet.form()->periodPicker(), QStringLiteral("lastMonth"));
    choose(sheet.form()->periodPicker(), QStringLiteral("month"));
    s.setExtra(Extra::clientReport, false);
    s.files.answerNext(out.filePath(QStringLiteral("no/such/folder/march.csv")));
    sheet.exportReport();
    ASSERT_EQ(s.alerts.size(), 2);
    EXPECT_EQ(s.alerts[1].first, ru("Не удалось сохранить файл"));
    EXPECT_FALSE(s.alerts[1].second.isEmpty());
    EXPECT_TRUE(sheet.isVisible());
    EXPECT_EQ(sheet.options(), before);
    EXPECT_TRUE(s.opener.opened().isEmpty());
}

TEST_F(SheetTest, APeriodWithoutRecordsShowsTheMessageAnEmptyTotalAndNoExport)
{
    auto sheet = s.sheet();
    EXPECT_EQ(sheet->totalLine()->text(), ru("Итого: 18\u00a0ч 55\u00a0мин"));
    EXPECT_TRUE(sheet->exportButton()->isEnabled());
    choose(sheet->form()->periodPicker(), QStringLiteral("lastMonth"));
    EXPECT_EQ(sheet->preview()->state(), ExportPreview::State::empty);
    EXPECT_EQ(sheet->totalLine()->text(), QString());
    EXPECT_FALSE(sheet->exportButton()->isEnabled());

    // The store changes under the open sheet: a new entry of February shows at once.
    s.entry("Февраль", week.site.id, 2025, 2, 12, 9, 0, 90);
    EXPECT_EQ(sheet->preview()->state(), ExportPreview::State::csv);
    EXPECT_EQ(sheet->totalLine()->text(), ru("Итого: 1\u00a0ч 30\u00a0мин"));
    EXPECT_TRUE(sheet->exportButton()->isEnabled());
}

TEST_F(SheetTest, FollowsTheSettingsItReadsWhileOpen)
{
    auto sheet = s.sheet();
    ASSERT_EQ(sheet->preview()->state(), ExportPreview::State::csv);
    s.setExtra(Extra::clientReport, true);
    EXPECT_EQ(sheet->preview()->state(), ExportPreview::State::pdf);
    EXPECT_TRUE(sheet->form()->rowShown(sheet->form()->formatControl()));

    // The author typed in the form is the shared setting, and the page's header shows it.
    QLineEdit* author = sheet->form()->authorField();
    author->setText(ru("Анна"));
    emit author->textEdited(author->text());
    EXPECT_EQ(Settings::get(s.defaults, Settings::clientReportName), ru("Анна"));
    EXPECT_EQ(sheet->preview()->pageView()->page()->report.author(), ru("Анна"));

    EXPECT_FALSE(sheet->report().columns().contains(ExportColumn::amount));
    s.setExtra(Extra::rates, true);
    EXPECT_TRUE(sheet->report().columns().contains(ExportColumn::amount));
}

TEST_F(SheetTest, TemplatesAreSavedUnderATrimmedNameAppliedAndDeleted)
{
    auto sheet = s.sheet();
    EXPECT_EQ(titles(sheet->templatesMenu()->actions()), QStringList{ru("Сохранить как шаблон…")});

    // The menu's item opens the prompt with an empty name; its "Сохранить" saves.
    sheet->templatesMenu()->actions().last()->trigger();
    ASSERT_TRUE(sheet->templatePrompt());
    EXPECT_EQ(sheet->templateNameField()->text(), QString());
    EXPECT_EQ(sheet->templateNameField()->placeholderText(), ru("Название"));
    sheet->templateNameField()->setText(ru("  По проектам \n"));
    choose(sheet->form()->groupingPicker(), QStringLiteral("project"));
    sheet->templatePrompt()->accept();
    EXPECT_FALSE(sheet->templatePrompt());
    ASSERT_EQ(sheet->templates().size(), 1);
    const ExportTemplate saved = sheet->templates()[0];
    EXPECT_EQ(saved.name, ru("По проектам"));
    EXPECT_EQ(saved.options.grouping, ExportGrouping::project);
    EXPECT_EQ(ExportStorage::templates(s.defaults), sheet->templates());

    const QList<QAction*> items = sheet->templatesMenu()->actions();
    EXPECT_EQ(titles(items), (QStringList{ru("По проектам"), QStringLiteral("—"),
                                          ru("Сохранить как шаблон…"), ru("Удалить шаблон")}));

    // A blank name saves nothing; a cancelled prompt neither.
    sheet->askTemplateName();
    sheet->templateNameField()->setText(QStringLiteral("   "));
    sheet->templatePrompt()->accept();
    sheet->askTemplateName();
    sheet->templateNameField()->setText(ru("Другой"));
    sheet->templatePrompt()->reject();
    EXPECT_EQ(sheet->templates().size(), 1);

    // Applying sets every option of the template, and is remembered.
    choose(sheet->form()->groupingPicker(), QStringLiteral("entry"));
    items[0]->trigger();
    EXPECT_EQ(sheet->options(), saved.options);
    EXPECT_EQ(s.last(), saved.options);

    QMenu* remove = items[3]->menu();
    ASSERT_TRUE(remove);
    ASSERT_EQ(titles(remove->actions()), QStringList{ru("По проектам")});
    remove->actions()[0]->trigger();
    EXPECT_TRUE(sheet->templates().isEmpty());
    EXPECT_TRUE(ExportStorage::templates(s.defaults).isEmpty());
    EXPECT_EQ(titles(sheet->templatesMenu()->actions()), QStringList{ru("Сохранить как шаблон…")});
}

TEST_F(SheetTest, ALogoIsChosenShownInThePageAndRemoved)
{
    s.setExtra(Extra::clientReport, true);
    auto sheet = s.sheet();
    ExportForm* form = sheet->form();
    ASSERT_FALSE(form->pdfSection()->isHidden());
    EXPECT_TRUE(form->removeLogoButton()->isHidden());

    QImage picture(600, 300, QImage::Format_ARGB32);
    picture.fill(Qt::darkCyan);
    const QString file = out.filePath(QStringLiteral("logo.png"));
    ASSERT_TRUE(picture.save(file));
    s.files.answerNext(file);
    form->chooseLogoButton()->click();
    EXPECT_EQ(sheet->logoVersion(), 1);
    EXPECT_FALSE(form->removeLogoButton()->isHidden());
    EXPECT_FALSE(form->logoImage()->isHidden());
    EXPECT_EQ(sheet->preview()->pageView()->page()->logo.size(), QSize(480, 240));

    // What is no image: the alert, and the logo stays.
    const QString text = out.filePath(QStringLiteral("note.txt"));
    QFile note(text);
    ASSERT_TRUE(note.open(QIODevice::WriteOnly));
    note.write("not a picture");
    note.close();
    s.files.answerNext(text);
    sheet->chooseLogo();
    ASSERT_EQ(s.alerts.size(), 1);
    EXPECT_EQ(s.alerts[0],
              std::make_pair(ru("Не удалось добавить картинку"), ru("В файле нет картинки.")));
    EXPECT_EQ(sheet->logoVersion(), 1);
    EXPECT_FALSE(sheet->preview()->pageView()->page()->logo.isNull());

    form->removeLogoButton()->click();
    EXPECT_EQ(sheet->logoVersion(), 2);
    EXPECT_TRUE(form->removeLogoButton()->isHidden());
    EXPECT_TRUE(form->logoImage()->isHidden());
    EXPECT_TRUE(sheet->preview()->pageView()->page()->logo.isNull());
    EXPECT_FALSE(QFile::exists(ExportLogo(s->fileURL()).path()));
}

// What is no picture file is refused at once with its reason: a pipe (never opened for a wait), a
// file too large, a file without an image. A stored logo that cannot be used is left out of the
// PDF, and the logo row says why and offers to remove it.
TEST_F(SheetTest, ThePictureThatCannotBeTheLogoSaysWhy)
{
    s.setExtra(Extra::clientReport, true);
    const QString stored = ExportLogo(s->fileURL()).path();
    ASSERT_EQ(::mkfifo(QFile::encodeName(stored).constData(), 0600), 0);
    auto sheet = s.sheet();
    ExportForm* form = sheet->form();
    EXPECT_TRUE(sheet->preview()->pageView()->page()->logo.isNull());
    EXPECT_TRUE(form->logoImage()->isHidden());
    EXPECT_FALSE(form->logoProblem()->isHidden());
    EXPECT_EQ(form->logoProblem()->text(), ru("Логотип не попадёт в PDF. Это не обычный файл."));
    EXPECT_FALSE(form->removeLogoButton()->isHidden());
    form->removeLogoButton()->click();
    EXPECT_FALSE(tav::Files::exists(stored));
    EXPECT_TRUE(form->logoProblem()->isHidden());
    EXPECT_TRUE(form->removeLogoButton()->isHidden());

    const QString pipe = out.filePath(QStringLiteral("pipe.png"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QString large = out.filePath(QStringLiteral("large.png"));
    {
        QFile f(large);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_TRUE(f.resize(ExportLogo::kLargestFile + 1)); // sparse: takes no room
    }
    const QString text = out.filePath(QStringLiteral("note.png"));
    {
        QFile f(text);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("not a picture");
    }
    const struct {
        QString path;
        QString reason;
    } cases[] = {
        {pipe, ru("Это не обычный файл.")},
        {out.path(), ru("Это не обычный файл.")},
        {large, ru("Файл больше 64 МБ.")},
        {text, ru("В файле нет картинки.")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        s.alerts.clear();
        s.files.answerNext(c.path);
        form->chooseLogoButton()->click();
        ASSERT_EQ(s.alerts.size(), 1);
        EXPECT_EQ(s.alerts[0], std::make_pair(ru("Не удалось добавить картинку"), c.reason));
        EXPECT_EQ(sheet->logoVersion(), 1);
        EXPECT_FALSE(tav::Files::exists(stored));
    }
}

// The preview, the CSV file and the PDF file of one set of options show the same rows.
TEST_F(SheetTest, ThePreviewShowsWhatTheFilesHold)
{
    s.setExtra(Extra::clientReport, true);
    s.setExtra(Extra::rates, true);
    auto sheet = s.sheet();
    const ExportPage page = *sheet->preview()->pageView()->page();
    const ExportPage first = ExportPDF::firstPage(sheet->report(), ExportLogo(s->fileURL()));
    ASSERT_EQ(page.rows.size(), first.rows.size());
    for (qsizetype i = 0; i < page.rows.size(); ++i)
        for (const ExportColumn& c : page.report.columns())
            EXPECT_EQ(page.report.cell(page.rows[i], c), first.report.cell(first.rows[i], c));
    EXPECT_EQ(page.report.period(), first.report.period());
    EXPECT_EQ(page.report.columns(), first.report.columns());
}

} // namespace
