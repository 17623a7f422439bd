#pragma once

#include <QImage>
#include <QObject>
#include <QPoint>
#include <QString>
#include <QUrl>

namespace velmora {

class Form1;
class ListView;

// The attachments of the message: the items of the window's ListView1, one per file, keyed by
// the file's full path, shown as "name (size)" with the icon of the file's type. Files come in
// through the open-file dialog, the list's context menu, the main toolbar and drops on the list.
class Attachments : public QObject {
    Q_OBJECT
public:
    // Connects to the window's list (mouse and drops) and to its PopUpAdjunto items.
    explicit Attachments(Form1& form);

    // Asks for files (several at once) and adds them in the order chosen; cancelling adds nothing.
    void AddAttachments();
    // Adds dropped files in their order; an address that is no file of this computer is reported
    // in the error box, while a file that cannot be measured is skipped as the dialog's would be.
    void addDroppedFiles(const QList<QUrl>& urls);
    // Tells the user that an address given as a file is no file of this computer.
    void refuseAddress(const QUrl& url);
    // Lists one file, once, with its identity and size as it is now: its icon goes into
    // ImageList1 under the path, and stays there.
    void AddAttachmentItem(const QString& path, ListView& list);

    void ListView1_MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, const QPoint& pos);
    void SubMnuAdjuntar_Click(int index);

    static QImage GetFileIcon(const QString& path);
    // The text after the last separator; the whole text when there is none.
    static QString TextAfterLast(const QString& text, const QString& separator);
    static QString GetFormatKB(qint64 bytes);
    static bool ShowFileProperties(const QString& path, QWidget* owner);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Opens a listed file with its program, or tells the user why it cannot be opened.
    void openAttachment(const QString& path);
    void showAddError(const QString& description);

    Form1& m_form;
    QObject* m_dropTarget;   // the list's viewport, where files are dropped
};

} // namespace velmora
