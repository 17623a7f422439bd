// The stem a picture is embedded under, decoded from its address.
#include "platform/shell/FileUrlName.h"

#include <gtest/gtest.h>

using namespace velmora;

TEST(FileNameFromURL, DecodesTheStemOfTheLastPathSegment)
{
    const struct {
        const char* url;
        const char* stem; // nullptr: nothing
    } cases[] = {
        {"file:///C:/fotos/mi%20sol+luna.gif", "mi_sol_luna.gif"},
        {"file:///fotos/100%2541.gif", "100%41.gif"},
        {"file:///fotos/caf%e9.gif", "café.gif"},
        {"file:///fotos/%C3%A9.gif", "Ã©.gif"}, // each escape on its own, as Windows-1252
        {"file:///fotos/a%2Fb.gif", "a\\b.gif"},
        {"file:///fotos/%80uro.gif", "€uro.gif"},
        {"sin-barra.gif", nullptr},
        {"file:///fotos/", nullptr},
    };
    for (const auto& c : cases) {
        const auto stem = FileNameFromURL(QString::fromUtf8(c.url));
        if (c.stem)
            EXPECT_EQ(stem.value_or(QStringLiteral("(nothing)")), QString::fromUtf8(c.stem)) << c.url;
        else
            EXPECT_FALSE(stem.has_value()) << c.url;
    }
    EXPECT_THROW(FileNameFromURL(QStringLiteral("file:///fotos/mal%zz.gif")), FileNameError);
    EXPECT_THROW(FileNameFromURL(QStringLiteral("file:///fotos/corto%4")), FileNameError);
    EXPECT_EQ(GetStringFile(QStringLiteral("a+b"), false), QStringLiteral("a+b"));
}
