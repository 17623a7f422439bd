#include "settings/clsIni.h"

#include "platform/dialogs/Dialogs.h"
#include "platform/profile/Windows1252.h"
#include "tests/settings/SettingsFixture.h"

#include <QGuiApplication>
#include <QRect>

using namespace velmora;

using ClsIni = SettingsFixture;

TEST_F(ClsIni, DefaultsOfEachKindWhenNothingIsStored)
{
    const clsIni ini;
    EXPECT_EQ(ini.getValue(iniPath(), "datos", "servidor", QString()), QString());
    // The default comes back as text whatever its type, so the number -1 is read as "-1".
    EXPECT_EQ(ini.getValue(iniPath(), "datos", "servicio Mail", -1), QStringLiteral("-1"));
    EXPECT_EQ(ini.getValue(iniPath(), "datos", "ssl", 0), QStringLiteral("0"));
    EXPECT_EQ(ini.getValue(iniPath(), "datos", "puerto", QStringLiteral("25")), QStringLiteral("25"));
    EXPECT_TRUE(requests.isEmpty());
    // Reading must not create the file.
    EXPECT_EQ(iniBytes(), "<missing>");
}

TEST_F(ClsIni, TextsAndNumbersAreStoredAsWindows1252Text)
{
    const clsIni ini;
    EXPECT_TRUE(ini.writeValue(iniPath(), "datos", "servicio Mail", -1));
    EXPECT_TRUE(ini.writeValue(iniPath(), "datos", "usuario", QStringLiteral("Peña€")));
    EXPECT_TRUE(ini.writeValue(iniPath(), "datos", "ssl", 1));
    // The literal is split after \xF1 because "a" is a hex digit too and would be taken into the
    // escape. F1 is "ñ" and 80 is "€" in Windows-1252.
    EXPECT_EQ(iniBytes(), "[datos]\r\nservicio Mail=-1\r\nusuario=Pe\xF1""a\x80\r\nssl=1\r\n");
    // Section and key are found whatever their case, though the file keeps the spelling they were
    // written with.
    EXPECT_EQ(ini.getValue(iniPath(), "DATOS", "Usuario", QString()), QStringLiteral("Peña€"));
    EXPECT_TRUE(requests.isEmpty());
}

TEST_F(ClsIni, ReadsAtMost255Characters)
{
    // The file cuts at 255 bytes; one byte is one character of the code page, so the cut falls
    // after 255 "ñ", not after the 127 that 255 bytes of UTF-8 would hold.
    writeIni("[datos]\r\nservidor=" + QByteArray(300, '\xF1') + "\r\n");
    EXPECT_EQ(clsIni().getValue(iniPath(), "datos", "servidor", QString()), QString(255, u'ñ'));
}

TEST_F(ClsIni, AValueWithoutTextFormIsACriticalErrorAndNothingHappens)
{
    const clsIni ini;
    EXPECT_EQ(ini.getValue(iniPath(), "datos", "servidor", QRect(1, 2, 3, 4)), QString());
    // A list is refused even with a single item, which QVariant by itself could turn into a
    // string.
    EXPECT_FALSE(ini.writeValue(iniPath(), "datos", "servidor", QStringList{"a"}));
    EXPECT_EQ(iniBytes(), "<missing>");
    // One message for the read and one for the write.
    ASSERT_EQ(requests.size(), 2);
    for (const DialogRequest& request : requests) {
        EXPECT_EQ(request.kind, DialogKind::MessageBox);
        EXPECT_EQ(request.style, kMbIconCritical);
        EXPECT_EQ(request.text, QStringLiteral("No coinciden los tipos"));
        EXPECT_EQ(request.title, QGuiApplication::applicationDisplayName());
    }
}

TEST_F(ClsIni, AFailedWriteIsReportedWithoutShowingTheValue)
{
    // The folders do not exist, so the file cannot be created.
    const QString unwritable = folder() + QStringLiteral("/no/such/folder/config.ini");
    EXPECT_FALSE(clsIni().writeValue(unwritable, "datos", "password", QStringLiteral("secreto")));
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests[0].style, kMbIconCritical);
    EXPECT_TRUE(requests[0].text.contains(unwritable));
    EXPECT_TRUE(requests[0].text.contains(QStringLiteral("«password»")));
    // The message names the file and the key only, since the value may be a password.
    EXPECT_FALSE(requests[0].text.contains(QStringLiteral("secreto")));
}

TEST_F(ClsIni, EncipheredPasswordsSurviveTheFile)
{
    const clsIni ini;
    // The second text has 15 characters, so the seven key places in use are passed twice and the
    // first is reached a third time.
    QStringList passwords = {QStringLiteral("contraseña"), QStringLiteral("a b c d e f g h"), QStringLiteral("ÔxÔ")};
    // Every character of the code page alone, enciphered with "K", comes back through the code
    // page and the cipher, also those that encipher to a blank ("Ô" gives 32) or a quote (that
    // the file keeps every byte at either end is proven where the file is read). 190 gives a line
    // feed (below); 255 comes back as 0, as the cipher does.
    for (int code = 1; code <= 254; ++code) {
        // Only the line feed is left out. 193 enciphers to 193 + 75 - 255 = 13, a carriage return,
        // and still has to come back.
        if (code != 190)
            passwords << QString(windows1252Character(static_cast<unsigned char>(code)));
    }
    for (const QString& password : passwords) {
        EXPECT_TRUE(ini.writeValue(iniPath(), "datos", "password", ini.Encriptar("KorvTund", password, 1)));
        EXPECT_EQ(ini.Encriptar("KorvTund", ini.getValue(iniPath(), "datos", "password", QString()), 2), password)
            << int(windows1252Code(password[0]));
    }
    EXPECT_TRUE(requests.isEmpty());
}

