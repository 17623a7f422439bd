// Delivery reads seven values of config.ini before every send and the account dialog writes
// seven on "Aceptar"; each is a whole open-read-close (and, for writes, a durable replace) of the
// file, so these must stay far below what a person notices.
#include "platform/profile/ProfileStrings.h"
#include "settings/clsIni.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <array>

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

// The seven reads of one send.
static void readAccountForOneSend(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = writeFile(dir, kTypicalFile);
    const velmora::clsIni ini;
    const QString keys[] = {"servidor", "puerto", "usuario", "password", "ssl", "Aut", "usuario"};
    for (auto _ : state) {
        for (const QString& key : keys)
            benchmark::DoNotOptimize(ini.getValue(path, QStringLiteral("datos"), key, QString()));
    }
}
BENCHMARK(readAccountForOneSend)->Unit(benchmark::kMicrosecond);

// One "Aceptar": seven atomic replaces of the file.
static void saveAccountFromTheDialog(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = writeFile(dir, kTypicalFile);
    const velmora::clsIni ini;
    const QString keys[] = {"servicio Mail", "servidor", "usuario", "password", "puerto", "ssl", "Aut"};
    for (auto _ : state) {
        for (const QString& key : keys)
            benchmark::DoNotOptimize(ini.writeValue(path, QStringLiteral("datos"), key, QStringLiteral("1")));
    }
}
BENCHMARK(saveAccountFromTheDialog)->Unit(benchmark::kMillisecond);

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
