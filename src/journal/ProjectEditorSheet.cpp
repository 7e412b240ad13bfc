/*
 * Builds and runs the dialog that creates a new project or edits a copy of an existing one. The
 * constructor creates the widgets, lays out a name card and, only while the rates extra is on, a
 * payment card, then fills them from the project and wires the signals. The payment widgets stay
 * null while rates are off, so every method that touches them checks first. save() writes through
 * the Store, and the static helpers amountText() and applyMoney() convert between the stored
 * amount and the amount field's text.
 */
#include "journal/ProjectEditorSheet.h"

#include "kit/AppIcon.h"
#include "kit/ColorPanelBridge.h"
#include "kit/EmojiButton.h"
#include "kit/FormCard.h"
#include "kit/Popover.h"
#include "kit/ProjectColorRow.h"
#include "kit/TavrineSegments.h"
#include "kit/TavrineSheet.h"
#include "kit/TextLine.h"
#include "kit/Theme.h"
#include "model/Extra.h"
#include "platform/Language.h"
#include "platform/Settings.h"
#include "platform/Text.h"
#include "store/Store.h"
#include "tasks/TaskEmoji.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>
#include <charconv>

QString ProjectEditorSheet::amountText(double amount, const QLocale& locale)
{
    // Infinity and NaN have no decimal form, so they show as an empty field.
    if (!std::isfinite(amount)) return QString();
    char buf[400];
    // With a format but no precision, to_chars writes the shortest digits that read back as the
    // same double, e.g. 12.5 gives "12.5" and 0.1 gives "0.1". A number too long for the buffer
    // reports an error and yields an empty string.
    const auto r = std::to_chars(buf, buf + sizeof buf, amount, std::chars_format::fixed);
    if (r.ec != std::errc()) return QString();
    QString text = QString::fromLatin1(buf, r.ptr - buf);
    // Only the decimal separator is localised, so 12.5 becomes "12,5" under a comma locale and no
    // grouping is ever added.
    if (locale.decimalPoint() == QStringLiteral(",")) text.replace(u'.', u',');
    return text;
}

void ProjectEditorSheet::applyMoney(Project& project, bool ratesOn, bool isFixed,
                                    const QString& price)
{
    // While rates are off, both money fields of the project are kept exactly as they were.
    if (!ratesOn) return;
    // Whatever parseRate yields, including no value for empty or rejected text, goes into the
    // chosen field. The other field is always cleared, so a project never holds both. For example,
    // a fixed price with "1500" sets fixedPrice and clears rate.
    const std::optional<double> amount = Project::parseRate(price);
    if (isFixed) {
        project.rate = std::nullopt;
        project.fixedPrice = amount;
    } else {
        project.rate = amount;
        project.fixedPrice = std::nullopt;
    }
}

// The rates setting is read once here, so toggling the extra while the sheet is open does not add
// or remove the payment card. The colour row starts at the edited project's colour, or at the
// store's next colour for a new project.
ProjectEditorSheet::ProjectEditorSheet(Store& store, Defaults& defaults,
                                       std::optional<Project> existing, QLocale locale,
                                       QWidget* parent)
    : QDialog(parent)
    , m_store(&store)
    , m_defaults(defaults)
    , m_existing(std::move(existing))
    , m_ratesOn(Settings::get(defaults, Settings::extra[Extra::rates]))
    , m_emojiButton(
          new EmojiButton({QSize(28, 28), 18, 16, Role::Secondary, 1, 1, Role::Primary, 0.08, 8}))
    , m_name(new QLineEdit)
    , m_colors(new ProjectColorRow(m_existing ? m_existing->color : store.nextColor(), 18,
                                   Tint::of(Role::Primary, 0.85)))
    , m_cancel(new QPushButton(L("Отмена")))
    , m_save(new QPushButton(L(m_existing ? "Сохранить" : "Создать")))
{
    setWindowModality(Qt::WindowModal);
    setWindowTitle(L(m_existing ? "Проект" : "Новый проект"));

    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);
    column->addWidget(buildNameCard());
    if (m_ratesOn) column->addWidget(buildPaymentCard(defaults));

    m_save->setDefault(true);
    // The sheet takes its heading from windowTitle(), so setWindowTitle must come first.
    auto* sheet = new TavrineSheet(windowTitle(), sheetWidth, content, {m_cancel, m_save});
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(sheet);

    // fill runs before textChanged is connected, so setting the name does not reach the lambda.
    // The Save button's starting state is set separately at the end.
    fill(locale);
    connect(m_emojiButton, &QAbstractButton::clicked, this, &ProjectEditorSheet::openEmoji);
    connect(m_name, &QLineEdit::returnPressed, this, &ProjectEditorSheet::save);
    // Save is enabled only while the trimmed name is not empty, updated on every keystroke.
    connect(m_name, &QLineEdit::textChanged, this, [this] { m_save->setEnabled(canSave()); });
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_save, &QPushButton::clicked, this, &ProjectEditorSheet::save);
    // Initial enabled state for a sheet that opens already filled, or blank for a new project.
    m_save->setEnabled(canSave());
}

