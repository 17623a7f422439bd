#pragma once

#include "platform/mail/BodyMarkup.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QUrl>

namespace velmora::mail {

// The pictures of a body that live on the web: the BODY's background and every picture whose
// address is http or https, each address once, in document order (the background first).
QList<QUrl> webPictures(const BodyReferences& references);

// The markup with each web picture that has a local copy pointing at that copy instead, as a
// picture put in from a file would: a file URL for a picture, a path for the background. The
// others keep their web addresses and go as links.
QString withLocalCopies(const QString& markup, const QHash<QUrl, QString>& copies);

} // namespace velmora::mail
