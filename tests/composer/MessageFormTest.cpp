// The window's one reader and writer of the message: what is shown is what is read back, field
// for field, and a message read from one window and shown in another is the same message.
#include "tests/composer/EndToEndWindow.h"
#include "tests/composer/ScratchFiles.h"

#include "composer/MessageForm.h"
#include "platform/controls/ListView.h"
#include "platform/mail/BodyMarkup.h"
#include "tests/platform/editing/Await.h"

#include <QAction>
#include <QFile>
#include <QLineEdit>
#include <QUrl>

using namespace velmora;
using mail::AttachedFile;
using mail::ComposedMessage;

namespace velmora::mail {
// Failures name the fields, not bytes.
void PrintTo(const ComposedMessage& m, std::ostream* out)
{
    // Files are joined into a single string first, then placed together with the markup by the
    // last arg call. That call fills its places in one pass, so a "%20" in an encoded picture
    // address is printed as it stands and not taken for a place to fill.
    QStringList files;
    for (const AttachedFile& f : m.attachments)
        files << QStringLiteral("%1 (%2:%3, %4 B)").arg(f.path).arg(f.identity.device).arg(f.identity.inode).arg(f.size);
    *out << QStringLiteral("{to «%1» cc «%2» bcc «%3» subject «%4» rows %5/%6 priority %7 receipt %8 files [%9] markup «%10»}")
                .arg(m.to, m.cc, m.bcc, m.subject)
                .arg(m.ccShown)
                .arg(m.bccShown)
                .arg(m.priority)
                .arg(m.receipt)
                .arg(files.join(QStringLiteral(", ")), m.markup)
                .toStdString();
}
} // namespace velmora::mail

namespace {

// The answer has two layers: the outer optional is empty when none arrived, the inner one when the
// form answered without a message. Either fails the test, which then goes on with an empty
// message, because a gtest ASSERT cannot leave a function that returns a value.
ComposedMessage read(Form1& form)
{
    const auto m = awaitAnswer<std::optional<ComposedMessage>>([&](auto done) { form.messageForm()->read(done); });
    EXPECT_TRUE(m && *m) << "the document answered";
    return m && *m ? **m : ComposedMessage{};
}

// Waits for the form's answer before returning, so callers can check the widgets straight after
// it. Comparing with a filled optional makes a missing answer fail just as an answer of false
// does.
void show(Form1& form, const ComposedMessage& m)
{
    const auto shown = awaitAnswer<bool>([&](auto done) { form.messageForm()->show(m, done); });
    EXPECT_EQ(shown, std::optional<bool>(true));
}

// What the widgets and the document show, checked against the value.
void expectShown(EndToEndWindow& window, const ComposedMessage& m, const char* what)
{
    Form1& form = window.form();
    EXPECT_EQ(form.TxtPara()->text(), m.to) << what;
    EXPECT_EQ(form.TxtCC()->text(), m.cc) << what;
    EXPECT_EQ(form.TxtCCO()->text(), m.bcc) << what;
    EXPECT_EQ(form.TxtAsunto()->text(), m.subject) << what;
    // A row's state is kept in two places, the menu's tick and the row itself, and both must agree
    // with the value. isHidden reads the row's own flag, so the result does not depend on whether
    // the window around it is on screen.
    EXPECT_EQ(form.SubMnuVer(0)->isChecked(), m.ccShown) << what;
    EXPECT_EQ(form.PicConteiner(1)->isHidden(), !m.ccShown) << what;
    EXPECT_EQ(form.SubMnuVer(1)->isChecked(), m.bccShown) << what;
    EXPECT_EQ(form.PicConteiner(2)->isHidden(), !m.bccShown) << what;
    QStringList keys;
    // The list's keys are the attached paths, compared as ordered lists: the same files in another
    // order fail.
    for (int i = 0; i < form.ListView1()->count(); ++i)
        keys << form.ListView1()->key(i);
    QStringList paths;
    for (const AttachedFile& file : m.attachments)
        paths << file.path;
    EXPECT_EQ(keys, paths) << what;
    EXPECT_EQ(form.priorityIndex(), m.priority) << what;
    // Goes through the three items so that a tick left on the former priority is caught too.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(form.SubMnuPrioridad(i)->isChecked(), i == m.priority) << what << " priority item " << i;
    EXPECT_EQ(form.SubMnuOpciones(1)->isChecked(), m.receipt) << what;
    // The document's own idea of its pictures and background is the value's.
    const mail::BodyReferences references = mail::bodyReferences(m.markup);
    // getAttribute gives the address as it was written, where the src property would give it
    // resolved by the engine. Pictures come in document order, and one without the attribute
    // counts as an empty string.
    EXPECT_EQ(window.eval(QStringLiteral("Array.prototype.map.call(document.images, function (p) { return p.getAttribute('src') || ''; })"))
                  .toStringList(),
              references.pictures)
        << what;
    EXPECT_EQ(window.eval(QStringLiteral("document.body.getAttribute('background') || ''")).toString(), references.background) << what;
}

class MessageFormTest : public ::testing::Test {
protected:
    // Measures the file on disk at the time of the call, so the file must have been written
    // before. If measuring fails the test is marked failed and the entry gets a default identity
    // and size 0.
    AttachedFile attached(const QString& path)
    {
        const std::optional<MeasuredFile> measured = measureFile(path);
        EXPECT_TRUE(measured.has_value()) << path.toStdString();
        return {path, measured ? measured->identity : FileIdentity{}, measured ? measured->size : 0};
    }

