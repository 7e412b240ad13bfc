/*
 * Builds the inline editor cards of the expanded panel: a rounded ink-tinted card that the others
 * derive from, an emoji picker grid, a countdown length field, a comment field and a new-project
 * form. Each row lays out its own widgets in its constructor and wires Return, Escape and its
 * check button to its own signals (picked, apply/cancel, save/cancel, create/cancel), leaving the
 * work to whoever listens. The countdown and new-project rows dim their check buttons from the
 * field text on every change. The comment row rebuilds its prompt and refusal line when the app
 * language changes.
 */
#include "notch/InlineRows.h"

#include "kit/AppIcon.h"
#include "kit/EmojiPaint.h"
#include "kit/IconView.h"
#include "kit/ProjectColorRow.h"
#include "kit/TextLine.h"
#include "model/CountdownLength.h"
#include "notch/NotchControls.h"
#include "notch/PanelFields.h"
#include "notch/PanelText.h"
#include "platform/Language.h"
#include "platform/Text.h"
#include "tasks/TaskEmoji.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

// ---- RowCard

RowCard::RowCard(double radius, double opacity, QWidget* parent)
    : QWidget(parent)
    , m_radius(radius)
    , m_opacity(opacity)
{
}

void RowCard::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The fill is the notch ink at the opacity given to the constructor, e.g. 0.07 for the emoji
    // grid and 0.06 for the text rows.
    p.fillPath(roundedPath(QRectF(rect()), m_radius),
               Theme::color(Role::NotchInk, this, m_opacity));
}

// ---- Emoji grid

EmojiCell::EmojiCell(std::optional<QString> emoji, QWidget* parent)
    : PaintedButton(parent)
    , m_emoji(std::move(emoji))
{
    PressScaleStyle::apply(this);
    // Fixed at 32 x 30, matching sizeHint, so every grid column keeps one width whatever the
    // glyph.
    setFixedSize(32, 30);
    // The empty cell shows only an icon, so its tooltip names the no-emoji choice.
    setToolTip(m_emoji ? *m_emoji : L("Без эмодзи"));
}

void EmojiCell::setSelected(bool selected)
{
    // Skips the repaint when nothing changes, since setCurrent calls this on every cell.
    if (selected == m_selected) return;
    m_selected = selected;
    update();
}

void EmojiCell::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r(rect());
    // The highlight is painted first so the glyph or icon lies above it.
    if (m_selected) p.fillPath(roundedPath(r, 8), Theme::color(Role::NotchInk, this, 0.18));
    if (m_emoji) {
        p.setPen(Theme::color(Role::NotchInk, this));
        EmojiPaint::glyph(p, r, *m_emoji, 18);
        return;
    }
    // The empty cell draws the "ban" icon at 13 points, centred, fainter than the glyphs.
    const AppIcon::Image& img = AppIcon::image(QStringLiteral("ban"), 13);
    QRectF target(0, 0, img.side(), img.side());
    target.moveCenter(r.center());
    img.paint(p, target, Theme::color(Role::NotchInk, this, 0.45));
}

EmojiRow::EmojiRow(QWidget* parent)
    : RowCard(14, 0.07, parent)
{
    auto* grid = new QGridLayout;
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(2);
    grid->setVerticalSpacing(2);
    // The task emojis come in their own order, followed by one empty choice, so the empty cell is
    // always the last cell.
    QList<std::optional<QString>> choices;
    for (const QString& e : taskEmojis())
        choices.append(e);
    choices.append(std::nullopt);
    for (qsizetype i = 0; i < choices.size(); ++i) {
        auto* cell = new EmojiCell(choices[i]);
        m_cells.append(cell);
        // Cells fill row by row: index i goes to row i / 13, column i % 13, so index 14 lands at
        // row 1, column 1.
        grid->addWidget(cell, int(i / columns), int(i % columns));
        // Each lambda keeps its own copy of the choice, so the empty cell emits picked with
        // nullopt.
        connect(cell, &QAbstractButton::clicked, this, [this, e = choices[i]] { emit picked(e); });
    }
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(6, 6, 6, 6);
    // Stretches on both sides centre the fixed-size grid in the card's width.
    outer->addStretch(1);
    outer->addLayout(grid);
    outer->addStretch(1);
}

void EmojiRow::setCurrent(const std::optional<QString>& emoji)
{
    // A cell counts only if it has an emoji, so the empty cell is never highlighted and a nullopt
    // current emoji highlights no cell.
    for (EmojiCell* cell : m_cells)
        cell->setSelected(cell->emoji() && cell->emoji() == emoji);
}

// ---- Countdown row

CountdownRow::CountdownRow(const AppLanguage& language, QWidget* parent)
    : RowCard(11, 0.06, parent)
    , m_field(new PanelLineField("Минуты, например 30 или 1:30", 13, 0.35, language))
    , m_check(new RoundCheckButton)
{
    setFixedHeight(38);
    auto* icon = new IconView(QStringLiteral("timer"), 12);
    icon->setTint(Tint::of(Role::NotchInk, 0.45));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(14, 0, 8, 0);
    row->setSpacing(10);
    row->addWidget(icon, 0, Qt::AlignVCenter);
    row->addWidget(m_field, 1, Qt::AlignVCenter);
    row->addWidget(m_check, 0, Qt::AlignVCenter);
    // Return and the check button both emit apply and Escape emits cancel; the row parses the text
    // only to dim the check.
    connect(m_field, &QLineEdit::returnPressed, this, &CountdownRow::apply);
    connect(m_field, &PanelLineField::escaped, this, &CountdownRow::cancel);
    connect(m_field, &QLineEdit::textChanged, this, &CountdownRow::refreshCheck);
    connect(m_check, &QAbstractButton::clicked, this, &CountdownRow::apply);
    // Sets the dim state for the field's starting text.
    refreshCheck();
}

