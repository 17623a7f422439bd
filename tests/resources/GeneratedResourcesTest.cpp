// The committed resources are exactly what the generator draws from its numbers; the menu store,
// edited afterwards, is only drawn on request.
#include "menus/ctxHookMenu.h"
#include "platform/controls/PropertyBag.h"
#include "tests/support/TestPaths.h"
#include "tools/resgen/MenuIcons.h"
#include "tools/resgen/ResourceSet.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace velmora;

TEST(GeneratedResources, CommittedFilesMatchARegeneration)
{
    const QDir resources(sourceDir() + QStringLiteral("/resources"));
    for (const resgen::GeneratedFile& generated : resgen::generateResources()) {
        SCOPED_TRACE(generated.path.toStdString());
        QFile committed(resources.filePath(generated.path));
        ASSERT_TRUE(committed.open(QIODevice::ReadOnly)) << "run velmora_resgen resources/";
        const QByteArray bytes = committed.readAll();
        // Files that are not pictures must agree byte for byte. A mismatch is noted and the loop
        // goes on, whereas a file that cannot be opened ends the test.
        if (!generated.picture) {
            EXPECT_EQ(bytes, generated.bytes);
            continue;
        }
        // Pictures are compared after decoding, so two encodings of the same pixels count as
        // equal.
        const QImage expected = QImage::fromData(generated.bytes);
        const QImage actual = QImage::fromData(bytes);
        ASSERT_FALSE(actual.isNull());
        EXPECT_EQ(actual.size(), expected.size());
        // QImage treats images of different formats as unequal, so both are brought to one format
        // before their pixels are compared.
        EXPECT_EQ(actual.convertToFormat(QImage::Format_ARGB32),
                  expected.convertToFormat(QImage::Format_ARGB32));
    }
}

TEST(GeneratedResources, TheMenuStoreIsOnlyWrittenOnRequest)
{
    const QString generator = buildDir() + QStringLiteral("/tools/resgen/velmora_resgen");
    const QString store = QStringLiteral("properties/ctxHookMenu1.props");
    // The default set must leave the store out, or a plain regeneration would overwrite the later
    // edits.
    for (const resgen::GeneratedFile& generated : resgen::generateResources())
        EXPECT_NE(generated.path, store);

    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QProcess run;
    run.start(generator, {QStringLiteral("--menu-store"), folder.path()});
    // -1 waits without a time limit; the result is false if the program could not be started.
    ASSERT_TRUE(run.waitForFinished(-1));
    ASSERT_EQ(run.exitCode(), 0) << run.readAllStandardError().toStdString();
    // Nothing but the properties folder may appear at the top level, so the option writes the
    // store without the other resources.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("properties")});

    PropertyBag bag;
    ASSERT_TRUE(bag.load(QDir(folder.path()).filePath(store)));
    ctxHookMenu control;
    control.ReadProperties(bag);
    EXPECT_EQ(bag.ReadProperty(QStringLiteral("BmpCount")).toInt(), 19);
    EXPECT_EQ(control.MenuLook(), 1);
    EXPECT_FALSE(control.UseSystemFont());
    QStringList keys, drawn;
    for (const IconEntry& entry : control.GetBitmaps()) {
        EXPECT_NE(entry.picture, nullptr);
        keys.append(entry.key);
    }
    for (const resgen::MenuIcon& icon : resgen::menuIcons())
        drawn.append(QLatin1Char('#') + icon.menuKey);
    EXPECT_EQ(drawn.size(), 19);
    // The lists must agree in order as well as content: each stored key is "#" followed by the
    // menu key of the icon drawn at that place.
    EXPECT_EQ(keys, drawn);
}

TEST(GeneratedResources, EmoticonsAreInstalledBesideTheExecutable)
{
    const QDir source(sourceDir() + QStringLiteral("/resources/Smyles"));
    const QDir installed(buildDir() + QStringLiteral("/Smyles"));
    const QStringList names = source.entryList(QDir::Files, QDir::Name);
    // Without this lower bound two empty folders would pass, since their lists of names are equal.
    EXPECT_GE(names.size(), 12);
    EXPECT_EQ(installed.entryList(QDir::Files, QDir::Name), names);
    for (const QString& name : names) {
        const QImage picture(source.filePath(name));
        SCOPED_TRACE(name.toStdString());
        EXPECT_EQ(picture.size(), QSize(19, 19));
        EXPECT_TRUE(picture.hasAlphaChannel());
        EXPECT_EQ(qAlpha(picture.pixel(0, 0)), 0);       // transparent around the face
        // (9, 9) is the middle of 19 by 19 pixels, with nine on either side.
        EXPECT_EQ(qAlpha(picture.pixel(9, 9)), 255);
    }
}
