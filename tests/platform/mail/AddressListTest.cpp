/*
 * Checks how a typed recipient line is split into mailboxes and which lines are refused with a
 * MailError. The accepted lines run as one parameterised test that compares addresses and names in
 * order. The refused ones are judged by the text of the error, which has to point at what was
 * wrong.
 */
#include "platform/mail/AddressList.h"
#include "platform/mail/MailError.h"

#include <gtest/gtest.h>

using velmora::mail::AddressList;
using velmora::mail::MailError;

namespace {
// One typed line and what it must give. The two lists run in parallel, with an empty name where
// just an address was typed.
struct Accepted {
    const char* typed;
    QStringList addresses;
    QStringList names;
};

class AddressListAccepts : public ::testing::TestWithParam<Accepted> {};

// The description of the error, or an empty text when the line is accepted; a refusal that fails
// to happen then shows as a missing fragment.
QString failureOf(const QString& typed)
{
    try {
        AddressList::parse(typed, QStringLiteral("Para"));
    } catch (const MailError& error) {
        return error.description();
    }
    return {};
}
} // namespace

TEST_P(AddressListAccepts, TheAddressesAsTyped)
{
    const auto mailboxes = AddressList::parse(QString::fromUtf8(GetParam().typed), QStringLiteral("Para"));
    QStringList addresses;
    QStringList names;
    for (const auto& mailbox : mailboxes) {
        addresses << mailbox.address;
        names << mailbox.name;
    }
    EXPECT_EQ(addresses, GetParam().addresses);
    EXPECT_EQ(names, GetParam().names);
}

// Commas and semicolons both separate, except inside quotes, as in "Gómez, Ana". Empty items
// between separators are dropped, and an empty line gives an empty list, not an error.
INSTANTIATE_TEST_SUITE_P(
    Lists, AddressListAccepts,
    ::testing::Values(
        Accepted{"ana@ejemplo.com", {"ana@ejemplo.com"}, {""}},
        Accepted{"ana@ejemplo.com, luis@ejemplo.org", {"ana@ejemplo.com", "luis@ejemplo.org"}, {"", ""}},
        // GMime alone would stop at this semicolon and lose the second address.
        Accepted{"ana@ejemplo.com; luis@ejemplo.org", {"ana@ejemplo.com", "luis@ejemplo.org"}, {"", ""}},
        Accepted{"José Pérez <jose@ejemplo.es>; \"Gómez, Ana\" <ana@ejemplo.es>",
                 {"jose@ejemplo.es", "ana@ejemplo.es"}, {"José Pérez", "Gómez, Ana"}},
        Accepted{" ana@ejemplo.com ;; , ", {"ana@ejemplo.com"}, {""}},
        Accepted{"", {}, {}},
        // Line breaks are gone before parsing: they cannot split or inject anything.
        Accepted{"ana@ejem\r\nplo.com", {"ana@ejemplo.com"}, {""}}));

TEST(AddressList, RefusesWhatIsNotOneMailboxWithADomain)
{
    const struct {
        const char* typed;
        // A fragment the error must contain: the offending item in quotation marks as it was typed
        // or, for a group, the word for groups.
        const char* named;
    } cases[] = {
        {"ana@ejemplo.com; juan", "«juan»"},
        {"juan@", "«juan@»"},
        {"amigos: ana@ejemplo.com, luis@ejemplo.org;", "grupos"},
        {"<<ana@ejemplo.com", "«<<ana@ejemplo.com»"},
        {"ana perez@ejemplo.com", "«ana perez@ejemplo.com»"},
    };
    for (const auto& c : cases) {
        const QString failure = failureOf(QString::fromUtf8(c.typed));
        EXPECT_TRUE(failure.contains(QString::fromUtf8(c.named))) << c.typed << " -> " << failure.toStdString();
    }
}

TEST(AddressList, TheSenderIsExactlyOneAddress)
{
    EXPECT_EQ(AddressList::parseOne(QStringLiteral("cuenta@ejemplo.com"), QStringLiteral("remitente")).address, QStringLiteral("cuenta@ejemplo.com"));
    // Where a list may be empty, a sender may not: no address, two addresses and an address
    // without a domain each throw.
    EXPECT_THROW(AddressList::parseOne(QString(), QStringLiteral("remitente")), MailError);
    EXPECT_THROW(AddressList::parseOne(QStringLiteral("a@ejemplo.com, b@ejemplo.com"), QStringLiteral("remitente")), MailError);
    EXPECT_THROW(AddressList::parseOne(QStringLiteral("cuenta"), QStringLiteral("remitente")), MailError);
}
