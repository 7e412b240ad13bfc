#pragma once

#include "kit/PaintedButton.h"
#include "model/SmartInput.h"

#include <QList>
#include <QWidget>

class AppLanguage;
class Store;
class QHBoxLayout;

// One completion chip of the smart-input bar.
class SuggestionChip : public PaintedButton {
    Q_OBJECT
public:
    SuggestionChip(const SmartInput::Suggestion& suggestion, const AppLanguage& language,
                   QWidget* parent = nullptr);
    const SmartInput::Suggestion& suggestion() const { return m_suggestion; }
    // The chip's text as shown.
    QString text() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;
    bool inShape(const QPointF& p) const override;

private:
    SmartInput::Suggestion m_suggestion;
    const AppLanguage& m_language;
};

// The bar under the input row while smart input is on: completions for the word being typed,
// else a preview of the project and countdown the title names, else nothing (no room taken).
// It only rewrites the title (through the store); it never starts anything.
class SmartInputBar : public QWidget {
    Q_OBJECT
public:
    explicit SmartInputBar(Store& store, QWidget* parent = nullptr);

    // Reads the title and the projects again.
    void refresh();

    enum class Mode { nothing, chips, preview };
    Mode mode() const { return m_mode; }
    const QList<SuggestionChip*>& chips() const { return m_chips; }
    // The preview's project name (empty when none) and countdown text (empty when none).
    QString previewProject() const { return m_previewProject; }
    QString previewTimer() const { return m_previewTimer; }

    QSize sizeHint() const override;

signals:
    // A chip was clicked and its completion written into the title.
    void picked();

protected:
    void paintEvent(QPaintEvent*) override;

private:
    void pick(const SmartInput::Suggestion& suggestion);

    Store& m_store;
    Mode m_mode = Mode::nothing;
    QWidget* m_chipRow;
    QHBoxLayout* m_chipLayout;
    QList<SuggestionChip*> m_chips;
    QList<SmartInput::Suggestion> m_suggestions;
    QString m_previewProject;
    QColor m_previewColor;
    QString m_previewTimer;
};
