/*
 * Builds the automatic report block on the settings page and a line widget that shortens its text
 * in the middle. The constructor lays out the rows and connects the period picker and the folder
 * button so that they write settings. It also listens to Defaults::changed. Every write to one of
 * the three report keys, from here or elsewhere, ends in refresh, which rebuilds what is shown
 * from the stored values.
 */
#include "export/AutoReportOptions.h"

#include "export/core/AutoReport.h"
#include "kit/FileDialogs.h"
#include "kit/LocalizedLine.h"
#include "platform/Defaults.h"
#include "platform/Language.h"
#include "platform/Settings.h"

#include <QComboBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

// A row: the callout caption, at least 12 pt of space, the controls.
QHBoxLayout* optionRow(QVBoxLayout* column, const char* caption, const AppLanguage& language)
{
    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    auto* label = new LocalizedLine(caption, language);
    label->setFont(Theme::font(12));
    label->setTint(Tint::of(Role::Secondary));
    label->setElide(false);
    row->addWidget(label, 0, Qt::AlignVCenter);
    // The row's spacing is 8, so this spacer adds the other 4 toward the caption's 12 points. The
    // stretch after it pushes the controls to the row's right end.
    row->addSpacing(12 - 8);
    row->addStretch(1);
    column->addLayout(row);
    return row;
}

// Only the three report keys pass, so changes to unrelated settings cause no refresh.
bool isSettingOf(const QString& key)
{
    return Settings::autoReportPeriod.is(key) || Settings::autoReportFolder.is(key) ||
           Settings::autoReportLastFile.is(key);
}

} // namespace

MiddleElidedLine::MiddleElidedLine(QWidget* parent)
    : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void MiddleElidedLine::setText(const QString& text)
{
    // An unchanged text skips the relayout and the repaint.
    if (text == m_text) return;
    m_text = text;
    // The size hint depends on the text's width, so layouts must be told to ask again.
    updateGeometry();
    update();
}

void MiddleElidedLine::setTint(Role role)
{
    m_role = role;
    update();
}

QString MiddleElidedLine::shownText() const
{
    // Cut to the widget's current width; text that fits comes back whole.
    return fontMetrics().elidedText(m_text, Qt::ElideMiddle, width());
}

QSize MiddleElidedLine::sizeHint() const
{
    return QSize(fontMetrics().horizontalAdvance(m_text) + 1, fontMetrics().height());
}

QSize MiddleElidedLine::minimumSizeHint() const
{
    // The smaller of the full text width and the width of "a…z", so a layout can squeeze the line
    // to about one letter on each side of the ellipsis. A text narrower than that keeps its own
    // width.
    return QSize(
        std::min(sizeHint().width(), fontMetrics().horizontalAdvance(QStringLiteral("a…z")) + 1),
        fontMetrics().height());
}

void MiddleElidedLine::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setPen(Theme::color(m_role, this));
    p.drawText(rect(), int(Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine), shownText());
}

AutoReportOptions::AutoReportOptions(Defaults& settings, const AppLanguage& language,
                                     FileDialogs& files, QWidget* parent)
    : QWidget(parent)
    , m_settings(settings)
    , m_files(files)
    , m_period(new QComboBox)
    , m_folder(new MiddleElidedLine)
    , m_button(new QPushButton)
    , m_status(new MiddleElidedLine)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);

    // The item data "week" and "month" is what gets stored; index 0 (week) and index 1 (month)
    // must match the order that refresh sets.
    QHBoxLayout* often = optionRow(column, "Как часто", language);
    m_period->setAccessibleName(L("Как часто"));
    m_period->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    m_period->addItem(L("Каждую неделю"), QStringLiteral("week"));
    m_period->addItem(L("Каждый месяц"), QStringLiteral("month"));
    often->addWidget(m_period, 0, Qt::AlignVCenter);

    QHBoxLayout* folder = optionRow(column, "Папка", language);
    m_folder->setFont(Theme::font(12));
    folder->addWidget(m_folder, 0, Qt::AlignVCenter);
    m_button->setAutoDefault(false);
    folder->addWidget(m_button, 0, Qt::AlignVCenter);

    m_status->setFont(Theme::font(11));
    m_status->setTint(Role::Tertiary);
    column->addWidget(m_status);

    // Writes only to settings; the picker is brought back into line by the changed signal and
    // refresh.
    connect(m_period, &QComboBox::activated, this, [this](int i) {
        Settings::set(m_settings, Settings::autoReportPeriod, m_period->itemData(i).toString());
    });
    connect(m_button, &QPushButton::clicked, this, &AutoReportOptions::pick);
    connect(&settings, &Defaults::changed, this, [this](const QString& key) {
        if (isSettingOf(key)) refresh();
    });
    // Fills every control from the stored settings before the first show.
    refresh();
}

void AutoReportOptions::pick()
{
    const std::optional<QString> chosen = m_files.chooseFolder(this);
    // A cancel or a blank choice returns without writing anything.
    if (!chosen || chosen->trimmed().isEmpty()) return;
    // Stored as an absolute path, since refresh treats a relative path as no folder.
    Settings::set(m_settings, Settings::autoReportFolder, QFileInfo(*chosen).absoluteFilePath());
}

void AutoReportOptions::refresh()
{
    {
        // Keeps the picker's own signals quiet while refresh sets it from the stored value.
        const QSignalBlocker quiet(m_period);
        // "week" exactly picks the week; anything else reads as the month.
        m_period->setCurrentIndex(AutoReport::period(m_settings) == AutoReportPeriod::week ? 0 : 1);
    }
    // A stored text that names no folder (empty, blank, relative) shows as none: the reports
    // are not saved, and the settings say so.
    const std::optional<QString> folder = AutoReport::folder(m_settings);
    m_folder->setVisible(bool(folder));
    // Shows only the last part of the path, e.g. "/Users/a/Reports" shows as "Reports"; a root
    // path has no such part, so the next line shows the whole path instead.
    m_folder->setText(folder ? QFileInfo(*folder).fileName() : QString());
    if (folder && m_folder->text().isEmpty()) m_folder->setText(*folder);
    m_button->setText(folder ? L("Изменить…") : L("Выбрать…"));

    const QString lastFile = Settings::get(m_settings, Settings::autoReportLastFile);
    // The last file written takes precedence over the no-folder notice; with a folder and no file
    // yet, the status is empty.
    if (!lastFile.isEmpty())
        m_status->setText(formatL("Последний: %@", {lastFile}));
    else if (!folder)
        m_status->setText(L("Пока папка не выбрана, отчёты не сохраняются."));
    else
        m_status->setText(QString());
    // An empty status hides the line, so it takes no space.
    m_status->setVisible(!m_status->text().isEmpty());
}
