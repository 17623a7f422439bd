// Delivery reads the account from config.ini before every send and the account dialog writes it
// on "Aceptar". Reading key by key costs a whole open-read-parse of the file per key (eight for
// one send: seven keys and the cipher key); the account is now read in one pass and saved in one
// replacement. Both ways are measured, on a typical file and on a 100 MB one, where the
// difference is what a person notices; each beside its floor, the same reads and replacements
// done the plainest good way (PlainSettingsFile.h), whose results are checked against ours first.
#include "PlainReplacement.h"
#include "PlainSettingsFile.h"
#include "SideBySide.h"
#include "platform/profile/ProfileStrings.h"
#include "settings/AccountSettings.h"
#include "settings/SettingsFile.h"
#include "settings/clsIni.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <algorithm>
#include <iterator>

namespace {

using namespace velmora::bench;

const QByteArray kTypicalFile =
    "[datos]\r\nservicio Mail=1\r\nservidor=smtp.gmail.com\r\nusuario=ana@gmail.com\r\n"
    "password=\xAC\xD1\xD5\xD8\xC6\r\npuerto=465\r\nssl=1\r\nAut=1\r\n";

QString writeFile(const QTemporaryDir& dir, const QByteArray& bytes, const QString& name = QStringLiteral("config.ini"))
{
    const QString path = dir.filePath(name);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
    return path;
}

const QByteArray& hugeFile()
{
    // 100 MB of other lines before the account, as a file grown by hand or by another program.
    static const QByteArray bytes = [] {
        const QByteArray filler = "relleno=" + QByteArray(91, 'r') + "\r\n";
        QByteArray huge;
        huge.reserve(100 * 1024 * 1024 + kTypicalFile.size());
        while (huge.size() < 100 * 1024 * 1024)
            huge += filler;
        return huge + kTypicalFile + "[velmora]\r\nclave=KorvTund\r\n";
    }();
    return bytes;
}

const QByteArray& fileOfSize(int64_t huge)
{
    return huge ? hugeFile() : kTypicalFile;
}

// Calls a side per round: enough to time the typical file well, one on the huge file.
int blockFor(benchmark::State& state, int typical)
{
    return state.range(0) ? 1 : typical;
}

// The reads of one send as they were: one getValue per key, the user twice, and the cipher key.
const std::array<PlainName, 8> kSendReads = {{{"datos", "servidor"},
                                              {"datos", "puerto"},
                                              {"datos", "usuario"},
                                              {"datos", "password"},
                                              {"datos", "ssl"},
                                              {"datos", "Aut"},
                                              {"datos", "usuario"},
                                              {"velmora", "clave"}}};

std::vector<QString> keyByKeyFigure(const velmora::clsIni& ini, const QString& path)
{
    std::vector<QString> values;
    for (const PlainName& name : kSendReads)
        values.push_back(ini.getValue(path, QString::fromLatin1(name.section), QString::fromLatin1(name.key), QString()));
    return values;
}

std::vector<QString> keyByKeyFloor(const QString& path)
{
    std::vector<QString> values;
    const QByteArrayView noDefault[] = {QByteArrayView()};
    for (const PlainName& name : kSendReads)
        values.push_back(plainValues(readWholeFile(path).value_or(QByteArray()), {&name, 1}, noDefault).front());
    return values;
}

void readAccountKeyByKey(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = writeFile(dir, fileOfSize(state.range(0)));
    const velmora::clsIni ini;
    if (keyByKeyFigure(ini, path) != keyByKeyFloor(path)) {
        state.SkipWithError("the floor read other values");
        return;
    }
    const Rounds rounds = alternate(
        state, blockFor(state, 50), Clock::Thread, [&] { benchmark::DoNotOptimize(keyByKeyFigure(ini, path)); },
        [&] { benchmark::DoNotOptimize(keyByKeyFloor(path)); });
    report(state, "eight opens, QFile::readAll and a scan of the lines for the section and key", rounds);
}
BENCHMARK(readAccountKeyByKey)->ArgName("huge")->Arg(0)->Iterations(15)->Unit(benchmark::kMillisecond);
BENCHMARK(readAccountKeyByKey)->ArgName("huge")->Arg(1)->Iterations(3)->Unit(benchmark::kMillisecond);

// The account as readAccount reads it, with its defaults.
const std::array<PlainName, 15> kAccountNames = {{{"datos", "servicio Mail"},
                                                  {"datos", "servidor"},
                                                  {"datos", "usuario"},
                                                  {"datos", "password"},
                                                  {"datos", "puerto"},
                                                  {"datos", "ssl"},
                                                  {"datos", "Aut"},
                                                  {"velmora", "clave"},
                                                  {"velmora", "copia IMAP"},
                                                  {"velmora", "servidor IMAP"},
                                                  {"velmora", "puerto IMAP"},
                                                  {"velmora", "ssl IMAP"},
                                                  {"velmora", "nombre"},
                                                  {"velmora", "direccion"},
                                                  {"velmora", "password en llavero"}}};
const std::array<QByteArrayView, 15> kAccountDefaults = {"-1", "", "", "", "", "0", "0", "", "0", "", "143", "0", "", "", ""};

// The account's values in the order of kAccountNames, the password deciphered with the cipher
// key (or the default one) unless it is in the keyring.
std::vector<QString> accountFloor(const QString& path)
{
    std::vector<QString> values = plainValues(readWholeFile(path).value_or(QByteArray()), kAccountNames, kAccountDefaults);
    const QString& key = values[7].isEmpty() ? velmora::kDefaultCipherKey : values[7];
    values[3] = values[14].trimmed() == QLatin1String("1") ? QString() : plainCipher(key, values[3], false);
    return values;
}

// Each text field of the account the program read beside the floor's value it comes from.
bool sameAccount(const velmora::AccountSettings& a, const std::vector<QString>& values)
{
    const std::pair<const QString*, size_t> fields[] = {
        {&a.servicioMail, 0}, {&a.servidor, 1},      {&a.usuario, 2},    {&a.password, 3},
        {&a.puerto, 4},       {&a.ssl, 5},           {&a.aut, 6},        {&a.servidorImap, 9},
        {&a.puertoImap, 10},  {&a.sslImap, 11},      {&a.nombre, 12},    {&a.direccion, 13}};
    return std::all_of(std::begin(fields), std::end(fields),
                       [&](const auto& field) { return *field.first == values[field.second]; });
}

// The reads of one send now: the whole account in one pass.
void readAccountInOnePass(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = writeFile(dir, fileOfSize(state.range(0)));
    const velmora::clsIni ini;
    if (!sameAccount(velmora::readAccount(ini, path), accountFloor(path))) {
        state.SkipWithError("the floor read another account");
        return;
    }
    const Rounds rounds = alternate(
        state, blockFor(state, 200), Clock::Thread, [&] { benchmark::DoNotOptimize(velmora::readAccount(ini, path)); },
        [&] { benchmark::DoNotOptimize(accountFloor(path)); });
    report(state, "one open, QFile::readAll and a scan of the lines for the fifteen keys, the password deciphered",
           rounds);
}
BENCHMARK(readAccountInOnePass)->ArgName("huge")->Arg(0)->Iterations(15)->Unit(benchmark::kMillisecond);
BENCHMARK(readAccountInOnePass)->ArgName("huge")->Arg(1)->Iterations(5)->Unit(benchmark::kMillisecond);

const std::array<QByteArrayView, 7> kSavedKeys = {"servicio Mail", "servidor", "usuario", "password", "puerto", "ssl", "Aut"};

bool saveFloor(const QString& path, std::span<const PlainEntry> entries)
{
    const std::optional<QByteArray> bytes = readWholeFile(path);
    const std::optional<QByteArray> changed = bytes ? withValues(*bytes, "datos", entries) : std::nullopt;
    return changed && replaceFilePlainly(path, *changed);
}

// Saves through the program and through the floor, each into a copy of the file of its own,
// round by round; the files the two make are compared after the first save of each.
template <class Figure, class Floor>
void timeSaves(benchmark::State& state, Figure&& figure, Floor&& floor, const std::string& floorName)
{
    QTemporaryDir dir;
    const QString figurePath = writeFile(dir, fileOfSize(state.range(0)));
    const QString floorPath = writeFile(dir, fileOfSize(state.range(0)), QStringLiteral("floor.ini"));
    bool failed = !figure(figurePath) || !floor(floorPath);
    if (!failed && readWholeFile(figurePath) != readWholeFile(floorPath)) {
        state.SkipWithError("the floor wrote another file");
        return;
    }
    const Rounds rounds = alternate(
        state, 1, Clock::Wall, [&] { failed |= !figure(figurePath); }, [&] { failed |= !floor(floorPath); });
    if (failed)
        state.SkipWithError("a save failed");
    report(state, floorName, rounds,
           "a lower bound: the values are not checked, nor the file for a link or a read-only mode, and the "
           "owner is not kept");
}

// One "Aceptar" as it was: seven replacements of the file, each after reading it.
void saveAccountKeyByKey(benchmark::State& state)
{
    const velmora::clsIni ini;
    timeSaves(
        state,
        [&](const QString& path) {
            bool saved = true;
            for (const QByteArrayView key : kSavedKeys)
                saved &= ini.writeValue(path, QStringLiteral("datos"), QString::fromLatin1(key), QStringLiteral("1"));
            return saved;
        },
        [](const QString& path) {
            bool saved = true;
            for (const QByteArrayView key : kSavedKeys) {
                const PlainEntry entry{key, "1"};
                saved &= saveFloor(path, {&entry, 1});
            }
            return saved;
        },
        "seven times: QFile::readAll, the value spliced into its line, a new file written, fsync, rename");
}
BENCHMARK(saveAccountKeyByKey)->ArgName("huge")->Arg(0)->Iterations(15)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(saveAccountKeyByKey)->ArgName("huge")->Arg(1)->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);

