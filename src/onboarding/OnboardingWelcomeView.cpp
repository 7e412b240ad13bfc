/*
 * Builds the welcome page and two small widgets it uses: SceneTab, a capsule button per scene, and
 * SceneCaption, a text line that cross-fades. The page lays out a column of headings, tabs, the
 * stage, the caption and the next button, and places the language picker by hand in the top right.
 * refresh() reads the display mode and pushes labels, selection, scene and caption to the
 * children, so tabs, stage and caption always show the same scene. Autoplay runs on the scheduler
 * only while the page is shown, and a tab click ends it for the page's life.
 */
#include "onboarding/OnboardingWelcomeView.h"

#include "kit/LanguagePicker.h"
#include "kit/NotchColors.h"
#include "kit/SpringValue.h"
#include "kit/TextLine.h"
#include "onboarding/OnboardingButton.h"
#include "onboarding/OnboardingMotion.h"
#include "onboarding/OnboardingStage.h"
#include "platform/Language.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QShortcut>
#include <QVBoxLayout>

// ---- SceneTab

SceneTab::SceneTab(OnboardingScene scene, QWidget* parent)
    : PaintedButton(parent)
    , m_scene(scene)
{
    // Reached by the Tab key but not focused by a click.
    setFocusPolicy(Qt::TabFocus);
    setCursor(Qt::PointingHandCursor);
    setFixedHeight(height);
}

void SceneTab::setLabel(const QString& label)
{
    setText(label);
    const QFontMetricsF fm(Theme::font(13, QFont::Medium));
    // The width fits the label plus 14 on each side: a label 86 wide gives 114.
    setFixedWidth(int(std::ceil(fm.horizontalAdvance(label))) + 2 * 14);
    update();
}

void SceneTab::setSelected(bool selected)
{
    if (selected == m_selected) return;
    m_selected = selected;
    update();
}

bool SceneTab::inShape(const QPointF& p) const
{
    // The capsule, not the full rectangle, decides which points count as inside.
    return capsuleContains(QRectF(rect()), p);
}

void SceneTab::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    const Scheme scheme = Theme::schemeOf(this);
    const QRectF r(rect());
    if (m_selected) p.fillPath(capsulePath(r), NotchInk::color(scheme, 0.14));
    if (hasFocus()) {
        p.setPen(QPen(Theme::color(Role::Accent, scheme, 0.6), 2));
        // Inset by 1 so the 2-wide pen stays inside the widget.
        p.drawPath(capsulePath(r.adjusted(1, 1, -1, -1)));
    }
    p.setFont(Theme::font(13, QFont::Medium));
    // Unselected labels draw at half ink.
    p.setPen(NotchInk::color(scheme, m_selected ? 1.0 : 0.5));
    p.drawText(r, Qt::AlignCenter | Qt::TextSingleLine, text());
}

// ---- SceneCaption

SceneCaption::SceneCaption(const OnboardingDeps& deps, QWidget* parent)
    : QWidget(parent)
    , m_mix(new SpringValue(OnboardingMotion::spring, deps.clock, deps.scheduler, 1, this))
{
    setFixedHeight(22);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(m_mix, &SpringValue::frame, this, qOverload<>(&QWidget::update));
}

void SceneCaption::setText(const QString& text, bool animated)
{
    if (text == m_text) return;
    // The old text is kept only when animating; paint skips an empty previous text, so a jump
    // shows just the new one.
    m_previous = animated ? m_text : QString();
    m_text = text;
    if (animated) {
        m_mix->animate(0, 1);
    } else {
        m_mix->jumpTo(1);
    }
    update();
}

void SceneCaption::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setFont(Theme::font(14));
    const QColor ink = NotchInk::color(Theme::schemeOf(this), 0.7);
    const double in = m_mix->unit();
    const auto draw = [&](const QString& text, double opacity) {
        // Empty text or zero opacity draws nothing.
        if (text.isEmpty() || opacity <= 0) return;
        p.setOpacity(opacity);
        p.setPen(ink);
        p.drawText(QRectF(rect()), Qt::AlignCenter | Qt::TextSingleLine,
                   p.fontMetrics().elidedText(text, Qt::ElideRight, width()));
    };
    // The old text is drawn at 1 minus the new one's weight: at 0.25 in, the old text is at 0.75.
    if (in < 1) draw(m_previous, 1 - in);
    draw(m_text, in);
}

// ---- OnboardingWelcomeView

const char* OnboardingWelcomeView::tabLabel(OnboardingScene scene, bool menuBar)
{
    switch (scene.value) {
    case OnboardingScene::notch:
        // The first scene's label depends on the display mode; the texts are keys passed through
        // L() by the callers.
        return menuBar ? "Строка меню" : "Notch";
    case OnboardingScene::timer:
        return "Секундомер или таймер";
    case OnboardingScene::tasks:
        return "Задачи";
    case OnboardingScene::report:
        return "Журнал и\u00A0отчёт";
    }
    // Reached only for a value outside the four cases.
    return "";
}

const char* OnboardingWelcomeView::caption(OnboardingScene scene, bool menuBar)
{
    switch (scene.value) {
    case OnboardingScene::notch:
        return menuBar ? "Щёлкните значок Tavrine в\u00A0строке меню, и\u00A0он раскроется."
                       : "Наведите курсор на\u00A0вырез экрана, и\u00A0Tavrine раскроется.";
    case OnboardingScene::timer:
        return "Кнопка с\u00A0часами рядом с\u00A0проектом задаёт обратный отсчёт.";
    case OnboardingScene::tasks:
        return "Список дел с\u00A0приоритетами во\u00A0вкладке «Задачи».";
    case OnboardingScene::report:
        return "Всё время по\u00A0дням и\u00A0проектам. Можно показывать в\u00A0Календаре.";
    }
    return "";
}

