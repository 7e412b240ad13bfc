#pragma once

#include "kit/TextLine.h"

#include <optional>

class AppLanguage;
class QPushButton;

// The small banner that shows the pending undo offer's message with an "Отменить" button, in
// the notch's look or the journal window's. It shows what its owner hands it: the owner passes
// the store's pending offer message on every change (none hides the bar, which then takes no
// space) and calls the store's undo on `undoRequested`.
class UndoBar : public QWidget {
    Q_OBJECT
public:
    enum class Style { notch, window };
    UndoBar(Style style, const AppLanguage& language, QWidget* parent = nullptr);

    Style style() const { return m_style; }
    // The pending offer's message (already translated), or none.
    void setOffer(const std::optional<QString>& message);
    std::optional<QString> offer() const { return m_message; }
    TextLine* messageLine() const { return m_text; }
    QWidget* button() const { return m_button; }
    // The notch look draws in NotchInk of this scheme (the notch chooses it).
    void setScheme(Scheme scheme);

    static constexpr int notchHeight = 34;
    static constexpr int windowHeight = 42;

signals:
    void undoRequested();

protected:
    void paintEvent(QPaintEvent*) override;

private:
    Style m_style;
    std::optional<QString> m_message;
    std::optional<Scheme> m_scheme;
    TextLine* m_text;
    QWidget* m_button;
};
