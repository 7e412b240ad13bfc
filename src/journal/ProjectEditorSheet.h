#pragma once

#include "model/Project.h"

#include <QDialog>
#include <QLocale>
#include <QPointer>
#include <optional>

class Defaults;
class EmojiButton;
class FormCard;
class ProjectColorRow;
class QLineEdit;
class QPushButton;
class Store;
class TavrineSegments;
class TextLine;

// The sheet that creates a project or edits one: emoji, name, colour and, while the rates extra
// is on, an hourly rate or a fixed price. The amount is read by Project::parseRate (decimal
// notation only, finite, not negative); an amount the field shows reads back exactly, so saving
// only a rename never changes the rate.
class ProjectEditorSheet : public QDialog {
    Q_OBJECT
public:
    ProjectEditorSheet(Store& store, Defaults& defaults, std::optional<Project> existing,
                       QLocale locale = QLocale::system(), QWidget* parent = nullptr);

    // The amount as the field shows it: the shortest text that reads back as the same number,
    // in plain decimal notation without grouping, with "," as the decimal separator only where
    // the locale's is ",".
    static QString amountText(double amount, const QLocale& locale);
    // The payment fields written into a project value (nothing while the rates extra is off).
    static void applyMoney(Project& project, bool ratesOn, bool isFixed, const QString& price);

    // Name trimmed not empty: stores and closes; otherwise nothing.
    void save();
    bool canSave() const;

    QLineEdit* nameField() const { return m_name; }
    QLineEdit* amountField() const { return m_amount; }
    TavrineSegments* paymentControl() const { return m_payment; }
    ProjectColorRow* colorRow() const { return m_colors; }
    QWidget* emojiButton() const;
    QPushButton* saveButton() const { return m_save; }
    QPushButton* cancelButton() const { return m_cancel; }
    // Null while the rates extra is off.
    FormCard* paymentCard() const { return m_paymentCard; }
    const std::optional<QString>& emoji() const { return m_emoji; }
    void setEmoji(const std::optional<QString>& emoji);
    bool isFixed() const { return m_fixed; }
    void setFixed(bool fixed);

    static constexpr int sheetWidth = 460;

public slots:
    void done(int result) override;

signals:
    // A new project was stored (before the sheet closes).
    void created(const Project& project);

private:
    QWidget* buildNameCard();
    QWidget* buildPaymentCard(const Defaults& defaults);
    void fill(const QLocale& locale);
    void openEmoji();
    void refreshAmountTitle();

    QPointer<Store> m_store;
    Defaults& m_defaults;
    std::optional<Project> m_existing;
    bool m_ratesOn;
    std::optional<QString> m_emoji;
    bool m_fixed = false;
    EmojiButton* m_emojiButton;
    QLineEdit* m_name;
    ProjectColorRow* m_colors;
    FormCard* m_paymentCard = nullptr;
    TavrineSegments* m_payment = nullptr;
    TextLine* m_amountTitle = nullptr;
    QLineEdit* m_amount = nullptr;
    QPushButton* m_cancel;
    QPushButton* m_save;
};
