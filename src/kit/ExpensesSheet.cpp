/*
 * Builds the expenses sheet of one project: an input card with description, amount, date and the
 * add button, a scrolling list card of ExpenseRow widgets, and a button row holding the total and
 * "Готово". Adding reads the amount with Expense::parseAmount and appends through
 * Store::editExpenses; a row's delete signal is passed on to Store::deleteExpense. The list is not
 * edited in place: each store change touching expenses or projects, and each language change,
 * makes refresh() rebuild every row, the title and the total.
 */
#include "kit/ExpensesSheet.h"

#include "kit/AppIcon.h"
#include "kit/FormCard.h"
#include "kit/MiniCalendar.h"
#include "kit/PaintedButton.h"
#include "kit/TavrineSheet.h"
#include "kit/TextLine.h"
#include "model/Fmt.h"
#include "platform/Clock.h"
#include "platform/Defaults.h"
#include "platform/Language.h"
#include "platform/Text.h"
#include "platform/Uuid.h"
#include "store/Store.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// An amount in the language and the currency of the settings.
QString money(const AppLanguage& language, const Defaults& defaults, double amount)
{
    return Fmt::money(language, Fmt::currency(defaults), amount);
}

// The delete button of a row: "trash-2" at 13 in the secondary colour, centred in a 22 pt
// square that takes the click everywhere.
class TrashButton : public PaintedButton {
public:
    explicit TrashButton(QWidget* parent = nullptr)
        : PaintedButton(parent)
    {
        setFixedSize(22, 22);
        setCursor(Qt::ArrowCursor);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        const AppIcon::Image& icon = AppIcon::image(QStringLiteral("trash-2"), 13);
        QRectF target(QPointF(0, 0), icon.size());
        // The icon keeps its own size and is centred in the square; at 13 wide it sits (22 − 13) /
        // 2 = 4.5 from each side.
        target.moveCenter(QRectF(rect()).center());
        icon.paint(p, target, Theme::color(Role::Secondary, this));
    }
};

// A text field without a frame or background of its own, for the input card.
QLineEdit* plainField()
{
    auto* field = new QLineEdit;
    // Without a frame and with a transparent base the field shows the card's fill beneath it; the
    // focus-rect attribute only matters on macOS.
    field->setFrame(false);
    field->setAttribute(Qt::WA_MacShowFocusRect, false);
    QPalette pal = field->palette();
    pal.setColor(QPalette::Base, Qt::transparent);
    field->setPalette(pal);
    field->setFont(Theme::font(13));
    return field;
}

// A row of a card: 44 pt high (38 for a listed expense), 12 pt in from the left and right.
QHBoxLayout* cardRow(QWidget* row, int height, int spacing)
{
    auto* box = new QHBoxLayout(row);
    box->setContentsMargins(12, 0, 12, 0);
    box->setSpacing(spacing);
    // The height is fixed, so a row neither stretches nor shrinks with the card.
    row->setFixedHeight(height);
    return box;
}

} // namespace

ExpenseRow::ExpenseRow(const Expense& expense, const AppLanguage& language,
                       const Defaults& defaults, QWidget* parent)
    : QWidget(parent)
    , m_expense(expense)
    , m_title(new TextLine)
    , m_date(new TextLine)
    , m_amount(new TextLine)
    , m_delete(new TrashButton)
{
    QHBoxLayout* row = cardRow(this, rowHeight, 10);
    if (expense.title.isEmpty()) {
        m_title->setText(L("Без описания"));
        // The placeholder title is tinted secondary to set it apart from a typed description.
        m_title->setTint(Tint::of(Role::Secondary));
    } else {
        m_title->setText(expense.title);
    }
    m_title->setFont(Theme::font(13));
    m_date->setText(
        Fmt::formatter(language, QString(), QStringLiteral("dMMM")).format(expense.date));
    m_date->setFont(Theme::font(12));
    m_date->setTint(Tint::of(Role::Secondary));
    // Date and amount are never cut short; the title, with stretch 1, is the one that gives up
    // room.
    m_date->setElide(false);
    m_amount->setText(money(language, defaults, expense.amount));
    m_amount->setFont(Theme::font(13));
    m_amount->setElide(false);
    m_delete->setToolTip(L("Удалить"));
    row->addWidget(m_title, 1, Qt::AlignVCenter);
    // A flexible space of at least 8 pt, with the row's spacing on both sides of it.
    row->addSpacing(8 + 10);
    row->addWidget(m_date, 0, Qt::AlignVCenter);
    row->addWidget(m_amount, 0, Qt::AlignVCenter);
    row->addWidget(m_delete, 0, Qt::AlignVCenter);
    // The id is copied into the lambda, so the signal names the expense this row was built from.
    const QUuid id = expense.id;
    connect(m_delete, &QAbstractButton::clicked, this, [this, id] { emit deleteRequested(id); });
}

