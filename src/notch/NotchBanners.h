#pragma once

#include <QWidget>

class AppLanguage;
class TextLine;
class LocalizedLine;
class QHBoxLayout;
class CapsuleButton;
class IconButton;

// The look the two banners share: the bell, a translated first line over a plain second line,
// and the banner's buttons at the trailing end, 50 high on an accent-tinted rounded ground.
class NotchBanner : public QWidget {
    Q_OBJECT
public:
    NotchBanner(const char* title, QWidget* parent = nullptr);

    QString title() const;
    // The second line, shown as it is.
    void setDetail(const QString& text);
    QString detail() const;

    static constexpr int bannerHeight = 50;

protected:
    void paintEvent(QPaintEvent*) override;
    void addButton(QWidget* button);

private:
    LocalizedLine* m_title;
    TextLine* m_detail;
    QHBoxLayout* m_buttons;
};

// A countdown has run out: five more minutes, or done.
class TimeUpBanner : public NotchBanner {
    Q_OBJECT
public:
    explicit TimeUpBanner(const AppLanguage& language, QWidget* parent = nullptr);
    CapsuleButton* moreButton() const { return m_more; }
    CapsuleButton* doneButton() const { return m_done; }

signals:
    void fiveMore();
    void done();

private:
    CapsuleButton* m_more;
    CapsuleButton* m_done;
};

// A task is due: close, snooze for fifteen minutes, or start it.
class DueBanner : public NotchBanner {
    Q_OBJECT
public:
    explicit DueBanner(const AppLanguage& language, QWidget* parent = nullptr);
    IconButton* closeButton() const { return m_close; }
    CapsuleButton* snoozeButton() const { return m_snooze; }
    CapsuleButton* startButton() const { return m_start; }

signals:
    void closeRequested();
    void snooze();
    void start();

private:
    IconButton* m_close;
    CapsuleButton* m_snooze;
    CapsuleButton* m_start;
};
