#pragma once

#include "kit/Desktop.h"
#include "notch/NotchGeometry.h"

#include <QList>
#include <QObject>
#include <QPointF>

#include <optional>

class QScreen;

// The screens as the notch panel sees them: values taken afresh at every call, so a screen that
// goes away leaves nothing behind to dangle.
class ScreenSource : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    virtual QList<NotchGeometry::Screen> screens() const = 0;
    // The position of the primary screen in screens(); none without screens.
    virtual std::optional<int> primary() const = 0;

signals:
    // A screen came or went, the primary screen changed or a screen's geometry changed.
    void changed();
};

// The screens of the running application.
class QtScreenSource final : public ScreenSource {
    Q_OBJECT
public:
    explicit QtScreenSource(QObject* parent = nullptr);
    QList<NotchGeometry::Screen> screens() const override;
    std::optional<int> primary() const override;

private:
    void watch(QScreen* screen);
};

// Where the pointer is (logical pixels, screen coordinates) and which buttons are held,
// anywhere on the desktop. The panel asks at a steady rate: Qt reports no pointer motion outside
// the program's own windows.
class PointerSource {
public:
    virtual ~PointerSource() = default;
    virtual QPointF position() const = 0;
    // The buttons held now, also over other programs' windows where the platform tells.
    virtual Qt::MouseButtons buttons() const = 0;
};

// The real pointer: QCursor for the position; on X11 the buttons come from the server, so a
// press in another program is seen; elsewhere only the presses Qt saw.
class QtPointerSource final : public PointerSource {
public:
    QPointF position() const override;
    Qt::MouseButtons buttons() const override;
};