// The emoji and the name over the colours.
QWidget* ProjectEditorSheet::buildNameCard()
{
    // Two rows separated by a line: a fixed-height row with the emoji button and a frameless name
    // field, then the colour row pushed to the left by a stretch.
    auto* card = new FormCard;
    auto* top = new QWidget;
    top->setFixedHeight(44);
    auto* topRow = new QHBoxLayout(top);
    topRow->setContentsMargins(8, 0, 8, 0);
    topRow->setSpacing(8);
    m_emojiButton->setCursor(Qt::PointingHandCursor);
    topRow->addWidget(m_emojiButton);
    m_name->setFrame(false);
    m_name->setPlaceholderText(L("Название"));
    m_name->setFont(Theme::font(14, QFont::Medium));
    m_name->setAttribute(Qt::WA_MacShowFocusRect, false);
    QPalette np = m_name->palette();
    // A transparent base lets the card's own background show through the frameless field.
    np.setColor(QPalette::Base, Qt::transparent);
    m_name->setPalette(np);
    topRow->addWidget(m_name, 1);
    card->addRow(top);
    card->addLine();
    auto* colorBox = new QWidget;
    auto* colorRow = new QHBoxLayout(colorBox);
    colorRow->setContentsMargins(12, 12, 12, 12);
    colorRow->addWidget(m_colors);
    colorRow->addStretch(1);
    card->addRow(colorBox);
    return card;
}

// With rates on: by the hour or for the project, and the amount in the rates' currency.
QWidget* ProjectEditorSheet::buildPaymentCard(const Defaults& defaults)
{
    m_paymentCard = new FormCard;
    // Segment values are booleans: false means by the hour and true means for the project,
    // matching m_fixed and the picked handler below.
    m_payment = new TavrineSegments({{false, L("В час"), {}, {}}, {true, L("За проект"), {}, {}}},
                                    TavrineSegments::Size::compact);
    m_paymentCard->addRow(new FormRow("Оплата", m_payment, m_store->language()));
    m_paymentCard->addLine();
    auto* amountBox = new QWidget;
    auto* amountRow = new QHBoxLayout(amountBox);
    amountRow->setContentsMargins(12, 0, 12, 0);
    m_amountTitle = new TextLine;
    m_amountTitle->setElide(false);
    m_amountTitle->setTint(Tint::of(Role::Secondary));
    amountRow->addWidget(m_amountTitle);
    amountRow->addStretch(1);
    m_amount = new QLineEdit;
    m_amount->setPlaceholderText(QStringLiteral("0"));
    m_amount->setAlignment(Qt::AlignRight);
    m_amount->setFixedWidth(120);
    amountRow->addWidget(m_amount);
    // The currency label is read once from the settings and does not follow later changes.
    auto* currency = new TextLine(Settings::get(defaults, Settings::ratesCurrency));
    currency->setTint(Tint::of(Role::Secondary));
    currency->setElide(false);
    amountRow->addSpacing(6);
    amountRow->addWidget(currency);
    amountBox->setMinimumHeight(FormRow::minHeight);
    m_paymentCard->addRow(amountBox);
    connect(m_payment, &TavrineSegments::picked, this,
            [this](const QVariant& v) { setFixed(v.toBool()); });
    // Return in the amount field saves, just as it does in the name field.
    connect(m_amount, &QLineEdit::returnPressed, this, &ProjectEditorSheet::save);
    return m_paymentCard;
}

