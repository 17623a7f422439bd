/*
 * Checks reading and writing of INI-style files, mostly byte for byte, against real files in a
 * temporary folder. Tests either lay down raw bytes and read them through the profile functions,
 * or write through those functions and inspect the resulting bytes, owner and mode. Writing is
 * expected to build a new file and rename it over the old one, so hard links, folder listings and
 * a file size limit are used to show that a write happens whole or not at all. Some tests change
 * process-wide settings or need root, and these restore, fork or skip.
 */
#include "platform/profile/ProfileStrings.h"
#include "tests/support/RandomSeed.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <array>
#include <csignal>
#include <sys/resource.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace velmora;

namespace {

// GoogleTest builds a new fixture for each test, so each starts with an empty folder of its own
// that is removed afterwards.
class ProfileStrings : public ::testing::Test {
protected:
    QString path(const QString& name = QStringLiteral("config.ini")) const { return m_dir.filePath(name); }

    // Puts the bytes down as they are, without the profile functions, so a test can start from a
    // file they would not have written. The file is closed on return.
    void writeFile(const QByteArray& bytes, const QString& name = QStringLiteral("config.ini")) const
    {
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // The marker "<missing>" keeps a file that can't be opened apart from an empty one.
    QByteArray fileBytes(const QString& name = QStringLiteral("config.ini")) const
    {
        QFile file(path(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

    // The value as a 256-byte buffer and its count give it.
    QByteArray read(const QByteArray& section, const QByteArray& key, const QByteArray& fallback = "<default>",
                    const QString& name = QStringLiteral("config.ini")) const
    {
        std::array<char, 256> buffer;
        // Filled with a visible character so that the NUL looked for at buffer[count] must have
        // been put there by the call. A full buffer has count 255 and the NUL in its last place.
        buffer.fill('#');
        const int count = getPrivateProfileString(section, key, fallback, buffer, path(name));
        EXPECT_EQ(buffer[static_cast<size_t>(count)], '\0');
        return QByteArray(buffer.data(), count);
    }

    void write(const QByteArray& section, const QByteArray& key, const QByteArray& value) const
    {
        const ProfileWriteResult result = writePrivateProfileString(section, key, value, path());
        ASSERT_TRUE(result.written) << result.errorDescription.toStdString();
    }

    // lstat looks at the name itself, so a link put in the file's place would not pass for it. The
    // mask leaves only the permission bits.
    unsigned mode() const
    {
        struct stat info {};
        EXPECT_EQ(::lstat(QFile::encodeName(path()).constData(), &info), 0);
        return info.st_mode & 0777;
    }

    QTemporaryDir m_dir;
};

} // namespace

TEST_F(ProfileStrings, MissingFileSectionOrKeyGivesTheDefault)
{
    // No file exists yet; reading must fall back to the default without complaint, even when the
    // default is empty.
    EXPECT_EQ(read("datos", "servidor"), "<default>");
    EXPECT_EQ(read("datos", "servidor", ""), "");
    // The key stands in another section and the section holds another key, so neither half of the
    // name may match alone.
    writeFile("[otra]\r\nservidor=x\r\n[datos]\r\nusuario=y\r\n");
    EXPECT_EQ(read("nada", "servidor"), "<default>");
    EXPECT_EQ(read("datos", "servidor"), "<default>");
    EXPECT_EQ(read("datos", "usuario"), "y");
}

TEST_F(ProfileStrings, PresentButEmptyIsEmptyNotTheDefault)
{
    // The key's presence decides, not its content. Three blanks after the sign are trimmed and
    // count as empty too.
    writeFile("[datos]\r\npassword=\r\npuerto=   \r\n");
    EXPECT_EQ(read("datos", "password"), "");
    EXPECT_EQ(read("datos", "puerto"), "");
}

TEST_F(ProfileStrings, LongValuesAreCutAt255)
{
    // The 256-byte buffer keeps one place for the NUL, so 255 of the 300 bytes come back. A long
    // default is cut in the same way.
    const QByteArray value(300, 'v');
    write("datos", "servidor", value);
    EXPECT_EQ(read("datos", "servidor"), value.left(255));
    EXPECT_EQ(read("datos", "nada", QByteArray(300, 'd')), QByteArray(255, 'd'));
    // Read together, the values and defaults are cut alike.
    const ProfileRequest requests[] = {{"datos", "servidor", "-"}, {"datos", "nada", QByteArray(300, 'd')}};
    // This call fills no caller's buffer, so the cut at 255 has to be kept separately here.
    EXPECT_EQ(getPrivateProfileStrings(requests, path()), QList<QByteArray>({value.left(255), QByteArray(255, 'd')}));
}

TEST_F(ProfileStrings, FreshFileGetsSectionAndKeysInOrderThenReplacesInPlace)
{
    write("datos", "servicio Mail", "-1");
    write("datos", "servidor", "smtp.example.com");
    write("datos", "usuario", "ana");
    EXPECT_EQ(fileBytes(), "[datos]\r\nservicio Mail=-1\r\nservidor=smtp.example.com\r\nusuario=ana\r\n");
    // The changed key keeps its place between its neighbours instead of moving to the end.
    write("datos", "servidor", "otro.example.com");
    EXPECT_EQ(fileBytes(), "[datos]\r\nservicio Mail=-1\r\nservidor=otro.example.com\r\nusuario=ana\r\n");
}

TEST_F(ProfileStrings, HandWrittenFileReadsRightAndKeepsItsOtherLines)
{
    // Mixes what a hand-made file may hold: comments, blanks around names, other capitals, both
    // line endings, quotes, a line without a sign, and a last line without an ending.
    const QByteArray original =
        "; cuenta de correo\r\n"
        "[General]\r\n"
        "servidor=no este\r\n"
        "\r\n"
        "  [ DATOS ]  \r\n"
        "  Servidor   =   smtp.example.com   \r\n"
        "; el puerto\n"
        "PUERTO=\t587\n"
        "usuario = \"  ana  \"\r\n"
        "nota='entre comillas'\r\n"
        "mitad=\"solo una\r\n"
        "sin igual\r\n"
        "\r\n"
        "[Otra]\r\n"
        "clave=valor";
    writeFile(original);
    // Blanks and tabs around a value go, but those inside quotes stay. Only a matching pair of
    // quotes is removed, so the lone one in "mitad" remains, and a line without "=" is no key.
    EXPECT_EQ(read("datos", "servidor"), "smtp.example.com");
    EXPECT_EQ(read("Datos", "puerto"), "587");
    EXPECT_EQ(read("datos", "usuario"), "  ana  ");
    EXPECT_EQ(read("datos", "nota"), "entre comillas");
    EXPECT_EQ(read("datos", "mitad"), "\"solo una");
    EXPECT_EQ(read("datos", "sin igual"), "<default>");
    EXPECT_EQ(read("general", "servidor"), "no este");
    EXPECT_EQ(read("otra", "clave"), "valor");

    // A replaced line keeps the file's spelling of the key but loses its tab and gets CR LF. The
    // new key ssl goes after the section's last key line, ahead of "sin igual". The unfinished
    // last line of [Otra] is ended before "nueva" follows it, and an unknown section is added at
    // the end.
    write("datos", "puerto", "465");
    write("datos", "ssl", "1");
    write("otra", "nueva", "x");
    write("velmora", "clave", "k");
    const QByteArray expected =
        "; cuenta de correo\r\n"
        "[General]\r\n"
        "servidor=no este\r\n"
        "\r\n"
        "  [ DATOS ]  \r\n"
        "  Servidor   =   smtp.example.com   \r\n"
        "; el puerto\n"
        "PUERTO=465\r\n"
        "usuario = \"  ana  \"\r\n"
        "nota='entre comillas'\r\n"
        "mitad=\"solo una\r\n"
        "ssl=1\r\n"
        "sin igual\r\n"
        "\r\n"
        "[Otra]\r\n"
        "clave=valor\r\n"
        "nueva=x\r\n"
        "[velmora]\r\n"
        "clave=k\r\n";
    EXPECT_EQ(fileBytes(), expected);
}

TEST_F(ProfileStrings, CaseOfAccentedNamesFollowsTheCodePage)
{
    // D1 and F1 are the capital and small form of one letter in Windows-1252, as are C1 and E1, so
    // names must match across them. D7 is another character and must not match D1.
    writeFile("[A\xD1O]\r\nCL\xC1VE=1\r\n");
    EXPECT_EQ(read("a\xF1o", "cl\xE1ve"), "1");
    EXPECT_EQ(read("a\xD7o", "cl\xE1ve"), "<default>");
}

TEST_F(ProfileStrings, EveryByteFrom1To255RoundTrips)
{
    // Leaves out NUL and the line feed, which gives 254 bytes: 1 to 128 without 10 in the first
    // half, 129 to 255 in the second, 127 each.
    QByteArray all;
    for (int b = 1; b < 256; ++b) {
        if (b != '\n')
            all.append(static_cast<char>(b));
    }
    // Split in two because reading stops at 255.
    write("datos", "a", all.left(127));
    write("datos", "b", all.mid(127));
    EXPECT_EQ(read("datos", "a"), all.left(127));
    EXPECT_EQ(read("datos", "b"), all.mid(127));

    // Single bytes and pairs at both ends: blanks, quotes and CR must survive trimming.
    for (int b = 1; b < 256; ++b) {
        if (b == '\n')
            continue;
        const char c = static_cast<char>(b);
        // The byte alone, doubled, in front, behind and at both ends. Written bare, a value such
        // as "mid" with its quotes would lose them on reading, and a final CR would merge with the
        // line ending, so writing has to protect them.
        for (const QByteArray& value : {QByteArray(1, c), QByteArray(2, c), c + QByteArray("x"), "x" + QByteArray(1, c),
                                        c + QByteArray("mid") + c}) {
            write("datos", "password", value);
            EXPECT_EQ(read("datos", "password"), value) << "byte " << b;
        }
    }
}

TEST_F(ProfileStrings, ALineFeedInAValueIsRefusedAndTheFileKept)
{
    // A line feed ends a line of the file, so the rest of such a value would be read as a line of
    // its own. The earlier password must survive the refusal.
    write("datos", "password", "abc");
    const QByteArray before = fileBytes();
    const ProfileWriteResult result = writePrivateProfileString("datos", "password", "a\nb", path());
    EXPECT_FALSE(result.written);
    EXPECT_FALSE(result.errorDescription.isEmpty());
    EXPECT_EQ(fileBytes(), before);
}

TEST_F(ProfileStrings, WritesThatCannotHappenAreReported)
{
    // Serves as the "folder" of the second target below.
    writeFile("x", QStringLiteral("plainfile"));
    ASSERT_TRUE(QDir(m_dir.path()).mkdir(QStringLiteral("adirectory")));
    const QString targets[] = {
        path(QStringLiteral("missing/config.ini")),    // no such folder
        path(QStringLiteral("plainfile/config.ini")),  // the folder is a file
        path(QStringLiteral("adirectory")),            // the file is a folder
        QStringLiteral("/proc/velmora-config.ini"),    // a folder that takes no files, even from root
    };
    // These targets fail because of what they are, not because of permission bits, so the test
    // holds for root as well.
    for (const QString& target : targets) {
        const ProfileWriteResult result = writePrivateProfileString("datos", "servidor", "x", target);
        EXPECT_FALSE(result.written) << target.toStdString();
        EXPECT_FALSE(result.errorDescription.isEmpty()) << target.toStdString();
    }
}

TEST_F(ProfileStrings, WritingReplacesTheFileAsAWhole)
{
    write("datos", "servidor", "viejo");
    // A second name for the old file keeps the old bytes: the new file took its place by rename.
    ASSERT_EQ(::link(QFile::encodeName(path()).constData(), QFile::encodeName(path(QStringLiteral("old.ini"))).constData()), 0);
    write("datos", "servidor", "nuevo");
    EXPECT_EQ(fileBytes(QStringLiteral("old.ini")), "[datos]\r\nservidor=viejo\r\n");
    EXPECT_EQ(fileBytes(), "[datos]\r\nservidor=nuevo\r\n");
    // The listing includes hidden names, so a temporary file left beside the config would show up.
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList({"config.ini", "old.ini"}));
}

TEST_F(ProfileStrings, NewAndReplacedFilesAreTheOwnersAlone)
{
    write("datos", "password", "x");
    EXPECT_EQ(mode(), 0600u);
    // An older file that everybody could read is replaced by a private one.
    ASSERT_EQ(::chmod(QFile::encodeName(path()).constData(), 0644), 0);
    write("datos", "password", "y");
    EXPECT_EQ(mode(), 0600u);
    // The private mode is of use only if the file belongs to the user who runs the program, so the
    // owner is checked too.
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(path()).constData(), &info), 0);
    EXPECT_EQ(info.st_uid, ::geteuid());
}

TEST_F(ProfileStrings, AFileSavedByAnotherUserStaysItsOwners)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root may save a file in another user's name";
    write("datos", "password", "x");
    // chown takes bare numbers, so these ids need no account on the machine.
    ASSERT_EQ(::chown(QFile::encodeName(path()).constData(), 4321, 4322), 0);
    // Root's new file would belong to root after the rename and, at 0600, shut its user out; the
    // writer therefore has to hand over both owner and group.
    write("datos", "password", "y");
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(path()).constData(), &info), 0);
    EXPECT_EQ(info.st_uid, 4321u);
    EXPECT_EQ(info.st_gid, 4322u);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(fileBytes(), "[datos]\r\npassword=y\r\n");
}

