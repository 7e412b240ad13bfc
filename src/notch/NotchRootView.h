#pragma once

#include "notch/NotchMotion.h"
#include "notch/NotchShape.h"

#include <QPointer>
#include <QSizeF>
#include <QUuid>
#include <QWidget>

#include <optional>

class Store;
struct Shell;
class NotchModel;
class NotchController;
class NotchPanel;
class CollapsedView;
class ExpandedView;
class IntelligenceGlow;
class NotchBackgroundView;
class SpringAnimation;
class StartShine;

// The panel's content: the notch itself, a silhouette hanging from the top centre of the panel,
// holding the collapsed timer or the expanded panel, with its backdrop, the optional aurora glow
// and the shine after a start. Every change of the panel's state moves the silhouette with a
// spring; the notch's size goes to the controller, which fits the window to it.
class NotchRootView : public QWidget {
    Q_OBJECT
public:
    // `shell` goes on to the expanded panel; it outlives the view.
    NotchRootView(Store& store, NotchModel& model, NotchController& controller, const Shell& shell,
                  QWidget* parent = nullptr);
    ~NotchRootView() override;

    // Which spring moved the notch last.
    enum class Motion { none, spring, wobble };

    // Applies pending changes of the model, the store and the settings at once (they are
    // otherwise gathered and applied on the next turn of the event loop).
    void layoutNow();

    QWidget* notch() const { return m_notch; }
    QWidget* content() const { return m_content; }
    CollapsedView* collapsedView() const;
    ExpandedView* expandedView() const;
    IntelligenceGlow* glow() const { return m_glow; }
    NotchBackgroundView* background() const { return m_background; }

    // The size the notch is heading for (its content's) and the size drawn now.
    QSizeF targetSize() const { return m_toSize; }
    QSizeF currentSize() const { return m_size; }
    // The outline heading for and drawn now.
    const NotchShape& targetShape() const { return m_toShape; }
    const NotchShape& currentShape() const { return m_shape; }
    Motion lastMotion() const { return m_lastMotion; }
    bool isAnimating() const;
    // Shines played so far.
    int shineCount() const;
    // The last size reported to the controller.
    std::optional<QSizeF> reportedSize() const { return m_reported; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return QSize(0, 0); }

    // The values whose changes move the notch, and with which spring.
    struct State {
        bool expanded = false;
        bool running = false;
        bool menuBarMode = false;
        bool creatingProject = false;
        std::optional<QUuid> commentingEntryID;
        std::optional<QUuid> timeUp;
        std::optional<QUuid> dueTask;
        std::optional<QUuid> editingNoteID;
        bool customTimer = false;
        bool pickingEmoji = false;
        std::optional<QUuid> dueFor;
        bool pickingNewDue = false;
        bool pickingNewEmoji = false;
        std::optional<QUuid> undoOffer;
        bool aurora = false;
        bool glass = false;
        int startPulse = 0;
    };
    // The spring for a change from one state to another: the panel opening or closing, then a
    // timer starting or stopping, then the inline editors, the banners and the undo offer; none
    // for anything else.
    static Motion motionFor(const State& from, const State& to);
    // The lowest binding that changed: 1 the panel opening or closing, 2 the running state, 3
    // the inline editors, banners and undo offer; 0 none.
    static int bindingFor(const State& from, const State& to);
    static Motion motionOf(int binding);

    // What sets the panel apart from a window behind it: a soft shadow around the notch where
    // the desktop blends windows, an edge inside its outline where the window is cut to it.
    enum class Shadow { none, around, edge };
    Shadow shadow() const;

protected:
    void resizeEvent(QResizeEvent*) override;
    void paintEvent(QPaintEvent*) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    State read() const;

    void scheduleApply();
    void apply();
    void setContent(bool expanded, bool animated);
    void updateGlow(const State& s, bool identityChanged);
    QSizeF contentSize() const;
    void holdMotion(Motion motion);
    void settle();
    void moveTo(QSizeF size, const NotchShape& shape, Motion motion);
    void step(double progress);
    void placeNotch();
    void followShadow();
    QRect shadowRect() const;

    Store& m_store;
    NotchModel& m_model;
    NotchController& m_controller;
    const Shell& m_shell;

    QWidget* m_notch;
    NotchBackgroundView* m_background;
    QWidget* m_content = nullptr;
    IntelligenceGlow* m_glow = nullptr;
    StartShine* m_shine;
    SpringAnimation* m_spring;
    SpringAnimation* m_wobble;
    SpringAnimation* m_running = nullptr;

    State m_state;
    bool m_applyPending = false;
    bool m_applying = false;
    int m_turnBinding = 0;
    bool m_turnEndScheduled = false;
    // A spring picked by a change whose size arrives a moment later (a row the expanded panel
    // adds once it has seen the change); held until settle() has seen the change through.
    Motion m_pendingMotion = Motion::none;
    bool m_settlePending = false;
    Motion m_lastMotion = Motion::none;

    QSizeF m_size, m_fromSize, m_toSize;
    NotchShape m_shape, m_fromShape, m_toShape;
    std::optional<QSizeF> m_reported;
    QPointer<NotchPanel> m_shadowPanel;
    QRect m_shadowDrawn;
};
