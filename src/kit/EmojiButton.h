#pragma once

#include "kit/PaintedButton.h"
#include "kit/Theme.h"

#include <optional>

// The emoji button of a title: the chosen emoji, or the smile icon, brighter while the emoji
// choice it opens is open. The panel's timer and task rows, the journal's new task and the
// project sheet each give it their own size and inks.
class EmojiButton : public PaintedButton {
    Q_OBJECT
public:
    struct Look {
        QSize size;
        double emojiSize;
        double iconSize;
        // The smile's ink and its opacity, closed and open.
        Role ink = Role::Secondary;
        double closed = 1.0;
        double open = 1.0;
        // A rounded ground of this role under both; none at opacity 0.
        Role ground = Role::Primary;
        double groundOpacity = 0;
        double groundRadius = 8;
    };

    explicit EmojiButton(const Look& look, QWidget* parent = nullptr);
    void set(const std::optional<QString>& emoji, bool open = false);
    const std::optional<QString>& emoji() const { return m_emoji; }
    bool isOpen() const { return m_open; }
    QSize sizeHint() const override { return m_look.size; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    Look m_look;
    std::optional<QString> m_emoji;
    bool m_open = false;
};
