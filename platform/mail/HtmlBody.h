#pragma once

#include <QString>

namespace velmora::mail {

// The markup with every meta charset declaring UTF-8, in which the body is sent; a head
// without one gets one.
QString withUtf8Charset(const QString& html);

} // namespace velmora::mail
