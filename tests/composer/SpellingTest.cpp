// Spanish spelling in the body, on the real editor with the dictionary the build converts.
#include "tests/composer/FormatFixture.h"

#include "composer/Spelling.h"
#include "composer/UserWords.h"
#include "platform/editing/SpellingDictionary.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QScreen>
#include <QMenu>
#include <QSignalSpy>
#include <QTemporaryDir>

using namespace velmora;

namespace {

constexpr int kRevisarOrtografia = 2;

// A window whose settings file and word list live in a folder of their own.
class SpellingTest : public FormatFixture {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        qputenv("XDG_DATA_HOME", folder.filePath(QStringLiteral("data")).toUtf8());
        ASSERT_NO_FATAL_FAILURE(FormatFixture::SetUp());
        // Settings are read from the program folder; keep them out of the source tree.
        setProgramFolder(folder.path());
    }

    void TearDown() override
    {
        form->PopUpEdicion()->hide();
        FormatFixture::TearDown();
        qunsetenv("XDG_DATA_HOME");
    }

    Spelling* spelling() { return form->findChild<Spelling*>(); }
    QAction* option() { return form->SubMnuOpciones(kRevisarOrtografia); }

    // Types the text into the empty body, as a user does: checking follows typing.
    void type(const QString& text)
    {
        setBody(QStringLiteral("<p id='t'><br></p>"));
        form->WebBrowser1()->setFocus();
        QTest::mouseClick(input(), Qt::LeftButton, {}, centreOf(QStringLiteral("#t")));
        QTest::keyClicks(input(), text);
        ASSERT_TRUE(waitFor(QStringLiteral("document.body.innerText.trim() == %1").arg(jsonString(text.trimmed()))));
    }

    // The middle of the first occurrence of the word in the body, in the input widget.
    QPoint wordAt(const QString& word)
    {
        const QVariantList r =
            eval(QStringLiteral("(function(){var w=document.createTreeWalker(document.body,NodeFilter.SHOW_TEXT),n;"
                                "while((n=w.nextNode())){var i=n.data.indexOf(%1); if(i>=0){var r=document.createRange();"
                                "r.setStart(n,i); r.setEnd(n,i+%1.length); var b=r.getBoundingClientRect();"
                                "return [b.left,b.top,b.width,b.height];}} return [];})()")
                     .arg(jsonString(word)))
                .toList();
        return r.size() == 4 ? QPoint(int(r[0].toDouble() + r[2].toDouble() / 2), int(r[1].toDouble() + r[3].toDouble() / 2))
                             : QPoint();
    }

    // A right click on the word; returns the misspelt word the window was told of.
    QString rightClickOn(const QString& word)
    {
        QSignalSpy menus(form.get(), &Form1::documentContextMenu);
        QTest::mouseClick(input(), Qt::RightButton, {}, wordAt(word));
        if (!menus.wait(5000))
            return QStringLiteral("<no menu>");
        return menus.first().at(2).toString();
    }

    // Checking runs a while after typing: right-click until the engine has looked at the word.
    // The engine checks spelling in its own process once it has loaded the dictionary: on a
    // machine busy building and testing, the first check of a run can take many seconds.
    bool reportedMisspelt(const QString& word)
    {
        return QTest::qWaitFor([&] {
            const bool misspelt = rightClickOn(word) == word;
            if (!misspelt)
                form->PopUpEdicion()->hide();
            return misspelt;
        }, 40000);
    }

    // What the user sees with the menu open: the screen on a real display (Xvfb included),
    // else the window with the menu drawn where it stands.
    void keepScreenshot(const QString& name)
    {
        QImage shot;
        if (QGuiApplication::platformName() == QLatin1String("xcb")) {
            shot = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
        } else {
            shot = form->grab().toImage();
            QPainter painter(&shot);
            painter.drawPixmap(form->mapFromGlobal(form->PopUpEdicion()->pos()), form->PopUpEdicion()->grab());
        }
        EXPECT_TRUE(shot.save(buildDir() + QLatin1Char('/') + name));
    }

    QStringList menuTexts()
    {
        QStringList texts;
        for (QAction* a : form->PopUpEdicion()->actions())
            texts.append(a->isSeparator() ? QStringLiteral("-") : a->text());
        return texts;
    }

    QTemporaryDir folder;
};

