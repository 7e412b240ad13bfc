#pragma once

#include "kit/Pill.h"

class IconView;
class TextLine;

// A pill of an icon at 13 and a text, used as a plain button; dimmed while disabled, ringed
// while it has the keyboard focus.
class ReportPill : public PillLabel {
    Q_OBJECT
public:
    ReportPill(QWidget* parent = nullptr);
    void set(const QString& icon, const QString& text);
    IconView* iconView() const { return m_icon; }
    TextLine* textLine() const { return m_text; }

protected:
    void changeEvent(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    void tint();

    IconView* m_icon;
    TextLine* m_text;
};
