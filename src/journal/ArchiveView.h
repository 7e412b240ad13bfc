#pragma once

#include "journal/JournalPane.h"
#include "model/SidebarItem.h"

#include <QColor>
#include <QList>
#include <QMessageBox>
#include <QPointer>
#include <QString>
#include <QUuid>
#include <QWidget>
#include <functional>
#include <optional>

class PaintedButton;
class QAbstractButton;
class QScrollArea;
class QToolButton;
class QVBoxLayout;
class Store;
class TextLine;
namespace ArchiveRows {
struct Row;
struct Section;
} // namespace ArchiveRows

// One row of the archive page: the colour dot, the title, the detail and the buttons that
// restore the item and erase it for good. The erase button is dimmed until the pointer is over
// the row; a double click opens the item where it can be opened (archived projects).
class ArchiveRow : public QWidget {
    Q_OBJECT
public:
    ArchiveRow(QString title, QString detail, std::optional<QColor> dot, bool canOpen,
               QWidget* parent = nullptr);

    const QString& title() const { return m_title; }
    const QString& detail() const { return m_detail; }
    const std::optional<QColor>& dot() const { return m_dot; }
    bool canOpen() const { return m_canOpen; }
    bool isHovered() const { return m_hover; }
    QAbstractButton* restoreButton() const;
    QAbstractButton* eraseButton() const;
    // The erase button's opacity: 1 while the row is hovered, else 0.35.
    double eraseOpacity() const { return m_hover ? 1.0 : 0.35; }

    // What the row's buttons and a double click do: ask for it (open only where it can).
    void restore();
    void erase();
    void open();

signals:
    void openRequested();
    void restoreRequested();
    void eraseRequested();

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void setHover(bool hover);

    QString m_title;
    QString m_detail;
    std::optional<QColor> m_dot;
    bool m_canOpen;
    bool m_hover = false;
    PaintedButton* m_restoreButton;
    PaintedButton* m_eraseButton;
};

// The journal page of everything deleted, with the archived projects: sections "Проекты",
// "Записи", "Расходы", "Задачи" and "Заметки", each item restored or erased for good after a
// confirmation, and the whole archive cleared after another. The list is rebuilt from the store
// on every change. The confirmations are window-modal message boxes opened without blocking.
class ArchiveView : public JournalPane {
    Q_OBJECT
public:
    explicit ArchiveView(Store& store, QWidget* parent = nullptr);

    // The page's header, as the journal window shows it.
    QString title() const override;
    // The number of archived things while there are any, else empty.
    QString subtitle() const override;
    QList<QWidget*> toolbarWidgets() const override;
    QToolButton* clearButton() const { return m_clear; }

    // The sections shown, in order, with their rows.
    struct Section {
        QString title; // translated
        QList<ArchiveRow*> rows;
    };
    QList<Section> sections() const;
    QList<ArchiveRow*> rows() const;
    bool showsEmptyState() const;
    QWidget* emptyState() const { return m_empty; }

    // The text of a confirmation.
    struct Confirmation {
        QString title;
        QString message;
        QString button;
    };
    static Confirmation eraseConfirmation(const QString& rowTitle);
    static Confirmation clearConfirmation();

    // The confirmation on screen, if any, and its destructive button.
    QMessageBox* confirmation() const { return m_dialog; }
    QAbstractButton* confirmButton() const;
    // A row's erase waits for its confirmation.
    bool hasPendingErase() const { return m_pending.has_value(); }
    bool isConfirmingClear() const { return m_confirmAll; }
    // "Очистить архив": asks before clearing (nothing while the archive box is empty).
    void requestClear();

signals:
    // A row asks for another page of the journal (an archived project's).
    void pageRequested(const SidebarItem& item);

private:
    struct Erase {
        QUuid id;
        QString title;
        std::function<void()> action;
    };
    void rebuild();
    void addSection(QVBoxLayout* column, const ArchiveRows::Section& rows);
    ArchiveRow* makeRow(const ArchiveRows::Row& row);
    void requestErase(const QString& title, std::function<void()> action);
    void showConfirmation(const Confirmation& c, std::function<void()> onConfirm);
    void dialogClosed();
    void retranslate();

    QPointer<Store> m_store;
    std::optional<Erase> m_pending;
    bool m_confirmAll = false;
    QPointer<QMessageBox> m_dialog;
    QAbstractButton* m_dialogConfirm = nullptr;

    QToolButton* m_clear;
    QScrollArea* m_scroll;
    QWidget* m_empty;
    QList<Section> m_sections;
};
