#pragma once

#include "export/core/ExportPDF.h"

#include <QRectF>
#include <QWidget>
#include <optional>

class AppLanguage;
class QPlainTextEdit;
class QStackedLayout;

// The first page of a PDF as the sheet previews it: the page drawn by the PDF's own painter,
// scaled to fit 20 points inside the view and centred, with a soft shadow under it.
class ExportPageView : public QWidget {
    Q_OBJECT
public:
    explicit ExportPageView(QWidget* parent = nullptr);

    void setPage(ExportPage page);
    const std::optional<ExportPage>& page() const { return m_page; }
    // The scale and the rectangle of the page in the view, for its present size.
    double scale() const;
    QRectF pageRect() const;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    std::optional<ExportPage> m_page;
};

// The right column of the export sheet: what the export will write. A message when the period
// has no records; the first page while the sheet writes a PDF; otherwise the CSV text, in a
// monospaced font, selectable, scrolling both ways, never wrapped.
class ExportPreview : public QWidget {
    Q_OBJECT
public:
    enum class State { empty, pdf, csv };

    explicit ExportPreview(const AppLanguage& language, QWidget* parent = nullptr);

    void showEmpty();
    void showPage(ExportPage page);
    // The CSV file's text as it is written (its byte-order mark is not shown).
    void showCsv(const QString& csv);

    State state() const { return m_state; }
    QWidget* emptyState() const { return m_empty; }
    ExportPageView* pageView() const { return m_page; }
    QPlainTextEdit* csvView() const { return m_csv; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    State m_state = State::empty;
    QStackedLayout* m_stack;
    QWidget* m_empty;
    ExportPageView* m_page;
    QPlainTextEdit* m_csv;
    // The text shown in m_csv.
    QString m_csvText;
};
