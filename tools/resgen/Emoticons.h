#pragma once

#include <QImage>
#include <QList>
#include <QString>

namespace velmora::resgen {

constexpr int kEmoticonSize = 19;

struct Emoticon {
    QString fileName;   // as installed in the "Smyles" folder
    QImage picture;     // 19 x 19, transparent around the face
};

QList<Emoticon> emoticons();

} // namespace velmora::resgen
