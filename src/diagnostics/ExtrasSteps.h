#pragma once

#include <QElapsedTimer>
#include <QList>
#include <QString>

#include <functional>

class ColorPanelBridge;

namespace SelfCheck {
class Checks;
}

// The timed steps of the extended self-check after its groups: pictures of the settings and the
// export sheet, the journal's entries list driven by clicks, the notch panel through its rows,
// banners and a click on a task's checkmark, the colour panel, and the end.
namespace ExtrasSteps {

// Steps at planned moments after the chain started, in their order: each runs at its moment,
// or as soon as the step before it has finished when that is later. A step may finish later than
// it started, once what it waits for has happened, so a late machine shifts the steps without
// failing them. A step that starts more than `lateLimit` after its moment is reported.
class Chain {
public:
    using Done = std::function<void()>;
    // Runs a step `seconds` from now on the main thread.
    using Later = std::function<void(double seconds, std::function<void()> step)>;
    // Reports a step that started late: its planned moment and how late it was.
    using Report = std::function<void(double at, double late)>;
    // Seconds since the chain started.
    using Elapsed = std::function<double()>;

    // Tells of a step that has finished: its planned moment, when it started and when it
    // finished, in seconds since the chain started.
    using Trace = std::function<void(double at, double started, double finished)>;

    static constexpr double lateLimit = 0.5;

    Chain(Later later, Elapsed elapsed, Report report);

    // A step that has finished when it returns.
    void add(double at, std::function<void()> step);
    // A step that calls its `done` once it has finished.
    void addWaiting(double at, std::function<void(Done done)> step);
    // Runs the steps from the first one on.
    void start();
    void setTrace(Trace trace) { m_trace = std::move(trace); }

    // The latest start of any step after its moment so far, and the moment of that step.
    double latest() const { return m_latest; }
    double latestAt() const { return m_latestAt; }

private:
    struct Step {
        double at;
        std::function<void(Done)> run;
    };
    void next();

    Later m_later;
    Elapsed m_elapsed;
    Report m_report;
    Trace m_trace;
    QList<Step> m_steps;
    int m_next = 0;
    double m_latest = 0;
    double m_latestAt = 0;
};

// Waits on the main thread until `ready` holds or `limit` seconds have passed, looking every
// 50 ms, then runs `then`.
void waitFor(const Chain::Later& later, std::function<bool()> ready, double limit,
             std::function<void()> then);

// The checks of the steps whose windows may not be there as the step expects: the check line is
// printed in every case, FAIL when what it needs is missing.
// The click and shift-click on the journal's list selected three rows: the window must have
// the keyboard focus (the key window) and the list exactly three selected rows (-1: no list).
bool selectionCheck(SelfCheck::Checks& check, bool windowKey, int selectedRows);
// The due calendar does not stretch the open notch: the panel must be open, its shape above
// 300 high and the window more than 100 higher than the shape.
bool calendarCheck(SelfCheck::Checks& check, bool expanded, double shapeHeight,
                   double windowHeight);
// The click on the first open task's checkmark in the notch completed it: the panel was open
// and one open task fewer is left.
bool clickCheck(SelfCheck::Checks& check, bool wasExpanded, int openBefore, int openAfter);
// Opens the colour panel on orange and closes it again; each of the two lines says true when
// the panel did what was asked, and its status word follows that.
void colorPanelChecks(SelfCheck::Checks& check, ColorPanelBridge& bridge);

} // namespace ExtrasSteps
