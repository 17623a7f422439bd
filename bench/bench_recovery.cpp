// One save of the recovery file on a body of 1,000 paragraphs, from the call to the file on
// disk. The window's own thread is free while the engine writes out the markup and while the
// writer thread waits for the disk; what it spends is the answer's conversion and the file's
// text, and it never blocks. Timed beside the plain way of the same save (the engine's own
// markup query in one script call, the same text written straight, the file replaced with
// fsync and rename), round by round, and so are its two parts, the text and the write; the UI
// thread's processor time over the whole save (target: under 5 ms) is shown beside.
#include "PlainReplacement.h"
#include "PrivateUserFolders.h"
#include "SideBySide.h"
#include "composer/Form1.h"
#include "composer/MessageForm.h"
#include "composer/Recovery.h"
#include "platform/editing/EngineProcess.h"
#include "platform/editing/WebBrowser.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QEventLoop>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <chrono>
#include <vector>

namespace {

using namespace velmora::bench;

velmora::Form1* g_form = nullptr;

double millisecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A JSON string as QJsonDocument writes it, in UTF-8: quotes, backslashes and control
// characters escaped, the runs between them copied whole.
void appendJsonString(QByteArray& json, const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    json += '"';
    qsizetype copied = 0;
    for (qsizetype i = 0; i < utf8.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(utf8[i]);
        if (c >= 0x20 && c != '"' && c != '\\')
            continue;
        json.append(utf8.constData() + copied, i - copied);
        copied = i + 1;
        switch (c) {
        case '"': json += "\\\""; break;
        case '\\': json += "\\\\"; break;
        case '\b': json += "\\b"; break;
        case '\f': json += "\\f"; break;
        case '\n': json += "\\n"; break;
        case '\r': json += "\\r"; break;
        case '\t': json += "\\t"; break;
        default: json += "\\u00" + QByteArray::number(c >> 4, 16) + QByteArray::number(c & 0xF, 16);
        }
    }
    json.append(utf8.constData() + copied, utf8.size() - copied);
    json += '"';
}

// The recovery file's text written straight into one buffer: the same fields in the order
// QJsonDocument gives them (by name), the same bytes.
QByteArray plainRecoveryText(const velmora::mail::ComposedMessage& m)
{
    QByteArray json;
    json.reserve(m.markup.size() * 2 + 512);
    json += "{\"adjuntos\":[";
    for (qsizetype i = 0; i < m.attachments.size(); ++i) {
        if (i > 0)
            json += ',';
        appendJsonString(json, m.attachments[i].path);
    }
    json += ']';
    const auto field = [&](const char* name, const QString& text) {
        json += QByteArray(",\"") + name + "\":";
        appendJsonString(json, text);
    };
    const auto flag = [&](const char* name, bool on) { json += QByteArray(",\"") + name + "\":" + (on ? "true" : "false"); };
    field("asunto", m.subject);
    flag("campoCC", m.ccShown);
    flag("campoCCO", m.bccShown);
    field("cc", m.cc);
    field("cco", m.bcc);
    flag("confirmacion", m.receipt);
    field("cuerpo", m.markup);
    field("formato", QStringLiteral("velmora-recuperacion-1"));
    field("para", m.to);
    json += ",\"prioridad\":" + QByteArray::number(m.priority) + '}';
    return json;
}

QString floorPath()
{
    return velmora::Recovery::folder() + QStringLiteral("/recuperacion-bench-floor.json");
}

// The plain save: one query of the engine's own, then the text and the write on this thread.
double plainSave()
{
    QEventLoop loop;
    QPointer<QEventLoop> waiting(&loop);
    bool written = false;
    const auto start = std::chrono::steady_clock::now();
    g_form->WebBrowser1()->page()->runJavaScript(
        QStringLiteral("document.documentElement.outerHTML"), QWebEngineScript::ApplicationWorld,
        [waiting, &written](const QVariant& markup) {
            if (!waiting)
                return;
            // The other fields as the window's reader reads them: a few controls' values.
            velmora::mail::ComposedMessage message = g_form->messageForm()->readAllButBody();
            message.markup = markup.toString();
            written = replaceFilePlainly(floorPath(), plainRecoveryText(message));
            waiting->quit();
        });
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    loop.exec();
    return written ? millisecondsSince(start) : -1;
}

void BM_RecoverySave(benchmark::State& state)
{
    velmora::Recovery* recovery = g_form->recovery();
    std::vector<double> uiCpu;
    const auto save = [&] {
        QEventLoop loop;
        bool saved = false;
        const auto connection = QObject::connect(recovery, &velmora::Recovery::saved, &loop, [&] {
            saved = true;
            loop.quit();
        });
        QTimer::singleShot(10000, &loop, &QEventLoop::quit);
        const double cpuStart = nowMicroseconds(Clock::Thread);
        const auto start = std::chrono::steady_clock::now();
        recovery->saveNow();
        loop.exec();
        const double milliseconds = millisecondsSince(start);
        uiCpu.push_back((nowMicroseconds(Clock::Thread) - cpuStart) / 1000);
        QObject::disconnect(connection);
        return saved ? milliseconds : -1;
    };
    if (save() < 0 || plainSave() < 0) {
        state.SkipWithError("a save did not end");
        return;
    }
    if (fileBytes(recovery->filePath()).isEmpty() || fileBytes(recovery->filePath()) != fileBytes(floorPath())) {
        state.SkipWithError("the floor wrote another file");
        return;
    }
    uiCpu.clear();
    Rounds rounds;
    if (!alternateSingleCalls(state, rounds, save, plainSave))
        state.SkipWithError("a save did not end");
    state.counters["ui_cpu_median_ms"] = spreadOf(uiCpu).median;
    report(state, "the engine's markup query in one script call, the same text written straight, fsync, rename",
           rounds,
           "the same bytes; a lower bound: no hand-over to a writer thread, no check of the folder or of the file "
           "for a link");
}

// The two parts alone: the file's text, made on the UI thread once the markup has arrived, and
// the write with its flush to disk, made on the writer thread.
void BM_RecoveryText(benchmark::State& state, const velmora::mail::ComposedMessage& message)
{
    const QByteArray text = velmora::recoveryFileText(message);
    if (text != plainRecoveryText(message)) {
        state.SkipWithError("the floor wrote another text");
        return;
    }
    const Rounds rounds = alternate(
        state, 5, Clock::Thread, [&] { benchmark::DoNotOptimize(velmora::recoveryFileText(message)); },
        [&] { benchmark::DoNotOptimize(plainRecoveryText(message)); });
    state.counters["file_kb"] = double(text.size()) / 1024.0;
    report(state, "the same fields written straight into one UTF-8 buffer, escaped as QJsonDocument escapes them", rounds,
           "the same bytes");
}

void BM_RecoveryWrite(benchmark::State& state, const velmora::mail::ComposedMessage& message)
{
    const QByteArray text = velmora::recoveryFileText(message);
    const QString path = velmora::Recovery::folder() + QStringLiteral("/recuperacion-bench.json");
    bool failed = false;
    const Rounds rounds = alternate(
        state, 1, Clock::Wall, [&] { failed |= velmora::writeRecoveryFile(path, text).has_value(); },
        [&] { failed |= !replaceFilePlainly(floorPath(), text); });
    if (failed)
        state.SkipWithError("the recovery file could not be written");
    report(state, "a new file beside it, written, fsync, rename, the folder flushed", rounds,
           "a lower bound: no check of the folder or of the file for a link");
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The benchmark's recovery files go to a folder of its own, on the same disk as the user's.
    const velmora::bench::PrivateUserFolders folders(QDir::homePath());
    velmora::prepareEngineProcess();
    QApplication app(argc, argv);

    velmora::Form1 form;
    form.Form_Load();
    form.show();
    g_form = &form;
    QEventLoop loop;
    form.WebBrowser1()->page()->runJavaScript(
        QStringLiteral("var parts = [];"
                       "for (var i = 0; i < 1000; ++i)"
                       "  parts.push('<p>P\\u00e1rrafo ' + i + ' con <b>negrita</b>, <i>cursiva</i> y <font face=\"Arial\">otra letra</font>"
                       " de un mensaje largo que se escribe sin prisa.</p>');"
                       "document.body.innerHTML = parts.join(''); document.documentElement.outerHTML.length"),
        QWebEngineScript::ApplicationWorld, [&](const QVariant&) { loop.quit(); });
    loop.exec();
    form.TxtPara()->setText(QStringLiteral("ana@example.com"));
    form.TxtAsunto()->setText(QStringLiteral("Informe"));

    // The message as the window's one reader gives it to the save.
    velmora::mail::ComposedMessage message;
    QEventLoop readLoop;
    form.messageForm()->read([&](const std::optional<velmora::mail::ComposedMessage>& read) {
        message = read.value_or(velmora::mail::ComposedMessage{});
        readLoop.quit();
    });
    readLoop.exec();

    benchmark::RegisterBenchmark("BM_RecoverySave/1000_paragraphs", BM_RecoverySave)
        ->Iterations(21)
        ->UseRealTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_RecoveryText/1000_paragraphs", BM_RecoveryText, message)
        ->Iterations(15)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_RecoveryWrite/1000_paragraphs", BM_RecoveryWrite, message)
        ->Iterations(15)
        ->UseRealTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
