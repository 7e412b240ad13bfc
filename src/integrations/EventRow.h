#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QString>
#include <QWidget>
#include <optional>

class AppLanguage;
class PanelLineField;
class QLineEdit;
class QUrl;

// One event of the notch's events tab: the calendar's colour dot, the start time, the title and
// the play glyph, which start a timer from the event, and for an event with a video meeting the
// camera glyph, which joins it. Painted in one piece, 28 points high; it repaints only when what
// it shows or its hover changes.
class EventRow : public QWidget {
    Q_OBJECT
public:
    // What the row shows.
    struct Look {
        // The start's time of day, or the translated "all day".
        QString time;
        // As the calendar has it, never translated.
        QString title;
        // Under way: the time reads brighter and the title semibold.
        bool ongoing = false;
        // The calendar's colour; none: the accent colour.
        std::optional<QColor> dot;
        // The event has a video meeting to join.
        bool joinable = false;

        bool operator==(const Look&) const = default;
    };

    explicit EventRow(QWidget* parent = nullptr);

    // Shows `look`; false, and nothing repainted, when the row shows that already.
    bool setLook(const Look& look);
    const Look& look() const { return m_look; }
    // The tooltip of the camera glyph (already translated).
    void setJoinTip(const QString& tip) { m_joinTip = tip; }
    const QString& joinTip() const { return m_joinTip; }

    bool isHovered() const { return m_hover; }
    double playOpacity() const { return m_hover ? 0.9 : 0.3; }
    double joinOpacity() const { return m_hover ? 0.9 : 0.4; }
    double timeOpacity() const { return m_look.ongoing ? 0.85 : 0.4; }
    // Where the parts lie, in the row's coordinates: the camera glyph's 18-point box (empty
    // without a meeting) and the part that starts the timer.
    QRectF joinBox() const;
    QRectF startArea() const;
    // The title as drawn now (cut short with an ellipsis when the row is too narrow for it).
    QString shownTitle() const;

    static constexpr int rowHeight = 28;

signals:
    // A click on the time, title or play glyph.
    void startClicked();
    // A click on the camera glyph.
    void joinClicked();
    // The context menu was asked for.
    void menuRequested();

protected:
    void paintEvent(QPaintEvent*) override;
    void enterEvent(QEnterEvent* e) override;
    void leaveEvent(QEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;
    bool event(QEvent* e) override;

private:
    enum class Part { none, start, join };
    Part partAt(const QPointF& p) const;
    QRectF playBox() const;
    QRectF timeBox() const;
    QRectF titleBox() const;

    Look m_look;
    QString m_joinTip;
    bool m_hover = false;
    Part m_pressed = Part::none;
};

// The events tab's row while no account is connected: the calendar glyph and "connect Google
// Calendar", or, while the sign-in waits for the browser, the dimmer waiting text. A plain
// button over its whole 28-point rectangle.
class ConnectRow : public QAbstractButton {
    Q_OBJECT
public:
    explicit ConnectRow(QWidget* parent = nullptr);

    // Shows the text (already translated), dimmed while waiting; repaints only on a change.
    void setState(const QString& text, bool waiting);
    bool isWaiting() const { return m_waiting; }
    double textOpacity() const { return m_waiting ? 0.5 : 0.85; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    bool m_waiting = false;
};

// The events tab's lines under the waiting row while the browser could not be opened for the
// sign-in: a note that says so, wrapped to the row's width, and the sign-in address in a
// read-only field of the panel, to be selected and copied into a browser by hand.
class AddressRow : public QWidget {
    Q_OBJECT
public:
    explicit AddressRow(const AppLanguage& language, QWidget* parent = nullptr);

    // Shows the note (already translated) and the address.
    void setAddress(const QString& note, const QUrl& address);
    const QString& note() const { return m_note; }
    QLineEdit* field() const;

    // As high as the note and the field need at the row's width (measured again when the width
    // changes); as wide as it is made.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    // The height the row needs at `width`. Not offered to layouts as a height for width: they
    // would ask it for the width of the hints, not the width the panel gives.
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    // The note's rectangle, and the field's, in a row `width` wide.
    QRect noteRect(int width) const;
    QRect fieldRect(int width) const;

    QString m_note;
    PanelLineField* m_field;
};
