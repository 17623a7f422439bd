/*
 * Holds two maps under lower-cased names: setItem and Item work on the pending one, committed
 * reads the other, and Update copies the first over the second.
 */
#include "platform/mail/Fields.h"

namespace velmora::mail {

Fields::Fields(Validator validator)
    : validator_(std::move(validator))
{
}

QVariant Fields::Item(const QString& name) const
{
    return pending_.value(name.toLower());
}

void Fields::setItem(const QString& name, const QVariant& value)
{
    pending_.insert(name.toLower(), value);
}

void Fields::Update()
{
    // Every pending field is checked before the copy, so a refused one leaves the committed values
    // as they were.
    if (validator_) {
        for (auto it = pending_.cbegin(); it != pending_.cend(); ++it)
            validator_(it.key(), it.value());
    }
    committed_ = pending_;
}

QVariant Fields::committed(const QString& name) const
{
    return committed_.value(name.toLower());
}

} // namespace velmora::mail