void CountdownRow::refreshCheck()
{
    // Dim while CountdownLength::parseMinutes gives no value for the current text.
    m_check->setDim(!CountdownLength::parseMinutes(m_field->text()));
}

// ---- Comment row

CommentRow::CommentRow(const AppLanguage& language, QWidget* parent)
    : RowCard(11, 0.06, parent)
    , m_field(new GrowingTextField(4, 13, 1.0, 0.35))
    , m_check(new RoundCheckButton)
    , m_refused(new TextLine)
{
    m_refused->setFont(Theme::font(11));
    m_refused->setTint(Tint::of(Role::NotchInk, 0.5));
    // Starts hidden; its visibility is what isRefused reports.
    m_refused->setVisible(false);
    auto* texts = new QVBoxLayout;
    texts->setContentsMargins(0, 0, 0, 0);
    texts->setSpacing(4);
    texts->addWidget(m_field);
    texts->addWidget(m_refused);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(14, 7, 8, 7);
    row->setSpacing(10);
    row->addLayout(texts, 1);
    row->addWidget(m_check, 0, Qt::AlignVCenter);
    connect(m_field, &GrowingTextField::submitted, this, &CommentRow::save);
    connect(m_field, &GrowingTextField::escaped, this, &CommentRow::cancel);
    connect(m_check, &QAbstractButton::clicked, this, &CommentRow::save);
    // The prompt is rebuilt from the stored name, and the refusal text is set again only while it
    // shows, so both follow the new language.
    connect(&language, &AppLanguage::changed, this, [this] {
        setPromptName(m_name);
        if (isRefused()) setRefused(true);
    });
}

void CommentRow::setPromptName(const QString& name)
{
    // Kept so the language handler can rebuild the prompt.
    m_name = name;
    m_field->setPlaceholderText(formatL("Комментарий к «%@»", {name}));
}

QString CommentRow::prompt() const
{
    return m_field->placeholderText();
}

void CommentRow::setRefused(bool refused)
{
    // Clears the text when hiding, so every later show sets it afresh in the current language.
    m_refused->setText(refused ? L("Месяц закрыт. Открыть его можно в отчёте.") : QString());
    m_refused->setVisible(refused);
}

bool CommentRow::isRefused() const
{
    // Uses isHidden rather than isVisible, so the answer holds even while the row itself is not on
    // screen.
    return !m_refused->isHidden();
}

// ---- New-project row

NewProjectRow::NewProjectRow(const AppLanguage& language, QWidget* parent)
    : RowCard(11, 0.06, parent)
    , m_name(new PanelLineField("Название проекта", 13, 0.35, language))
    , m_rate(new PanelLineField("Ставка в час", 13, 0.35, language))
    , m_check(new RoundCheckButton)
    , m_colors(new ProjectColorRow(ProjectColor(), 14, Tint::of(Role::NotchInk)))
{
    // The rate field stays narrow and right-aligned; the name takes the remaining width.
    m_rate->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_rate->setFixedWidth(96);
    auto* line = new QHBoxLayout;
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(10);
    line->addWidget(m_name, 1, Qt::AlignVCenter);
    line->addWidget(m_rate, 0, Qt::AlignVCenter);
    line->addWidget(m_check, 0, Qt::AlignVCenter);
    auto* colours = new QHBoxLayout;
    colours->setContentsMargins(0, 0, 0, 0);
    colours->addWidget(m_colors);
    colours->addStretch(1);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(14, 7, 8, 7);
    column->setSpacing(8);
    column->addLayout(line);
    column->addLayout(colours);
    // Return in either field creates and Escape in either cancels.
    for (PanelLineField* f : {m_name, m_rate}) {
        connect(f, &QLineEdit::returnPressed, this, &NewProjectRow::create);
        connect(f, &PanelLineField::escaped, this, &NewProjectRow::cancel);
    }
    // Only the name drives the check: a blank name dims it, and the rate plays no part.
    connect(m_name, &QLineEdit::textChanged, this, &NewProjectRow::refreshCheck);
    connect(m_check, &QAbstractButton::clicked, this, &NewProjectRow::create);
    refreshCheck();
}

void NewProjectRow::reset(const ProjectColor& color)
{
    m_name->clear();
    m_rate->clear();
    // Offers the given colour; refreshCheck then dims the check for the cleared name.
    m_colors->setSelection(color);
    refreshCheck();
}

void NewProjectRow::setRatesOn(bool on)
{
    // Hiding the rate field leaves its text as it was; only reset clears it.
    m_rate->setVisible(on);
}

ProjectColor NewProjectRow::color() const
{
    return m_colors->selection();
}

void NewProjectRow::refreshCheck()
{
    m_check->setDim(tav::Text::isBlank(m_name->text()));
}
