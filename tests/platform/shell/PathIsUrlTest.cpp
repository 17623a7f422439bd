// Telling URLs from file paths, as the background of a message needs it.
#include "platform/shell/PathIsUrl.h"

#include <gtest/gtest.h>

using velmora::PathIsURLA;

namespace {

// The answer is compared as a number, so a nonzero value other than 1 fails for a URL.
struct UrlCase {
    const char* text;
    int expected;
};

class PathIsUrlTest : public ::testing::TestWithParam<UrlCase> {};

TEST_P(PathIsUrlTest, AnswersOneExactlyForUrls)
{
    EXPECT_EQ(PathIsURLA(QString::fromUtf8(GetParam().text)), GetParam().expected) << GetParam().text;
}

// The cases fit one rule: a scheme of at least two characters before the first colon, starting
// with a letter and going on with letters, digits, plus, minus or dot. Thus "C:" fails as a single
// letter, "1http" on its first character, "ht tp" on the space and "/tmp/a:b.gif" on the slash. No
// slashes are needed after the colon, as "cid:" and "mailto:" show.
INSTANTIATE_TEST_SUITE_P(Texts, PathIsUrlTest,
                         ::testing::Values(UrlCase{"http://example.com/fondo.gif", 1},
                                           UrlCase{"HTTPS://example.com/a", 1},
                                           UrlCase{"file:///tmp/fondo.gif", 1},
                                           UrlCase{"cid:BackGround", 1},
                                           UrlCase{"mailto:ana@example.com", 1},
                                           UrlCase{"x-my.scheme+v2:algo", 1},
                                           UrlCase{"C:\\Imágenes\\fondo.gif", 0},
                                           UrlCase{"c:/fondo.gif", 0},
                                           UrlCase{"/home/ana/fondo.gif", 0},
                                           UrlCase{"fondo.gif", 0},
                                           UrlCase{"", 0},
                                           UrlCase{":sin-esquema", 0},
                                           UrlCase{"1http://example.com", 0},
                                           UrlCase{"ht tp://example.com", 0},
                                           UrlCase{"/tmp/a:b.gif", 0}));

} // namespace
