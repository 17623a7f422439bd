#pragma once

#include <QString>
#include <stdexcept>

namespace velmora::mail {

// A failure of building or sending a message, carrying the one Spanish description the user
// is shown.
class MailError : public std::runtime_error {
public:
    explicit MailError(const QString& description);

    const QString& description() const { return description_; }

private:
    QString description_;
};

} // namespace velmora::mail
