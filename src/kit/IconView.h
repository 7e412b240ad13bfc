#pragma once

#include "kit/Tint.h"

#include <QSize>
#include <QString>
#include <QWidget>
#include <optional>

// An icon of the icon set, tinted, centred in its own box (by default the icon's canvas).
class IconView : public QWidget {
    Q_OBJECT
public:
    IconView(const QString& name, double size, QWidget* parent = nullptr);

    void setIcon(const QString& name);
    const QString& icon() const { return m_name; }
    double iconSize() const { return m_size; }
    void setTint(const Tint& tint);
    const Tint& tint() const { return m_tint; }
    // Rotation of the drawing about its centre, in degrees clockwise.
    void setRotation(double degrees);
    // A box of its own size (the icon stays centred in it).
    void setBox(const QSize& box);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QString m_name;
    double m_size;
    Tint m_tint;
    double m_rotation = 0;
    std::optional<QSize> m_box;
};
