#pragma once

#include <QWidget>

class QLineEdit;
class QToolButton;

// A search field in its rounded row: the magnifier, a frameless field and a clear button that
// shows while there is text. Escape clears the field and leaves it; the owner follows the text
// through textChanged.
class SearchField : public QWidget {
    Q_OBJECT
public:
    // `placeholderKey` is the translation key of the text shown in the empty field.
    explicit SearchField(const char* placeholderKey, QWidget* parent = nullptr);

    QLineEdit* field() const { return m_field; }
    QString text() const;
    void setText(const QString& text);

signals:
    void textChanged(const QString& text);

protected:
    void paintEvent(QPaintEvent*) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QToolButton* buildClearButton();

    QLineEdit* m_field;
    QToolButton* m_clear;
};
