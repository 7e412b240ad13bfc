// The open panel keeps its outline whatever it holds, and nothing it draws leaves that outline.
#include "NotchViewsFixture.h"

#include "kit/AppTheme.h"
#include "notch/ExpandedView.h"
#include "notch/NotchPanel.h"
#include "notch/NotchRootView.h"
#include "notch/TimerInputRow.h"

#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QPainter>

namespace {

class PanelOutlineTest : public NotchViewsTest {
protected:
    std::unique_ptr<NotchRootView> openRoot()
    {
        auto r = std::make_unique<NotchRootView>(store(), model(), controller(), m_shell);
        r->resize(500, 700);
        r->show();
        r->layoutNow();
        controller().expand();
        r->layoutNow();
        return r;
    }
    void startIn(const QString& projectName)
    {
        const Project p = store().addProject(projectName, ProjectColor(QStringLiteral("blue")));
        start(QStringLiteral("Работа"), p.id);
    }
};

// A long project name, a short one, an emoji-wide one: the panel stays 500 wide and the input
// row keeps its 24 points on each side.
TEST_F(PanelOutlineTest, TheOpenPanelKeepsItsWidthAndPaddingWhateverTheProjectName)
{
    for (const QString& name :
         {QStringLiteral("Quarterly planning for ACME Corporation"), QStringLiteral("Клиент"),
          QStringLiteral("WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW")}) {
        SCOPED_TRACE(name.toStdString());
        if (auto i = store().runningIndex()) store().stop();
        startIn(name);
        auto r = openRoot();
        ASSERT_TRUE(r->expandedView());
        EXPECT_EQ(r->targetSize().width(), 500);
        EXPECT_EQ(model().shapeSize().width(), 500);
        TimerInputRow* input = r->expandedView()->inputRow();
        const QRect row(input->mapTo(r->expandedView(), QPoint(0, 0)), input->size());
        EXPECT_EQ(row.left(), 24);
        EXPECT_EQ(row.right() + 1, 500 - 24);
        controller().collapse();
    }
}

// Mid-motion and at rest, the content (its rows, the stop burst) is cut to the outline: the
// corners outside the shape stay clear.
TEST_F(PanelOutlineTest, TheContentIsCutToTheOutline)
{
    start();
    auto r = openRoot();
    const QRegion open = r->content()->mask();
    ASSERT_FALSE(open.isEmpty());
    const int h = r->content()->height();
    EXPECT_FALSE(open.contains(QPoint(3, 100))) << "beside the body, under the left shoulder";
    EXPECT_FALSE(open.contains(QPoint(496, 100)));
    EXPECT_FALSE(open.contains(QPoint(13, h - 2))) << "the rounded lower corner";
    EXPECT_TRUE(open.contains(QPoint(250, 100)));
    EXPECT_TRUE(open.contains(QPoint(6, 0))) << "the top edge reaches past the body";

    controller().collapse();
    r->layoutNow();
    const QRegion closed = r->content()->mask();
    EXPECT_FALSE(closed.contains(QPoint(0, 31)));
    EXPECT_FALSE(closed.contains(QPoint(r->content()->width() - 1, 31)));
    EXPECT_TRUE(closed.contains(QPoint(r->content()->width() / 2, 16)));
}

// Without a compositor the window itself is cut to the notch's outline, not to its bounding
// rectangle: no black corners beside the collapsed notch, no black bars beside the open panel.
TEST_F(PanelOutlineTest, WithoutACompositorThePanelWindowIsCutToTheOutline)
{
    NotchController::Deps deps{m_clock, m_scheduler,          m_screens, m_pointer,
                               m_menus, [] { return false; }, {},        [] { return false; }};
    m_controller = std::make_unique<NotchController>(*m_store, m_shell, deps);
    QApplication::processEvents();
    NotchPanel& panel = controller().panel();
    auto* root = qobject_cast<NotchRootView*>(panel.content());
    ASSERT_TRUE(root);
    root->layoutNow();
    ASSERT_TRUE(panel.outline());
    const QRegion closed = panel.mask();
    const QRect notch = closed.boundingRect();
    EXPECT_FALSE(closed.contains(notch.bottomLeft()));
    EXPECT_FALSE(closed.contains(notch.bottomRight()));
    EXPECT_TRUE(closed.contains(notch.center()));

    controller().expand();
    root->layoutNow();
    const QRegion open = panel.mask();
    const QRect frame = panel.rect();
    EXPECT_EQ(frame.width(), 500);
    EXPECT_GT(open.boundingRect().width(), 490);
    EXPECT_FALSE(open.contains(QPoint(frame.left() + 3, frame.top() + 60)));
    EXPECT_FALSE(open.contains(QPoint(frame.right() - 3, frame.top() + 60)));
    EXPECT_TRUE(open.contains(QPoint(frame.center().x(), frame.top() + 60)));
}

// The panel's content, which fills its window, drawn as the desktop receives it: clear where
// nothing is drawn. (Drawing the window itself would move the picture by its mask's offset.)
QImage drawn(QWidget& panel, const QString& name)
{
    QImage image(panel.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    panel.render(&p, QPoint(), QRegion(), QWidget::DrawChildren);
    p.end();
    const QString dir = qEnvironmentVariable("TAVRINE_PNG_DIR", QDir::tempPath());
    image.save(dir + QStringLiteral("/panel-%1.png").arg(name));
    return image;
}

// The open light panel stands apart from a light window behind it: a soft shadow that fades
// out around the outline where the desktop blends windows; where the window is cut to the
// outline, a darker rim inside it that shades off towards the body. The dark panel draws
// neither.
class PanelShadowTest : public PanelOutlineTest {
protected:
    void TearDown() override
    {
        if (m_controller) controller().collapse();
        m_controller.reset();
        Appearance::shared().setForced(std::nullopt);
        PanelOutlineTest::TearDown();
    }

    // The panel of a new controller opened in a scheme, on a desktop that blends windows or
    // not, drawn into `image`; `notch` is the body's frame in the panel, with its centre (x, y)
    // and the first row under it.
    void openDrawn(const char* name, Scheme scheme, bool composites)
    {
        Appearance::shared().setForced(scheme);
        NotchController::Deps deps{
            m_clock, m_scheduler,          m_screens, m_pointer,
            m_menus, [] { return false; }, {},        [composites] { return composites; }};
        m_controller = std::make_unique<NotchController>(*m_store, m_shell, deps);
        QApplication::processEvents();
        NotchPanel& panel = controller().panel();
        root = qobject_cast<NotchRootView*>(panel.content());
        ASSERT_TRUE(root);
        controller().expand();
        root->layoutNow();
        QApplication::processEvents();
        notch = QRect(root->notch()->mapTo(&panel, QPoint(0, 0)), root->notch()->size());
        ASSERT_GT(notch.height(), 40);
        ASSERT_LT(notch.bottom() + 20, panel.height());
        ASSERT_EQ(root->geometry(), panel.rect());
        image = drawn(*root, QString::fromLatin1(name));
        x = notch.center().x();
        y = notch.center().y();
        below = notch.bottom() + 1;
        // Beside the body, under the shoulder the outline turns in at.
        beside = notch.left() + 12 - 3;
    }

    int alpha(int px, int py) const { return qAlpha(image.pixel(px, py)); }
    int grey(int px, int py) const { return qGray(image.pixel(px, py)); }

    NotchRootView* root = nullptr;
    QImage image;
    QRect notch;
    int x = 0, y = 0, below = 0, beside = 0;
};

TEST_F(PanelShadowTest, TheLightPanelCastsASoftShadowWhereTheDesktopBlendsWindows)
{
    ASSERT_NO_FATAL_FAILURE(openDrawn("light-composited", Scheme::Light, true));
    EXPECT_EQ(root->shadow(), NotchRootView::Shadow::around);
    EXPECT_GT(alpha(x, below + 1), 25) << "a shadow right under the outline";
    EXPECT_GT(alpha(x, below + 1), alpha(x, below + 5));
    EXPECT_GT(alpha(x, below + 5), alpha(x, below + 9));
    EXPECT_EQ(alpha(x, below + 16), 0) << "and none far from it";
    EXPECT_GT(alpha(beside, y), 10) << "beside the body too";
    EXPECT_EQ(qRed(image.pixel(x, below + 1)), 0) << "a shadow is black";
    EXPECT_EQ(alpha(x, y), 255) << "the body itself stays opaque";
}

TEST_F(PanelShadowTest, TheLightPanelCutToItsOutlineHasADarkerRimInside)
{
    ASSERT_NO_FATAL_FAILURE(openDrawn("light-cut", Scheme::Light, false));
    EXPECT_EQ(root->shadow(), NotchRootView::Shadow::edge);
    EXPECT_EQ(alpha(x, below + 1), 0) << "nothing outside the cut outline";
    const int body = grey(x, y);
    EXPECT_GT(body - grey(x, below - 1), 40) << "a darker rim";
    EXPECT_GT(body - grey(x, below - 3), 4) << "shading off inwards";
    EXPECT_GT(grey(x, below - 3), grey(x, below - 1));
    EXPECT_GT(body - grey(notch.left() + 12, y), 40) << "on the sides as well";
}

TEST_F(PanelShadowTest, TheDarkPanelDrawsNeitherShadowNorRim)
{
    ASSERT_NO_FATAL_FAILURE(openDrawn("dark-composited", Scheme::Dark, true));
    EXPECT_EQ(root->shadow(), NotchRootView::Shadow::none);
    EXPECT_EQ(alpha(x, below + 2), 0);
    EXPECT_EQ(alpha(beside, y), 0);
}

} // namespace