TEST_F(SpellingTest, TheBuildConvertsTheDictionaryUnderTheLanguagesName)
{
    EXPECT_TRUE(QFileInfo::exists(buildDir() + QStringLiteral("/qtwebengine_dictionaries/es-ES.bdic")));
    EXPECT_TRUE(spellingDictionaryAvailable());
    EXPECT_TRUE(option()->isEnabled());
    EXPECT_TRUE(option()->isChecked()) << "on by default";
    EXPECT_EQ(option()->text(), QStringLiteral("Revisar ortografía"));
}

TEST_F(SpellingTest, AMisspeltWordGetsSuggestionsAndChoosingOneReplacesIt)
{
    ASSERT_NO_FATAL_FAILURE(type(QStringLiteral("la kasa y la caza ")));
    ASSERT_TRUE(reportedMisspelt(QStringLiteral("kasa")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->PopUpEdicion()->isVisible(); }, 5000));
    EXPECT_TRUE(QTest::qWaitForWindowExposed(form->PopUpEdicion()));
    keepScreenshot(QStringLiteral("velmora-spelling.png"));
    const QList<QAction*> items = spelling()->contextItems();
    ASSERT_GE(items.size(), 3) << "a suggestion, the word list item and the separator";
    EXPECT_LE(items.size(), 7) << "at most five suggestions";
    const QStringList texts = menuTexts();
    const int suggestions = int(items.size()) - 2;
    EXPECT_EQ(texts.at(suggestions), QStringLiteral("Añadir al diccionario"));
    EXPECT_EQ(texts.at(suggestions + 1), QStringLiteral("-"));
    EXPECT_EQ(texts.at(suggestions + 2), QStringLiteral("Cortar")) << "the menu's own items follow";
    for (const QString& suggestion : texts.mid(0, suggestions))
        EXPECT_FALSE(suggestion.isEmpty() || suggestion == QStringLiteral("kasa")) << suggestion.toStdString();

    // Choosing the last suggestion shown puts it in the word's place, and only there.
    QAction* chosen = items.at(suggestions - 1);
    const QString replacement = chosen->text();
    form->PopUpEdicion()->hide();
    chosen->trigger();
    EXPECT_TRUE(waitFor(QStringLiteral("document.body.innerText.trim() == %1")
                            .arg(jsonString(QStringLiteral("la %1 y la caza").arg(replacement)))))
        << body().toStdString();

    // A correct word is no spelling matter: the menu has only its own items.
    EXPECT_EQ(rightClickOn(QStringLiteral("caza")), QString());
    EXPECT_TRUE(spelling()->contextItems().isEmpty());
    EXPECT_EQ(menuTexts().value(0), QStringLiteral("Cortar"));
}

