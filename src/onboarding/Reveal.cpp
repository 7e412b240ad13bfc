/*
 * Wraps a content widget so it opens and closes in place, with one spring value from 0 to 1
 * driving both the wrapper's height and the content's opacity. Each spring frame runs frame(),
 * which sets the opacity, fixes the height from sizeHint and, once a collapse has settled, deletes
 * the wrapper.
 */
#include "onboarding/Reveal.h"

#include "kit/SpringValue.h"
#include "onboarding/OnboardingMotion.h"

#include <QGraphicsOpacityEffect>

#include <cmath>

// The spring starts at 0, so a new Reveal is shut and zero high until expand is called.
Reveal::Reveal(const OnboardingDeps& deps, QWidget* content, QWidget* parent)
    : QWidget(parent)
    , m_content(content)
    , m_mix(new SpringValue(OnboardingMotion::spring, deps.clock, deps.scheduler, 0, this))
{
    content->setParent(this);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    connect(m_mix, &SpringValue::frame, this, &Reveal::frame);
}

QSize Reveal::sizeHint() const
{
    const QSize natural = m_content->sizeHint();
    // The natural height scaled by the spring's position and rounded: 120 at 0.5 gives 60.
    return QSize(natural.width(), int(std::lround(natural.height() * m_mix->unit())));
}

void Reveal::expand(bool animated)
{
    m_closing = false;
    if (animated)
        m_mix->animateTo(1);
    else
        m_mix->jumpTo(1);
    frame();
}

void Reveal::collapse()
{
    m_closing = true;
    m_mix->animateTo(0);
    frame();
}

void Reveal::frame()
{
    const double shown = m_mix->unit();
    if (shown < 1) {
        auto* effect = qobject_cast<QGraphicsOpacityEffect*>(m_content->graphicsEffect());
        if (!effect) {
            effect = new QGraphicsOpacityEffect(m_content);
            m_content->setGraphicsEffect(effect);
        }
        effect->setOpacity(shown);
    } else {
        // At rest it draws as a plain widget.
        m_content->setGraphicsEffect(nullptr);
    }
    setFixedHeight(sizeHint().height());
    // expand clears m_closing, so reopening before the spring settles keeps the widget alive.
    if (m_closing && !m_mix->isMoving()) deleteLater();
}

void Reveal::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    // The content keeps its own height, so the closing part is cut off, not squeezed.
    m_content->setGeometry(0, 0, width(), m_content->sizeHint().height());
}
