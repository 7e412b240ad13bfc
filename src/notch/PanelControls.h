#pragma once

#include "kit/PaintedButton.h"
#include "model/Project.h"

#include <optional>

class AppLanguage;

// The small controls of the expanded panel (the notch's shared ones are in NotchControls.h). They
// share one look: the notch's ink at graded opacities, capsules and circles instead of platform
// chrome. None keeps program state: the panel hands each its values and listens to `clicked`.

// The round check button that confirms an inline row; dim while the row's input is not valid
// (it still takes clicks).
class RoundCheckButton : public PaintedButton {
    Q_OBJECT
public:
    explicit RoundCheckButton(QWidget* parent = nullptr);
    void setDim(bool dim);
    bool isDim() const { return m_dim; }
    QSize sizeHint() const override { return QSize(24, 24); }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    bool m_dim = false;
};

// A text button of a banner: ink on a faint capsule, or paper on an ink capsule (primary).
class CapsuleButton : public PaintedButton {
    Q_OBJECT
public:
    CapsuleButton(const char* key, bool primary, const AppLanguage& language,
                  QWidget* parent = nullptr);
    QString text() const;
    bool isPrimary() const { return m_primary; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    const char* m_key;
    bool m_primary;
};

// The footer under a tab's list ("Ещё N в журнале"): faint text that opens the journal.
class FooterButton : public PaintedButton {
    Q_OBJECT
public:
    explicit FooterButton(QWidget* parent = nullptr);
    void setText(const QString& text);
    QString text() const { return m_text; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QString m_text;
};
