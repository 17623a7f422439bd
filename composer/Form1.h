#pragma once

#include "platform/controls/ImageList.h"
#include "platform/controls/PopupMenu.h"

#include <QMainWindow>
#include <QStringList>
#include <QVector>
#include <memory>

class QAction;
class QLabel;
class QLineEdit;
class QMenu;

namespace velmora {

class Attachments;
class ButtonOffice;
class CoolComboBox;
class DiscardQuestion;
class DocumentPrinter;
class HtmlDocument;
class ListView;
class StatusStrip;
class MessageChanges;
class MessageFiles;
class MessageForm;
class Recovery;
class SendQuestions;
class Toolbar;
class WebBrowser;
class clsIni;
class cSubclassToolBar;
class ctxHookMenu;

// The composer window. It shows the whole message being written: the header fields, the
// attachments list, the body in the editing surface and the message options; its MessageForm
// reads and writes them as one value. Positions and sizes are kept in twips.
class Form1 : public QMainWindow {
    Q_OBJECT
public:
    explicit Form1(QWidget* parent = nullptr);
    ~Form1() override;

    // The start-up sequence; returns with the blank template loaded and in design mode.
    void Form_Load();

    // The document of the editing surface, with its events connected; null before Form_Load.
    HtmlDocument* HTML() const { return m_html; }
    clsIni* settings() const { return m_settings.get(); }
    // The attachments list's handling, and the printing of the body.
    Attachments* attachments() const { return m_attachments; }
    DocumentPrinter* printing() const { return m_printing; }
    // The one reader and writer of the message the window shows.
    MessageForm* messageForm() const { return m_messageForm; }
    MessageFiles* messageFiles() const { return m_messageFiles; }
    // Whether the message changed, the question before it is discarded, its recovery file.
    MessageChanges* changes() const { return m_changes; }
    DiscardQuestion* discardQuestion() const { return m_discardQuestion; }
    // What is asked before a message leaves.
    SendQuestions* sendQuestions() const { return m_sendQuestions; }
    Recovery* recovery() const { return m_recovery; }

    // The priority of the message: 0 "Baja", 1 "Normal", 2 "Alta".
    int16_t priorityIndex() const { return m_priority; }
    void setPriorityIndex(int16_t index) { m_priority = index; }
    // Tag name of the element under the last context-menu event in the document; empty before.
    QString contextElement() const { return m_contextElement; }

    // The skin handler: 0 blue, 1 grey. The start-up applies 0.
    void applySkin(int index);

    Toolbar* Toolbar1() const { return m_toolbar1; }
    Toolbar* Toolbar2() const { return m_toolbar2; }
    // The skinners of Toolbar1 and Toolbar2; null before Form_Load.
    cSubclassToolBar* ToolbarSkinner1() const { return m_skinner1.get(); }
    cSubclassToolBar* ToolbarSkinner2() const { return m_skinner2.get(); }
    QWidget* PicConteiner(int index) const { return m_panels.value(index); }
    ButtonOffice* ButtonOffice1(int index) const { return m_headerButtons.value(index); }
    QLineEdit* TxtPara() const { return m_txtPara; }
    QLineEdit* TxtCC() const { return m_txtCC; }
    QLineEdit* TxtCCO() const { return m_txtCCO; }
    QLineEdit* TxtAsunto() const { return m_txtAsunto; }
    QLabel* Label2() const { return m_label2; }
    QLabel* Label4() const { return m_label4; }
    ListView* ListView1() const { return m_listView1; }
    CoolComboBox* CoolComboBox1() const { return m_fontName; }
    CoolComboBox* CoolComboBox2() const { return m_fontSize; }
    WebBrowser* WebBrowser1() const { return m_webBrowser1; }
    StatusStrip* Picture1() const;
    ImageList& ImageList1() { return m_imageList1; }
    ImageList& ImageList2() { return m_imageList2; }
    ImageList& ImageListSmyles() { return m_imageListSmyles; }