ExpensesSheet::ExpensesSheet(Store& store, const QUuid& projectID, const Clock* clock,
                             QWidget* parent)
    : QDialog(parent)
    , m_store(&store)
    , m_projectID(projectID)
    , m_clock(clock ? clock : &Clock::system())
    , m_titleField(plainField())
    , m_amountField(plainField())
    , m_datePill(new DatePill(m_clock->now(), false, store.language()))
    , m_add(new QPushButton)
    , m_done(new QPushButton)
    , m_total(new TextLine)
    , m_listCard(new FormCard)
    , m_scroll(new QScrollArea)
{
    m_datePill->setClock(m_clock);

    // The input card: description and amount, then the date and "Добавить".
    auto* input = new FormCard;
    auto* first = new QWidget;
    QHBoxLayout* firstRow = cardRow(first, 44, 8);
    // The amount field is a fixed 70 wide and right-aligned; the description takes the rest of the
    // row.
    m_amountField->setFixedWidth(70);
    m_amountField->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    firstRow->addWidget(m_titleField, 1, Qt::AlignVCenter);
    firstRow->addWidget(m_amountField, 0, Qt::AlignVCenter);
    auto* second = new QWidget;
    QHBoxLayout* secondRow = cardRow(second, 44, 8);
    secondRow->addWidget(m_datePill, 0, Qt::AlignVCenter);
    // The stretch pushes the add button to the right end of the second row.
    secondRow->addStretch(1);
    secondRow->addWidget(m_add, 0, Qt::AlignVCenter);
    input->addRow(first);
    input->addLine();
    input->addRow(second);

    // The list card: a scrolling list of the project's expenses.
    m_scroll->setFrameShape(QFrame::NoFrame);
    // The body follows the viewport's width and never scrolls sideways; only the height scrolls.
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The viewport is not filled, so the card's background shows behind the rows.
    m_scroll->viewport()->setAutoFillBackground(false);
    m_listCard->addRow(m_scroll);

    auto* content = new QWidget;
    auto* cards = new QVBoxLayout(content);
    cards->setContentsMargins(0, 0, 0, 0);
    cards->setSpacing(8);
    cards->addWidget(input);
    cards->addWidget(m_listCard);

    m_total->setTint(Tint::of(Role::Secondary));
    m_total->setElide(false);
    // The title is left empty here and set by refresh(); the total and "Готово" make up the button
    // row.
    m_sheet = new TavrineSheet(QString(), sheetWidth, content, {m_total, m_done});
    // The stretch goes in at position 1 of the button row, after its first item.
    m_sheet->buttonRow()->insertStretch(1, 1);

    auto* frame = new QVBoxLayout(this);
    frame->setContentsMargins(0, 0, 0, 0);
    // With a fixed size constraint the dialog takes exactly the sheet's size hint, so it grows and
    // shrinks as refresh() rebuilds the list.
    frame->setSizeConstraint(QLayout::SetFixedSize);
    frame->addWidget(m_sheet);

    // Return in a field adds; no button of the sheet answers Return on its own. Escape closes
    // the sheet like "Готово" (the dialog's reject).
    for (QPushButton* b : {m_add, m_done}) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }
    connect(m_titleField, &QLineEdit::returnPressed, this, &ExpensesSheet::add);
    connect(m_amountField, &QLineEdit::returnPressed, this, &ExpensesSheet::add);
    connect(m_add, &QPushButton::clicked, this, &ExpensesSheet::add);
    // "Готово" accepts; done() below then clears the input.
    connect(m_done, &QPushButton::clicked, this, &QDialog::accept);
    // The add button starts disabled and follows only whether the amount parses; the description
    // plays no part.
    connect(m_amountField, &QLineEdit::textChanged, this, [this] { m_add->setEnabled(canAdd()); });
    m_add->setEnabled(false);

    connect(&store, &Store::changed, this, [this](Store::Fields fields) {
        // Projects matter too because the title shows the project's name.
        if (fields & (Store::Field::expenses | Store::Field::projects)) refresh();
    });
    connect(&store.language(), &AppLanguage::changed, this, &ExpensesSheet::retranslate);
    // retranslate() also runs the first refresh, filling the title, the list and the total.
    retranslate();
}

