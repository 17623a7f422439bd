#pragma once

#include <QDialog>
#include <QFileInfo>

class QFormLayout;

namespace velmora {

// A file's information sheet: its name, folder, type, size, last change and who may read,
// write or run it. Each value is a label named after its row ("nombre", "ubicacion", "tipo",
// "tamano", "modificado", "permisos"), so that it can be read back.
class FilePropertiesWindow : public QDialog {
    Q_OBJECT
public:
    explicit FilePropertiesWindow(const QFileInfo& file, QWidget* owner = nullptr);

    QString value(const char* row) const;

    // The permissions in words: "Propietario: lectura y escritura; grupo: lectura; otros: ninguno".
    static QString permissionsText(QFile::Permissions permissions);

private:
    void addRow(const char* row, const QString& caption, const QString& value);

    QFormLayout* m_form;
};

// Shows the sheet of the file, without blocking, and answers whether there was a file to show
// it for. The sheet closes itself and goes when the user closes it.
bool showFileProperties(const QString& path, QWidget* owner = nullptr);

} // namespace velmora
