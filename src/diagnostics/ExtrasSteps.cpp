/*
 * Runs timed steps one after another, each scheduled through the injected timer at its planned
 * second on the injected clock, and records how late each started. Steps are added before start,
 * which rewinds to the first. Each step's done callback schedules the next one, so a step is
 * scheduled only after the one before it has finished. waitFor polls a condition on the same
 * timer, and the check helpers turn measured window state into one pass-or-fail line.
 */
#include "diagnostics/ExtrasSteps.h"

#include "diagnostics/SelfCheck.h"
#include "kit/ColorPanelBridge.h"
#include "kit/Theme.h"

#include <algorithm>
#include <memory>

namespace ExtrasSteps {

Chain::Chain(Later later, Elapsed elapsed, Report report)
    : m_later(std::move(later))
    , m_elapsed(std::move(elapsed))
    , m_report(std::move(report))
{
}

void Chain::add(double at, std::function<void()> step)
{
    // Wraps a plain step so it calls done as soon as it returns, which gives both kinds of step
    // the single signature that next expects.
    m_steps.append({at, [step = std::move(step)](Done done) {
                        step();
                        done();
                    }});
}

void Chain::addWaiting(double at, std::function<void(Done done)> step)
{
    m_steps.append({at, std::move(step)});
}

void Chain::start()
{
    m_next = 0;
    next();
}

void Chain::next()
{
    if (m_next >= m_steps.size()) return;
    const int index = m_next++;
    const double at = m_steps[index].at;
    // An overdue step gets a zero delay instead of a negative one. For example, planned at 2.0
    // with 2.3 s elapsed, it runs at once and late comes out near 0.3.
    m_later(std::max(0.0, at - m_elapsed()), [this, index, at] {
        const double late = m_elapsed() - at;
        if (late > m_latest) {
            m_latest = late;
            m_latestAt = at;
        }
        if (late > lateLimit && m_report) m_report(at, late);
        // Whether the step called `done` while it ran, or later.
        m_steps[index].run([this, at, started = at + late] {
            if (m_trace) m_trace(at, started, m_elapsed());
            next();
        });
    });
}

void waitFor(const Chain::Later& later, std::function<bool()> ready, double limit,
             std::function<void()> then)
{
    // A limit that is used up or was never positive runs then at once, so a limit of 0 checks
    // ready only once.
    if (ready() || limit <= 0) {
        then();
        return;
    }
    constexpr double look = 0.05;
    later(look, [later, ready = std::move(ready), limit, then = std::move(then)]() mutable {
        waitFor(later, std::move(ready), limit - look, std::move(then));
    });
}

bool selectionCheck(SelfCheck::Checks& check, bool windowKey, int selectedRows)
{
    return check(QStringLiteral("щелчок и ⇧: выделены три строки"), windowKey && selectedRows == 3);
}

bool calendarCheck(SelfCheck::Checks& check, bool expanded, double shapeHeight, double windowHeight)
{
    return check(QStringLiteral("календарь не растягивает Notch"),
                 expanded && shapeHeight > 300 && windowHeight - 100 > shapeHeight);
}

bool clickCheck(SelfCheck::Checks& check, bool wasExpanded, int openBefore, int openAfter)
{
    return check(QStringLiteral("щелчок по кружку завершает задачу в Notch"),
                 wasExpanded && openBefore == openAfter + 1);
}

void colorPanelChecks(SelfCheck::Checks& check, ColorPanelBridge& bridge)
{
    bridge.open(Theme::system(SystemColor::Orange), [](const QColor&) {});
    const bool opened = bridge.panel().exists() && bridge.panel().isVisible();
    check(QStringLiteral("панель цветов открыта: ") +
              (opened ? QStringLiteral("true") : QStringLiteral("false")),
          opened);
    bridge.close();
    const bool closed = !bridge.panel().exists() || !bridge.panel().isVisible();
    check(QStringLiteral("панель цветов закрыта: ") +
              (closed ? QStringLiteral("true") : QStringLiteral("false")),
          closed);
}

} // namespace ExtrasSteps
