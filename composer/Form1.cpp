#include "composer/Form1.h"

#include "composer/Attachments.h"
#include "composer/BackColor.h"
#include "composer/BackgroundMenu.h"
#include "composer/DiscardQuestion.h"
#include "composer/EditMenu.h"
#include "composer/Emoticons.h"
#include "composer/FileMenuActions.h"
#include "composer/FontBoxes.h"
#include "composer/FormatToolbar.h"
#include "composer/KeyboardNavigation.h"
#include "composer/MainToolbarActions.h"
#include "composer/MessageChanges.h"
#include "composer/MessageForm.h"
#include "composer/PriorityMenu.h"
#include "composer/Recovery.h"
#include "composer/Skins.h"
#include "composer/SendQuestions.h"
#include "composer/Spelling.h"
#include "composer/AddressCompletion.h"
#include "composer/MessageFiles.h"
#include "composer/StatusStrip.h"
#include "composer/ToolbarState.h"
#include "menus/MenuDesign.h"
#include "menus/ctxHookMenu.h"
#include "platform/controls/ListView.h"
#include "platform/controls/PropertyBag.h"
#include "platform/controls/Toolbar.h"
#include "platform/core/ProgramFolder.h"
#include "platform/core/Resources.h"
#include "platform/core/Twips.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/editing/DocumentPrinter.h"
#include "platform/editing/HtmlDocument.h"
#include "platform/editing/ResourceSchemeHandler.h"
#include "platform/editing/WebBrowser.h"
#include "platform/win/WindowHandles.h"
#include "popups/ButtonOffice.h"
#include "popups/CoolComboBox.h"
#include "settings/clsIni.h"
#include "toolbar_skin/cSubclassToolBar.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>

