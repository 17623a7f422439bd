// One save of the recovery file on a body of 1,000 paragraphs, from the call to the file on
// disk. The window's own thread is free while the engine writes out the markup and while the
// writer thread waits for the disk; what it spends is the answer's conversion and the file's
// text, and it never blocks. Reported: the UI thread's processor time over the whole save
// (target: under 5 ms), the whole save's wall time, and, apart, the writer's time per file.
#include "composer/Form1.h"
#include "composer/MessageChanges.h"
#include "PrivateUserFolders.h"
#include "composer/MessageForm.h"
#include "composer/Recovery.h"
#include "platform/editing/EngineProcess.h"
#include "platform/editing/WebBrowser.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QEventLoop>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <algorithm>
#include <chrono>
#include <ctime>
#include <vector>

namespace {

velmora::Form1* g_form = nullptr;

double threadCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
}

void BM_RecoverySave(benchmark::State& state)
{
    velmora::Recovery* recovery = g_form->recovery();
    std::vector<double> cpu, wall;
    for (auto _ : state) {
        QEventLoop loop;
        const auto connection = QObject::connect(recovery, &velmora::Recovery::saved, &loop, &QEventLoop::quit);
        QTimer::singleShot(10000, &loop, &QEventLoop::quit);
        const double cpuStart = threadCpuSeconds();
        const auto start = std::chrono::steady_clock::now();
        recovery->saveNow();
        loop.exec();
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        cpu.push_back(threadCpuSeconds() - cpuStart);
        wall.push_back(seconds);
        QObject::disconnect(connection);
        state.SetIterationTime(seconds);
    }
    state.counters["ui_cpu_median_ms"] = median(cpu) * 1000.0;
    state.counters["wall_median_ms"] = median(wall) * 1000.0;
}

// The two parts alone: the file's text, made on the UI thread once the markup has arrived, and
// the write with its flush to disk, made on the writer thread.
void BM_RecoveryText(benchmark::State& state, const velmora::mail::ComposedMessage& message)
{
    std::vector<double> wall;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(velmora::recoveryFileText(message));
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        wall.push_back(seconds);
        state.SetIterationTime(seconds);
    }
    state.counters["ui_median_ms"] = median(wall) * 1000.0;
    state.counters["file_kb"] = double(velmora::recoveryFileText(message).size()) / 1024.0;
}

void BM_RecoveryWrite(benchmark::State& state, const velmora::mail::ComposedMessage& message)
{
    const QByteArray text = velmora::recoveryFileText(message);
    const QString path = velmora::Recovery::folder() + QStringLiteral("/recuperacion-bench.json");
    std::vector<double> wall;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        if (velmora::writeRecoveryFile(path, text))
            state.SkipWithError("the recovery file could not be written");
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        wall.push_back(seconds);
        state.SetIterationTime(seconds);
    }
    state.counters["writer_median_ms"] = median(wall) * 1000.0;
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
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_RecoveryText/1000_paragraphs", BM_RecoveryText, message)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_RecoveryWrite/1000_paragraphs", BM_RecoveryWrite, message)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
