#pragma once

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// Files a test attaches or puts into a message, in a folder of its own that goes with it.
class ScratchFiles {
public:
    // A picture of one pixel, which every mail reader shows.
    static QByteArray gif() { return QByteArray::fromBase64("R0lGODlhAQABAIAAAP///wAAACH5BAEAAAAALAAAAAABAAEAAAICRAEAOw=="); }

    QString write(const QString& name, const QByteArray& contents)
    {
        QFile file(m_folder.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly)) << file.fileName().toStdString();
        file.write(contents);
        return file.fileName();
    }

private:
    QTemporaryDir m_folder;
};
