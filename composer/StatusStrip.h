#pragma once

#include <QImage>
#include <QString>
#include <QWidget>

class QAction;

namespace velmora {

// The strip along the window's bottom edge: one column of the status strip picture stretched
// over the whole strip, the blue one while the blue skin's menu item is checked, else the grey;
// over it, a line of text that tells what just happened.
class StatusStrip : public QWidget {
    Q_OBJECT
public:
    explicit StatusStrip(QWidget* parent);

    // The "Skin Azul" item, whose check mark the strip follows from the next paint on.
    void followSkinItem(const QAction* blueSkin) { m_blueSkin = blueSkin; }

    QString text() const { return m_text; }
    void setText(const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_picture;
    const QAction* m_blueSkin = nullptr;
    QString m_text;
};

} // namespace velmora
