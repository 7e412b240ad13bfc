#pragma once

#include "kit/PaintedButton.h"

// A borderless button of the report's navigation: an icon of the set at 13 in a 24 x 24 frame
// that takes clicks over its whole area, or a text; dimmed while disabled. Reached with Tab, it
// shows an accent ring while it has the focus.
class NavButton : public PaintedButton {
    Q_OBJECT
public:
    // An icon button with a tooltip key.
    NavButton(const QString& icon, const char* tooltip, QWidget* parent = nullptr);
    // A text button with a key.
    explicit NavButton(const char* title, QWidget* parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;
    void changeEvent(QEvent* e) override;

private:
    QString m_icon;
    const char* m_title = nullptr;
};