TEST_F(ClsIni, APasswordThatEnciphersToALineFeedIsRefusedNotCorrupted)
{
    const clsIni ini;
    // An older password is stored first, so that a refused write can be seen to keep it.
    ASSERT_TRUE(ini.writeValue(iniPath(), "datos", "password", ini.Encriptar("KorvTund", "viejo", 1)));
    const QByteArray before = iniBytes();
    // 190 ("¾") + 75 ("K") - 255 = 10.
    EXPECT_FALSE(ini.writeValue(iniPath(), "datos", "password", ini.Encriptar("KorvTund", QStringLiteral("¾"), 1)));
    // A line feed would end the line of the entry and cut the password short, so not one byte may
    // change.
    EXPECT_EQ(iniBytes(), before);
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests[0].style, kMbIconCritical);
}

TEST_F(ClsIni, CharactersThatWouldNotComeBackAreNamed)
{
    const clsIni ini;
    // The expected lists keep the order of the text and name a character once even if it occurs
    // twice. The emoji takes two QChars but is reported whole. Whether a character can be stored
    // depends on its place too, because each place has its own key code.
    const struct {
        QString password;
        QStringList unstorable;
    } cases[] = {
        {QStringLiteral("contraseña€"), {}},
        // 151 + "r" (114) - 255 = 10 at the third place; at the first ("K", 75) it is 226.
        {QStringLiteral("ab—"), {QStringLiteral("—")}},
        {QStringLiteral("—ab"), {}},
        // 190 + "K" (75) - 255 = 10.
        {QStringLiteral("¾"), {QStringLiteral("¾")}},
        {QStringLiteral("łódź"), {QStringLiteral("ł"), QStringLiteral("ź")}},
        // 255 + 75 - 255 = 75, which deciphers to 0.
        {QStringLiteral("aÿ"), {QStringLiteral("ÿ")}},
        {QStringLiteral("a😀b😀"), {QStringLiteral("😀")}},
    };
    for (const auto& [password, unstorable] : cases)
        EXPECT_EQ(ini.unstorableCharacters("KorvTund", password), unstorable) << password.toStdString();
}

TEST_F(ClsIni, ATextOutsideTheCodePageIsRefusedNotTurnedIntoQuestionMarks)
{
    const clsIni ini;
    EXPECT_FALSE(ini.writeValue(iniPath(), "datos", "usuario", QStringLiteral("łódź")));
    EXPECT_EQ(iniBytes(), "<missing>");
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests[0].style, kMbIconCritical);
    // "ó" and "d" are in the code page, so the message names only the other two.
    EXPECT_TRUE(requests[0].text.contains(QStringLiteral("«ł», «ź»")));
}

TEST_F(ClsIni, SeveralValuesAreReadAndWrittenTogether)
{
    const clsIni ini;
    EXPECT_TRUE(ini.writeValues(iniPath(), "datos", {{"servidor", QStringLiteral("s")}, {"ssl", 1}, {"usuario", QStringLiteral("Peña")}}));
    EXPECT_EQ(iniBytes(), "[datos]\r\nservidor=s\r\nssl=1\r\nusuario=Pe\xF1""a\r\n");
    EXPECT_EQ(ini.getValues(iniPath(), {{"datos", "usuario", QString()}, {"datos", "Aut", 0}, {"velmora", "clave", -1}}),
              QStringList({QStringLiteral("Peña"), QStringLiteral("0"), QStringLiteral("-1")}));
    // One value that cannot be stored stops them all.
    EXPECT_FALSE(ini.writeValues(iniPath(), "datos", {{"servidor", QStringLiteral("t")}, {"usuario", QStringLiteral("ł")}}));
    EXPECT_EQ(ini.getValue(iniPath(), "datos", "servidor", QString()), QStringLiteral("s"));
    EXPECT_EQ(requests.size(), 1);

    // Entries of several sections go in the one replacement too, or none of them.
    EXPECT_TRUE(ini.writeValues(iniPath(), {{"datos", {{"servidor", QStringLiteral("u")}}}, {"velmora", {{"clave", QStringLiteral("k")}}}}));
    EXPECT_EQ(iniBytes(), "[datos]\r\nservidor=u\r\nssl=1\r\nusuario=Pe\xF1""a\r\n[velmora]\r\nclave=k\r\n");
    EXPECT_FALSE(ini.writeValues(iniPath(), {{"datos", {{"servidor", QStringLiteral("v")}}}, {"velmora", {{"clave", QStringLiteral("ł")}}}}));
    EXPECT_EQ(ini.getValue(iniPath(), "datos", "servidor", QString()), QStringLiteral("u"));
    EXPECT_EQ(requests.size(), 2);
}