    // The body of the blank message with more in its BODY tag and before its end, written as
    // the engine writes markup.
    static QString body(const QString& blank, const QString& attributes, const QString& content)
    {
        // Expects the blank's BODY tag to be bare. Attributes must start with a space, as in "
        // bgcolor=...", to give "<body bgcolor=...>"; empty ones leave the tag bare, so body() can
        // be applied again to its own result. Once attributes are in, a later call finds no bare
        // tag and could add content only.
        QString markup = blank;
        markup.insert(markup.lastIndexOf(QStringLiteral("</body>")), content);
        markup.replace(QStringLiteral("<body>"), QStringLiteral("<body%1>").arg(attributes));
        return markup;
    }

    ScratchFiles files;
};

TEST_F(MessageFormTest, WhatIsShownIsReadBackExactly)
{
    const QString picture = files.write(QStringLiteral("sello azul.gif"), ScratchFiles::gif());
    const QString background = files.write(QStringLiteral("fondo.gif"), ScratchFiles::gif());
    const QString report = files.write(QStringLiteral("informe.txt"), "Cifras\n");
    const QString sheet = files.write(QStringLiteral("hoja de cálculo.csv"), "1;2\n3;4\n");
    // The space in the file's name becomes %20 here, so the round trip also covers an address
    // whose text differs from the path.
    const QString pictureUrl = QUrl::fromLocalFile(picture).toString(QUrl::FullyEncoded);

    // Each change touches just the fields it is about, so it works on a blank message and on top
    // of the earlier ones. Order matters for the body: the background case comes after the other
    // two because it fills the BODY tag. Where two cases set the same field the later one wins:
    // Alta sets priority 2, then Baja sets 0.
    const struct {
        const char* what;
        std::function<void(ComposedMessage&)> change;
    } cases[] = {
        {"nothing", [](ComposedMessage&) {}},
        {"Para", [](ComposedMessage& m) { m.to = QStringLiteral("Ana Gómez <ana@example.com>, luis@example.com"); }},
        {"CC", [](ComposedMessage& m) { m.cc = QStringLiteral("marta@example.com"); }},
        {"CCO in its row", [](ComposedMessage& m) {
             m.bcc = QStringLiteral("jefa@example.com");
             m.bccShown = true;
         }},
        {"CC row hidden", [](ComposedMessage& m) { m.ccShown = false; }},
        {"Asunto", [](ComposedMessage& m) { m.subject = QStringLiteral("Acta «marzo» & cifras"); }},
        {"formatted body", [](ComposedMessage& m) {
             m.markup = body(m.markup, {}, QStringLiteral("<p>Hola <b>Ana</b>,</p><table border=\"1\"><tbody><tr><td>año &amp; día</td></tr></tbody></table>"));
         }},
        {"pictures", [&](ComposedMessage& m) {
             // The same picture twice and one that does not exist, with its scheme in capitals:
             // repeats, order and spelling must survive, whether or not the picture can be loaded.
             m.markup = body(m.markup, {}, QStringLiteral("<p><img src=\"%1\"><img src=\"FILE:///ausente/firma.png\"><img src=\"%1\"></p>").arg(pictureUrl));
         }},
        {"background picture and colour", [&](ComposedMessage& m) {
             m.markup = body(m.markup, QStringLiteral(" bgcolor=\"#ffeecc\" background=\"%1\"").arg(background), QStringLiteral("<p>Fondo</p>"));
         }},
        {"attachments", [&](ComposedMessage& m) { m.attachments = {attached(report), attached(sheet)}; }},
        {"Alta", [](ComposedMessage& m) { m.priority = 2; }},
        {"Baja", [](ComposedMessage& m) { m.priority = 0; }},
        {"read receipt", [](ComposedMessage& m) { m.receipt = true; }},
    };
    // The starting value is read from a real window, so its markup is the engine's own and not a
    // guess at it. The block closes that window before the cases begin.
    ComposedMessage blank;
    {
        EndToEndWindow window;
        blank = read(window.form());
    }
    ComposedMessage everything = blank;
    for (const auto& c : cases) {
        ComposedMessage m = blank;
        c.change(m);
        // Kept outside the loop so that changes pile up. After "CC row hidden", for example, it
        // holds a CC address in a hidden row, which must still be read back.
        c.change(everything);
        for (const ComposedMessage* value : {&m, &everything}) {
            // A new window for each value, so nothing shown earlier can make a field look right.
            EndToEndWindow window;
            show(window.form(), *value);
            expectShown(window, *value, c.what);
            EXPECT_EQ(read(window.form()), *value) << c.what << (value == &m ? " alone" : " with all before it");
        }
    }
    // Had body() found no place to write, the body cases would have compared the blank markup with
    // itself; this shows that they changed it.
    EXPECT_NE(everything.markup, blank.markup);
}

TEST_F(MessageFormTest, AMessageReadFromOneWindowIsTheSameInAnother)
{
    const QString picture = files.write(QStringLiteral("sello.gif"), ScratchFiles::gif());
    const QString report = files.write(QStringLiteral("informe.txt"), "Cifras\n");
    EndToEndWindow first;
    Form1& form = first.form();
    // As the user writes it: typed fields, rows and options from the menus, a file from the
    // list's handling, the body edited in the document.
    QTest::keyClicks(form.TxtPara(), QStringLiteral("ana@example.com"));
    QTest::keyClicks(form.TxtCC(), QStringLiteral("luis@example.com"));
    // The CCO row is switched on before its field is typed into, and the tick is read back below
    // as bccShown.
    form.SubMnuVer(1)->trigger();
    QTest::keyClicks(form.TxtCCO(), QStringLiteral("jefa@example.com"));
    QTest::keyClicks(form.TxtAsunto(), QStringLiteral("Acta"));
    first.attachments().AddAttachmentItem(report, *form.ListView1());
    form.SubMnuPrioridad(0)->trigger();
    form.SubMnuOpciones(1)->trigger();
    first.eval(QStringLiteral("document.body.innerHTML = '<p>Hola <i>Ana</i></p><img src=\"%1\">'; document.body.bgColor = '#00ff00'; true")
                   .arg(QUrl::fromLocalFile(picture).toString(QUrl::FullyEncoded)));
    const ComposedMessage written = read(form);
    EXPECT_EQ(written.to, QStringLiteral("ana@example.com"));
    EXPECT_EQ(written.bcc, QStringLiteral("jefa@example.com"));
    EXPECT_TRUE(written.bccShown);
    // The window measured the file when it was added; this measures it again, so path, identity
    // and size must all match.
    EXPECT_EQ(written.attachments, QList<AttachedFile>{attached(report)});
    EXPECT_EQ(written.priority, 0);
    EXPECT_TRUE(written.receipt);
    EXPECT_TRUE(written.markup.contains(QStringLiteral("<i>Ana</i>"))) << written.markup.toStdString();

    EndToEndWindow second;
    show(second.form(), written);
    expectShown(second, written, "the other window");
    EXPECT_EQ(read(second.form()), written);
    // Asked of the document itself, since equal markup alone would not show that the engine took
    // the colour.
    EXPECT_EQ(second.eval(QStringLiteral("document.body.bgColor")).toString(), QStringLiteral("#00ff00"));
}

} // namespace
