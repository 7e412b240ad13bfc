/*
 * Maps colour roles to colours for a light or dark scheme, and chooses the scheme by the lightness
 * of the palette's Window colour. Opacity is multiplied into each colour's alpha. follow() reruns
 * a callback on each PaletteChange of its widget. derivePalette() rebuilds a widget's palette from
 * the application palette whenever PaletteWatch sees an application-wide change. Two fixed
 * palettes, light and dark, are built from constants.
 */
#include "kit/Theme.h"

#include <QApplication>
#include <QEvent>
#include <QPalette>
#include <QWidget>

namespace {
QColor withOpacity(QColor c, double opacity)
{
    // The opacity scales the existing alpha, so a colour that is already translucent stays
    // proportionally so: alpha 0.5 at opacity 0.16 gives 0.08. The clamp keeps any factor within
    // 0…1.
    c.setAlphaF(float(std::clamp(c.alphaF() * opacity, 0.0, 1.0)));
    return c;
}

// Tells of every change of the application's palette, as soon as the application has it (the
// windows hear of it later, through posted events).
class PaletteWatch : public QObject {
    Q_OBJECT
public:
    static PaletteWatch& shared()
    {
        // Created once, on the first call, and parented to the application, which deletes it; qApp
        // must already exist by then.
        static PaletteWatch* watch = [] {
            auto* w = new PaletteWatch(qApp);
            qApp->installEventFilter(w);
            return w;
        }();
        return *watch;
    }

signals:
    void changed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == qApp && event->type() == QEvent::ApplicationPaletteChange) emit changed();
        // Returning false lets the palette change go on to its usual handling.
        return false;
    }

private:
    using QObject::QObject;
};
} // namespace

namespace {
// Runs a widget's dress after each change of its palette.
class PaletteFollower : public QObject {
public:
    PaletteFollower(QWidget* w, std::function<void()> dress)
        : QObject(w)
        , m_dress(std::move(dress))
    {
        w->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // An event filter runs before the widget's own handler, so the callback sees the new
        // palette before the widget reacts to it.
        if (watched == parent() && event->type() == QEvent::PaletteChange) m_dress();
        return false;
    }

private:
    std::function<void()> m_dress;
};
} // namespace

void Theme::follow(QWidget* w, std::function<void()> dress)
{
    // A null widget or an empty callback does nothing and installs no follower.
    if (!w || !dress) return;
    // Run once at once, so the widget matches the current palette before any change arrives.
    dress();
    new PaletteFollower(w, std::move(dress));
}

void Theme::derivePalette(QWidget* w, std::function<void(QPalette&)> adjust)
{
    if (!w || !adjust) return;
    // From the application's palette, as soon as it changes: the widget's own roles stay set
    // while the rest of its palette follows its parent's.
    const auto apply = [w, adjust = std::move(adjust)] {
        // The application palette for this widget, with no role marked as set; only the roles that
        // `adjust` sets become the widget's own.
        QPalette p = QApplication::palette(w);
        p.setResolveMask(0);
        adjust(p);
        w->setPalette(p);
    };
    apply();
    // The widget is the connection's context, so the connection ends when the widget is destroyed.
    QObject::connect(&PaletteWatch::shared(), &PaletteWatch::changed, w, apply);
}

Scheme Theme::schemeOf(const QPalette& palette)
{
    // Example: Window (236, 236, 236) has lightness 236 and reads as light; (40, 40, 42) reads as
    // dark.
    return palette.color(QPalette::Window).lightness() < 128 ? Scheme::Dark : Scheme::Light;
}

Scheme Theme::schemeOf(const QWidget* widget)
{
    // A null widget falls back to the application's palette.
    return widget ? schemeOf(widget->palette()) : appScheme();
}

Scheme Theme::appScheme()
{
    return schemeOf(QGuiApplication::palette());
}

QColor Theme::system(SystemColor c, double opacity)
{
    QColor base;
    switch (c) {
    case SystemColor::Red:
        base = QColor(255, 59, 48);
        break;
    case SystemColor::Orange:
        base = QColor(255, 149, 0);
        break;
    case SystemColor::Yellow:
        base = QColor(255, 204, 0);
        break;
    case SystemColor::Green:
        base = QColor(52, 199, 89);
        break;
    case SystemColor::Mint:
        base = QColor(0, 199, 190);
        break;
    case SystemColor::Teal:
        base = QColor(48, 176, 199);
        break;
    case SystemColor::Cyan:
        base = QColor(50, 173, 230);
        break;
    case SystemColor::Blue:
        base = QColor(0, 122, 255);
        break;
    case SystemColor::Indigo:
        base = QColor(88, 86, 214);
        break;
    case SystemColor::Purple:
        base = QColor(175, 82, 222);
        break;
    case SystemColor::Pink:
        base = QColor(255, 45, 85);
        break;
    case SystemColor::Brown:
        base = QColor(162, 132, 94);
        break;
    case SystemColor::Gray:
        base = QColor(142, 142, 147);
        break;
    }
    return withOpacity(base, opacity);
}