// One "Aceptar" now: one read and one replacement.
void saveAccountAtOnce(benchmark::State& state)
{
    const velmora::clsIni ini;
    QList<velmora::clsIni::Entry> entries;
    std::vector<PlainEntry> plainEntries;
    for (const QByteArrayView key : kSavedKeys) {
        entries.append({QString::fromLatin1(key), QStringLiteral("1")});
        plainEntries.push_back({key, "1"});
    }
    timeSaves(
        state, [&](const QString& path) { return ini.writeValues(path, QStringLiteral("datos"), entries); },
        [&](const QString& path) { return saveFloor(path, plainEntries); },
        "QFile::readAll, the seven values spliced into their lines, a new file written, fsync, rename");
}
BENCHMARK(saveAccountAtOnce)->ArgName("huge")->Arg(0)->Iterations(15)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(saveAccountAtOnce)->ArgName("huge")->Arg(1)->Iterations(5)->UseRealTime()->Unit(benchmark::kMillisecond);

// A 20 MB file with the key at its end: the reader's worst case.
void readFromA20MegabyteFile(benchmark::State& state)
{
    QByteArray huge;
    const QByteArray filler = "relleno=" + QByteArray(91, 'r') + "\r\n";
    while (huge.size() < 20 * 1024 * 1024)
        huge += filler;
    huge += "[datos]\r\nservidor=al final\r\n";
    QTemporaryDir dir;
    const QString path = writeFile(dir, huge);
    std::array<char, 256> figureBuffer{};
    std::array<char, 256> floorBuffer{};
    const PlainName name{"datos", "servidor"};
    const auto floor = [&] {
        const std::optional<QByteArray> bytes = readWholeFile(path);
        const KeyPlace place = findKeys(bytes.value_or(QByteArray()), {&name, 1}).front();
        const QByteArrayView value = place.valueStart < 0 ? QByteArrayView() : valueAt(*bytes, place);
        std::copy_n(value.data(), value.size(), floorBuffer.data());
        floorBuffer[static_cast<size_t>(value.size())] = '\0';
    };
    velmora::getPrivateProfileString("datos", "servidor", "", figureBuffer, path);
    floor();
    if (figureBuffer != floorBuffer) {
        state.SkipWithError("the floor read another value");
        return;
    }
    const Rounds rounds = alternate(
        state, 1, Clock::Thread,
        [&] { benchmark::DoNotOptimize(velmora::getPrivateProfileString("datos", "servidor", "", figureBuffer, path)); },
        floor);
    report(state, "QFile::readAll and a scan of the lines for the section and key", rounds);
}
BENCHMARK(readFromA20MegabyteFile)->Iterations(9)->Unit(benchmark::kMillisecond);

void encipherPassword(benchmark::State& state)
{
    const velmora::clsIni ini;
    const QString key = velmora::kDefaultCipherKey;
    const QString password(static_cast<qsizetype>(state.range(0)), u'ñ');
    if (ini.Encriptar(key, password, 1) != plainCipher(key, password, true)) {
        state.SkipWithError("the floor enciphered otherwise");
        return;
    }
    const Rounds rounds = alternate(
        state, state.range(0) < 1000 ? 20000 : 10, Clock::Thread,
        [&] { benchmark::DoNotOptimize(ini.Encriptar(key, password, 1)); },
        [&] { benchmark::DoNotOptimize(plainCipher(key, password, true)); });
    report(state, "the same arithmetic in one loop over tables of the code page", rounds);
}
BENCHMARK(encipherPassword)->Arg(16)->Arg(32767)->Iterations(15);

} // namespace

BENCHMARK_MAIN();
