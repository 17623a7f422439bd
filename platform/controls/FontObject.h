#pragma once

#include <QObject>
#include <QString>

namespace velmora {

// A font description: name, size in points, style and character set. Bold and Weight are two
// views of one value (Bold is a weight of 600 or more; setting it gives 700 or 400). Every
// change is announced with the name of the property that changed.
class FontObject : public QObject {
    Q_OBJECT
public:
    explicit FontObject(QObject* parent = nullptr);

    QString name() const { return m_name; }
    void setName(const QString& name);
    // Kept to a ten-thousandth of a point.
    double size() const { return m_size / 10000.0; }
    void setSize(double points);
    bool bold() const { return m_weight >= 600; }
    void setBold(bool bold);
    bool italic() const { return m_italic; }
    void setItalic(bool italic);
    bool underline() const { return m_underline; }
    void setUnderline(bool underline);
    bool strikethrough() const { return m_strikethrough; }
    void setStrikethrough(bool strikethrough);
    int weight() const { return m_weight; }
    void setWeight(int weight);
    int charset() const { return m_charset; }
    void setCharset(int charset);

    // Takes every property of `other`.
    void assign(const FontObject& other);

Q_SIGNALS:
    void fontChanged(const QString& property);

private:
    template <class T>
    void change(T& field, const T& value, const char* property);

    QString m_name = QStringLiteral("MS Sans Serif");
    int m_size = 82500;
    int m_weight = 400;
    bool m_italic = false;
    bool m_underline = false;
    bool m_strikethrough = false;
    int m_charset = 0;
};

} // namespace velmora
