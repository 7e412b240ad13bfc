#pragma once

#include "kit/Theme.h"

#include <QLineEdit>
#include <QPlainTextEdit>

class AppLanguage;
class QVariantAnimation;

// A plain one-line field of the panel: no frame, no ground of its own, the text in the notch's
// ink and the prompt at the given opacity. Escape is reported instead of being passed on.
class PanelLineField : public QLineEdit {
    Q_OBJECT
public:
    PanelLineField(const char* prompt, double pixelSize, double promptOpacity,
                   const AppLanguage& language, QWidget* parent = nullptr);
    // Follows the interface language.
    void setPromptKey(const char* prompt);
    // What the field shows: its text, or without the keyboard a text too long for it cut short
    // with an ellipsis.
    QString shownText() const;

signals:
    void escaped();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void changeEvent(QEvent* e) override;
    bool event(QEvent* e) override;

private:
    void applyColours();
    QRect textRect() const;
    const char* m_prompt;
    double m_promptOpacity;
};

// A plain text field that grows from one line to `maxLines` as the text wraps. Return ends the
// editing (`submitted`), Escape cancels it (`escaped`); the typed text is `text()`.
class GrowingTextField : public QPlainTextEdit {
    Q_OBJECT
public:
    GrowingTextField(int maxLines, double pixelSize, double textOpacity, double promptOpacity,
                     QWidget* parent = nullptr);
    QString text() const { return toPlainText(); }
    // Replaces the text without reporting it as typed.
    void setTextQuietly(const QString& text);
    // The number of lines the field is tall now.
    int visibleLines() const { return m_lines; }

signals:
    void submitted();
    void escaped();
    // The user changed the text (not setTextQuietly).
    void edited(const QString& text);

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void changeEvent(QEvent* e) override;
    bool event(QEvent* e) override;

private:
    void fitHeight();
    void applyColours();
    int m_maxLines;
    int m_lines = 1;
    double m_textOpacity;
    double m_promptOpacity;
    bool m_quiet = false;
};

// Shakes a widget sideways once (a few quick swings that die down), from where it stands.
void shakeWidget(QWidget* widget);
