// The toolbar's mirror of the document: one RefreshToolbarState, from the call to the toolbar
// showing the answers, beside the engine's own eleven queries in one call, on bodies of 1,000,
// 10,000 and 50,000 paragraphs with and without a face of their own in every paragraph, with the caret
// in the middle and with the whole body selected (where faces and sizes are checked all
// through). A refresh must stay one script round trip.
#include "PrivateUserFolders.h"
#include "SideBySide.h"
#include "composer/Form1.h"
#include "composer/ToolbarState.h"
#include "platform/editing/EngineProcess.h"
#include "platform/editing/HtmlDocument.h"
#include "platform/editing/WebBrowser.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QEventLoop>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <algorithm>
#include <string>

namespace {

velmora::Form1* g_form = nullptr;
// Once the page's process has ended (out of memory with a long body, say), no answer comes:
// the waits end and the benchmarks left say so instead of waiting for ever.
bool g_pageGone = false;

// Runs the loop until it is quit or the page's process ends.
void execUnlessPageGone(QEventLoop& loop)
{
    if (g_pageGone)
        return;
    const auto connection = QObject::connect(g_form->WebBrowser1()->page(), &QWebEnginePage::renderProcessTerminated,
                                             &loop, [&loop] {
                                                 g_pageGone = true;
                                                 loop.quit();
                                             });
    loop.exec();
    QObject::disconnect(connection);
}

QVariant runScript(const QString& script)
{
    QEventLoop loop;
    QVariant result;
    g_form->WebBrowser1()->page()->runJavaScript(script, QWebEngineScript::ApplicationWorld, [&](const QVariant& value) {
        result = value;
        loop.quit();
    });
    execUnlessPageGone(loop);
    return result;
}

// The floor: the engine's own answers to the same eleven questions, asked in one script call.
const QString kEngineQueries = QStringLiteral(
    "['bold', 'Italic', 'Underline', 'JustifyLeft', 'JustifyCenter', 'JustifyRight', 'JustifyFull',"
    " 'InsertOrderedList', 'InsertUnorderedList', 'FontName', 'FontSize']"
    ".map(function (c) { return document.queryCommandValue(c); })");

struct Body {
    const char* name;
    int paragraphs;
    bool fonts; // every paragraph carries a face of its own in the middle
};

void makeBody(const Body& body)
{
    runScript(QStringLiteral("var parts = [];"
                             "for (var i = 0; i < %1; ++i)"
                             "  parts.push('<p>P\\u00e1rrafo ' + i + ' con <b>negrita</b>, <i>cursiva</i> y %2.</p>');"
                             "document.body.innerHTML = parts.join(''); true")
                  .arg(body.paragraphs)
                  .arg(body.fonts ? QStringLiteral("<font face=\"Arial\">otra letra</font>") : QStringLiteral("otra letra")));
}

// One refresh, from the call to the toolbar showing the answers, beside the engine's queries;
// both from the call to the answer, in wall-clock time (the work is done in the page's process).
void BM_RefreshToolbarState(benchmark::State& state, Body body, const char* selection)
{
    makeBody(body);
    runScript(QString::fromLatin1(selection));
    velmora::ToolbarState* toolbarState = g_form->findChild<velmora::ToolbarState*>();
    velmora::HtmlDocument* document = g_form->HTML();
    int roundTrips = 0;
    const auto refresh = [&] {
        QEventLoop loop;
        const auto connection = QObject::connect(toolbarState, &velmora::ToolbarState::refreshed, &loop, &QEventLoop::quit);
        // What the refresh itself sends: other parts of the window (the recovery copy) may ask
        // the document something while it runs.
        const int before = document->roundTrips();
        toolbarState->RefreshToolbarState();
        roundTrips = std::max(roundTrips, document->roundTrips() - before);
        execUnlessPageGone(loop);
        QObject::disconnect(connection);
    };
    const auto engine = [&] { benchmark::DoNotOptimize(runScript(kEngineQueries)); };
    // The first questions after a new body or selection pay for its style and layout.
    refresh();
    engine();
    const velmora::bench::Rounds rounds =
        velmora::bench::alternate(state, 1, velmora::bench::Clock::Wall, refresh, engine);
    if (g_pageGone)
        state.SkipWithError("the page's process ended");
    else if (roundTrips != 1)
        state.SkipWithError("a refresh took more than one round trip");
    velmora::bench::report(state, "the engine's eleven queries in one script call", rounds);
}

// What the refresh adds to the engine's work, timed inside the page so that neither the round
// trip nor the load on the machine between two calls counts: our face and size check (with the
// two font queries it guards) beside the engine's eleven queries, back to back in one script.
void BM_FaceAndSizeCheck(benchmark::State& state, Body body)
{
    makeBody(body);
    runScript(QStringLiteral("var r = document.createRange(); r.selectNodeContents(document.body);"
                             "getSelection().removeAllRanges(); getSelection().addRange(r); true"));
    const QString script = QStringLiteral(
        "(function () {"
        "  var t0 = performance.now();"
        "  velmoraEditor.query([['value', 'FontName'], ['value', 'FontSize']]);"
        "  var t1 = performance.now();"
        "  %1;"
        "  return [t1 - t0, performance.now() - t1];"
        "})()").arg(kEngineQueries);
    runScript(script);
    velmora::bench::Rounds rounds;
    for (auto _ : state) {
        const QVariantList times = runScript(script).toList();
        rounds.figure.push_back(times.value(0).toDouble() * 1000);
        rounds.floor.push_back(times.value(1).toDouble() * 1000);
    }
    if (g_pageGone)
        state.SkipWithError("the page's process ended");
    velmora::bench::report(state, "the engine's eleven queries, in the same script (the refresh is about 1 + this)",
                           rounds);
}

// Fewer rounds for the long bodies: one refresh of the whole of 50,000 paragraphs takes seconds.
int rounds(const Body& body)
{
    return body.paragraphs > 1000 ? 5 : 11;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The window saves the message it holds for recovery.
    const velmora::bench::PrivateUserFolders folders;
    velmora::prepareEngineProcess();
    QApplication app(argc, argv);

    velmora::Form1 form;
    form.Form_Load();
    form.show();
    g_form = &form;

    static const Body bodies[] = {
        {"1000_fonts", 1000, true}, {"1000_plain", 1000, false}, {"10000_fonts", 10000, true}, {"10000_plain", 10000, false},
        {"50000_fonts", 50000, true}};
    static const struct {
        const char* name;
        const char* script;
    } selections[] = {
        {"caret", "var p = document.body.children[Math.floor(document.body.children.length / 2)].firstChild;"
                  "var r = document.createRange(); r.setStart(p, 3); r.collapse(true);"
                  "getSelection().removeAllRanges(); getSelection().addRange(r); true"},
        {"all", "var r = document.createRange(); r.selectNodeContents(document.body);"
                "getSelection().removeAllRanges(); getSelection().addRange(r); true"},
    };
    for (const Body& body : bodies) {
        benchmark::RegisterBenchmark((std::string("BM_FaceAndSizeCheck/") + body.name).c_str(), BM_FaceAndSizeCheck, body)
            ->Iterations(rounds(body))
            ->UseRealTime()
            ->Unit(benchmark::kMillisecond);
        for (const auto& selection : selections) {
            benchmark::RegisterBenchmark(
                (std::string("BM_RefreshToolbarState/") + body.name + "/" + selection.name).c_str(),
                BM_RefreshToolbarState, body, selection.script)
                ->Iterations(rounds(body))
                ->UseRealTime()
                ->Unit(benchmark::kMillisecond);
        }
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
