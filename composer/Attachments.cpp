#include "composer/Attachments.h"

#include "composer/Form1.h"
#include "platform/controls/ImageList.h"
#include "platform/controls/ListView.h"
#include "platform/core/FileIdentity.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/mail/ComposedMessage.h"
#include "platform/shell/FileIcons.h"
#include "platform/shell/FilePropertiesWindow.h"
#include "platform/shell/FileSizeText.h"
#include "platform/shell/ShellOpen.h"

#include <QAction>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMenu>
#include <QMimeData>

namespace velmora {

namespace {

enum PopUpAdjuntoItem { kAbrir = 0, kAdjuntar = 1, kEliminar = 2, kPropiedades = 4 };

bool carriesUrls(const QMimeData* data)
{
    return data && data->hasUrls();
}

} // namespace

Attachments::Attachments(Form1& form)
    : QObject(&form)
    , m_form(form)
    , m_dropTarget(form.ListView1()->viewport())
{
    ListView* list = m_form.ListView1();
    connect(list, &ListView::MouseDown, this, &Attachments::ListView1_MouseDown);
    // Files dropped on the list are attached; the editing surface still takes none.
    list->setAcceptDrops(true);
    m_dropTarget->installEventFilter(this);
    for (int index : {kAbrir, kAdjuntar, kEliminar, kPropiedades})
        connect(m_form.SubMnuAdjuntar(index), &QAction::triggered, this, [this, index] { SubMnuAdjuntar_Click(index); });
}

void Attachments::AddAttachments()
{
    const QStringList files = openFileDialog(&m_form, {FileFilter{QStringLiteral("Todos los archivos"), QStringLiteral("*.*")}},
                                             true);
    for (const QString& path : files)
        AddAttachmentItem(path, *m_form.ListView1());
}

void Attachments::addDroppedFiles(const QList<QUrl>& urls)
{
    for (const QUrl& url : urls) {
        if (!url.isLocalFile()) {
            refuseAddress(url);
            continue;
        }
        AddAttachmentItem(url.toLocalFile(), *m_form.ListView1());
    }
}

void Attachments::refuseAddress(const QUrl& url)
{
    showAddError(QStringLiteral("«%1» no es un archivo de este equipo.").arg(url.toDisplayString()));
}

void Attachments::AddAttachmentItem(const QString& path, ListView& list)
{
    const QFileInfo file(path);
    // Gone, a folder, a broken link: there is no length to read, so nothing is listed.
    const std::optional<MeasuredFile> measured = file.isFile() ? measureFile(path) : std::nullopt;
    if (!measured)
        return;
    // The key is the path as given, links included, only made absolute and clean.
    const QString key = QDir::cleanPath(file.absoluteFilePath());
    ImageList& icons = m_form.ImageList1();
    if (!icons.contains(key)) {
        icons.add(key, GetFileIcon(key));
        if (!list.smallIcons())
            list.setSmallIcons(&icons);
    }
    if (list.indexOfKey(key) >= 0)
        return;
    // The file is kept as it was when chosen, which is what the message holds.
    list.add(key, QStringLiteral("%1 (%2)").arg(TextAfterLast(key, QStringLiteral("/")), GetFormatKB(measured->size)), key,
             QVariant::fromValue(mail::AttachedFile{key, measured->identity, measured->size}));
}

void Attachments::ListView1_MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, const QPoint& pos)
{
    Q_UNUSED(shift);
    if (button != Qt::RightButton)
        return;
    ListView* list = m_form.ListView1();
    const int hit = list->hitTest(pos);
    if (hit >= 0)
        list->setSelectedIndex(hit);
    for (int index : {kAbrir, kEliminar, kPropiedades})
        m_form.SubMnuAdjuntar(index)->setEnabled(hit >= 0);
    m_form.SubMnuAdjuntar(kAdjuntar)->setEnabled(true);
    m_form.PopUpAdjunto()->popup(list->viewport()->mapToGlobal(pos));
}

void Attachments::SubMnuAdjuntar_Click(int index)
{
    ListView* list = m_form.ListView1();
    const int selected = list->selectedIndex();
    if (index == kAdjuntar) {
        AddAttachments();
        return;
    }
    if (selected < 0)
        return;
    switch (index) {
    case kAbrir:
        openAttachment(list->key(selected));
        break;
    case kEliminar:
        // Its icon stays in ImageList1 for the next time the file is attached.
        list->remove(selected);
        break;
    case kPropiedades:
        ShowFileProperties(list->key(selected), &m_form);
        break;
    default:
        break;
    }
}

QImage Attachments::GetFileIcon(const QString& path)
{
    return fileTypeIcon(path, 16);
}

QString Attachments::TextAfterLast(const QString& text, const QString& separator)
{
    const qsizetype at = text.lastIndexOf(separator);
    return at < 0 ? text : text.mid(at + separator.size());
}

QString Attachments::GetFormatKB(qint64 bytes)
{
    return kilobyteText(bytes);
}

bool Attachments::ShowFileProperties(const QString& path, QWidget* owner)
{
    return showFileProperties(path, owner);
}

bool Attachments::eventFilter(QObject* watched, QEvent* event)
{
    // Compared with the pointer kept at start: the list's viewport still gets events while the
    // window is being torn down, when the window itself can no longer be asked for it.
    if (watched != m_dropTarget)
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto* drag = static_cast<QDragMoveEvent*>(event);
        if (carriesUrls(drag->mimeData())) {
            drag->setDropAction(Qt::CopyAction);
            drag->accept();
        } else {
            drag->ignore();
        }
        return true;
    }
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        if (!carriesUrls(drop->mimeData())) {
            drop->ignore();
            return true;
        }
        drop->setDropAction(Qt::CopyAction);
        drop->accept();
        // Added once the drop is over, so that an error box does not hold up the drag's source.
        QMetaObject::invokeMethod(this, [this, urls = drop->mimeData()->urls()] { addDroppedFiles(urls); },
                                  Qt::QueuedConnection);
        return true;
    }
    default:
        return QObject::eventFilter(watched, event);
    }
}

void Attachments::openAttachment(const QString& path)
{
    // The list keeps what was attached; the file may have gone or moved since.
    const QString name = TextAfterLast(path, QStringLiteral("/"));
    if (!QFileInfo(path).isFile()) {
        messageBox(&m_form, QStringLiteral("No se puede abrir «%1»: el archivo ya no existe o se ha movido.").arg(name),
                   kMbOk | kMbIconCritical);
        return;
    }
    if (!openWithDefaultProgram(path))
        messageBox(&m_form, QStringLiteral("No se puede abrir «%1»: no hay ningún programa que lo abra.").arg(name),
                   kMbOk | kMbIconCritical);
}

void Attachments::showAddError(const QString& description)
{
    messageBox(&m_form, description, kMbOk | kMbIconCritical, QStringLiteral("Error al añadir archivo como adjunto"));
}

} // namespace velmora
