#pragma once

#include "model/Extra.h"

#include <QList>
#include <QWidget>
#include <functional>

class AppLanguage;
class Defaults;
class QComboBox;
class QSlider;
class SwitchControl;
class TextLine;

// What the settings show of each extra: its icon, title and subtitle (Russian keys).
struct ExtraInfo {
    const char* icon;
    const char* title;
    const char* subtitle;
    static ExtraInfo of(Extra extra);
};

// The two groups the extras are shown in.
struct ExtraGroup {
    enum Case { time, clients };
    Case value;
    static const QList<ExtraGroup>& allCases();
    const char* rawValue() const;
    const char* title() const;
    QList<Extra> extras() const;
};

// The currencies the rates extra offers, in order.
const QStringList& extraCurrencies();

// The options of a switched-on extra: the goal's hours, the rates' currency and expenses, the
// automatic report's options (built by the export, handed in); nothing for the others.
class ExtraOptions : public QWidget {
    Q_OBJECT
public:
    ExtraOptions(Defaults& defaults, const AppLanguage& language, Extra extra,
                 std::function<QWidget*()> autoReportOptions = {}, QWidget* parent = nullptr);

    // Null for the extras without that option.
    QSlider* goalSlider() const { return m_goal; }
    TextLine* goalText() const { return m_goalText; }
    QComboBox* currencyPicker() const { return m_currency; }
    SwitchControl* expensesSwitch() const { return m_expenses; }
    // Whether the extra has anything to show here.
    bool isEmpty() const { return m_empty; }

    // The slider's value stored: rounded, halves away from zero, kept in 1...12.
    static qint64 goalHours(double sliderValue);

private:
    void refreshGoal();

    Defaults& m_defaults;
    const AppLanguage& m_language;
    QSlider* m_goal = nullptr;
    TextLine* m_goalText = nullptr;
    QComboBox* m_currency = nullptr;
    SwitchControl* m_expenses = nullptr;
    bool m_empty = true;
};

// One extra's row: its switch with the settings label, and under it, while on, its options.
class ExtraToggle : public QWidget {
    Q_OBJECT
public:
    ExtraToggle(Defaults& defaults, const AppLanguage& language, Extra extra,
                std::function<QWidget*()> autoReportOptions = {}, QWidget* parent = nullptr);

    Extra extra() const { return m_extra; }
    SwitchControl* control() const { return m_switch; }
    // Null while the extra is off.
    ExtraOptions* options() const { return m_options; }

private:
    void refresh();

    Defaults& m_defaults;
    const AppLanguage& m_language;
    Extra m_extra;
    std::function<QWidget*()> m_autoReport;
    SwitchControl* m_switch;
    ExtraOptions* m_options = nullptr;
};

// The extras' sections of the settings' advanced tab: one per group, each a header and a card
// of the group's switches. `top` (the tab bar) goes above the first group's title.
class ExtrasSection : public QWidget {
    Q_OBJECT
public:
    ExtrasSection(Defaults& defaults, const AppLanguage& language, QWidget* top,
                  std::function<QWidget*()> autoReportOptions = {}, QWidget* parent = nullptr);

    const QList<ExtraToggle*>& toggles() const { return m_toggles; }
    // The titles of the sections' headers, in order.
    QStringList sectionTitles() const;

private:
    QList<ExtraToggle*> m_toggles;
    QList<TextLine*> m_titles;
};
