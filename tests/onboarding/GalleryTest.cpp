// Renders the onboarding's pages, scenes and cards in both schemes and in Russian and English
// into $TAVRINE_GALLERY_DIR/onboarding-*.png (by default the build folder's gallery), so a
// reviewer can look at them.
#include "support/Gallery.h"
#include "OnboardingFixture.h"
#include "kit/Theme.h"
#include "onboarding/OnboardingCustomizeView.h"
#include "onboarding/OnboardingDemo.h"
#include "onboarding/OnboardingInfo.h"
#include "onboarding/OnboardingStage.h"
#include "onboarding/OnboardingView.h"
#include "onboarding/OnboardingWelcomeView.h"
#include "platform/Settings.h"

#include <QApplication>
#include <QDir>
#include <QGridLayout>
#include <QPainter>
#include <QScrollArea>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Gives the scheme's word for file names, e.g. "dark" in "stage-notch-0-dark".
const char* word(Scheme s)
{
    return s == Scheme::Dark ? "dark" : "light";
}

struct Language {
    const char* code;
};
// The gallery renders both languages and both schemes; the outer loops of each test run over these
// arrays.
constexpr Language kLanguages[] = {{"ru"}, {"en"}};
constexpr Scheme kSchemes[] = {Scheme::Dark, Scheme::Light};

class OnboardingGallery : public ::testing::Test {
protected:
    // Shows the widget in the scheme, lets `prepare` act on it once laid out, and writes its
    // picture (or the picture of what `target` picks) as onboarding-<name>.png.
    QImage shoot(const QString& name, Scheme scheme, QWidget* widget,
                 const std::function<QWidget*(QWidget*)>& target = {})
    {
        // shoot takes ownership of the raw widget, so each caller hands it a fresh `new` widget,
        // which is deleted when shoot returns.
        std::unique_ptr<QWidget> w(widget);
        w->setPalette(scheme == Scheme::Dark ? Theme::darkPalette() : Theme::lightPalette());
        w->show();
        QApplication::processEvents();
        // When target is given it picks a child to grab instead, such as the scroll area's inner
        // widget. That child is grabbed at its full size rather than as much as the viewport
        // shows.
        QWidget* shot = target ? target(w.get()) : w.get();
        const QImage image = shot->grab().toImage();
        // The file goes under galleryDir(), named onboarding-<name>.png.
        image.save(QDir(galleryDir())
                       .filePath(QStringLiteral("onboarding-") + name + QStringLiteral(".png")));
        return image;
    }
    OnboardingFixture f;
};

} // namespace

TEST_F(OnboardingGallery, WelcomeScenes)
{
    for (const Language& language : kLanguages) {
        AppLanguage::shared().setCode(QString::fromLatin1(language.code));
        // The menu-bar form is rendered only for the notch scene, the one scene whose wording
        // depends on the form. This gives 2 languages × (4 + 1) scenes × 2 schemes = 20 pictures.
        for (const bool menuBar : {false, true}) {
            f.menuBar = menuBar;
            for (const Scheme scheme : kSchemes)
                for (const OnboardingScene& scene : OnboardingScene::allCases()) {
                    if (menuBar && scene != OnboardingScene::notch) continue;
                    auto* root = new OnboardingView(f.deps());
                    root->welcome()->chooseScene(scene);
                    // Two seconds on the fake clock let the scene switch and its springs finish
                    // before the picture is taken.
                    f.advance(2);
                    const QImage image =
                        shoot(QStringLiteral("welcome-%1%2-%3-%4")
                                  .arg(scene.rawValue())
                                  .arg(menuBar ? QStringLiteral("-menubar") : QString())
                                  .arg(QLatin1String(word(scheme)))
                                  .arg(QLatin1String(language.code)),
                              scheme, root);
                    // Every welcome picture must come out at the page's fixed 880×680.
                    EXPECT_EQ(image.size(), QSize(880, 680));
                }
        }
    }
    f.menuBar = false;
}

TEST_F(OnboardingGallery, CustomizePage)
{
    for (const Language& language : kLanguages) {
        AppLanguage::shared().setCode(QString::fromLatin1(language.code));
        for (const Scheme scheme : kSchemes) {
            const QString tail = QStringLiteral("-%1-%2").arg(QLatin1String(word(scheme)),
                                                              QLatin1String(language.code));
            // Goal, aurora and glass follow the scheme, so the dark picture shows them on and the
            // light one off. Rates stays on in both.
            Settings::set(f.defaults, Settings::extra[Extra::goal], scheme == Scheme::Dark);
            Settings::set(f.defaults, Settings::extra[Extra::rates], true);
            Settings::set(f.defaults, Settings::aurora, scheme == Scheme::Dark);
            Settings::set(f.defaults, Settings::glass, scheme == Scheme::Dark);
            auto* root = new OnboardingView(f.deps());
            root->setCustomizing(true);
            f.advance(2);
            shoot(QStringLiteral("customize") + tail, scheme, root);
            // The whole form, as far as it scrolls.
            auto* page = new OnboardingView(f.deps());
            page->setCustomizing(true);
            f.advance(2);
            // The lambda receives the very page handed to shoot, so the cast to OnboardingView
            // holds. Grabbing the scroll area's content widget captures the whole form at its full
            // height.
            shoot(QStringLiteral("customize-form") + tail, scheme, page, [](QWidget* w) {
                auto* view = static_cast<OnboardingView*>(w)->customize();
                return view->scrollArea()->widget();
            });
        }
    }
}

