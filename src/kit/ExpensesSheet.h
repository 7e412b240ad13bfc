#pragma once

#include "model/Expense.h"
#include "platform/Moment.h"

#include <QDialog>
#include <QList>
#include <QPointer>
#include <QUuid>

class AppLanguage;
class Clock;
class Defaults;
class QAbstractButton;
class DatePill;
class FormCard;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QVBoxLayout;
class Store;
class TavrineSheet;
class TextLine;

// One listed expense: its description (or "Без описания"), its date and its amount (in the
// language and the currency of the settings given) and the button that deletes it.
class ExpenseRow : public QWidget {
    Q_OBJECT
public:
    ExpenseRow(const Expense& expense, const AppLanguage& language, const Defaults& defaults,
               QWidget* parent = nullptr);
    const Expense& expense() const { return m_expense; }
    TextLine* titleLine() const { return m_title; }
    TextLine* dateLine() const { return m_date; }
    TextLine* amountLine() const { return m_amount; }
    QAbstractButton* deleteButton() const { return m_delete; }

    static constexpr int rowHeight = 38;

signals:
    void deleteRequested(const QUuid& id);

private:
    Expense m_expense;
    TextLine* m_title;
    TextLine* m_date;
    TextLine* m_amount;
    QAbstractButton* m_delete;
};

// The sheet that lists a project's expenses, adds new ones and deletes them. New expenses are
// appended to the store's list; deleting goes through the store, which archives the expense and
// offers the undo. The input (description, amount, date) lives only as long as the sheet: it is
// cleared after each added expense (the date stays) and dropped when the sheet closes. An amount
// that is not a finite number above zero cannot be added: "Добавить" is disabled and Return
// does nothing.
class ExpensesSheet : public QDialog {
    Q_OBJECT
public:
    ExpensesSheet(Store& store, const QUuid& projectID, const Clock* clock = nullptr,
                  QWidget* parent = nullptr);

    QLineEdit* titleField() const { return m_titleField; }
    QLineEdit* amountField() const { return m_amountField; }
    DatePill* datePill() const { return m_datePill; }
    QPushButton* addButton() const { return m_add; }
    QPushButton* doneButton() const { return m_done; }
    TavrineSheet* sheet() const { return m_sheet; }
    TextLine* totalLine() const { return m_total; }
    // The card of the list; hidden while the project has no expenses.
    FormCard* listCard() const { return m_listCard; }
    QScrollArea* list() const { return m_scroll; }
    QList<ExpenseRow*> rows() const;

    // The date the next expense gets.
    Moment date() const;
    // Whether the amount typed reads as one that can be added.
    bool canAdd() const;
    // The adding steps ("Добавить" and Return in either field): nothing when the amount cannot
    // be added.
    void add();

    static constexpr int sheetWidth = 430;
    static constexpr int listMaxHeight = 220;

public slots:
    void done(int result) override;

private:
    void refresh();
    void retranslate();

    QPointer<Store> m_store;
    QUuid m_projectID;
    const Clock* m_clock;
    TavrineSheet* m_sheet;
    QLineEdit* m_titleField;
    QLineEdit* m_amountField;
    DatePill* m_datePill;
    QPushButton* m_add;
    QPushButton* m_done;
    TextLine* m_total;
    FormCard* m_listCard;
    QScrollArea* m_scroll;
};
