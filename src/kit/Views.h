#pragma once

#include "kit/Theme.h"

#include <QAbstractButton>
#include <QColor>
#include <QPainterPath>
#include <QWidget>
#include <optional>

class AppLanguage;
class QVBoxLayout;

// Small painted views the kit builds its controls from.

// How a view picks its colour: a role of the theme (resolved against the widget's own palette,
// so a change of appearance repaints it right) with an opacity, or a fixed colour.
struct Tint {
    Role role = Role::Primary;
    double opacity = 1.0;
    std::optional<QColor> fixed;

    static Tint of(Role r, double opacity = 1.0) { return Tint{r, opacity, std::nullopt}; }
    static Tint exactly(const QColor& c) { return Tint{Role::Primary, 1.0, c}; }
    QColor resolve(const QWidget* w) const
    {
        return fixed ? *fixed : Theme::color(role, w, opacity);
    }
};

// One line of text in a font and tint. Cut off at the end with an ellipsis when it gets less
// room than it needs (unless `setElide(false)`: then it always keeps its full width).
class TextLine : public QWidget {
    Q_OBJECT
public:
    explicit TextLine(const QString& text = {}, QWidget* parent = nullptr);

    void setText(const QString& text);
    const QString& text() const { return m_text; }
    void setTint(const Tint& tint);
    const Tint& tint() const { return m_tint; }
    void setElide(bool elide);
    void setAlignment(Qt::Alignment a);
    // The text as drawn now (elided when short of room).
    QString shownText() const;
    bool isElided() const { return shownText() != m_text; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;
    void changeEvent(QEvent* e) override;

private:
    // The text's width, measured once per text and font: layouts ask for it again and again.
    int textWidth() const;

    QString m_text;
    Tint m_tint;
    bool m_elide = true;
    Qt::Alignment m_align = Qt::AlignLeft | Qt::AlignVCenter;
    mutable int m_width = -1;
};

// A text shown through L(): it keeps its Russian key and follows the interface language
// (`language`, the one L() translates with).
class LocalizedLine : public TextLine {
    Q_OBJECT
public:
    LocalizedLine(const char* key, const AppLanguage& language, QWidget* parent = nullptr);
    void setKey(const char* key);
    const char* key() const { return m_key; }

private:
    const char* m_key;
};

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

// A label with an icon of the set at size 15 before its title. The title is either a Russian key
// looked up through L() (and following the language) or a text shown as it is.
class IconLabel : public QWidget {
    Q_OBJECT
public:
    // Shown as it is.
    IconLabel(const QString& text, const QString& icon, QWidget* parent = nullptr);
    // Looked up through L(), following `language`.
    static IconLabel* localized(const char* key, const QString& icon, const AppLanguage& language,
                                QWidget* parent = nullptr);

    QString text() const;
    IconView* iconView() const { return m_icon; }

private:
    IconLabel(TextLine* title, const QString& icon, QWidget* parent);
    IconView* m_icon;
    TextLine* m_title;
};

// The label of a settings row: the icon tile (side 24) and a title over an optional subtitle.
class SettingLabel : public QWidget {
    Q_OBJECT
public:
    SettingLabel(const QString& icon, const char* title, const char* subtitle,
                 const AppLanguage& language, QWidget* parent = nullptr);

    // A subtitle that is no interface text (an account's address), shown as it is in place of
    // the subtitle; empty leaves the title alone.
    void setDetail(const QString& text);
    // The subtitle's line; none without a subtitle.
    TextLine* subtitleLine() const { return m_subtitle; }

private:
    QVBoxLayout* m_texts;
    TextLine* m_subtitle = nullptr;
};

// A button drawn entirely by its subclass, with hover tracking and a shape-limited hit area.
class PaintedButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit PaintedButton(QWidget* parent = nullptr);
    bool isHovered() const { return m_hover; }

protected:
    void enterEvent(QEnterEvent* e) override;
    void leaveEvent(QEvent* e) override;
    // Whether a point is inside the hit shape; the whole rectangle by default.
    virtual bool inShape(const QPointF& p) const;
    bool hitButton(const QPoint& pos) const override;

private:
    bool m_hover = false;
};

// The hit shape of a capsule (rectangle with semicircle ends) of `rect`.
bool capsuleContains(const QRectF& rect, const QPointF& p);
// A capsule path (used where continuous corners are drawn).
QPainterPath capsulePath(const QRectF& rect);
QPainterPath roundedPath(const QRectF& rect, double radius);