namespace {

TextLine* headline(const QString& text, double size, QFont::Weight weight, double kerning,
                   const Tint& tint)
{
    auto* line = new TextLine(text);
    QFont f = Theme::font(size, weight);
    // A kerning of 0 leaves the font's own spacing; a negative value tightens it by that many
    // pixels.
    if (kerning != 0) f.setLetterSpacing(QFont::AbsoluteSpacing, kerning);
    line->setFont(f);
    line->setTint(tint);
    line->setAlignment(Qt::AlignCenter);
    line->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    return line;
}

} // namespace

// Members initialise in declaration order and m_menuBar comes before m_stage, so the stage gets
// the mode read just above. The stage, caption and button have no parent until the layout adds
// them to this page.
OnboardingWelcomeView::OnboardingWelcomeView(const OnboardingDeps& deps, OnboardingScene scene,
                                             bool autoplay, QWidget* parent)
    : QWidget(parent)
    , m_deps(deps)
    , m_scene(scene)
    , m_autoplay(autoplay)
    , m_menuBar(deps.menuBar())
    , m_stage(new OnboardingStage(deps, scene, m_menuBar))
    , m_caption(new SceneCaption(deps))
    , m_next(new OnboardingButton("Далее", 220))
    , m_language(new LanguagePicker("Язык", deps.language, deps.defaults, this))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addSpacing(44);
    column->addWidget(headline(L("Добро пожаловать в\u00A0Tavrine"), 32, QFont::DemiBold, -0.5,
                               Tint::of(Role::Primary)));
    column->addSpacing(6);
    column->addWidget(headline(L("Учёт времени прямо в\u00A0Notch"), 16, QFont::Normal, 0,
                               Tint::of(Role::NotchInk, 0.56)));
    column->addSpacing(22);
    auto* tabs = new QHBoxLayout;
    tabs->setSpacing(4);
    tabs->addStretch(1);
    for (const OnboardingScene& s : OnboardingScene::allCases()) {
        auto* tab = new SceneTab(s);
        // Each tab's handler captures its own scene by value.
        connect(tab, &QAbstractButton::clicked, this, [this, s] { chooseScene(s); });
        tabs->addWidget(tab);
        m_tabs << tab;
    }
    tabs->addStretch(1);
    column->addLayout(tabs);
    column->addSpacing(18);
    column->addWidget(m_stage, 0, Qt::AlignHCenter);
    column->addSpacing(6);
    column->addWidget(m_caption);
    column->addSpacing(12);
    column->addStretch(1);
    column->addWidget(m_next, 0, Qt::AlignHCenter);
    column->addSpacing(30);
    connect(m_next, &QAbstractButton::clicked, this, &OnboardingWelcomeView::next);
    // Return and Enter both press the next button wherever focus is inside the page.
    for (const auto key : {Qt::Key_Return, Qt::Key_Enter}) {
        auto* enter = new QShortcut(QKeySequence(key), this);
        enter->setContext(Qt::WidgetWithChildrenShortcut);
        connect(enter, &QShortcut::activated, m_next, &QAbstractButton::click);
    }

    m_language->hideLabel();
    // Placed by hand over the laid-out column, so it is raised above it.
    m_language->raise();
    refresh(false);
}

OnboardingWelcomeView::~OnboardingWelcomeView()
{
    // Cancels the scheduled job so it never calls tick() on a destroyed page.
    stopTicking();
}

void OnboardingWelcomeView::refresh(bool animated)
{
    m_menuBar = m_deps.menuBar();
    for (SceneTab* tab : m_tabs) {
        tab->setLabel(L(tabLabel(tab->scene(), m_menuBar)));
        tab->setSelected(tab->scene() == m_scene);
    }
    m_stage->setMenuBar(m_menuBar);
    m_stage->setScene(m_scene, animated);
    m_caption->setText(L(caption(m_scene, m_menuBar)), animated);
}

void OnboardingWelcomeView::showScene(OnboardingScene scene, bool animated)
{
    m_scene = scene;
    refresh(animated);
}

void OnboardingWelcomeView::chooseScene(OnboardingScene scene)
{
    // Autoplay is turned off before stopping, so a later show does not start the timer again.
    m_autoplay = false;
    stopTicking();
    showScene(scene, true);
}

void OnboardingWelcomeView::tick()
{
    if (m_autoplay) showScene(m_scene.next(), true);
}

void OnboardingWelcomeView::startTicking()
{
    // At most one timer runs, and none without autoplay.
    if (m_tick || !m_autoplay) return;
    m_tick = m_deps.scheduler.every(autoplayPeriod, [this] { tick(); });
}

void OnboardingWelcomeView::stopTicking()
{
    if (!m_tick) return;
    m_deps.scheduler.cancel(*m_tick);
    m_tick.reset();
}

void OnboardingWelcomeView::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // Rereads the display mode on every show, without animation, since it may have changed while
    // the page was hidden.
    refresh(false);
    startTicking();
}

void OnboardingWelcomeView::hideEvent(QHideEvent* e)
{
    // A hidden page costs nothing: the next tick comes 5 s after it shows again.
    stopTicking();
    QWidget::hideEvent(e);
}

void OnboardingWelcomeView::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    const QSize hint = m_language->sizeHint();
    // The picker sits at its preferred size, 18 from the right edge and 14 from the top: a width
    // of 880 with a hint 100 wide gives x = 762.
    m_language->setGeometry(width() - 18 - hint.width(), 14, hint.width(), hint.height());
}
