/*
 * Holds one page, welcome or customize, filling the view on the scheme's paper, and swaps pages
 * when setCustomizing changes the mode. A swap grabs the old page as a picture when it is visible
 * and animations are on, builds the new page and retires the old one. It then lays a PageCover
 * with that picture on top, which fades from 1 to 0 on its spring and deletes itself once still.
 * m_cover is a guarded pointer, so it reads null once that cover is gone.
 */
#include "onboarding/OnboardingView.h"

#include "kit/Motion.h"
#include "kit/NotchColors.h"
#include "kit/SpringValue.h"
#include "onboarding/OnboardingCustomizeView.h"
#include "onboarding/OnboardingMotion.h"
#include "onboarding/OnboardingWelcomeView.h"

#include <QPainter>
#include <QPixmap>

namespace {

// The page that was left, as a picture fading out over the new one. Both lie on the same paper,
// so the fade reads as a cross-fade.
class PageCover : public QWidget {
public:
    PageCover(const OnboardingDeps& deps, QPixmap picture, QWidget* parent)
        : QWidget(parent)
        , m_picture(std::move(picture))
        , m_mix(new SpringValue(OnboardingMotion::spring, deps.clock, deps.scheduler, 1, this))
    {
        // Clicks reach the new page beneath even while the cover fades.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        QObject::connect(m_mix, &SpringValue::frame, this, [this] {
            // Every spring frame repaints the cover; once the spring has stopped, the cover
            // deletes itself.
            if (!m_mix->isMoving())
                deleteLater();
            else
                update();
        });
        m_mix->animate(1, 0);
    }
    bool isMoving() const { return m_mix->isMoving(); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setOpacity(m_mix->unit());
        p.drawPixmap(0, 0, m_picture);
    }

private:
    QPixmap m_picture;
    SpringValue* m_mix;
};

} // namespace

OnboardingView::OnboardingView(const OnboardingDeps& deps, QWidget* parent)
    : QWidget(parent)
    , m_deps(deps)
{
    setFixedSize(pageWidth, pageHeight);
    build();
}

OnboardingWelcomeView* OnboardingView::welcome() const
{
    return qobject_cast<OnboardingWelcomeView*>(m_page);
}

OnboardingCustomizeView* OnboardingView::customize() const
{
    return qobject_cast<OnboardingCustomizeView*>(m_page);
}

bool OnboardingView::isFading() const
{
    // The cast holds because m_cover is only ever assigned a PageCover, and the guarded pointer is
    // null once that cover has deleted itself.
    return m_cover && static_cast<PageCover*>(m_cover.data())->isMoving();
}

void OnboardingView::setCustomizing(bool customizing)
{
    // Asking for the current mode again does nothing.
    if (customizing == m_customizing) return;
    m_customizing = customizing;
    QWidget* old = m_page;
    QPixmap picture;
    // With animations off, or with no visible old page, no picture is taken and the switch is
    // instant.
    if (old && old->isVisible() && Motion::animationsEnabled()) picture = old->grab();
    build();
    if (old) {
        // The switch comes from a button of the old page: it goes once that press is handled.
        old->hide();
        old->deleteLater();
    }
    if (!picture.isNull()) {
        // A cover still fading from an earlier switch is removed so covers never stack; deleting
        // null does nothing.
        delete m_cover.data();
        auto* cover = new PageCover(m_deps, picture, this);
        cover->setGeometry(rect());
        cover->show();
        // Raised above the page that build() just showed.
        cover->raise();
        m_cover = cover;
    }
}

void OnboardingView::build()
{
    if (m_customizing) {
        auto* page = new OnboardingCustomizeView(m_deps, this);
        connect(page, &OnboardingCustomizeView::back, this, [this] { setCustomizing(false); });
        connect(page, &OnboardingCustomizeView::start, this, &OnboardingView::start);
        m_page = page;
    } else {
        // The welcome page always starts at its first scene with autoplay on.
        auto* page = new OnboardingWelcomeView(m_deps, OnboardingScene::notch, true, this);
        connect(page, &OnboardingWelcomeView::next, this, [this] { setCustomizing(true); });
        m_page = page;
    }
    m_page->setGeometry(rect());
    m_page->show();
}

void OnboardingView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), NotchPaper::color(Theme::schemeOf(this)));
}

void OnboardingView::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    // Keeps the current page filling the view.
    if (m_page) m_page->setGeometry(rect());
}
