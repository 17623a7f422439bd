// Sending a large message: a 50 MB attachment and ten inline pictures, built and sent through
// the mail layer to a fast local sink, beside curl uploading the same serialised message (the
// floor: the bytes alone) and msmtp sending it. The peak memory of a send is compared with that
// of a tiny message: the attachment is streamed, never held.
#include "SideBySide.h"
#include "platform/mail/FieldNames.h"
#include "platform/mail/Message.h"

#include <QByteArray>
#include <QFile>
#include <QGuiApplication>
#include <QRandomGenerator>
#include <QStringList>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

// Each timed benchmark goes through timeSends(), which uses the shared files and the local sink
// made by the first call of setup(), then lets SideBySide.h alternate a send through the mail
// layer with another program's send. The memory benchmark runs this same program again with
// "--send-once", and main() hands that child to sendOnce() before any benchmark starts. The child
// answers through a small report file, since run() discards its output.
extern char** environ;

namespace {
constexpr int kAttachmentBytes = 50 * 1000 * 1000;
constexpr int kPictures = 10;
constexpr int kPictureBytes = 40 * 1000;
const char* const kSender = "cuenta@ejemplo.com";
const char* const kRecipient = "jose@ejemplo.es";

namespace field = velmora::mail::field;
using velmora::mail::Message;

// The size seeds the generator, so each run gets the same bytes, and the ten pictures share one
// content. The size must be a multiple of 4, because the fill works in whole 32-bit words: 40,000
// bytes are 10,000 words. The header overwrites the first bytes without changing the length.
void writeRandomFile(const QString& path, int size, const QByteArray& header)
{
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator generator(size);
    generator.fillRange(reinterpret_cast<quint32*>(bytes.data()), size / 4);
    bytes.replace(0, header.size(), header);
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
}

double processorMicroseconds(const rusage& usage)
{
    const auto us = [](const timeval& t) { return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_usec); };
    return us(usage.ru_utime) + us(usage.ru_stime);
}

// Processor time of this whole process so far (every thread).
double ownProcessorMicroseconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return processorMicroseconds(usage);
}

// Runs a program to its end; stdin from a file when given, output discarded. Returns the exit
// status, -1 when it could not start; `processor` receives the child's processor time.
int run(const std::vector<std::string>& arguments, const char* input = nullptr, double* processor = nullptr)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, input ? input : "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pid_t child = 0;
    const int started = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (started != 0)
        return -1;
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    if (processor)
        *processor = processorMicroseconds(usage);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Owns the sink's process: started in the constructor, stopped and reaped in the destructor. The
// sink announces its port as "PORT n" on its standard output; port 0 means that it did not start
// or announced nothing readable.
class Sink {
public:
    Sink()
    {
        int out[2];
        if (pipe(out) != 0)
            return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        char* argv[] = {const_cast<char*>(VELMORA_SMTP_SINK), nullptr};
        if (posix_spawn(&pid_, VELMORA_SMTP_SINK, &actions, nullptr, argv, environ) != 0)
            pid_ = 0;
        posix_spawn_file_actions_destroy(&actions);
        // The parent must drop its write end before reading: if the sink dies without a word, the
        // read then meets end of file instead of blocking for good.
        close(out[1]);
        FILE* announcement = fdopen(out[0], "r");
        if (!announcement || std::fscanf(announcement, "PORT %d", &port_) != 1)
            port_ = 0;
        if (announcement)
            std::fclose(announcement);
    }
    ~Sink()
    {
        // The guard matters: kill() with pid 0 would signal this program's whole process group.
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }
    int port() const { return port_; }

private:
    pid_t pid_ = 0;
    int port_ = 0;
};

// The names datos.bin and foto0.png to foto9.png are a contract with sendOnce(), which rebuilds
// the paths from the folder alone. The folder and its contents go when this object does.
struct Files {
    QTemporaryDir folder;
    QString attachment;
    QStringList pictures;
    QString serialised; // the large message as the mail layer writes it

    Files()
    {
        attachment = folder.filePath(QStringLiteral("datos.bin"));
        writeRandomFile(attachment, kAttachmentBytes, QByteArray());
        for (int i = 0; i < kPictures; ++i) {
            pictures << folder.filePath(QStringLiteral("foto%1.png").arg(i));
            writeRandomFile(pictures.last(), kPictureBytes, QByteArray("\x89PNG\r\n\x1a\n", 8));
        }
    }
};

