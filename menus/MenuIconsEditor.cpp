#include "menus/MenuIconsEditor.h"

#include "menus/MenuDesign.h"
#include "menus/ctxHookMenu.h"
#include "menus/pagBitmaps.h"
#include "platform/controls/PropertyBag.h"
#include "platform/dialogs/Dialogs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QStringDecoder>
#include <QVBoxLayout>

namespace velmora {

MenuIconsEditor::MenuIconsEditor(const QByteArray& menuDesign, QWidget* parent)
    : QWidget(parent)
    , m_form(std::make_unique<QMainWindow>())
{
    // The form is never shown: it only holds the menus whose controls the page lists.
    MenuDesign::build(m_form.get(), menuDesign);

    m_page = new pagBitmaps(this);
    m_file = new QLabel(this);
    m_file->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_cmdOK = new QPushButton(QStringLiteral("OK"), this);
    m_cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_cmdApply = new QPushButton(QStringLiteral("Apply"), this);
    m_cmdApply->setEnabled(false);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_file, 1);
    buttons->addWidget(m_cmdOK);
    buttons->addWidget(m_cmdCancel);
    buttons->addWidget(m_cmdApply);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_page);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(m_page, &pagBitmaps::changedReported, m_cmdApply, &QPushButton::setEnabled);
    connect(m_cmdApply, &QPushButton::clicked, this, [this] { apply(); });
    connect(m_cmdOK, &QPushButton::clicked, this, [this] {
        if (!m_page->Changed() || apply())
            close();
    });
    connect(m_cmdCancel, &QPushButton::clicked, this, &QWidget::close);
}

MenuIconsEditor::~MenuIconsEditor()
{
    // The page lets go of the control before the control and its form go.
    m_page->SelectionChanged(nullptr);
}

bool MenuIconsEditor::open(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray text = file.readAll();
    // Something that is no property store at all (not UTF-8 text, or text without a property)
    // is not taken for an empty one, which Apply would then write over it.
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString decoded = utf8(text);
    PropertyBag stored;
    stored.setContents(text);
    if (utf8.hasError() || (stored.names().isEmpty() && !decoded.trimmed().isEmpty()))
        return false;
    m_page->SelectionChanged(nullptr);
    delete m_control;
    m_control = new ctxHookMenu(m_form.get());
    m_control->ReadProperties(stored);
    m_path = path;
    m_file->setText(QDir::toNativeSeparators(path));
    setWindowTitle(QStringLiteral("Menu Icons - ") + QFileInfo(path).fileName());
    m_page->SelectionChanged(m_control);
    return true;
}

bool MenuIconsEditor::apply()
{
    if (!m_control)
        return false;
    m_page->ApplyChanges();
    PropertyBag stored;
    m_control->WriteProperties(stored);
    const bool saved = stored.save(m_path);
    if (!saved)
        messageBox(this, QStringLiteral("The file could not be written: ") + QDir::toNativeSeparators(m_path),
                   kMbOk | kMbIconCritical, QStringLiteral("Menu Icons"));
    // Editing goes on with what the control now holds.
    m_page->SelectionChanged(m_control);
    if (!saved)
        m_page->Modified(true);
    return saved;
}

} // namespace velmora
