// The open panel keeps its outline whatever it holds, and nothing it draws leaves that outline.
#include "NotchViewsFixture.h"

#include "kit/AppTheme.h"
#include "notch/ExpandedView.h"
#include "notch/NotchRootView.h"
#include "notch/TimerInputRow.h"

#include <QLineEdit>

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

} // namespace
