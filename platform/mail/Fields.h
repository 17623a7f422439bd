#pragma once

#include <QMap>
#include <QString>
#include <QVariant>
#include <functional>

namespace velmora::mail {

// A collection of named values (configuration fields, header fields). Values set with setItem
// take effect only when Update commits them; names compare regardless of case.
class Fields {
public:
    // Checks one field when it is committed; throws MailError for a name or value it refuses.
    using Validator = std::function<void(const QString& name, const QVariant& value)>;

    explicit Fields(Validator validator = {});

    QVariant Item(const QString& name) const;
    void setItem(const QString& name, const QVariant& value);
    void Update();

    // The value as of the last Update; an invalid QVariant when it was never committed.
    QVariant committed(const QString& name) const;

private:
    Validator validator_;
    QMap<QString, QVariant> pending_;
    QMap<QString, QVariant> committed_;
};

} // namespace velmora::mail
