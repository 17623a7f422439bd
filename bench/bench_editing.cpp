// The toolbar's mirror of the document: one RefreshToolbarState, from the call to the toolbar
// showing the answers, on a body of 1,000 paragraphs, with the caret in the middle and with the
// whole body selected (where faces and sizes are checked all through). Reports the median and
// the script round trips per refresh, which must be one.
#include "composer/Form1.h"
#include "composer/ToolbarState.h"
#include "platform/editing/HtmlDocument.h"
#include "platform/editing/ResourceSchemeHandler.h"
#include "platform/editing/WebBrowser.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QEventLoop>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <algorithm>
#include <chrono>
#include <unistd.h>
#include <vector>

namespace {

velmora::Form1* g_form = nullptr;

void runScript(const QString& script)
{
    QEventLoop loop;
    g_form->WebBrowser1()->page()->runJavaScript(script, QWebEngineScript::ApplicationWorld,
                                                 [&](const QVariant&) { loop.quit(); });
    loop.exec();
}

void BM_RefreshToolbarState(benchmark::State& state, const char* selection)
{
    runScript(QString::fromLatin1(selection));
    velmora::ToolbarState* toolbarState = g_form->findChild<velmora::ToolbarState*>();
    velmora::HtmlDocument* document = g_form->HTML();
    std::vector<double> times;
    int roundTrips = 0;
    for (auto _ : state) {
        QEventLoop loop;
        const auto connection = QObject::connect(toolbarState, &velmora::ToolbarState::refreshed, &loop, &QEventLoop::quit);
        QTimer::singleShot(10000, &loop, &QEventLoop::quit);
        const int before = document->roundTrips();
        const auto start = std::chrono::steady_clock::now();
        toolbarState->RefreshToolbarState();
        loop.exec();
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        QObject::disconnect(connection);
        roundTrips = std::max(roundTrips, document->roundTrips() - before);
        times.push_back(seconds);
        state.SetIterationTime(seconds);
    }
    if (roundTrips != 1)
        state.SkipWithError("a refresh took more than one round trip");
    std::sort(times.begin(), times.end());
    state.counters["median_ms"] = times.empty() ? 0.0 : times[times.size() / 2] * 1000.0;
    state.counters["round_trips"] = roundTrips;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    velmora::ResourceSchemeHandler::registerScheme();
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);

    velmora::Form1 form;
    form.Form_Load();
    form.show();
    g_form = &form;
    runScript(QStringLiteral(
        "var parts = [];"
        "for (var i = 0; i < 1000; ++i)"
        "  parts.push('<p>P\\u00e1rrafo ' + i + ' con <b>negrita</b>, <i>cursiva</i> y <font face=\"Arial\">otra letra</font>.</p>');"
        "document.body.innerHTML = parts.join(''); true"));

    benchmark::RegisterBenchmark("BM_RefreshToolbarState/caret", BM_RefreshToolbarState,
                                 "var p = document.body.children[500].firstChild; var r = document.createRange();"
                                 "r.setStart(p, 3); r.collapse(true); getSelection().removeAllRanges(); getSelection().addRange(r); true")
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_RefreshToolbarState/paragraph", BM_RefreshToolbarState,
                                 "var r = document.createRange(); r.selectNodeContents(document.body.children[500]);"
                                 "getSelection().removeAllRanges(); getSelection().addRange(r); true")
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_RefreshToolbarState/all", BM_RefreshToolbarState,
                                 "var r = document.createRange(); r.selectNodeContents(document.body);"
                                 "getSelection().removeAllRanges(); getSelection().addRange(r); true")
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