// The fields from the project being edited; a new one starts blank, paid by the hour.
void ProjectEditorSheet::fill(const QLocale& locale)
{
    if (m_existing) {
        m_name->setText(m_existing->name);
        m_emoji = m_existing->emoji;
        // A project counts as fixed-price exactly when it has a fixed price; otherwise the hourly
        // mode stays, as it does for a new project.
        m_fixed = m_existing->fixedPrice.has_value();
    }
    m_emojiButton->set(m_emoji);
    if (m_payment) {
        m_payment->setSelection(m_fixed);
        // A fixed price is shown ahead of a rate. A new project or one with no amount leaves the
        // field empty, so only the "0" placeholder shows.
        const std::optional<double> amount =
            m_existing ? (m_existing->fixedPrice ? m_existing->fixedPrice : m_existing->rate)
                       : std::nullopt;
        if (amount) m_amount->setText(amountText(*amount, locale));
        refreshAmountTitle();
    }
}

QWidget* ProjectEditorSheet::emojiButton() const
{
    return m_emojiButton;
}

void ProjectEditorSheet::setEmoji(const std::optional<QString>& emoji)
{
    m_emoji = emoji;
    m_emojiButton->set(emoji);
}

void ProjectEditorSheet::setFixed(bool fixed)
{
    m_fixed = fixed;
    // Also updates the segments when this is called from outside, keeping the control and m_fixed
    // in agreement.
    if (m_payment) m_payment->setSelection(fixed);
    refreshAmountTitle();
}

void ProjectEditorSheet::refreshAmountTitle()
{
    // Does nothing while rates are off, because the title label is then null.
    if (m_amountTitle) m_amountTitle->setText(L(m_fixed ? "Цена проекта" : "Ставка в час"));
}

void ProjectEditorSheet::openEmoji()
{
    // The popover deletes itself on close, and a pick both records the emoji and closes it. The
    // grid opens with the current emoji.
    auto* grid = new EmojiGrid(m_emoji);
    auto* pop = new Popover(grid, this);
    pop->setAttribute(Qt::WA_DeleteOnClose);
    connect(grid, &EmojiGrid::picked, this, [this, pop](const std::optional<QString>& e) {
        setEmoji(e);
        pop->close();
    });
    // Anchored to the emoji button at relative point (0.5, 1).
    pop->showAt(m_emojiButton, QPointF(0.5, 1));
}

bool ProjectEditorSheet::canSave() const
{
    // A name of only spaces, such as "   ", cannot be saved.
    return !tav::Text::trimmed(m_name->text()).isEmpty();
}

void ProjectEditorSheet::save()
{
    // The guarded store pointer becomes null if the Store is destroyed, and saving then does
    // nothing.
    if (!canSave() || !m_store) return;
    Store& store = *m_store;
    // With no amount field the price is empty, and applyMoney ignores it anyway because rates are
    // off.
    const QString price = m_amount ? m_amount->text() : QString();
    if (!m_existing) {
        // The store creates and returns the project. Emoji and money are set on that value and
        // written back with updateProject before created is emitted, so listeners see the full
        // project.
        Project p = store.addProject(m_name->text(), m_colors->selection());
        p.emoji = m_emoji;
        applyMoney(p, m_ratesOn, m_fixed, price);
        store.updateProject(p);
        emit created(p);
    } else {
        // The base is the copy taken when the sheet opened, so fields the sheet does not show keep
        // the values from that moment.
        Project p = *m_existing;
        p.name = tav::Text::trimmed(m_name->text());
        p.color = m_colors->selection();
        p.emoji = m_emoji;
        applyMoney(p, m_ratesOn, m_fixed, price);
        store.updateProject(p);
    }
    // accept() ends in done(), which closes the colour panel.
    accept();
}

void ProjectEditorSheet::done(int result)
{
    // No colour panel outlives the sheet.
    ColorPanelBridge::shared().close();
    // accept(), reject() and the Cancel button all go through done(), so the panel is closed on
    // every way out.
    QDialog::done(result);
}
