// Qt's own dialogs speak Spanish once the program has started as it starts (the test runner
// starts the same way).
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

TEST(Translations, QtsDialogsShowSpanishButtons)
{
    QColorDialog colours;
    colours.setOption(QColorDialog::DontUseNativeDialog);
    const QDialogButtonBox* buttons = colours.findChild<QDialogButtonBox*>();
    ASSERT_NE(buttons, nullptr);
    EXPECT_EQ(buttons->button(QDialogButtonBox::Ok)->text(), QStringLiteral("Aceptar"))
        << "Qt's Spanish translations come with the Debian package qt6-translations-l10n";
    EXPECT_EQ(buttons->button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Cancelar"));

    QFileDialog files;
    files.setOption(QFileDialog::DontUseNativeDialog);
    files.setAcceptMode(QFileDialog::AcceptOpen);
    const QDialogButtonBox* fileButtons = files.findChild<QDialogButtonBox*>();
    ASSERT_NE(fileButtons, nullptr);
    EXPECT_EQ(fileButtons->button(QDialogButtonBox::Open)->text(), QStringLiteral("&Abrir"));
}

} // namespace