TEST_F(ProfileStrings, AFileOfTheUsersInAGroupNotTheirsIsSaved)
{
    // A folder that gives its files its own group (set-group-ID) leaves the user's file in a group
    // the user is not a member of; only a user who is not root meets it.
    if (::geteuid() != 0)
        GTEST_SKIP() << "acting as another user needs root";
    constexpr uid_t kUser = 4321;
    constexpr gid_t kUsersGroup = 4322;
    constexpr gid_t kOtherGroup = 4323;
    writeFile("[datos]\r\npassword=x\r\n");
    const QByteArray folder = QFile::encodeName(m_dir.path());
    // The user needs the folder as well, since creating the new file and renaming it are changes
    // to the folder.
    ASSERT_EQ(::chown(folder.constData(), kUser, kUsersGroup), 0);
    ASSERT_EQ(::chown(QFile::encodeName(path()).constData(), kUser, kOtherGroup), 0);
    // Root's rights can't be taken back once given up, so the change of user happens in a child
    // and the parent stays root for the checks and the clean-up.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The groups must go first: after setuid the process no longer has the right to change
        // them.
        const bool asUser = ::setgroups(0, nullptr) == 0 && ::setgid(kUsersGroup) == 0 && ::setuid(kUser) == 0;
        // The result travels back as the exit status. _exit leaves without running destructors, so
        // the child doesn't delete the folder the parent still needs.
        const ProfileWriteResult result = writePrivateProfileString("datos", "password", "y", path());
        ::_exit(asUser && result.written ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // A child ended by a signal counts as a failure too, not just a nonzero status.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(fileBytes(), "[datos]\r\npassword=y\r\n");
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(path()).constData(), &info), 0);
    // The file's group is left out of the check: a plain user can't give a file to a group they
    // don't belong to, and the save must succeed all the same.
    EXPECT_EQ(info.st_uid, kUser);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST_F(ProfileStrings, ASymbolicLinkIsNotWrittenThroughNorReplaced)
{
    writeFile("[otro]\r\nx=1\r\n", QStringLiteral("target.txt"));
    // Readable by everybody, so a password written through the link would be exposed.
    ASSERT_EQ(::chmod(QFile::encodeName(path(QStringLiteral("target.txt"))).constData(), 0644), 0);
    // The link's text is relative and is resolved from the folder that holds the link.
    ASSERT_EQ(::symlink("target.txt", QFile::encodeName(path()).constData()), 0);
    const ProfileWriteResult result = writePrivateProfileString("datos", "password", "secreto", path());
    EXPECT_FALSE(result.written);
    EXPECT_TRUE(result.errorDescription.contains(QStringLiteral("enlace simbólico")));
    EXPECT_EQ(fileBytes(QStringLiteral("target.txt")), "[otro]\r\nx=1\r\n");
    // The link must still be there and lead to the same file, not have been replaced by a regular
    // one.
    EXPECT_EQ(QFileInfo(path()).symLinkTarget(), path(QStringLiteral("target.txt")));
    // System makes the listing include a link whose target is gone, so the check would still see
    // it.
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System),
              QStringList({"config.ini", "target.txt"}));
}