TEST_F(SpellingTest, OffRemovesTheUnderlineAndTheItemsAndIsKeptInTheSettingsFile)
{
    ASSERT_NO_FATAL_FAILURE(type(QStringLiteral("kasa ")));
    ASSERT_TRUE(reportedMisspelt(QStringLiteral("kasa")));
    form->PopUpEdicion()->hide();
    // The underline: red dots under the word.
    const QPoint at = wordAt(QStringLiteral("kasa"));
    const auto redBelowWord = [&] {
        const QImage shot = input()->grab().toImage();
        int red = 0;
        for (int y = at.y(); y < at.y() + 14 && y < shot.height(); ++y)
            for (int x = std::max(0, at.x() - 20); x < at.x() + 20 && x < shot.width(); ++x) {
                const QColor c = shot.pixelColor(x, y);
                red += c.red() > 180 && c.green() < 120 && c.blue() < 120 ? 1 : 0;
            }
        return red;
    };
    EXPECT_TRUE(QTest::qWaitFor([&] { return redBelowWord() > 0; }, 5000)) << "underlined";

    option()->trigger();
    EXPECT_FALSE(option()->isChecked());
    EXPECT_TRUE(QTest::qWaitFor([&] { return redBelowWord() == 0; }, 5000)) << "no underline";
    EXPECT_EQ(rightClickOn(QStringLiteral("kasa")), QString());
    EXPECT_TRUE(spelling()->contextItems().isEmpty());
    form->PopUpEdicion()->hide();

    QFile ini(folder.filePath(QStringLiteral("config.ini")));
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    const QString text = QString::fromLatin1(ini.readAll());
    EXPECT_TRUE(text.contains(QStringLiteral("[velmora]"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("revisar ortografia=0"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("[datos]")));

    // The next window starts with the option as it was left, and back on again.
    form = std::make_unique<Form1>();
    form->Form_Load();
    EXPECT_FALSE(option()->isChecked());
    EXPECT_FALSE(form->WebBrowser1()->spellChecking());
    option()->trigger();
    EXPECT_TRUE(form->WebBrowser1()->spellChecking());
}

TEST_F(SpellingTest, AnEngineMenuWithoutItsDocumentEventPairsWithNoLaterClick)
{
    ASSERT_NO_FATAL_FAILURE(type(QStringLiteral("kasa caza ")));
    ASSERT_TRUE(reportedMisspelt(QStringLiteral("kasa")));
    form->PopUpEdicion()->hide();
    ASSERT_EQ(rightClickOn(QStringLiteral("caza")), QString());
    form->PopUpEdicion()->hide();
    // The engine alone asks for a menu (as on the surface's scroll bar), still about "caza":
    // nothing is shown...
    QSignalSpy menus(form.get(), &Form1::documentContextMenu);
    QContextMenuEvent alone(QContextMenuEvent::Mouse, QPoint(5, 5), form->WebBrowser1()->mapToGlobal(QPoint(5, 5)));
    QCoreApplication::sendEvent(form->WebBrowser1(), &alone);
    EXPECT_TRUE(menus.isEmpty());
    // ...and the next right clicks get their own words.
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(rightClickOn(QStringLiteral("kasa")), QStringLiteral("kasa")) << i;
        form->PopUpEdicion()->hide();
    }
}

TEST_F(SpellingTest, AWordAddedToTheDictionaryIsKeptForTheUserAndNoLongerMarked)
{
    // The user's dictionary goes beside the Spanish one that this run's engine reads.
    const QString userDictionary = spellingDictionaryFolder() + QStringLiteral("/velmora-palabras.bdic");
    ASSERT_FALSE(QFileInfo::exists(userDictionary)) << "left by an earlier run";
    ASSERT_NO_FATAL_FAILURE(type(QStringLiteral("Velmorita y kasa ")));
    ASSERT_TRUE(reportedMisspelt(QStringLiteral("Velmorita")));
    const QList<QAction*> items = spelling()->contextItems();
    QAction* add = items.value(items.size() - 2);
    ASSERT_TRUE(add);
    ASSERT_EQ(add->text(), QStringLiteral("Añadir al diccionario"));
    form->PopUpEdicion()->hide();
    add->trigger();

    QFile words(folder.filePath(QStringLiteral("data/velmora/palabras.txt")));
    ASSERT_TRUE(words.open(QIODevice::ReadOnly));
    EXPECT_EQ(words.readAll(), QByteArray("Velmorita\n"));
    EXPECT_TRUE(UserWords::contains(QStringLiteral("Velmorita")));
    EXPECT_TRUE(QFileInfo::exists(userDictionary));
    EXPECT_EQ(spellingLanguages(), (QStringList{QStringLiteral("es-ES"), QStringLiteral("velmora-palabras")}));

    // The engine takes the word as correct from now on: in a text checked afresh, where the
    // other word is marked, it is not.
    ASSERT_NO_FATAL_FAILURE(type(QStringLiteral("kasa Velmorita ")));
    ASSERT_TRUE(reportedMisspelt(QStringLiteral("kasa")));
    form->PopUpEdicion()->hide();
    EXPECT_EQ(rightClickOn(QStringLiteral("Velmorita")), QString());
    form->PopUpEdicion()->hide();
    QFile::remove(userDictionary);
    form->WebBrowser1()->reloadSpellingDictionaries();
}

TEST_F(SpellingTest, AWordListItemIsNoWordWithABlankOrASlash)
{
    for (const char* notAWord : {"", "dos palabras", "a/b", "linea\nnueva"})
        EXPECT_FALSE(UserWords::add(QString::fromUtf8(notAWord))) << notAWord;
    EXPECT_FALSE(QFileInfo::exists(UserWords::filePath()));
}

TEST_F(SpellingTest, WithoutTheDictionaryTheOptionIsDisabledAndNothingIsChecked)
{
    const QByteArray dictionaries = qgetenv("QTWEBENGINE_DICTIONARIES_PATH");
    QTemporaryDir empty;
    qputenv("QTWEBENGINE_DICTIONARIES_PATH", empty.path().toUtf8());
    form = std::make_unique<Form1>();
    form->Form_Load();
    qputenv("QTWEBENGINE_DICTIONARIES_PATH", dictionaries);
    EXPECT_FALSE(option()->isEnabled());
    EXPECT_FALSE(option()->isChecked());
    EXPECT_FALSE(form->WebBrowser1()->spellChecking());
}

} // namespace