QColor Theme::color(Role role, Scheme scheme, double opacity)
{
    // Ink and paper swap between the schemes; the Primary, Secondary and Tertiary roles are ink at
    // falling fixed factors, so Secondary at opacity 0.5 in dark is white at alpha 0.275.
    const bool dark = scheme == Scheme::Dark;
    const QColor ink = dark ? QColor(255, 255, 255) : QColor(0, 0, 0);
    const QColor paper = dark ? QColor(0, 0, 0) : QColor(255, 255, 255);
    switch (role) {
    case Role::Primary:
        return withOpacity(ink, opacity);
    case Role::Secondary:
        return withOpacity(ink, 0.55 * opacity);
    case Role::Tertiary:
        return withOpacity(ink, 0.26 * opacity);
    case Role::Accent:
        return system(SystemColor::Blue, opacity);
    // These roles are white in both schemes.
    case Role::OnAccent:
    case Role::SelectedPrimary:
        return withOpacity(QColor(255, 255, 255), opacity);
    case Role::SelectedSecondary:
        return withOpacity(QColor(255, 255, 255), 0.8 * opacity);
    case Role::Shadow:
        // Shadow is black in both schemes.
        return withOpacity(QColor(0, 0, 0), opacity);
    case Role::NotchInk:
        return withOpacity(ink, opacity);
    case Role::NotchPaper:
        return withOpacity(paper, opacity);
    case Role::Clear:
        // Clear ignores the opacity.
        return QColor(0, 0, 0, 0);
    }
    // Reached only by a role value outside the enumerators.
    return ink;
}

QColor Theme::color(Role role, const QWidget* widget, double opacity)
{
    return color(role, schemeOf(widget), opacity);
}

QFont Theme::font(double pixelSize, QFont::Weight weight)
{
    // Starts from the application font, so the family follows the application and only the size
    // and weight are set.
    QFont f = QApplication::font();
    // Rounded to whole pixels and at least 1: 12.5 gives 13, 0.3 gives 1.
    f.setPixelSize(std::max(1, int(std::lround(pixelSize))));
    f.setWeight(weight);
    return f;
}

QPalette Theme::lightPalette()
{
    QPalette p;
    const QColor window(236, 236, 236), base(255, 255, 255), text(0, 0, 0);
    // setColor with a role alone sets that role in every colour group.
    p.setColor(QPalette::Window, window);
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Base, base);
    p.setColor(QPalette::AlternateBase, QColor(245, 245, 245));
    p.setColor(QPalette::ToolTipBase, base);
    p.setColor(QPalette::ToolTipText, text);
    p.setColor(QPalette::PlaceholderText, QColor(0, 0, 0, 64));
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::Button, QColor(250, 250, 250));
    p.setColor(QPalette::ButtonText, text);
    p.setColor(QPalette::BrightText, QColor(255, 255, 255));
    p.setColor(QPalette::Light, QColor(255, 255, 255));
    p.setColor(QPalette::Midlight, QColor(240, 240, 240));
    p.setColor(QPalette::Mid, QColor(200, 200, 200));
    p.setColor(QPalette::Dark, QColor(160, 160, 160));
    p.setColor(QPalette::Shadow, QColor(0, 0, 0));
    p.setColor(QPalette::Highlight, system(SystemColor::Blue));
    p.setColor(QPalette::HighlightedText, QColor(255, 255, 255));
    p.setColor(QPalette::Link, system(SystemColor::Blue));
    // Set after the all-group colours, so only disabled text differs.
    p.setColor(QPalette::Disabled, QPalette::Text, QColor(0, 0, 0, 64));
    p.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0, 0, 0, 64));
    p.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(0, 0, 0, 64));
    return p;
}

QPalette Theme::darkPalette()
{
    QPalette p;
    const QColor window(40, 40, 42), base(30, 30, 32), text(255, 255, 255);
    p.setColor(QPalette::Window, window);
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Base, base);
    p.setColor(QPalette::AlternateBase, QColor(48, 48, 50));
    p.setColor(QPalette::ToolTipBase, QColor(58, 58, 60));
    p.setColor(QPalette::ToolTipText, text);
    p.setColor(QPalette::PlaceholderText, QColor(255, 255, 255, 64));
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::Button, QColor(58, 58, 60));
    p.setColor(QPalette::ButtonText, text);
    p.setColor(QPalette::BrightText, QColor(255, 255, 255));
    p.setColor(QPalette::Light, QColor(80, 80, 82));
    p.setColor(QPalette::Midlight, QColor(66, 66, 68));
    p.setColor(QPalette::Mid, QColor(50, 50, 52));
    p.setColor(QPalette::Dark, QColor(20, 20, 22));
    p.setColor(QPalette::Shadow, QColor(0, 0, 0));
    p.setColor(QPalette::Highlight, system(SystemColor::Blue));
    p.setColor(QPalette::HighlightedText, QColor(255, 255, 255));
    // Unlike the light palette, links here do not use the Highlight colour.
    p.setColor(QPalette::Link, QColor(10, 132, 255));
    p.setColor(QPalette::Disabled, QPalette::Text, QColor(255, 255, 255, 64));
    p.setColor(QPalette::Disabled, QPalette::WindowText, QColor(255, 255, 255, 64));
    p.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(255, 255, 255, 64));
    return p;
}

#include "Theme.moc"