TEST_F(ProfileStrings, AFileItsOwnerMadeReadOnlyIsNotReplaced)
{
    writeFile("[datos]\r\nservidor=viejo\r\n");
    // A rename asks for rights on the folder, not on the file, and root passes over the mode
    // anyway. The writer has to look at the mode itself to refuse.
    ASSERT_EQ(::chmod(QFile::encodeName(path()).constData(), 0444), 0);
    const ProfileWriteResult result = writePrivateProfileString("datos", "servidor", "nuevo", path());
    EXPECT_FALSE(result.written);
    EXPECT_TRUE(result.errorDescription.contains(QStringLiteral("solo lectura")));
    EXPECT_EQ(fileBytes(), "[datos]\r\nservidor=viejo\r\n");
    EXPECT_EQ(mode(), 0444u);
}

TEST_F(ProfileStrings, AWriteThatFailsHalfWayLeavesTheOldFileAndNoLeftovers)
{
    writeFile("[datos]\r\nservidor=viejo\r\n");
    // The system refuses to let the new file grow past 16 bytes, as a full disk would.
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit saved {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit small = saved;
    // Only the soft limit drops. The hard one stays, so the old value can be set again without
    // special rights.
    small.rlim_cur = 16;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    // The new content would be 9 + 27 + 13 = 49 bytes, well past the 16 allowed.
    const ProfileEntry entries[] = {{"servidor", "smtp.example.com"}, {"usuario", "ana"}};
    const ProfileWriteResult result = writePrivateProfileStrings("datos", entries, path());
    ::setrlimit(RLIMIT_FSIZE, &saved);
    // Limit and signal handling belong to the whole process, so both are put back before the
    // checks, whose own output could otherwise be cut short.
    std::signal(SIGXFSZ, previous);
    EXPECT_FALSE(result.written);
    EXPECT_FALSE(result.errorDescription.isEmpty());
    EXPECT_EQ(fileBytes(), "[datos]\r\nservidor=viejo\r\n");
    // The partly written file must be gone as well.
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList({"config.ini"}));
}

