#pragma once

#include "model/Extra.h"
#include "onboarding/OnboardingDemo.h"
#include "onboarding/OnboardingDeps.h"

#include <QList>
#include <QPointer>
#include <QWidget>
#include <optional>

class ExtraOptions;
class OnboardingButton;
class OnboardingInfo;
class OnboardingStage;
class Reveal;
class QScrollArea;
class SwitchControl;
class ThemeButtons;

// A customize row: the icon tile, the title, the info button when the row has a card, at least
// 12 of space and the control. The subtitle is shown only on the card.
class OnboardingRow : public QWidget {
    Q_OBJECT
public:
    OnboardingRow(const OnboardingDeps& deps, const QString& symbol, const char* title,
                  const char* subtitle, std::optional<OnboardingDemo> demo, QWidget* control,
                  QWidget* parent = nullptr);

    OnboardingInfo* info() const { return m_info; }
    QWidget* control() const { return m_control; }

private:
    OnboardingInfo* m_info = nullptr;
    QWidget* m_control;
};

// An optional extra's row: its switch, and below it, while on, the extra's options.
class OnboardingExtraRow : public QWidget {
    Q_OBJECT
public:
    OnboardingExtraRow(const OnboardingDeps& deps, Extra extra, QWidget* parent = nullptr);

    Extra extra() const { return m_extra; }
    SwitchControl* control() const { return m_switch; }
    OnboardingRow* row() const { return m_row; }
    // Null while the extra is off (or while its options close).
    ExtraOptions* options() const;

    // The card each extra of the page shows.
    static OnboardingDemo demoOf(Extra extra);

private:
    void follow(bool animated);

    OnboardingDeps m_deps;
    Extra m_extra;
    SwitchControl* m_switch;
    OnboardingRow* m_row;
    QPointer<Reveal> m_options;
};

// The appearance section: the live preview of the panel (the notch scene, at 0.82) and the
// theme, aurora and glass controls, which the preview follows at once.
class OnboardingAppearanceSection : public QWidget {
    Q_OBJECT
public:
    explicit OnboardingAppearanceSection(const OnboardingDeps& deps, QWidget* parent = nullptr);

    OnboardingStage* preview() const { return m_preview; }
    ThemeButtons* themeButtons() const { return m_theme; }
    SwitchControl* auroraSwitch() const { return m_aurora; }
    SwitchControl* glassSwitch() const { return m_glass; }

    static constexpr double previewScale = 0.82;

protected:
    void showEvent(QShowEvent* e) override;

private:
    OnboardingDeps m_deps;
    OnboardingStage* m_preview;
    ThemeButtons* m_theme;
    SwitchControl* m_aurora;
    SwitchControl* m_glass;
};

// The onboarding's second page: a scrolling form of the optional extras, the appearance and the
// integrations, with "Назад" and "Начать" in a bar at the bottom, under which the form fades
// out. Every control writes its setting at once; leaving the page saves nothing more.
class OnboardingCustomizeView : public QWidget {
    Q_OBJECT
public:
    explicit OnboardingCustomizeView(const OnboardingDeps& deps, QWidget* parent = nullptr);

    // The extras the page offers, in order.
    static const QList<Extra>& offeredExtras();

    const QList<OnboardingExtraRow*>& extraRows() const { return m_extras; }
    OnboardingExtraRow* extraRow(Extra extra) const;
    OnboardingAppearanceSection* appearance() const { return m_appearance; }
    SwitchControl* calendarSwitch() const { return m_calendar; }
    OnboardingRow* calendarRow() const { return m_calendarRow; }
    // The Google section the application handed in; null without one.
    QWidget* googleSection() const { return m_google; }
    QScrollArea* scrollArea() const { return m_scroll; }
    QWidget* bottomBar() const { return m_bar; }
    OnboardingButton* backButton() const { return m_back; }
    OnboardingButton* startButton() const { return m_start; }

    static constexpr int formWidth = 600;
    static constexpr int barHeight = 34 + 44 + 26;

signals:
    void back();
    void start();

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    QWidget* buildForm();
    QWidget* heading();
    QWidget* integrations();

    OnboardingDeps m_deps;
    QScrollArea* m_scroll;
    QList<OnboardingExtraRow*> m_extras;
    OnboardingAppearanceSection* m_appearance = nullptr;
    SwitchControl* m_calendar = nullptr;
    OnboardingRow* m_calendarRow = nullptr;
    QWidget* m_google = nullptr;
    QWidget* m_bar;
    OnboardingButton* m_back;
    OnboardingButton* m_start;
};
