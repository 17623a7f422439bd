// Delivery reads the account from config.ini before every send and the account dialog writes it
// on "Aceptar". Reading key by key costs a whole open-read-parse of the file per key (eight for
// one send: seven keys and the cipher key); the account is now read in one pass and saved in one
// replacement. Both ways are measured, on a typical file and on a 100 MB one, where the
// difference is what a person notices.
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

namespace {

const QByteArray kTypicalFile =
    "[datos]\r\nservicio Mail=1\r\nservidor=smtp.gmail.com\r\nusuario=ana@gmail.com\r\n"
    "password=\xAC\xD1\xD5\xD8\xC6\r\npuerto=465\r\nssl=1\r\nAut=1\r\n";

QString writeFile(const QTemporaryDir& dir, const QByteArray& bytes)
{
    const QString path = dir.filePath(QStringLiteral("config.ini"));
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
    return path;
}

} // namespace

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

// The reads of one send as they were: one getValue per key, the user twice, and the cipher key.
static void readAccountKeyByKey(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = writeFile(dir, fileOfSize(state.range(0)));
    const velmora::clsIni ini;
    const QString keys[] = {"servidor", "puerto", "usuario", "password", "ssl", "Aut", "usuario"};
    for (auto _ : state) {
        for (const QString& key : keys)
            benchmark::DoNotOptimize(ini.getValue(path, QStringLiteral("datos"), key, QString()));
        benchmark::DoNotOptimize(ini.getValue(path, QStringLiteral("velmora"), QStringLiteral("clave"), QString()));
    }
}
BENCHMARK(readAccountKeyByKey)->ArgName("huge")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The reads of one send now: the whole account in one pass.
static void readAccountInOnePass(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = writeFile(dir, fileOfSize(state.range(0)));
    const velmora::clsIni ini;
    for (auto _ : state)
        benchmark::DoNotOptimize(velmora::readAccount(ini, path));
}
BENCHMARK(readAccountInOnePass)->ArgName("huge")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// One "Aceptar" as it was: seven replacements of the file, each after reading it.
static void saveAccountKeyByKey(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = writeFile(dir, fileOfSize(state.range(0)));
    const velmora::clsIni ini;
    const QString keys[] = {"servicio Mail", "servidor", "usuario", "password", "puerto", "ssl", "Aut"};
    for (auto _ : state) {
        for (const QString& key : keys)
            benchmark::DoNotOptimize(ini.writeValue(path, QStringLiteral("datos"), key, QStringLiteral("1")));
    }
}
BENCHMARK(saveAccountKeyByKey)->ArgName("huge")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

// One "Aceptar" now: one read and one replacement.
static void saveAccountAtOnce(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = writeFile(dir, fileOfSize(state.range(0)));
    const velmora::clsIni ini;
    QList<velmora::clsIni::Entry> entries;
    for (const char* key : {"servicio Mail", "servidor", "usuario", "password", "puerto", "ssl", "Aut"})
        entries.append({QString::fromLatin1(key), QStringLiteral("1")});
    for (auto _ : state)
        benchmark::DoNotOptimize(ini.writeValues(path, QStringLiteral("datos"), entries));
}
BENCHMARK(saveAccountAtOnce)->ArgName("huge")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

// A 20 MB file with the key at its end: the reader's worst case.
static void readFromA20MegabyteFile(benchmark::State& state)
{
    QByteArray huge;
    const QByteArray filler = "relleno=" + QByteArray(91, 'r') + "\r\n";
    while (huge.size() < 20 * 1024 * 1024)
        huge += filler;
    huge += "[datos]\r\nservidor=al final\r\n";
    QTemporaryDir dir;
    const QString path = writeFile(dir, huge);
    std::array<char, 256> buffer{};
    for (auto _ : state)
        benchmark::DoNotOptimize(velmora::getPrivateProfileString("datos", "servidor", "", buffer, path));
    state.SetBytesProcessed(state.iterations() * huge.size());
}
BENCHMARK(readFromA20MegabyteFile)->Unit(benchmark::kMillisecond);

static void encipherPassword(benchmark::State& state)
{
    const velmora::clsIni ini;
    const QString password(static_cast<qsizetype>(state.range(0)), u'ñ');
    for (auto _ : state)
        benchmark::DoNotOptimize(ini.Encriptar(QStringLiteral("KorvTund"), password, 1));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(encipherPassword)->Arg(16)->Arg(32767);

BENCHMARK_MAIN();
