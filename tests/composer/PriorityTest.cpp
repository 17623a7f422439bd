// The priority menu and the read receipt option.
#include "tests/composer/EndToEndWindow.h"

#include "tests/support/ParsedMail.h"

#include <QAction>
#include <QLineEdit>

namespace {

// Works the priority menu and the read receipt item of a composer window, then checks the menu's
// ticks and the headers of the mail a test SMTP server receives. Priority is a choice of one among
// three items, while the receipt is a switch that each trigger flips, so the tests depend on the
// order of their triggers. Both settings outlive a send, and the second mail relies on what the
// first one left.
class PriorityTest : public ::testing::Test {
protected:
    velmora::Form1& form() { return window.form(); }

    // Reads all three ticks in menu order, so one comparison shows both that the chosen item is
    // ticked and that the others are not.
    QList<bool> checks()
    {
        return {form().SubMnuPrioridad(0)->isChecked(), form().SubMnuPrioridad(1)->isChecked(),
                form().SubMnuPrioridad(2)->isChecked()};
    }

    EndToEndWindow window;
};

TEST_F(PriorityTest, StartsNormalAndExactlyTheChosenItemIsChecked)
{
    EXPECT_EQ(form().priorityIndex(), 1);
    EXPECT_EQ(checks(), (QList<bool>{false, true, false}));

    form().SubMnuPrioridad(2)->trigger();
    EXPECT_EQ(form().priorityIndex(), 2);
    EXPECT_EQ(checks(), (QList<bool>{false, false, true}));

    form().SubMnuPrioridad(0)->trigger();
    EXPECT_EQ(form().priorityIndex(), 0);
    EXPECT_EQ(checks(), (QList<bool>{true, false, false}));

    form().SubMnuPrioridad(0)->trigger();
    EXPECT_EQ(form().priorityIndex(), 0);
    EXPECT_EQ(checks(), (QList<bool>{true, false, false})) << "choosing it again keeps it chosen";
}

TEST_F(PriorityTest, TheReadReceiptTogglesOnEachClick)
{
    QAction* receipt = form().SubMnuOpciones(1);
    EXPECT_EQ(receipt->text(), QStringLiteral("Solicitar confirmación de lectura"));
    EXPECT_FALSE(receipt->isChecked());
    receipt->trigger();
    EXPECT_TRUE(receipt->isChecked());
    receipt->trigger();
    EXPECT_FALSE(receipt->isChecked());
}

TEST_F(PriorityTest, TheNextSendCarriesThePriorityAndTheReceiptChosen)
{
    SmtpFixture server;
    window.writeAccount(server.port());
    form().TxtPara()->setText(QStringLiteral("ana@example.com"));
    form().TxtAsunto()->setText(QStringLiteral("Prioridad"));

    form().SubMnuPrioridad(2)->trigger();
    // The later choice replaces the earlier one: item 0 goes out as X-Priority 5, where item 2
    // would give 1.
    form().SubMnuPrioridad(0)->trigger();
    form().SubMnuOpciones(1)->trigger();
    ASSERT_EQ(window.send(server), QString());
    ASSERT_EQ(server.received().size(), 1);
    {
        const ParsedMail mail(server.received().back().data);
        // Which priority went out; its other headers are the sending tests' concern.
        EXPECT_EQ(mail.header("X-Priority"), QStringLiteral("5"));
        EXPECT_EQ(mail.header("Disposition-Notification-To"), QStringLiteral("cuenta@ejemplo.com"));
        EXPECT_EQ(mail.header("Return-Receipt-To"), QStringLiteral("cuenta@ejemplo.com"));
    }

    // Both stay as chosen after a send, until changed.
    EXPECT_EQ(form().priorityIndex(), 0);
    form().SubMnuPrioridad(2)->trigger();
    // The receipt is still on from the first send, so this trigger turns it off and both receipt
    // headers must disappear.
    form().SubMnuOpciones(1)->trigger();
    ASSERT_EQ(window.send(server), QString());
    ASSERT_EQ(server.received().size(), 2);
    // The server keeps the earlier mail as well, so the newest is the last one.
    const ParsedMail mail(server.received().back().data);
    EXPECT_EQ(mail.header("X-Priority"), QStringLiteral("1"));
    EXPECT_FALSE(mail.hasHeader("Disposition-Notification-To"));
    EXPECT_FALSE(mail.hasHeader("Return-Receipt-To"));
}

} // namespace