TEST_F(ProfileStrings, SeveralEntriesAreStoredTogetherOrNotAtAll)
{
    write("datos", "servidor", "viejo");
    // The second name holds on to the old file, which shows later how many replacements took
    // place.
    ASSERT_EQ(::link(QFile::encodeName(path()).constData(), QFile::encodeName(path(QStringLiteral("old.ini"))).constData()), 0);
    // The first entry is valid by itself, so finding "viejo" afterwards shows that the refusal of
    // the second held it back.
    const ProfileEntry refused[] = {{"servidor", "nuevo"}, {"password", "a\nb"}};
    EXPECT_FALSE(writePrivateProfileStrings("datos", refused, path()).written);
    EXPECT_EQ(fileBytes(), "[datos]\r\nservidor=viejo\r\n");

    const ProfileEntry entries[] = {{"servidor", "nuevo"}, {"usuario", "ana"}, {"ssl", "1"}};
    EXPECT_TRUE(writePrivateProfileStrings("datos", entries, path()).written);
    EXPECT_EQ(fileBytes(), "[datos]\r\nservidor=nuevo\r\nusuario=ana\r\nssl=1\r\n");
    // One replacement: the old name still holds the file as it was before all three.
    EXPECT_EQ(fileBytes(QStringLiteral("old.ini")), "[datos]\r\nservidor=viejo\r\n");
}

