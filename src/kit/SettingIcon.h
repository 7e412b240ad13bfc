#pragma once

#include <QString>
#include <QWidget>

// The settings-row icon tile: a white glyph of size round(side x 0.6) on an accent square with
// corners of side x 0.24.
class SettingIcon : public QWidget {
    Q_OBJECT
public:
    SettingIcon(const QString& name, double side, QWidget* parent = nullptr);
    double side() const { return m_side; }
    double glyphSize() const;
    double cornerRadius() const { return m_side * 0.24; }
    const QString& name() const { return m_name; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QString m_name;
    double m_side;
};
