// Qt's own texts (its file dialog, an alert's button, a text field's context menu) in the
// interface language, from Qt's tables in Qt's translations folder; English as Qt writes them.
#include "platform/QtTexts.h"
#include "platform/Language.h"

#include "Printing.h"
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

namespace {

QString u8(const char* s)
{
    return QString::fromUtf8(s);
}

// What a person reads of Qt's own widgets.
struct QtWords {
    QString saveTitle;  // the save dialog's title
    QString saveButton; // its accepting button
    QString cancel;     // its other button
    QString lookIn;     // the label of the folder list
    QString fileName;   // the label of the name field
    QString ok;         // an alert's only button
    QStringList menu;   // a text field's context menu, without the shortcuts
};

QtWords read()
{
    QtWords w;
    QFileDialog dialog;
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    w.saveTitle = dialog.windowTitle();
    if (auto* box = dialog.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"))) {
        if (QAbstractButton* b = box->button(QDialogButtonBox::Save)) w.saveButton = b->text();
        if (QAbstractButton* b = box->button(QDialogButtonBox::Cancel)) w.cancel = b->text();
    }
    if (auto* label = dialog.findChild<QLabel*>(QStringLiteral("lookInLabel")))
        w.lookIn = label->text();
    if (auto* label = dialog.findChild<QLabel*>(QStringLiteral("fileNameLabel")))
        w.fileName = label->text();

    QMessageBox alert(QMessageBox::Warning, QStringLiteral("Tavrine"), QStringLiteral("m"),
                      QMessageBox::Ok);
    if (QAbstractButton* b = alert.button(QMessageBox::Ok)) w.ok = b->text();

    QLineEdit field(QStringLiteral("text"));
    const std::unique_ptr<QMenu> menu(field.createStandardContextMenu());
    for (const QAction* a : menu->actions())
        if (!a->isSeparator()) w.menu << a->text().section(u'\t', 0, 0);
    return w;
}

struct Case {
    const char* code;
    const char* installed;
    QtWords words;
};

// Debian's Qt translations as the user reads them; English as Qt writes it.
const Case kCases[] = {
    {"en",
     "",
     {u8("Save As"),
      u8("&Save"),
      u8("Cancel"),
      u8("Look in:"),
      u8("File &name:"),
      u8("OK"),
      {u8("&Undo"), u8("&Redo"), u8("Cu&t"), u8("&Copy"), u8("&Paste"), u8("Delete"),
       u8("Select All")}}},
    // Qt's Russian table keeps "OK" as it is.
    {"ru",
     "ru",
     {u8("Сохранить как"),
      u8("&Сохранить"),
      u8("Отмена"),
      u8("Перейти к:"),
      u8("&Имя файла:"),
      u8("OK"),
      {u8("&Отменить действие"), u8("&Повторить действие"), u8("&Вырезать"), u8("&Копировать"),
       u8("В&ставить"), u8("Удалить"), u8("Выделить всё")}}},
    {"zh-Hans",
     "zh-Hans",
     {u8("另存为"),
      u8("保存(&S)"),
      u8("取消"),
      u8("查找范围："),
      u8("文件名称(&N)："),
      u8("确定"),
      {u8("撤消(&U)"), u8("重做(&R)"), u8("剪切(&T)"), u8("复制(&C)"), u8("粘贴(&P)"), u8("删除"),
       u8("全选")}}},
};

void expectWords(const QtWords& expected)
{
    const QtWords shown = read();
    EXPECT_EQ(shown.saveTitle, expected.saveTitle);
    EXPECT_EQ(shown.saveButton, expected.saveButton);
    EXPECT_EQ(shown.cancel, expected.cancel);
    EXPECT_EQ(shown.lookIn, expected.lookIn);
    EXPECT_EQ(shown.fileName, expected.fileName);
    EXPECT_EQ(shown.ok, expected.ok);
    EXPECT_EQ(shown.menu, expected.menu);
}

class QtTextsTest : public ::testing::Test {
protected:
    void TearDown() override { QtTexts::setFolder(QString()); }
};

} // namespace

TEST_F(QtTextsTest, QtsDialogsAlertsAndMenusSpeakTheInterfaceLanguage)
{
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.code);
        const AppLanguage language(u8(c.code));
        const QtTexts texts(language);
        EXPECT_EQ(texts.installed(), u8(c.installed));
        expectWords(c.words);
    }
    // Gone with its follower: Qt speaks English again.
    expectWords(kCases[0].words);
}

TEST_F(QtTextsTest, ChangingTheLanguageSwapsQtsTable)
{
    AppLanguage language(QStringLiteral("ru"));
    const QtTexts texts(language);
    // A dialog open across the change is retranslated by Qt once the change reaches it.
    QFileDialog open;
    open.setOption(QFileDialog::DontUseNativeDialog);
    open.setAcceptMode(QFileDialog::AcceptSave);
    EXPECT_EQ(open.windowTitle(), u8("Сохранить как"));
    for (const Case& c : {kCases[2], kCases[0], kCases[1]}) {
        SCOPED_TRACE(c.code);
        language.setCode(u8(c.code));
        EXPECT_EQ(texts.installed(), u8(c.installed));
        expectWords(c.words);
        QApplication::processEvents();
        EXPECT_EQ(open.windowTitle(), c.words.saveTitle);
    }
}

TEST_F(QtTextsTest, EveryLanguageOfTheProgramFindsQtsTable)
{
    for (const QString& code : AppLanguage::codes()) {
        SCOPED_TRACE(code.toStdString());
        const AppLanguage language(code);
        const QtTexts texts(language);
        EXPECT_EQ(texts.installed(), code == QStringLiteral("en") ? QString() : code);
    }
    EXPECT_EQ(QtTexts::tableName(QStringLiteral("zh-Hans")), QStringLiteral("qtbase_zh_CN"));
    EXPECT_EQ(QtTexts::tableName(QStringLiteral("pt-BR")), QStringLiteral("qtbase_pt_BR"));
    EXPECT_EQ(QtTexts::tableName(QStringLiteral("de")), QString());
}

namespace {

QStringList* g_messages = nullptr;

void keepMessage(QtMsgType, const QMessageLogContext&, const QString& message)
{
    if (g_messages) g_messages->append(message);
}

} // namespace

TEST_F(QtTextsTest, ALanguageQtHasNoTableForStaysEnglishWithoutAWord)
{
    QTemporaryDir empty;
    QtTexts::setFolder(empty.path());
    QStringList messages;
    g_messages = &messages;
    const QtMessageHandler before = qInstallMessageHandler(keepMessage);
    {
        AppLanguage language(QStringLiteral("ru"));
        const QtTexts texts(language);
        language.setCode(QStringLiteral("zh-Hans"));
        EXPECT_EQ(texts.installed(), QString());
        expectWords(kCases[0].words);
    }
    qInstallMessageHandler(before);
    g_messages = nullptr;
    EXPECT_EQ(messages, QStringList());
}
