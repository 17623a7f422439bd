// Which texts speak of an attachment.
#include "composer/AttachmentMention.h"

#include <gtest/gtest.h>

using velmora::speaksOfAttachment;

namespace {

struct Case {
    const char* text;
    bool speaks;
};

class AttachmentMention : public ::testing::TestWithParam<Case> {};

TEST_P(AttachmentMention, FindsWholeWordsWhateverTheAccentsAndCase)
{
    const Case& c = GetParam();
    EXPECT_EQ(speaksOfAttachment(QString::fromUtf8(c.text)), c.speaks) << c.text;
}

INSTANTIATE_TEST_SUITE_P(
    Texts, AttachmentMention,
    ::testing::Values(
        Case{"te envío adjunto el informe", true},
        Case{"Te Envio El Documento que pediste", true},
        Case{"te  envío\nel fichero", true},
        Case{"Ya lo adjunté ayer", true},
        Case{"ADJUNTOS: dos hojas", true},
        Case{"Véase el anexo.", true},
        Case{"(adjunta)", true},
        Case{"", false},
        Case{"Nos vemos el martes", false},
        Case{"adjuntarlo", false},            // not the whole word
        Case{"coadjunto", false},
        Case{"te envío el archivador", false},
        Case{"http://example.org/adjunto.pdf", false},
        Case{"mira www.example.org/anexo/ y dime", false},
        Case{"escribe a adjuntos@example.org", false},
        Case{"mailto:anexo@example.org", false},
        Case{"el enlace https://example.org/a y el adjunto", true}));

} // namespace
