#pragma once

#include "onboarding/OnboardingDeps.h"
#include "onboarding/OnboardingScene.h"

#include <QImage>
#include <QRectF>
#include <QWidget>
#include <memory>
#include <optional>

class IntelligenceGlow;
class SpringValue;
class TaskCheckmark;

// A still picture of the program at work: the top of a desktop with its strip and, hanging from
// the top edge, the panel in its notch form or its menu-bar form, filled with sample data for
// one scene. It follows the aurora and glass settings and the colour scheme, keeps no state of
// its own and takes no input: clicks pass through to the page beneath.
class OnboardingStage : public QWidget {
    Q_OBJECT
public:
    // `scale` draws the whole picture smaller about its top-leading corner (the customize page's
    // live preview); the widget takes the scaled size.
    OnboardingStage(const OnboardingDeps& deps, OnboardingScene scene, bool menuBar,
                    double scale = 1.0, QWidget* parent = nullptr);
    ~OnboardingStage() override;

    OnboardingScene scene() const { return m_scene; }
    bool menuBar() const { return m_menuBar; }
    double scale() const { return m_scale; }
    // Another scene: animated, the old content fades out and the new one in while the panel's
    // outline springs to the new height; otherwise at once.
    void setScene(OnboardingScene scene, bool animated);
    void setMenuBar(bool menuBar);

    // The settings the picture follows, as stored now.
    bool aurora() const;
    bool glass() const;

    // The picture now, in stage points: the panel's box, the opacity of its fill (1 solid, 0.42
    // glass) and the glow's strength (0 without aurora).
    QRectF panelRect() const;
    double fillOpacity() const;
    double glowStrength() const;
    // The aurora along the panel's edge; null while aurora was never on.
    IntelligenceGlow* glow() const { return m_glow; }
    // Whether a scene change or a change of the settings is still moving.
    bool isMoving() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;
    void changeEvent(QEvent* e) override;

private:
    void settingChanged(const QString& key);
    void frame();
    void placeGlow();
    const QImage& desktop(bool light, const QSize& pixels, qreal dpr);

    OnboardingDeps m_deps;
    OnboardingScene m_scene;
    std::optional<OnboardingScene> m_previous;
    bool m_menuBar;
    double m_scale;
    SpringValue* m_sceneMix;
    SpringValue* m_glassMix;
    SpringValue* m_auroraMix;
    IntelligenceGlow* m_glow = nullptr;
    std::unique_ptr<TaskCheckmark> m_check;
    QImage m_layer;
    QImage m_desktop;
    bool m_desktopLight = false;
};
