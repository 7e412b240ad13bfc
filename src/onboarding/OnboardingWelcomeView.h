#pragma once

#include "kit/PaintedButton.h"
#include "onboarding/OnboardingDeps.h"
#include "onboarding/OnboardingScene.h"
#include "platform/Scheduler.h"

#include <QList>
#include <QWidget>
#include <optional>

class LanguagePicker;
class OnboardingButton;
class OnboardingStage;
class SpringValue;

// One tab of the welcome page's scene row: the label on a capsule that shows while its scene
// does. The capsule is the hit area.
class SceneTab : public PaintedButton {
    Q_OBJECT
public:
    SceneTab(OnboardingScene scene, QWidget* parent = nullptr);
    OnboardingScene scene() const { return m_scene; }
    void setLabel(const QString& label);
    void setSelected(bool selected);
    bool isSelected() const { return m_selected; }

    static constexpr int height = 32;

protected:
    void paintEvent(QPaintEvent*) override;
    bool inShape(const QPointF& p) const override;

private:
    OnboardingScene m_scene;
    bool m_selected = false;
};

// The scene's one-line caption; a new text cross-fades over the old one.
class SceneCaption : public QWidget {
    Q_OBJECT
public:
    SceneCaption(const OnboardingDeps& deps, QWidget* parent = nullptr);
    void setText(const QString& text, bool animated);
    const QString& text() const { return m_text; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QString m_text;
    QString m_previous;
    SpringValue* m_mix;
};

// The onboarding's first page: the title, a subtitle, the four scene tabs, the stage showing the
// chosen scene, its caption and "Далее"; the language menu in the top right corner. Until a tab
// is clicked the scenes advance by themselves every 5 s, while the page is shown. It stores
// nothing.
class OnboardingWelcomeView : public QWidget {
    Q_OBJECT
public:
    static constexpr double autoplayPeriod = 5.0;

    OnboardingWelcomeView(const OnboardingDeps& deps, OnboardingScene scene, bool autoplay,
                          QWidget* parent = nullptr);
    ~OnboardingWelcomeView() override;

    OnboardingScene scene() const { return m_scene; }
    bool autoplay() const { return m_autoplay; }
    // Whether the autoplay timer runs now (only while autoplay is on and the page shows).
    bool isTicking() const { return m_tick.has_value(); }

    // A click on a scene's tab: autoplay ends for the rest of the page's life and the scene
    // shows, animated.
    void chooseScene(OnboardingScene scene);
    // A tick of the autoplay timer: the next scene, while autoplay is on.
    void tick();

    // The texts of a scene's tab and caption (Russian keys); the first scene reads otherwise
    // where the tray item presents the program.
    static const char* tabLabel(OnboardingScene scene, bool menuBar);
    static const char* caption(OnboardingScene scene, bool menuBar);

    OnboardingStage* stage() const { return m_stage; }
    SceneTab* tab(OnboardingScene scene) const { return m_tabs.value(scene.rawValue()); }
    SceneCaption* captionLine() const { return m_caption; }
    OnboardingButton* nextButton() const { return m_next; }
    LanguagePicker* languagePicker() const { return m_language; }

signals:
    // "Далее".
    void next();

protected:
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void showScene(OnboardingScene scene, bool animated);
    // Reads the display mode and words the tabs, the stage and the caption for it.
    void refresh(bool animated);
    void startTicking();
    void stopTicking();

    OnboardingDeps m_deps;
    OnboardingScene m_scene;
    bool m_autoplay;
    bool m_menuBar = false;
    std::optional<Scheduler::Id> m_tick;
    QList<SceneTab*> m_tabs;
    OnboardingStage* m_stage;
    SceneCaption* m_caption;
    OnboardingButton* m_next;
    LanguagePicker* m_language;
};