TEST_F(ProfileStrings, SeveralValuesFromOneRead)
{
    // The section datos appears twice, in different capitals. Its parts are read as one, so puerto
    // is found in the second, while servidor keeps its first value, "s", over "otro".
    writeFile("[datos]\r\nservidor=s\r\nusuario=u\r\n[velmora]\r\nclave=k\r\n[DATOS]\r\npuerto=25\r\nservidor=otro\r\n");
    const ProfileRequest requests[] = {
        {"datos", "servidor", "-"}, {"velmora", "clave", "-"}, {"datos", "usuario", "-"},
        {"datos", "puerto", "-"}, {"datos", "ssl", "0"}, {"otra", "servidor", "-"},
    };
    // Answers come in the order of the requests, not of the file, with each missing key taking its
    // own request's default.
    EXPECT_EQ(getPrivateProfileStrings(requests, path()), QList<QByteArray>({"s", "k", "u", "25", "0", "-"}));
    // Asking one at a time, through either function, must agree with asking together.
    for (const ProfileRequest& request : requests)
        EXPECT_EQ(read(request.section, request.key, request.defaultText),
                  getPrivateProfileStrings(std::span<const ProfileRequest>(&request, 1), path()).front());
}

TEST_F(ProfileStrings, BinaryGarbageAndHugeFilesReadWithoutHarm)
{
    QByteArray garbage(256 * 1024, Qt::Uninitialized);
    QRandomGenerator random(randomSeed(1234));
    for (char& c : garbage)
        c = static_cast<char>(random.bounded(256));
    writeFile(garbage);
    // The value itself isn't checked, as random bytes might form anything. The call has to return,
    // with its count and NUL in order.
    read("datos", "servidor");
    write("datos", "servidor", "ok");
    EXPECT_EQ(read("datos", "servidor"), "ok");
    // Lines that make no sense still count as the user's: the write may add to them but not alter
    // them.
    EXPECT_TRUE(fileBytes().startsWith(garbage));

    QByteArray huge;
    huge.reserve(20 * 1024 * 1024 + 64);
    // 8 + 91 + 1 = 100 bytes a line, so the loop adds 209,716 lines to pass 20 MB.
    const QByteArray filler = "relleno=" + QByteArray(91, 'r') + '\n';
    while (huge.size() < 20 * 1024 * 1024)
        huge += filler;
    // Placed at the very end, so a reader that stopped early would give the default instead.
    huge += "[datos]\nservidor=al final\n";
    writeFile(huge);
    EXPECT_EQ(read("datos", "servidor"), "al final");
    // The filler lines stand before any section header, so they belong to no section and datos
    // must not claim them.
    EXPECT_EQ(read("datos", "relleno"), "<default>");
}
