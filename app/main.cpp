// Velmora's entry point: the composer window is the program.
#include "composer/Form1.h"
#include "composer/StartMessage.h"
#include "platform/core/Resources.h"
#include "platform/core/Translations.h"
#include "platform/editing/EngineProcess.h"
#include "platform/editing/SpellingDictionary.h"
#include "platform/gdi/DesignFonts.h"

#include <QApplication>
#include <QIcon>
#include <QWindow>

#include <functional>

namespace {

// Runs an action once, from the event loop, after the window is first exposed.
class WhenExposed : public QObject {
public:
    WhenExposed(QWindow* window, std::function<void()> action)
        : m_action(std::move(action))
    {
        if (window->isExposed())
            runSoon();
        else
            window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Expose && static_cast<QWindow*>(watched)->isExposed()) {
            watched->removeEventFilter(this);
            runSoon();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void runSoon()
    {
        QMetaObject::invokeMethod(this, [this] { m_action(); }, Qt::QueuedConnection);
    }

    std::function<void()> m_action;
};

} // namespace

int main(int argc, char** argv)
{
    velmora::prepareEngineProcess();
    QApplication app(argc, argv);
    // Before the engine starts: it reads its dictionaries from one folder for the whole run.
    velmora::useUserDictionaryFolder();
    QApplication::setApplicationName(QStringLiteral("Velmora"));
    QApplication::setWindowIcon(QIcon(QPixmap::fromImage(velmora::applicationIcon())));
    velmora::gdi::registerDesignFonts();

    velmora::installSpanishTranslations();

    velmora::Form1 window;
    window.Form_Load();
    window.show();
    // Once the window is on the screen, where the window manager put it, so that a question
    // opens over it: a message left by a crash, or the one the command line asks for (a
    // "mailto:" link, files to attach).
    const QStringList arguments = QApplication::arguments().mid(1);
    WhenExposed start(window.windowHandle(), [&window, arguments] { velmora::startMessage(window, arguments); });
    return app.exec();
}