std::unique_ptr<Message> message(int port, const QString& attachment, const QStringList& pictures)
{
    velmora::mail::Configuration account;
    account.fields().setItem(field::kSmtpServer, QStringLiteral("127.0.0.1"));
    account.fields().setItem(field::kSmtpServerPort, QString::number(port));
    account.fields().setItem(field::kSendUsing, field::kSendUsingPort);
    account.fields().setItem(field::kSmtpUseSsl, QStringLiteral("0"));
    account.fields().setItem(field::kSmtpConnectionTimeout, 15);
    account.fields().setItem(field::kSmtpAuthenticate, QStringLiteral("0"));
    account.fields().Update();

    auto mail = std::make_unique<Message>();
    mail->setConfiguration(account);
    mail->setFrom(QString::fromLatin1(kSender));
    mail->setTo(QString::fromLatin1(kRecipient));
    mail->setSubject(QStringLiteral("Informe del año"));
    QString html = QStringLiteral("<html><head></head><body><p>Adjunto el informe.</p>");
    for (int i = 0; i < pictures.size(); ++i)
        html += QStringLiteral("<img src=\"cid:foto%1\">").arg(i);
    mail->setHTMLBody(html + QStringLiteral("</body></html>"));
    mail->setTextBody(QStringLiteral("Adjunto el informe.\n") + QStringLiteral("[imagen]").repeated(int(pictures.size())));
    for (int i = 0; i < pictures.size(); ++i) {
        auto& part = mail->AddRelatedBodyPart(pictures[i], QStringLiteral("foto%1").arg(i), field::kReferenceTypeLocation);
        part.fields().setItem(field::kContentId, QStringLiteral("foto%1").arg(i));
        part.fields().Update();
    }
    if (!attachment.isEmpty())
        mail->AddAttachment(attachment);
    return mail;
}

// The members' order counts: the files exist before the sink starts, and the sink is stopped
// before the folder is removed.
struct Setup {
    Files files;
    Sink sink;
    Setup()
    {
        files.serialised = files.folder.filePath(QStringLiteral("mensaje.eml"));
        message(sink.port(), files.attachment, files.pictures)->writeToFile(files.serialised);
    }
};

// Built on first use, so the child of peakMemory() must stay away from it: writing the attachment
// holds 50 MB in memory, which would raise the very peak being measured, and a second sink would
// start.
Setup& setup()
{
    static Setup instance;
    return instance;
}

// Builds the message anew on each call, so its construction is timed along with the send.
bool sendThroughVelmora()
{
    message(setup().sink.port(), setup().files.attachment, setup().files.pictures)->Send();
    return true;
}

bool uploadWithCurl(double* processor = nullptr)
{
    const std::string url = "smtp://127.0.0.1:" + std::to_string(setup().sink.port());
    return run({"curl", "-s", "--upload-file", setup().files.serialised.toStdString(), url, "--mail-from", kSender,
                "--mail-rcpt", kRecipient},
               nullptr, processor)
        == 0;
}

// What curl spends before it sends anything: starting, loading its libraries, reading its
// options. Taken off its upload's processor time, as our send runs in a process already started.
double curlStartMicroseconds()
{
    std::vector<double> times;
    for (int i = 0; i < 5; ++i) {
        double processor = 0;
        run({"curl", "-s", "--version"}, nullptr, &processor);
        times.push_back(processor);
    }
    return velmora::bench::spreadOf(times).median;
}

bool sendWithMsmtp()
{
    const std::string input = setup().files.serialised.toStdString();
    return run({"msmtp", "--host=127.0.0.1", "--port=" + std::to_string(setup().sink.port()), "--auth=off",
                "--tls=off", std::string("--from=") + kSender, kRecipient},
               input.c_str()) == 0;
}

// Sends of the large message, round by round beside another way of sending the same bytes.
void timeSends(benchmark::State& state, bool (*other)(), const std::string& floorName)
{
    // This first call of setup() also keeps the making of the files out of the timed rounds.
    if (setup().sink.port() == 0) {
        state.SkipWithError("the sink did not start");
        return;
    }
    bool failed = false;
    // One send per side and round, by wall clock because the other side works in a child process.
    // One failed send in any round is enough to set the flag.
    const velmora::bench::Rounds rounds = velmora::bench::alternate(
        state, 1, velmora::bench::Clock::Wall, [&] { failed |= !sendThroughVelmora(); }, [&] { failed |= !other(); });
    if (failed)
        state.SkipWithError("a send failed");
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * QFile(setup().files.serialised).size());
    velmora::bench::report(state, floorName, rounds);
}

// Goal: at most 1.5 times the bytes alone.
void buildAndSend(benchmark::State& state)
{
    timeSends(state, [] { return uploadWithCurl(); },
              "curl uploading the serialised message (the bytes alone; its own start included)");
}
BENCHMARK(buildAndSend)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

