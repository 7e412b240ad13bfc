#pragma once

#include <QColor>
#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>

#include <QColorDialog>

// The one colour panel of the program, behind a seam so that tests drive a fake.
class ColorPanel {
public:
    virtual ~ColorPanel() = default;
    // Whether the panel has been created.
    virtual bool exists() const = 0;
    virtual bool isVisible() const = 0;
    // Creates the panel when needed (opacity slider off, reports every change while the user
    // drags, stays on top of the notch without taking the program's focus).
    virtual void create() = 0;
    // Sets the shown colour without reporting it.
    virtual void setColor(const QColor& c) = 0;
    virtual QColor color() const = 0;
    virtual void orderFront() = 0;
    virtual void orderOut() = 0;
    // Where changes go; empty = nowhere.
    virtual void setTarget(std::function<void(const QColor&)> target) = 0;
};

// The system colour dialog as the program's colour panel: non-modal, without buttons or alpha,
// stays on top.
class QtColorPanel final : public ColorPanel {
public:
    ~QtColorPanel() override;
    bool exists() const override { return m_dialog != nullptr; }
    bool isVisible() const override;
    void create() override;
    void setColor(const QColor& c) override;
    QColor color() const override;
    void orderFront() override;
    void orderOut() override;
    void setTarget(std::function<void(const QColor&)> target) override;

private:
    QPointer<QColorDialog> m_dialog;
    std::function<void(const QColor&)> m_target;
};

// Connects the colour panel to whichever colour row opened it last.
class ColorPanelBridge {
public:
    using OnChange = std::function<void(const QColor&)>;
    static ColorPanelBridge& shared();

    // Shows the panel on `initial` and sends each later change of colour to `onChange` (an
    // earlier callback is dropped). Setting the initial colour reports nothing.
    void open(const QColor& initial, OnChange onChange);
    // Hides the panel and drops the callback; does nothing before any panel was created.
    void close();
    // The panel reports a change.
    void changed(const QColor& c);

    ColorPanel& panel() { return *m_panel; }
    bool hasCallback() const { return bool(m_onChange); }
    // Replaces the panel (tests put a fake in).
    void setPanel(std::unique_ptr<ColorPanel> panel);

private:
    ColorPanelBridge();
    std::unique_ptr<ColorPanel> m_panel;
    OnChange m_onChange;
};
