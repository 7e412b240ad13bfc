#include "kit/Confirmation.h"

#include "platform/Language.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace {
// The desktop's buttons and margins beside a window's title, and the title's own font: the
// window managers draw titles in a bold face about the size of the program's text.
constexpr int kTitleBarExtra = 160;
} // namespace

int DestructiveConfirmation::titleWidth(const QString& question)
{
    QFont font = QApplication::font();
    font.setBold(true);
    return QFontMetrics(font).horizontalAdvance(question) + kTitleBarExtra;
}

DestructiveConfirmation::DestructiveConfirmation(const QString& question,
                                                 const QString& consequence, const QString& action,
                                                 QWidget* parent)
    : QMessageBox(parent)
{
    setIcon(QMessageBox::Warning);
    setTextFormat(Qt::PlainText);
    setWindowTitle(question);
    setText(question);
    setInformativeText(consequence);
    if (auto* info = findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel")))
        info->setTextFormat(Qt::PlainText);
    m_confirm = addButton(action, QMessageBox::DestructiveRole);
    m_cancel = addButton(L("Отмена"), QMessageBox::RejectRole);
    setDefaultButton(static_cast<QPushButton*>(m_cancel));
    setEscapeButton(m_cancel);
    // The box sizes itself to its texts (never wider than its screen allows); a row of this
    // width keeps the title bar from cutting the question.
    if (auto* grid = qobject_cast<QGridLayout*>(layout()))
        grid->addItem(
            new QSpacerItem(titleWidth(question), 0, QSizePolicy::Fixed, QSizePolicy::Minimum),
            grid->rowCount(), 0, 1, grid->columnCount());
}
