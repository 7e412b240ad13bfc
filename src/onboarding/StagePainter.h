#pragma once

#include "kit/Theme.h"
#include "onboarding/OnboardingScene.h"

#include <QColor>
#include <QFont>
#include <QPainterPath>
#include <QRectF>
#include <QString>

class AppLanguage;
class QPainter;
class TaskCheckmark;

// The measures of the stage's picture, in stage points. The panel's content is a column of
// rows of fixed heights, so every scene's height is known without drawing it.
namespace StageLayout {

inline constexpr double width = 640;
inline constexpr double height = 352;
inline constexpr double stripHeight = 28;
inline constexpr double panelWidth = 500;
// The panel's top in the menu-bar form: under the strip, with a gap of 6.
inline constexpr double menuBarTop = 34;
inline constexpr double cornerRadius = 26;
inline constexpr double stageRadius = 16;
// The panel's column: padding at the sides and the bottom, none at the top.
inline constexpr double sidePadding = 24;
inline constexpr double bottomPadding = 18;
inline constexpr double headerHeight = 30;
inline constexpr double headerSpacing = 12;
inline constexpr double inputHeight = 44;
inline constexpr double rowHeight = 28;
inline constexpr double reportRowHeight = 30;
inline constexpr double bannerHeight = 50;
// Where the picture starts to fade out towards the bottom edge, as a share of the height.
inline constexpr double fadeFrom = 0.8;

double panelTop(bool menuBar);
// The panel's box for a content height.
QRectF panelRect(double panelHeight, bool menuBar);
// The panel's outline: the top corners rounded only in the menu-bar form, the bottom ones always.
QPainterPath panelShape(const QRectF& rect, bool menuBar, double scale = 1.0,
                        double radius = cornerRadius);
// The day bar: its bar, the gap and the legend row.
double dayBarHeight();
// The scene's content under the header.
double contentHeight(OnboardingScene scene);
// The whole panel: header, content and the bottom padding.
double panelHeight(OnboardingScene scene);
// A share as a whole percent cut toward zero, a no-break space and "%": 0.679 gives "67 %".
QString percentText(double share);

} // namespace StageLayout

// Draws the stage's parts with one painter, in stage points. The texts are the sample data of
// the picture, translated when drawn; the check circles are drawn by a TaskCheckmark of the
// task widgets, so the tasks look as they do in the program.
class StagePainter {
public:
    StagePainter(QPainter& painter, Scheme scheme, const AppLanguage& language,
                 TaskCheckmark& check);

    // The backdrop: a vertical gradient with two coloured glows below the bottom edge.
    void desktop(const QRectF& rect);
    // The strip along the top: the product's name and the time of day.
    void strip(const QRectF& rect, const QString& clock);
    // The panel's fill and edge for the outline, `glassMix` 0 solid and 1 glass.
    void island(const QPainterPath& shape, const QRectF& rect, double glassMix, bool menuBar);
    // The header and the scene's content from the top of `column` down.
    void scene(OnboardingScene scene, const QRectF& column);

    QColor ink(double opacity = 1.0) const;
    QColor paper(double opacity = 1.0) const;

private:
    void header(double left, double top, double width);
    void notchScene(double left, double top, double width);
    void timerScene(double left, double top, double width);
    void tasksScene(double left, double top, double width);
    void reportScene(double left, double top, double width);
    void input(const QRectF& row, const QString* title, bool running);
    void recent(const QRectF& row, const QString& title, const QString& project,
                const QColor& color);
    void task(const QRectF& row, const QString& title, const QString* project, int priority,
              const QString* due);
    void dayBar(double left, double top, double width);
    double legend(double left, double centreY, const QString& name, const QColor& color,
                  double seconds);
    void reportRow(const QRectF& row, const QString& name, const QColor& color, double share,
                   double seconds);
    void banner(const QRectF& row);
    // A capsule with a text, `padding` at each side; returns its width.
    double chip(double right, double centreY, const QString& text, const QFont& font,
                const QColor& textColor, const QColor& fill, double padding);

    QPainter& m_p;
    Scheme m_scheme;
    const AppLanguage& m_language;
    TaskCheckmark& m_check;
};