// Goal: at most 1.1 times curl's processor time for the same bytes. Ours is this process's whole
// processor time during the send (every thread), curl's that of its process less its start.
void sendProcessorTime(benchmark::State& state)
{
    if (setup().sink.port() == 0) {
        state.SkipWithError("the sink did not start");
        return;
    }
    const double curlStart = curlStartMicroseconds();
    bool failed = false;
    velmora::bench::Rounds rounds;
    bool oursFirst = true;
    for (auto _ : state) {
        double ours = 0;
        double curl = 0;
        for (int side = 0; side < 2; ++side) {
            if ((side == 0) == oursFirst) {
                const double start = ownProcessorMicroseconds();
                failed |= !sendThroughVelmora();
                ours = ownProcessorMicroseconds() - start;
            } else {
                failed |= !uploadWithCurl(&curl);
                curl = std::max(curl - curlStart, 1.0);
            }
        }
        rounds.figure.push_back(ours);
        rounds.floor.push_back(curl);
        oursFirst = !oursFirst;
    }
    if (failed)
        state.SkipWithError("a send failed");
    velmora::bench::report(state, "curl's processor time uploading the serialised message, less its start", rounds,
                           "a lower bound: curl sends bytes already serialised, ours builds and encodes them too");
}
BENCHMARK(sendProcessorTime)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

// Goal: below 1, faster than another program sending the serialised message.
void buildAndSendBesideMsmtp(benchmark::State& state)
{
    timeSends(state, sendWithMsmtp, "msmtp sending the serialised message (a peer, not a lower bound)");
}
BENCHMARK(buildAndSendBesideMsmtp)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// Peak resident memory, in kilobytes, of this program sending one message in a child process.
// The child reports its own high-water mark: the parent's resource count would include the
// parent's memory, shared until the child's exec.
long peakOfSend(const char* which)
{
    const QString report = setup().files.folder.filePath(QStringLiteral("peak-%1.txt").arg(QLatin1String(which)));
    // Six arguments with the program's own name, in the order main() passes them to sendOnce().
    const int status = run({"/proc/self/exe", "--send-once", which, std::to_string(setup().sink.port()),
                            setup().files.folder.path().toStdString(), report.toStdString()});
    QFile file(report);
    if (status != 0 || !file.open(QIODevice::ReadOnly))
        return -1;
    return file.readAll().trimmed().toLong();
}

// The floor is the same program sending the message without its attachment and pictures: what
// a send holds beyond it is what the large message costs in memory, which streaming keeps to
// its buffers.
void peakMemory(benchmark::State& state)
{
    velmora::bench::Rounds rounds;
    for (auto _ : state) {
        const long large = peakOfSend("large");
        const long tiny = peakOfSend("tiny");
        if (large < 0 || tiny < 0) {
            state.SkipWithError("a measured send failed");
            return;
        }
        rounds.figure.push_back(static_cast<double>(large));
        rounds.floor.push_back(static_cast<double>(tiny));
    }
    velmora::bench::report(state, "peak memory of the same program sending a tiny message (the attachment and pictures left out)",
                           rounds, "a lower bound: the large message needs its buffers at least", "kB");
}
BENCHMARK(peakMemory)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// From a line such as "VmHWM:   51200 kB" it cuts the six characters of the label, trims, and
// takes the first word, 51200. Gives -1 when no such line exists.
long highWaterMarkKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    status.open(QIODevice::ReadOnly);
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}

// The child of peakMemory: one send, its peak memory written to `report`, then exit.
int sendOnce(const QString& which, int port, const QString& folder, const QString& report)
{
    const bool large = which == QLatin1String("large");
    QStringList pictures;
    for (int i = 0; large && i < kPictures; ++i)
        pictures << folder + QStringLiteral("/foto%1.png").arg(i);
    try {
        // A failure leaves Send() as an exception; exit status 1 then makes peakOfSend() return
        // -1.
        message(port, large ? folder + QStringLiteral("/datos.bin") : QString(), pictures)->Send();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    QFile file(report);
    file.open(QIODevice::WriteOnly);
    // Read after the send: the mark never falls, so it still holds the highest point reached.
    file.write(QByteArray::number(static_cast<qlonglong>(highWaterMarkKb())));
    return 0;
}
} // namespace

int main(int argc, char** argv)
{
    // A platform chosen by the caller is kept; otherwise no display is needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv); // the text alternative is rendered with Qt
    // Must come before the benchmarks are run, or the child would run them all itself.
    if (argc == 6 && std::string(argv[1]) == "--send-once")
        return sendOnce(QString::fromLocal8Bit(argv[2]), std::atoi(argv[3]), QString::fromLocal8Bit(argv[4]),
                        QString::fromLocal8Bit(argv[5]));

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
