#pragma once

#include "kit/PaintedButton.h"
#include "kit/PressScale.h"
#include "model/Project.h"
#include "notch/NotchMotion.h"

#include <QGraphicsEffect>

#include <optional>

class AppLanguage;
class SpringAnimation;

// A small icon button with a rounded highlight while the pointer is over it (header, banners).
class IconButton : public PaintedButton {
    Q_OBJECT
public:
    // `help` is the Russian tooltip text, shown through L().
    IconButton(const QString& symbol, const char* help, const AppLanguage& language,
               QWidget* parent = nullptr);

    const QString& symbol() const { return m_symbol; }
    void setSymbol(const QString& symbol);
    // The ink opacity of the icon and of the highlight now (0 = no highlight).
    double iconOpacity() const { return isHovered() ? 0.95 : 0.6; }
    double highlightOpacity() const { return isHovered() ? 0.1 : 0.0; }

    QSize sizeHint() const override { return QSize(26, 22); }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QString m_symbol;
    const char* m_help;
};

// The capsule that shows the timer's project; its host opens the project menu from it.
class ProjectChip : public PaintedButton {
    Q_OBJECT
public:
    ProjectChip(std::optional<Project> project, const AppLanguage& language,
                QWidget* parent = nullptr);

    void setProject(std::optional<Project> project);
    const std::optional<Project>& project() const { return m_project; }

    // The label text: the emoji (if any), a space and the name; "Проект" translated without a
    // project.
    QString label() const;
    // The label as drawn in the chip's width (cut with an ellipsis when too long).
    QString shownLabel() const;
    // The colour of the dot (filled with a project, an outline in ink 0.45 without).
    QColor dotColor() const;
    double foregroundOpacity() const { return m_project ? 0.9 : 0.55; }

    static constexpr int maxWidth = 130;
    static constexpr int chipHeight = 26;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override;
    bool inShape(const QPointF& p) const override;

private:
    double textRoom() const;
    std::optional<Project> m_project;
};

// The round start or stop button of the timer.
class StartStopButton : public PaintedButton {
    Q_OBJECT
public:
    StartStopButton(bool running, const AppLanguage& language, QWidget* parent = nullptr);

    void setRunning(bool running);
    bool running() const { return m_running; }
    // How far the look has moved towards "running" (0 idle, 1 running; a spring between).
    double runningMix() const { return m_mix; }
    QString icon() const;
    QColor discColor() const;
    QColor iconColor() const;

    static constexpr NotchMotion::Spring motion{0.3, 0.7};
    QSize sizeHint() const override { return QSize(32, 32); }

protected:
    void paintEvent(QPaintEvent*) override;
    bool inShape(const QPointF& p) const override;

private:
    void updateTip();
    bool m_running;
    double m_mix;
    double m_from = 0;
    SpringAnimation* m_anim;
};

// The round pause or resume button of a running timer.
class PauseButton : public PaintedButton {
    Q_OBJECT
public:
    PauseButton(bool paused, const AppLanguage& language, QWidget* parent = nullptr);

    void setPaused(bool paused);
    bool paused() const { return m_paused; }
    QString icon() const { return m_paused ? QStringLiteral("play") : QStringLiteral("pause"); }
    double discOpacity() const { return m_paused ? 0.22 : 0.12; }

    QSize sizeHint() const override { return QSize(32, 32); }

protected:
    void paintEvent(QPaintEvent*) override;
    bool inShape(const QPointF& p) const override;

private:
    void updateTip();
    bool m_paused;
};

// The capsule that shows the countdown length; its host opens the timer menu from it.
class TimerChip : public PaintedButton {
    Q_OBJECT
public:
    TimerChip(std::optional<qint64> minutes, bool active, const AppLanguage& language,
              QWidget* parent = nullptr);

    void setMinutes(std::optional<qint64> minutes);
    void setActive(bool active);
    std::optional<qint64> minutes() const { return m_minutes; }
    bool active() const { return m_active; }
    // The text beside the icon: the short duration of the minutes, empty without them.
    QString text() const;
    int horizontalPadding() const { return m_minutes ? 9 : 7; }
    double foregroundOpacity() const { return m_active ? 0.9 : 0.45; }
    double fillOpacity() const { return m_active ? 0.14 : 0.08; }

    static constexpr int chipHeight = 26;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override;
    bool inShape(const QPointF& p) const override;

private:
    const AppLanguage& m_language;
    std::optional<qint64> m_minutes;
    bool m_active;
};
