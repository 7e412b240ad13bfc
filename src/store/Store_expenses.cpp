// Expenses of projects and what a project earns.

#include "model/Extra.h"
#include "platform/Language.h"
#include "platform/Settings.h"
#include "store/Store.h"

#include <algorithm>

// Expenses count only while both the rates extra and the ratesExpenses setting in m_defaults are
// on. expensesIn and economy check this; expensesOf does not.
bool Store::expensesOn() const
{
    return extraOn(Extra::rates) && Settings::get(m_defaults, Settings::ratesExpenses);
}

// Returns every expense of the project whatever expensesOn says, newest date first.
QList<Expense> Store::expensesOf(const QUuid& projectID) const
{
    QList<Expense> out;
    for (const Expense& x : m_expenses)
        if (x.projectID == projectID) out.append(x);
    // The stable sort keeps expenses with equal dates in their m_expenses order.
    std::stable_sort(out.begin(), out.end(),
                     [](const Expense& a, const Expense& b) { return a.date > b.date; });
    return out;
}

QList<Expense> Store::expensesIn(const Interval& interval, const QSet<QUuid>& projectIDs) const
{
    QList<Expense> out;
    // When expenses are off, the result is empty even for matching records.
    if (!expensesOn()) return out;
    for (const Expense& x : m_expenses)
        if (interval.contains(x.date) && (projectIDs.isEmpty() || projectIDs.contains(x.projectID)))
            out.append(x);
    std::stable_sort(out.begin(), out.end(),
                     [](const Expense& a, const Expense& b) { return a.date < b.date; });
    return out;
}

void Store::deleteExpense(const QUuid& id)
{
    // The lookup comes first so that an unknown id changes nothing and offers no undo.
    const auto found = std::find_if(m_expenses.cbegin(), m_expenses.cend(),
                                    [&](const Expense& x) { return x.id == id; });
    if (found == m_expenses.cend()) return;
    // The expense is copied before the list edit, which would leave the iterator pointing into
    // changed storage.
    const Expense expense = *found;
    editExpenses(
        [&](QList<Expense>& list) { list.removeIf([&](const Expense& x) { return x.id == id; }); });
    editArchive([&](ArchiveBox& box) { box.expenses.prepend({expense, now()}); });
    // The undo keeps only the id and goes through restoreExpense, which finds the record in the
    // archive.
    offerUndo(m_language.translate("Расход удалён"),
              weakly([id](Store& s) { s.restoreExpense(id); }));
}

// An id no longer in the archive is ignored. A restored expense goes to the end of m_expenses, and
// both readers sort anyway.
void Store::restoreExpense(const QUuid& id)
{
    const auto found = std::find_if(m_archive.expenses.cbegin(), m_archive.expenses.cend(),
                                    [&](const ArchiveItem<Expense>& a) { return a.item.id == id; });
    if (found == m_archive.expenses.cend()) return;
    const Expense expense = found->item;
    editArchive([&](ArchiveBox& box) {
        box.expenses.removeIf([&](const ArchiveItem<Expense>& a) { return a.item.id == id; });
    });
    editExpenses([&](QList<Expense>& list) { list.append(expense); });
}

ProjectEconomy Store::economy(const QUuid& projectID, Moment now) const
{
    ProjectEconomy e;
    // Each entry's duration is taken at the given moment, so a running entry counts up to now.
    for (const Entry& entry : allEntries())
        if (entry.projectID == projectID) e.seconds += entry.duration(now);
    if (const std::optional<Project> p = project(projectID)) {
        // A fixed price wins over a rate. A project with neither, or an unknown id, keeps the
        // default income while seconds are still summed.
        if (p->fixedPrice) {
            e.income = *p->fixedPrice;
            e.isFixed = true;
        } else if (p->rate) {
            // For example, a rate of 30 over 5400 seconds gives 30 * 5400 / 3600 = 45.
            e.income = *p->rate * e.seconds / 3600.0;
        }
    }
    if (expensesOn())
        for (const Expense& x : expensesOf(projectID))
            e.expenses += x.amount;
    return e;
}
