#pragma once

#include "kit/PaintedButton.h"
#include "kit/Theme.h"
#include "platform/Moment.h"

#include <optional>

class AppLanguage;
class QPainter;

// A task's due as a small caption ("Сегодня 14:30"), or the calendar icon when the task has
// none; brighter while the picker it opens is open. It reads the time it is given and keeps no
// timer of its own. The panel draws it in its ink, red once due; the journal tints the caption
// as the due date says (red, accent or secondary).
class DueLabel : public PaintedButton {
    Q_OBJECT
public:
    struct Look {
        double fontSize;
        double iconSize;
        QSize least; // the smallest size; the caption's width and `pad` when wider
        int pad;
        Role ink = Role::Secondary;
        // The ink's opacity for the caption and the icon, and for both while open.
        double caption = 1.0;
        double icon = 1.0;
        double open = 1.0;
        // The journal's tints rather than the ink (red once due either way).
        bool tinted = false;
    };
    // The panel's look: 11-pixel captions in the notch's ink.
    static Look panel();
    // The journal's look: 12-pixel tinted captions, the icon at `iconSize`.
    static Look journal(double iconSize);

    DueLabel(const Look& look, const AppLanguage& language, QWidget* parent = nullptr);
    // Called every second: only a caption that reads or looks otherwise is drawn again.
    void set(std::optional<Moment> due, std::optional<int> minutes, bool active, Moment now);
    void set(std::optional<Moment> due, std::optional<int> minutes, Moment now)
    {
        set(due, minutes, false, now);
    }
    QString text() const;
    bool isRed() const;
    QColor textColor() const;
    QSize sizeHint() const override;

    // The size of a label of `look` showing `text` (empty: the calendar icon).
    static QSize size(const Look& look, const QString& text);
    // Draws what a label of `look` shows in `rect`: `text` in `color`, or without a text the
    // calendar icon in it.
    static void paint(QPainter& p, const QRectF& rect, const Look& look, const QString& text,
                      const QColor& color);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    Look m_look;
    const AppLanguage& m_language;
    std::optional<Moment> m_due;
    std::optional<int> m_minutes;
    bool m_active = false;
    Moment m_now;
};

// The colour of a due caption in a widget's scheme: red once due, the accent when due today,
// else the secondary style.
QColor dueColor(Moment due, std::optional<int> minutes, Moment now, const QWidget* w);