TEST_F(OnboardingGallery, DemoCards)
{
    for (const Language& language : kLanguages) {
        AppLanguage::shared().setCode(QString::fromLatin1(language.code));
        for (const Scheme scheme : kSchemes) {
            auto* grid = new QWidget;
            // autoFillBackground makes the plain grid paint the scheme's window color behind the
            // cards.
            grid->setAutoFillBackground(true);
            auto* layout = new QGridLayout(grid);
            layout->setVerticalSpacing(8);
            int i = 0;
            // The subtitles are indexed by the position of each demo in allCases, so this list
            // must keep the same order and count of six.
            const char* subtitles[] = {"Всё одной строкой: созвон @клиент 30м",
                                       "Прогресс рядом со временем за сегодня",
                                       "Сегодня, завтра, просрочено. Просроченные наверху",
                                       "Ставка задаётся в проекте, сумма видна в отчёте",
                                       "Экспорт в PDF: кнопка в отчёте и формат в окне экспорта",
                                       "Завершённые записи — в\u00A0календаре «Tavrine»"};
            for (const OnboardingDemo& demo : OnboardingDemo::allCases()) {
                // Two columns: card i goes to row i / 2 and column i % 2; for example, the fifth
                // card (i = 4) sits at row 2, column 0. AlignTop keeps cards of different heights
                // aligned at their tops.
                layout->addWidget(new OnboardingDemoCard(f.deps(), demo, subtitles[i],
                                                         Theme::system(SystemColor::Orange),
                                                         Theme::system(SystemColor::Blue)),
                                  i / 2, i % 2, Qt::AlignTop);
                ++i;
            }
            shoot(QStringLiteral("demos-%1-%2")
                      .arg(QLatin1String(word(scheme)), QLatin1String(language.code)),
                  scheme, grid);
        }
    }
}

TEST_F(OnboardingGallery, StageLooks)
{
    // Each look of the panel over the desktop: solid, glass, aurora and both, in both forms.
    for (const Scheme scheme : kSchemes)
        for (const bool menuBar : {false, true})
            for (const int look : {0, 1, 2, 3}) {
                // The two bits of look pick the panel style: 0 solid, 1 glass, 2 aurora, 3 both.
                // The settings are stored and the clock advanced before the stage is built.
                Settings::set(f.defaults, Settings::glass, look & 1);
                Settings::set(f.defaults, Settings::aurora, look & 2);
                f.advance(2);
                // Each stage shows the report scene. The loops give 2 schemes × 2 forms × 4 looks
                // = 16 pictures, named like stage-notch-3-dark.
                auto* stage = new OnboardingStage(f.deps(), OnboardingScene::report, menuBar);
                shoot(QStringLiteral("stage-%1-%2-%3")
                          .arg(menuBar ? QStringLiteral("menubar") : QStringLiteral("notch"))
                          .arg(look)
                          .arg(QLatin1String(word(scheme))),
                      scheme, stage);
            }
}

TEST_F(OnboardingGallery, EveryLanguage)
{
    // The longest texts of each language: the tabs, the captions, the buttons and the rows.
    for (const AppLanguage::Row& row : AppLanguage::all()) {
        AppLanguage::shared().setCode(row.code);
        auto* welcome = new OnboardingView(f.deps());
        // The page is shown and given an event pass first, so its tabs have their real geometry
        // before they are measured.
        welcome->show();
        QApplication::processEvents();
        // Every tab stays inside the page.
        for (const OnboardingScene& scene : OnboardingScene::allCases()) {
            const QWidget* tab = welcome->welcome()->tab(scene);
            // The tab's rectangle is mapped into page coordinates. A long translation that pushes
            // a tab past the page edge fails the check and names the language.
            const QRect at(tab->mapTo(welcome, QPoint(0, 0)), tab->size());
            EXPECT_TRUE(welcome->rect().contains(at)) << row.code.toStdString();
        }
        const QImage image =
            shoot(QStringLiteral("language-welcome-") + row.code, Scheme::Light, welcome);
        EXPECT_EQ(image.size(), QSize(880, 680));
        auto* customize = new OnboardingView(f.deps());
        customize->setCustomizing(true);
        // settle waits until every spring is at rest, rather than a fixed two seconds, before the
        // customize page is shot.
        f.settle();
        shoot(QStringLiteral("language-customize-") + row.code, Scheme::Dark, customize);
    }
}
