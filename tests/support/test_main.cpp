// Test entry point: one QApplication for the whole executable, headless by default.
#include <QApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <unistd.h>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The renderer sandbox refuses to start as root; ordinary users keep it.
    if (geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    // The program keeps a recovery file and a word list per user: the tests' go elsewhere.
    QTemporaryDir userFolders;
    qputenv("XDG_STATE_HOME", userFolders.filePath(QStringLiteral("state")).toUtf8());
    qputenv("XDG_DATA_HOME", userFolders.filePath(QStringLiteral("data")).toUtf8());
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
