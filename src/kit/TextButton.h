#pragma once

#include "kit/PaintedButton.h"

// A plain text button in the secondary style, brighter under the pointer.
class TextButton : public PaintedButton {
    Q_OBJECT
public:
    explicit TextButton(const QString& text, QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;
};