QList<ExpenseRow*> ExpensesSheet::rows() const
{
    // Before the first refresh the scroll area has no body.
    if (!m_scroll->widget()) return {};
    // Direct children only: the rows sit in the body beside the FormLine separators, which the
    // type filter leaves out.
    return m_scroll->widget()->findChildren<ExpenseRow*>(Qt::FindDirectChildrenOnly);
}

Moment ExpensesSheet::date() const
{
    return m_datePill->date();
}

bool ExpensesSheet::canAdd() const
{
    // The same parse as add(), so the button's state and what adding accepts agree.
    return Expense::parseAmount(m_amountField->text()).has_value();
}

void ExpensesSheet::add()
{
    const std::optional<double> amount = Expense::parseAmount(m_amountField->text());
    // m_store is a QPointer, so once the store is destroyed this does nothing.
    if (!amount || !m_store) return;
    Expense expense;
    expense.id = tav::Uuid::make();
    expense.projectID = m_projectID;
    expense.title = tav::Text::trimmed(m_titleField->text());
    expense.amount = *amount;
    // The date stays on the pill after adding; only the two fields are cleared below.
    expense.date = date();
    m_store->editExpenses([&](QList<Expense>& list) { list.append(expense); });
    m_titleField->clear();
    m_amountField->clear();
}

void ExpensesSheet::done(int result)
{
    // What was typed does not outlive the sheet.
    m_titleField->clear();
    m_amountField->clear();
    // The pill goes back to now, so a reopened sheet does not start on an old date.
    m_datePill->setDate(m_clock->now());
    QDialog::done(result);
}

void ExpensesSheet::retranslate()
{
    m_titleField->setPlaceholderText(L("Такси, подписка, подрядчик"));
    m_amountField->setPlaceholderText(L("Сумма"));
    m_add->setText(L("Добавить"));
    m_done->setText(L("Готово"));
    refresh();
}

void ExpensesSheet::refresh()
{
    // Without a store the sheet shows no expenses and a blank name.
    const QList<Expense> expenses = m_store ? m_store->expensesOf(m_projectID) : QList<Expense>{};
    const QString name = m_store ? m_store->name(m_projectID) : QString();
    m_sheet->titleLine()->setText(formatL("Расходы: %@", {name}));
    setWindowTitle(m_sheet->titleLine()->text());

    auto* body = new QWidget;
    auto* stack = new QVBoxLayout(body);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);
    double sum = 0;
    for (const Expense& x : expenses) {
        // A FormLine goes between rows, never before the first: the stack is empty only until the
        // first row is added.
        if (!stack->isEmpty()) stack->addWidget(new FormLine);
        // m_store is not checked here because with no store the list is empty and the loop does
        // not run.
        auto* row = new ExpenseRow(x, m_store->language(), m_store->defaults());
        connect(row, &ExpenseRow::deleteRequested, this, [this](const QUuid& id) {
            if (m_store) m_store->deleteExpense(id);
        });
        stack->addWidget(row);
        // Amounts of 120 and 30.5 make a total of 150.5.
        sum += x.amount;
    }
    // The old rows may hold the delete button whose click led here: they go on the next turn.
    if (QWidget* old = m_scroll->takeWidget()) {
        // Hidden at once, the old rows do not show while they wait for deletion.
        old->hide();
        old->deleteLater();
    }
    m_scroll->setWidget(body);
    body->setAutoFillBackground(false); // the card's fill shows through
    // The list grows with its rows up to listMaxHeight, then scrolls; a body whose hint is 300
    // tall is held at 220.
    m_scroll->setFixedHeight(std::min(body->sizeHint().height(), listMaxHeight));
    // With no expenses the list card hides and the total line is blank.
    m_listCard->setVisible(!expenses.isEmpty());
    m_total->setText(expenses.isEmpty() ? QString()
                                        : formatL("Итого: %@", {money(m_store->language(),
                                                                      m_store->defaults(), sum)}));
}