namespace velmora {

namespace {

// The window's design, in twips.
constexpr double kFormWidth = 12615;
constexpr double kFormHeight = 10035;
constexpr double kToolbar2Height = 660;
constexpr double kRowHeight = 495;
constexpr double kAttachmentsHeight = 1215;
constexpr double kToolbar1Height = 420;
constexpr double kStatusStripHeight = 330;
constexpr double kFieldLeft = 1080;
constexpr double kFieldTop = 120;
constexpr double kFieldHeight = 380;
constexpr double kListHeight = 975;
constexpr double kFieldMargin = 1200;      // the fields end this far from the right edge
constexpr double kSurfaceOverlap = 30;     // hides the surface's own three-dimensional border

constexpr ColorValue kDesignBackColor = 0xF8E4D8;

// Below this the format toolbar's font boxes, or the body under every header row shown, would
// be cut away.
constexpr double kMinimumInnerWidth = 9855;
constexpr double kMinimumBodyHeight = 1500;

// A twips rectangle on the pixel grid; sizes never go below zero, however small the window.
void placeTwips(QWidget* widget, double left, double top, double width, double height)
{
    widget->setGeometry(twipsToPixels(left), twipsToPixels(top), twipsToPixels(std::max(0.0, width)),
                        twipsToPixels(std::max(0.0, height)));
}

} // namespace

Form1::Form1(QWidget* parent)
    : QMainWindow(parent)
    , m_imageList1(QSize(16, 16))
{
    // The window exists before its parts: what they watch of it reaches them before the
    // window's procedures (the menu control's among them) turn its events into messages.
    hwndOf(this);
    setWindowTitle(QStringLiteral("Velmora"));
    setBackColor(this, kDesignBackColor);
    // The design's small dialog font: the row labels fit in front of their fields.
    QFont small = font();
    small.setPointSizeF(8);
    setFont(small);
    buildControls();
    buildMenus();
    // The attachments list's handling, then the one reader and writer of the whole message.
    m_attachments = new Attachments(*this);
    m_messageForm = new MessageForm(*this, *m_attachments);
    // Nothing typed is lost by a slip or a crash.
    m_changes = new MessageChanges(*m_messageForm);
    m_discardQuestion = new DiscardQuestion(*this, *m_changes);
    m_recovery = new Recovery(*m_messageForm, *m_changes, *this);
    connect(m_discardQuestion, &DiscardQuestion::discarded, m_recovery, &Recovery::discard);
    // Pictures pasted into the message are kept with it, and a failed save is told in the strip.
    m_webBrowser1->setPastedPictureFolder(m_recovery->picturesFolder());
    connect(m_recovery, &Recovery::picturesFolderChanged, m_webBrowser1, &WebBrowser::setPastedPictureFolder);
    connect(m_recovery, &Recovery::failureChanged, m_picture1, &StatusStrip::setText);
    connect(this, &Form1::messageSent, this, [this] {
        m_changes->markSent();
        m_recovery->remove();
    });
    // The commands that are not editing: main toolbar, file menu, priority.
    m_printing = new DocumentPrinter(m_webBrowser1, this);
    m_sendQuestions = new SendQuestions(*this);
    new MainToolbarActions(*this, *m_attachments, *m_printing);
    new FileMenuActions(*this, *m_printing);
    m_messageFiles = new MessageFiles(*this);
    new AddressCompletion(*this);
    new PriorityMenu(*this);
    // The editing commands: format toolbar and its mirror of the document, edit menu, background.
    new FormatToolbar(*this);
    new FontBoxes(*this);
    new ToolbarState(*this);
    // Before the edit menu: its spelling items are in place when the menu pops up.
    new Spelling(*this);
    new EditMenu(*this);
    new BackgroundMenu(*this);
    new KeyboardNavigation(*this);
    buildMenuControl();
    resize(twipsToPixels(kFormWidth), twipsToPixels(kFormHeight));
}

Form1::~Form1() = default;

StatusStrip* Form1::Picture1() const
{
    return m_picture1;
}

void Form1::buildControls()
{
    m_inner = new QWidget(this);
    setBackColor(m_inner, kDesignBackColor);
    setCentralWidget(m_inner);
    m_inner->installEventFilter(this);
    m_inner->setMinimumSize(twipsToPixels(kMinimumInnerWidth),
                            twipsToPixels(kToolbar2Height + 4 * kRowHeight + kAttachmentsHeight + kToolbar1Height
                                          + kMinimumBodyHeight + kStatusStripHeight));

    // First, so that it lies beneath its neighbours where it overlaps them.
    m_webBrowser1 = new WebBrowser(m_inner);
    loadTemplate();

    m_toolbar2 = new Toolbar(m_inner);
    for (int i = 0; i < 5; ++i) {
        auto* panel = new QWidget(m_inner);
        setBackColor(panel, kDesignBackColor);
        m_panels.append(panel);
    }
    m_toolbar1 = new Toolbar(m_inner);
    m_picture1 = new StatusStrip(m_inner);

    QLineEdit** fields[] = {&m_txtPara, &m_txtCC, &m_txtCCO, &m_txtAsunto};
    for (int i = 0; i < 4; ++i) {
        *fields[i] = new QLineEdit(m_panels[i]);
        placeTwips(*fields[i], kFieldLeft, kFieldTop, 10575, kFieldHeight);
    }
    for (int i = 0; i < 3; ++i) {
        // Labels of their rows that still answer a click, though stored as not enabled; their
        // captions and look are their stored properties.
        auto* button = new ButtonOffice(m_panels[i]);
        PropertyBag stored;
        stored.setContents(propertyStoreResource(QStringLiteral("ButtonOffice1(%1)").arg(i)));
        button->ReadProperties(stored);
        placeTwips(button, 120, 120, 855, 375);
        connect(button, &ButtonOffice::Click, this, [this, i] { ButtonOffice1_Click(i); });
        m_headerButtons.append(button);
    }
    m_panels[2]->hide();

    m_label2 = new QLabel(QStringLiteral("Asunto:"), m_panels[3]);
    m_label2->move(twipsToPixels(240), twipsToPixels(240));
    m_label2->adjustSize();
    m_label4 = new QLabel(QStringLiteral("Adjuntos:"), m_panels[4]);
    m_label4->move(twipsToPixels(240), twipsToPixels(120));
    m_label4->adjustSize();
    m_listView1 = new ListView(m_panels[4]);
    placeTwips(m_listView1, kFieldLeft, kFieldTop, 10575, kListHeight);

    buildToolbars();
}

void Form1::buildToolbars()
{
    const struct {
        const char* key;
        const char* toolTip;
    } format[] = {
        {"k1", "Negrita"}, {"k2", "Cursiva"}, {"k3", "Subrayado"}, {nullptr, nullptr},
        {"k4", "Color de Fuente"}, {"k5", "Color de Fondo"}, {"k6", "Insertar Imágen"},
        {"k7", "Insertar Hipervínculo"}, {"k8", "Insertar Línea"}, {"k9", "Insertar Tabla"}, {nullptr, nullptr},
        {"k10", "Alinear a la Izquierda"}, {"k11", "Centrar"}, {"k12", "Insertar a la Derecha"},
        {"k13", "Justificar"}, {nullptr, nullptr}, {"k14", "Aumentar Sangría"}, {"k15", "Disminuir Sangría"},
        {"k16", "Numeración"}, {"k17", "Viñetas"}, {nullptr, nullptr}, {"k18", "Iconos Gestuales"}, {nullptr, nullptr},
    };
    for (const auto& b : format) {
        if (b.key)
            m_toolbar1->addButton(QString::fromUtf8(b.key), QString(), QString::fromUtf8(b.toolTip));
        else
            m_toolbar1->addSeparator();
    }

    // The font boxes stand on the toolbar after its last separator.
    m_fontName = new CoolComboBox(m_toolbar1);
    m_fontName->setToolTip(QStringLiteral("Fuente"));
    m_fontSize = new CoolComboBox(m_toolbar1);
    m_fontSize->setToolTip(QStringLiteral("Tamaño de Fuente"));
    placeTwips(m_fontName, 6840, 60, 2175, 255);
    placeTwips(m_fontSize, 9120, 60, 615, 255);

    // Captions padded with blanks so that the buttons come out alike in width.
    const struct {
        const char* caption;
        const char* key;
    } main[] = {
        {"Enviar       ", "k119"}, {"Adjuntar     ", "k120"}, {"Imprimir    ", "k121"}, {nullptr, nullptr},
        {"Configurar", "k122"}, {"Prioridad ", "k123"},
    };
    for (const auto& b : main) {
        if (b.key)
            m_toolbar2->addButton(QString::fromUtf8(b.key), QString::fromUtf8(b.caption), QString());
        else
            m_toolbar2->addSeparator();
    }
}

void Form1::buildMenus()
{
    // The menus are the form's design, which the menu icons editor reads as well.
    const MenuDesign design = MenuDesign::build(this, formMenusResource(QStringLiteral("Form1")));
    m_mnuArchivo = design.menu(QStringLiteral("MnuArchivo"));
    m_mnuVer = design.menu(QStringLiteral("MnuVer"));
    m_popUpAdjunto = design.menu(QStringLiteral("PopUpAdjunto"));
    m_popUpEdicion = design.menu(QStringLiteral("PopUpEdicion"));
    m_mnuFormato = design.menu(QStringLiteral("MnuFormato"));
    m_subMnuFormato = design.menu(QStringLiteral("SubMnuFormato"));
    m_mnuOpciones = design.menu(QStringLiteral("MnuOpciones"));
    m_mnuSkin = design.menu(QStringLiteral("SubMnuOpciones"));
    m_mnuPrioridad = design.menu(QStringLiteral("MnuPrioridad"));
    m_subMnuArchivo = design.array(QStringLiteral("SubMnuArchivo"));
    m_subMnuVer = design.array(QStringLiteral("SubMnuVer"));
    m_subMnuAdjuntar = design.array(QStringLiteral("SubMnuAdjuntar"));
    m_subMnuBrowser = design.array(QStringLiteral("SubMnuBrowser"));
    m_subMnuFondo = design.array(QStringLiteral("SubMnuFondo"));
    m_subMnuOpciones = design.array(QStringLiteral("SubMnuOpciones"));
    m_subMnuSkin = design.array(QStringLiteral("SubMnuSkin"));
    m_subMnuPrioridad = design.array(QStringLiteral("SubMnuPrioridad"));

    for (int i = 0; i < m_subMnuVer.size(); ++i)
        connect(m_subMnuVer[i], &QAction::triggered, this, [this, i] { SubMnuVer_Click(i); });
    m_picture1->followSkinItem(m_subMnuSkin[0]);
    for (int i = 0; i < m_subMnuSkin.size(); ++i)
        connect(m_subMnuSkin[i], &QAction::triggered, this, [this, i] { applySkin(i); });
}

void Form1::buildMenuControl()
{
    // Its design values and icons come from its stored properties; reading them attaches it.
    m_ctxHookMenu1 = new ctxHookMenu(this);
    PropertyBag stored;
    stored.setContents(propertyStoreResource(QStringLiteral("ctxHookMenu1")));
    m_ctxHookMenu1->ReadProperties(stored);
}

void Form1::Form_Load()
{
    m_settings = std::make_unique<clsIni>();
    m_skinner1 = std::make_unique<cSubclassToolBar>();
    m_skinner2 = std::make_unique<cSubclassToolBar>();

    for (int n = 101; n <= 118; ++n)
        m_imageList1.add(QStringLiteral("k%1").arg(n - 100), iconResource(n));
    m_toolbar1->setImageList(&m_imageList1);
    for (int i = 1; i <= m_toolbar1->buttonCount(); ++i) {
        const QString key = m_toolbar1->button(i).key;
        if (!key.isEmpty())
            m_toolbar1->setButtonImage(i, key);
    }

    for (int n = 119; n <= 123; ++n)
        m_imageList2.add(QStringLiteral("k%1").arg(n), iconResource(n));
    m_toolbar2->setImageList(&m_imageList2);
    for (int i = 1; i <= 6; ++i) {
        const QString key = m_toolbar2->button(i).key;
        if (!key.isEmpty())
            m_toolbar2->setButtonImage(i, key);
    }

    loadEmoticons(m_imageListSmyles, programFolder() + QStringLiteral("/Smyles/"));

    // The format toolbar keeps its captions below the pictures, the main toolbar has them right.
    m_skinner1->SubClassToolBar(hwndOf(m_toolbar1), false);
    m_skinner2->SubClassToolBar(hwndOf(m_toolbar2), true);
    applySkin(0);

    m_webBrowser1->setRegisterAsDropTarget(false);
    while (m_webBrowser1->ReadyState() != WebBrowser::ReadyStateComplete)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    m_webBrowser1->Document()->setDesignMode(QStringLiteral("On"));
    m_html = m_webBrowser1->Document();
    connectDocument();

    m_fontName->setText(QStringLiteral("Times New Roman"));
    m_fontSize->setText(QStringLiteral("3"));
    m_priority = 1;
    m_changes->markUnchanged();
    // A new message is begun by its recipients.
    m_txtPara->setFocus(Qt::OtherFocusReason);
}

void Form1::loadTemplate()
{
    // The engine loads the template in its own processes while the rest of the window is
    // built and Load's first steps run; Load then waits for it. Started any later, start-up
    // would wait for the two one after the other.
    if (htmlResource(QStringLiteral("HTML_0")).isEmpty())
        m_webBrowser1->Navigate(QUrl::fromLocalFile(programFolder() + QStringLiteral("/Nueva.htm")));
    else
        m_webBrowser1->Navigate(ResourceSchemeHandler::resourceUrl(QStringLiteral("HTML_0")));
}

void Form1::connectDocument()
{
    connect(m_webBrowser1, &WebBrowser::contextMenuRequested, this,
            [this](const QString& tagName, const QPoint& pos, const QString& word, const QStringList& suggestions) {
                m_contextElement = tagName;
                Q_EMIT documentContextMenu(tagName, m_webBrowser1->mapToGlobal(pos), word, suggestions);
            });
    connect(m_html, &HtmlDocument::onkeydown, this, [this](int keyCode) { Q_EMIT documentKeyDown(keyCode); });
    connect(m_html, &HtmlDocument::onclick, this, [this] { Q_EMIT documentClick(); });
}

void Form1::applySkin(int index)
{
    velmora::applySkin(*this, index);
}

void Form1::alignControls()
{
    // The header controls stack from the top edge, the status strip sits on the bottom edge.
    const double width = pixelsToTwips(m_inner->width());
    const double height = pixelsToTwips(m_inner->height());
    const std::pair<QWidget*, double> stack[] = {
        {m_toolbar2, kToolbar2Height}, {m_panels[0], kRowHeight}, {m_panels[1], kRowHeight},
        {m_panels[2], kRowHeight}, {m_panels[3], kRowHeight}, {m_panels[4], kAttachmentsHeight},
        {m_toolbar1, kToolbar1Height},
    };
    double top = 0;
    for (const auto& [widget, rowHeight] : stack) {
        if (widget->isHidden())
            continue;
        placeTwips(widget, 0, top, width, rowHeight);
        top += rowHeight;
    }
    placeTwips(m_picture1, 0, height - kStatusStripHeight, width, kStatusStripHeight);
}

double Form1::toolbar1Bottom() const
{
    return pixelsToTwips(m_toolbar1->y() + m_toolbar1->height());
}

void Form1::Form_Resize()
{
    if (isMinimized())
        return;
    alignControls();
    const double w = pixelsToTwips(m_inner->width());
    const double h = pixelsToTwips(m_inner->height());
    const double t = toolbar1Bottom();
    const double s = pixelsToTwips(m_picture1->height());
    placeTwips(m_webBrowser1, -kSurfaceOverlap, t - kSurfaceOverlap, w + 2 * kSurfaceOverlap,
               h - t - s + 2 * kSurfaceOverlap);
    for (QLineEdit* field : {m_txtPara, m_txtCC, m_txtCCO, m_txtAsunto})
        placeTwips(field, kFieldLeft, kFieldTop, w - kFieldMargin, kFieldHeight);
    placeTwips(m_listView1, kFieldLeft, kFieldTop, w - kFieldMargin, kListHeight);
}

void Form1::SubMnuVer_Click(int index)
{
    Q_UNUSED(index); // the menu has already inverted the item's check mark
    m_panels[1]->setVisible(m_subMnuVer[0]->isChecked());
    m_panels[2]->setVisible(m_subMnuVer[1]->isChecked());
    alignControls();
    // Flush with its neighbours this time; the overlap comes back at the next resize.
    const double w = pixelsToTwips(m_inner->width());
    const double h = pixelsToTwips(m_inner->height());
    const double t = toolbar1Bottom();
    const double s = pixelsToTwips(m_picture1->height());
    placeTwips(m_webBrowser1, 0, t, w, h - t - s);
}

void Form1::ButtonOffice1_Click(int index)
{
    Q_UNUSED(index);
    messageBox(this, QStringLiteral("No implementado"), kMbOk);
}

bool Form1::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_inner && event->type() == QEvent::Resize)
        Form_Resize();
    return QMainWindow::eventFilter(watched, event);
}

void Form1::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    // Restoring a minimised window lays it out again.
    if (event->type() == QEvent::WindowStateChange && !isMinimized())
        Form_Resize();
}

} // namespace velmora
