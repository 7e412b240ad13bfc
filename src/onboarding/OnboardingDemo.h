#pragma once

#include "onboarding/OnboardingDeps.h"

#include <QColor>
#include <QList>
#include <QWidget>

class TaskCheckmark;

// The six feature previews of the customize page's info cards.
struct OnboardingDemo {
    enum Case { smartInput, goal, dueDates, rates, report, calendar };

    constexpr OnboardingDemo(Case c)
        : value(c)
    {
    }
    static const QList<OnboardingDemo>& allCases();
    constexpr bool operator==(const OnboardingDemo&) const = default;

    Case value;
};

// A card with a small fixed preview of a feature as it looks once switched on, drawn with
// invented sample data, and the row's explanation below it. It keeps no state, reads no
// records and changes nothing; of the settings it reads only the currency of the amounts, when
// it is made. The report preview is a white sheet in either scheme; the others follow the
// notch's ink.
class OnboardingDemoCard : public QWidget {
    Q_OBJECT
public:
    // `subtitle` is a Russian key; `design` and `client` colour the two sample projects.
    OnboardingDemoCard(const OnboardingDeps& deps, OnboardingDemo demo, const char* subtitle,
                       const QColor& design, const QColor& client, QWidget* parent = nullptr);

    OnboardingDemo demo() const { return m_demo; }

    static constexpr int cardWidth = 372;
    static constexpr int padding = 14;

protected:
    void changeEvent(QEvent* e) override;

private:
    QWidget* content();
    QWidget* smartInputPreview();
    QWidget* goalPreview();
    QWidget* dueDatesPreview();
    QWidget* ratesPreview();
    QWidget* reportPreview();
    QWidget* calendarPreview();
    QWidget* taskRow(const QString& title, int priority, const QString& due, bool late);
    QWidget* moneyRow(const QString& name, const QColor& color, double seconds, double amount);
    void tintChecks();

    OnboardingDeps m_deps;
    OnboardingDemo m_demo;
    QColor m_design;
    QColor m_client;
    QList<TaskCheckmark*> m_checks;
};
