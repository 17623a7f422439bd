/*
 * Builds a dialog that lists a file's details as captioned labels and shows it without blocking.
 * showFileProperties checks that the file exists and creates the window; the constructor fills the
 * form through addRow, with helpers turning the type, size and permissions into text. addRow
 * stores the row's key as the label's object name, and value() later finds the label by that key.
 */
#include "platform/shell/FilePropertiesWindow.h"

#include "platform/shell/FileIcons.h"
#include "platform/shell/FileSizeText.h"

#include <QDateTime>
#include <QDialogButtonBox>
#include <QDir>
#include <QFormLayout>
#include <QLabel>
#include <QMimeDatabase>
#include <QPushButton>
#include <QVBoxLayout>

namespace velmora {

namespace {

// "lectura", "lectura y escritura", "lectura, escritura y ejecución", "ninguno".
QString rightsInWords(bool read, bool write, bool execute)
{
    QStringList rights;
    if (read)
        rights << QStringLiteral("lectura");
    if (write)
        rights << QStringLiteral("escritura");
    if (execute)
        rights << QStringLiteral("ejecución");
    if (rights.isEmpty())
        return QStringLiteral("ninguno");
    // The last right is taken off so that " y " joins it and commas join the rest: three rights
    // leave "lectura, escritura" plus " y ejecución", and a single one is returned alone.
    const QString last = rights.takeLast();
    return rights.isEmpty() ? last : rights.join(QStringLiteral(", ")) + QStringLiteral(" y ") + last;
}

QString typeText(const QFileInfo& file)
{
    const QMimeType type = QMimeDatabase().mimeTypeForFile(file);
    const QString comment = type.comment();
    // Both values go to one arg() call, which fills the places in a single pass, so a "%1" inside
    // the description is not taken for a place marker.
    return comment.isEmpty() ? type.name() : QStringLiteral("%1 (%2)").arg(comment, type.name());
}

} // namespace

FilePropertiesWindow::FilePropertiesWindow(const QFileInfo& file, QWidget* owner)
    : QDialog(owner)
{
    setWindowTitle(QStringLiteral("Propiedades de ") + file.fileName());
    auto* layout = new QVBoxLayout(this);

    auto* header = new QLabel(this);
    header->setPixmap(QPixmap::fromImage(fileTypeIcon(file.absoluteFilePath(), 32)));
    layout->addWidget(header);
    // The form has to exist before the first addRow(), which appends to it.
    m_form = new QFormLayout;
    layout->addLayout(m_form);

    addRow("nombre", QStringLiteral("Nombre:"), file.fileName());
    addRow("ubicacion", QStringLiteral("Ubicación:"), QDir::toNativeSeparators(file.absolutePath()));
    addRow("tipo", QStringLiteral("Tipo de archivo:"), typeText(file));
    addRow("tamano", QStringLiteral("Tamaño:"),
           QStringLiteral("%1 (%2 bytes)").arg(kilobyteText(file.size()), groupedNumber(file.size())));
    addRow("modificado", QStringLiteral("Modificado:"),
           file.lastModified().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")));
    addRow("permisos", QStringLiteral("Permisos:"), permissionsText(file.permissions()));

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* accept = buttons->addButton(QStringLiteral("Aceptar"), QDialogButtonBox::AcceptRole);
    accept->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons);
}

void FilePropertiesWindow::addRow(const char* row, const QString& caption, const QString& value)
{
    auto* label = new QLabel(value, this);
    // The object name is the key that value() searches for, so each row needs a different one.
    label->setObjectName(QString::fromLatin1(row));
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_form->addRow(caption, label);
}

QString FilePropertiesWindow::value(const char* row) const
{
    // The search gives null for an unknown row, which the caller sees as an empty text.
    const auto* label = findChild<QLabel*>(QString::fromLatin1(row));
    return label ? label->text() : QString();
}

QString FilePropertiesWindow::permissionsText(QFile::Permissions p)
{
    return QStringLiteral("Propietario: %1; grupo: %2; otros: %3")
        .arg(rightsInWords(p & QFile::ReadOwner, p & QFile::WriteOwner, p & QFile::ExeOwner),
             rightsInWords(p & QFile::ReadGroup, p & QFile::WriteGroup, p & QFile::ExeGroup),
             rightsInWords(p & QFile::ReadOther, p & QFile::WriteOther, p & QFile::ExeOther));
}

bool showFileProperties(const QString& path, QWidget* owner)
{
    const QFileInfo file(path);
    // exists() follows symbolic links, so a link whose target is gone counts as no file.
    if (!file.exists())
        return false;
    auto* window = new FilePropertiesWindow(file, owner);
    // Nothing here keeps the pointer or deletes the window, so it deletes itself; accept() from
    // the button counts as a close for this attribute too.
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
    return true;
}

} // namespace velmora
