#pragma once

#include "export/core/ExportOptions.h"

#include <QHash>
#include <QImage>
#include <QList>
#include <QPointer>
#include <QWidget>

class AppLanguage;
class Clock;
class DatePill;
class FormCard;
class PillLabel;
class Popover;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;
class Store;
class SwitchControl;
class TavrineSegments;
class TextLine;

// The projects popover of the export form: "Все проекты", which empties the selection, and a
// checkbox per project of the store, in its order, archived ones marked.
class ExportProjectsPicker : public QWidget {
    Q_OBJECT
public:
    ExportProjectsPicker(const Store& store, QWidget* parent = nullptr);

    // Ticks the selected projects.
    void setSelection(const QSet<QUuid>& projectIDs);
    QPushButton* allButton() const { return m_all; }
    // The checkbox of a project, or null.
    QCheckBox* checkbox(const QUuid& projectID) const;
    int count() const { return int(m_boxes.size()); }

    static constexpr int width = 280;
    static constexpr int listHeight = 240;

signals:
    void allPicked();
    void toggled(const QUuid& projectID, bool on);

private:
    QPushButton* m_all;
    QHash<QUuid, QCheckBox*> m_boxes;
};

// The left column of the export sheet: four sections that edit the sheet's options, the shared
// author name and the logo. It shows what the sheet hands it and reports every edit: the whole
// new options, the typed author, a click on a logo button. It keeps nothing of its own.
class ExportForm : public QWidget {
    Q_OBJECT
public:
    // What the form shows: the sheet's state and what its working report says.
    struct View {
        ExportOptions options;
        // The working report's columns.
        QList<ExportColumn> columns;
        // Client reports (PDF) and rates are on; the sheet writes a PDF.
        bool pdfOn = false;
        bool ratesOn = false;
        bool isPDF = false;
        // An expense of the selected projects lies in the period (and expenses are on).
        bool hasExpenses = false;
        QString author;
        // The stored logo; null for none.
        QImage logo;
        // Why a logo file that is there is not used; empty when it is, or when there is none.
        QString logoProblem;
    };

    ExportForm(const Store& store, const AppLanguage& language, const Clock& clock,
               QWidget* parent = nullptr);

    void setView(const View& view);
    const View& view() const { return m_view; }

    // The projects button's text.
    QString projectsSummary() const;
    // Opens the projects popover at the projects button (what the button does).
    void openProjects();
    bool projectsOpen() const;
    ExportProjectsPicker* projectsPicker() const { return m_picker; }

    // The controls, for tests and the sheet's pictures.
    TavrineSegments* formatControl() const { return m_format; }
    QComboBox* periodPicker() const { return m_period; }
    DatePill* startPill() const { return m_start; }
    DatePill* endPill() const { return m_end; }
    PillLabel* projectsButton() const { return m_projects; }
    SwitchControl* noProjectSwitch() const { return m_noProject; }
    SwitchControl* expensesSwitch() const { return m_expenses; }
    QComboBox* groupingPicker() const { return m_grouping; }
    QComboBox* roundingPicker() const { return m_rounding; }
    TavrineSegments* timeStyleControl() const { return m_timeStyle; }
    SwitchControl* columnSwitch(ExportColumn column) const;
    QWidget* pdfSection() const { return m_pdfSection; }
    QLineEdit* titleField() const { return m_title; }
    QLineEdit* authorField() const { return m_author; }
    QLineEdit* clientField() const { return m_client; }
    QLabel* logoImage() const { return m_logoImage; }
    TextLine* logoProblem() const { return m_logoProblem; }
    QPushButton* removeLogoButton() const { return m_removeLogo; }
    QPushButton* chooseLogoButton() const { return m_chooseLogo; }
    // Whether the row holding a control is shown (the rows that come and go).
    bool rowShown(const QWidget* control) const;

    static constexpr int width = 430;

signals:
    // An edit: the options as they are after it.
    void edited(const ExportOptions& options);
    void authorEdited(const QString& name);
    void chooseLogoClicked();
    void removeLogoClicked();

private:
    QWidget* buildWhat();
    QWidget* buildLooks();
    QWidget* buildColumns();
    QWidget* buildHeader();
    QWidget* buildLogoRow();
    void connectWhat();
    void connectLooks();
    void connectHeader();
    void edit(const std::function<void(ExportOptions&)>& change);
    void refreshWhat();
    void refreshLooks();
    void refreshHeader();
    void refreshPicker();

    const Store& m_store;
    const AppLanguage& m_language;
    const Clock& m_clock;
    View m_view;

    TavrineSegments* m_format = nullptr;
    QComboBox* m_period = nullptr;
    DatePill* m_start = nullptr;
    DatePill* m_end = nullptr;
    PillLabel* m_projects = nullptr;
    TextLine* m_projectsText = nullptr;
    SwitchControl* m_noProject = nullptr;
    SwitchControl* m_expenses = nullptr;
    QComboBox* m_grouping = nullptr;
    QComboBox* m_rounding = nullptr;
    TavrineSegments* m_timeStyle = nullptr;
    QHash<int, SwitchControl*> m_columns;
    QWidget* m_pdfSection = nullptr;
    QLineEdit* m_title = nullptr;
    QLineEdit* m_author = nullptr;
    QLineEdit* m_client = nullptr;
    QLabel* m_logoImage = nullptr;
    TextLine* m_logoProblem = nullptr;
    QPushButton* m_removeLogo = nullptr;
    QPushButton* m_chooseLogo = nullptr;
    // The cards whose rows come and go, to draw their hairlines between shown rows only.
    QList<FormCard*> m_cards;
    QPointer<Popover> m_popover;
    ExportProjectsPicker* m_picker = nullptr;
};