    QMenu* MnuArchivo() const { return m_mnuArchivo; }
    QMenu* MnuVer() const { return m_mnuVer; }
    QMenu* PopUpAdjunto() const { return m_popUpAdjunto; }
    QMenu* PopUpEdicion() const { return m_popUpEdicion; }
    QMenu* MnuFormato() const { return m_mnuFormato; }
    QMenu* SubMnuFormato() const { return m_subMnuFormato; }
    QMenu* MnuOpciones() const { return m_mnuOpciones; }
    QMenu* MnuPrioridad() const { return m_mnuPrioridad; }
    QAction* SubMnuArchivo(int index) const { return m_subMnuArchivo.value(index); }
    QAction* SubMnuVer(int index) const { return m_subMnuVer.value(index); }
    QAction* SubMnuAdjuntar(int index) const { return m_subMnuAdjuntar.value(index); }
    QAction* SubMnuBrowser(int index) const { return m_subMnuBrowser.value(index); }
    QAction* SubMnuFondo(int index) const { return m_subMnuFondo.value(index); }
    QAction* SubMnuOpciones(int index) const { return m_subMnuOpciones.value(index); }
    QAction* SubMnuSkin(int index) const { return m_subMnuSkin.value(index); }
    QAction* SubMnuPrioridad(int index) const { return m_subMnuPrioridad.value(index); }
    // The Office-look menu control that draws all the window's menus.
    ctxHookMenu* ctxHookMenu1() const { return m_ctxHookMenu1; }

Q_SIGNALS:
    // The document's events, as the window receives them. A context menu on a misspelt word
    // names it with the engine's suggestions, best first.
    void documentContextMenu(const QString& tagName, const QPoint& globalPos, const QString& misspelledWord,
                             const QStringList& suggestions);
    void documentKeyDown(int keyCode);
    void documentClick();
    // A send ended with the message accepted by the server.
    void messageSent();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void buildControls();
    void buildToolbars();
    void buildMenus();
    void buildMenuControl();
    void Form_Resize();
    void alignControls();
    double toolbar1Bottom() const;
    void SubMnuVer_Click(int index);
    void ButtonOffice1_Click(int index);
    void loadTemplate();
    void connectDocument();

    std::unique_ptr<clsIni> m_settings;
    // Released before the toolbars go, giving them their own painting back.
    std::unique_ptr<cSubclassToolBar> m_skinner1;
    std::unique_ptr<cSubclassToolBar> m_skinner2;
    Attachments* m_attachments = nullptr;
    DocumentPrinter* m_printing = nullptr;
    MessageForm* m_messageForm = nullptr;
    MessageFiles* m_messageFiles = nullptr;
    MessageChanges* m_changes = nullptr;
    DiscardQuestion* m_discardQuestion = nullptr;
    SendQuestions* m_sendQuestions = nullptr;
    Recovery* m_recovery = nullptr;
    HtmlDocument* m_html = nullptr;
    int16_t m_priority = 1;
    QString m_contextElement;

    QWidget* m_inner = nullptr;
    Toolbar* m_toolbar1 = nullptr;
    Toolbar* m_toolbar2 = nullptr;
    QVector<QWidget*> m_panels;
    QVector<ButtonOffice*> m_headerButtons;
    QLineEdit* m_txtPara = nullptr;
    QLineEdit* m_txtCC = nullptr;
    QLineEdit* m_txtCCO = nullptr;
    QLineEdit* m_txtAsunto = nullptr;
    QLabel* m_label2 = nullptr;
    QLabel* m_label4 = nullptr;
    ListView* m_listView1 = nullptr;
    CoolComboBox* m_fontName = nullptr;
    CoolComboBox* m_fontSize = nullptr;
    WebBrowser* m_webBrowser1 = nullptr;
    StatusStrip* m_picture1 = nullptr;
    ImageList m_imageList1;
    ImageList m_imageList2;
    ImageList m_imageListSmyles;

    PopupMenu* m_mnuArchivo = nullptr;
    PopupMenu* m_mnuVer = nullptr;
    PopupMenu* m_popUpAdjunto = nullptr;
    PopupMenu* m_popUpEdicion = nullptr;
    PopupMenu* m_mnuFormato = nullptr;
    PopupMenu* m_subMnuFormato = nullptr;
    PopupMenu* m_mnuOpciones = nullptr;
    PopupMenu* m_mnuSkin = nullptr;
    PopupMenu* m_mnuPrioridad = nullptr;
    QVector<QAction*> m_subMnuArchivo;
    QVector<QAction*> m_subMnuVer;
    QVector<QAction*> m_subMnuAdjuntar;
    QVector<QAction*> m_subMnuBrowser;
    QVector<QAction*> m_subMnuFondo;
    QVector<QAction*> m_subMnuOpciones;
    QVector<QAction*> m_subMnuSkin;
    QVector<QAction*> m_subMnuPrioridad;
    ctxHookMenu* m_ctxHookMenu1 = nullptr;
};

} // namespace velmora
