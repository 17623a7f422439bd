/*
 * Lists a menu control's items and edits the icon entry of the chosen one in a working copy of the
 * table. Picking a row first saves the entry being edited, then loads the new one; edits in the
 * boxes raise a flag that decides whether this save touches the table. m_current ties the boxes to
 * an entry by position, and m_loading mutes the widgets' signals while code fills them. Edits are
 * kept only while SelectionChanged has set a control, and ApplyChanges hands the table over and
 * drops that control.
 */
#include "menus/pagBitmaps.h"

#include "drawing/cMemDC.h"
#include "platform/controls/PictureObject.h"
#include "platform/core/Rounding.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/gdi/Objects.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTextOption>
#include <QToolButton>
#include <algorithm>

namespace velmora {

namespace {

constexpr ColorValue kNewEntryMask = 0xFF00FF;
constexpr int kFirstTabStop = 10;    // dialog units
constexpr int kSecondTabStop = 120;

// The caption a menu control shows; a separator's is "-".
QString captionOf(const QAction* control)
{
    return control->isSeparator() ? QStringLiteral("-") : control->text();
}

// Draws the list's lines with their two tab stops, which the plain item painting lacks.
class TabStopDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // The style draws the row with its text removed, which keeps the background and selection
    // native; the text is then drawn over it with tab stops. A line is an optional star, a tab,
    // the caption, a tab and the key.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem item = option;
        initStyleOption(&item, index);
        const QString text = item.text;
        item.text.clear();
        const QWidget* view = option.widget;
        view->style()->drawControl(QStyle::CE_ItemViewItem, &item, painter, view);
        // Dialog units: a quarter of the font's average character width.
        const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
        const double baseUnit = item.fontMetrics.horizontalAdvance(letters) / 52.0;
        QTextOption layout(Qt::AlignLeft | Qt::AlignVCenter);
        layout.setWrapMode(QTextOption::NoWrap);
        // With an average character width of 6 pixels the stops fall at 6 * 10 / 4 = 15 and 6 *
        // 120 / 4 = 180 pixels.
        layout.setTabArray({baseUnit * kFirstTabStop / 4, baseUnit * kSecondTabStop / 4});
        painter->save();
        painter->setPen(item.palette.color(option.state & QStyle::State_Selected ? QPalette::HighlightedText
                                                                                 : QPalette::Text));
        painter->drawText(QRectF(item.rect.adjusted(2, 0, 0, 0)), text, layout);
        painter->restore();
    }
};

// Small drawn pictures for the picture buttons.
QIcon signIcon(bool plus)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    const QColor ink = plus ? QColor(0, 128, 0) : QColor(192, 0, 0);
    painter.fillRect(3, 7, 10, 2, ink);
    if (plus)
        painter.fillRect(7, 3, 2, 10, ink);
    return QIcon(pixmap);
}

// Paints the picture onto a memory surface and converts the bitmap taken from that surface. When
// the surface yields no image the result is a null QImage, which showPicture displays as nothing.
QImage imageOf(const PictureObject& picture)
{
    cMemDC surface;
    surface.PaintPicture(&picture);
    const std::shared_ptr<PictureObject> copy = surface.Image();
    return copy ? gdi::imageFromBitmap(gdi::HBITMAP(copy->handle())) : QImage();
}

// The leading number of a text, as the page reads its size box; nothing when there is none.
std::optional<double> leadingNumber(const QString& text)
{
    const QString trimmed = text.trimmed();
    qsizetype end = 0;
    // "16 px" gives 16. An empty text and "-4" stop at once, and "1.2.3" is collected whole but
    // fails to convert, so all three give nothing.
    while (end < trimmed.size() && (trimmed[end].isDigit() || trimmed[end] == QLatin1Char('.')))
        ++end;
    bool ok = false;
    const double number = trimmed.left(end).toDouble(&ok);
    return ok ? std::optional<double>(number) : std::nullopt;
}

// Where an image goes on one axis of its box once dropped: centred when smaller than the box,
// else kept covering it.
int droppedAt(int position, int size, int box)
{
    // A 32 pixel image in a 64 pixel box goes to 16 whatever the drop position was.
    if (size < box)
        return (box - size) / 2;
    // A 100 pixel image in a 64 pixel box may lie from -36 to 0, so a drop at 10 becomes 0 and one
    // at -50 becomes -36. The test above also keeps the lower bound from exceeding the upper one.
    return std::clamp(position, box - size, 0);
}

} // namespace

pagBitmaps::pagBitmaps(QWidget* parent)
    : QWidget(parent)
{
    setWindowTitle(QStringLiteral("Menu Icons"));
    // Has to run first: the lines below use the widgets it creates.
    buildControls();
    m_cobMaskColor->addItems({QStringLiteral("#FF00FF - Magenta"), QStringLiteral("#C0C0C0 - Grey")});
    m_cobSize->addItems({QStringLiteral("16"), QStringLiteral("20"), QStringLiteral("24"), QStringLiteral("28"),
                         QStringLiteral("32")});
    m_lstMenus->setItemDelegate(new TabStopDelegate(m_lstMenus));
    // Stays hidden until lstMenus_Click finds a row that has an icon entry.
    m_fraControls->hide();
}

pagBitmaps::~pagBitmaps() = default;

void pagBitmaps::buildControls()
{
    setFixedSize(616, 318);
    auto* labMenu = new QLabel(QStringLiteral("Menu items:"), this);
    labMenu->setGeometry(8, 8, 220, 16);
    m_lstMenus = new QListWidget(this);
    m_lstMenus->setGeometry(8, 26, 384, 250);
    m_lstMenus->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_labNum = new QLabel(this);
    m_labNum->setGeometry(8, 284, 170, 24);
    m_cmdAdd = new QToolButton(this);
    m_cmdAdd->setIcon(signIcon(true));
    m_cmdAdd->setToolTip(QStringLiteral("Add"));
    m_cmdAdd->setGeometry(264, 284, 26, 24);
    m_cmdRemove = new QToolButton(this);
    m_cmdRemove->setIcon(signIcon(false));
    m_cmdRemove->setToolTip(QStringLiteral("Remove"));
    m_cmdRemove->setGeometry(294, 284, 26, 24);
    m_cmdClear = new QPushButton(QStringLiteral("Clear"), this);
    m_cmdClear->setGeometry(324, 284, 68, 24);

    m_fraControls = new QGroupBox(QStringLiteral("Menu Icon"), this);
    m_fraControls->setGeometry(402, 8, 206, 178);
    (new QLabel(QStringLiteral("Menu Item:"), m_fraControls))->setGeometry(8, 20, 90, 16);
    m_cobMenus = new QComboBox(m_fraControls);
    m_cobMenus->setEditable(true);
    m_cobMenus->setGeometry(8, 38, 190, 24);
    (new QLabel(QStringLiteral("Bitmap:"), m_fraControls))->setGeometry(8, 68, 90, 16);
    m_picBmp = new QFrame(m_fraControls);
    m_picBmp->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    m_picBmp->setGeometry(8, 86, 64, 64);
    m_picBmp->setBackgroundRole(QPalette::Base);
    m_picBmp->setAutoFillBackground(true);
    // A child of the frame, so its position is relative to the frame and larger pictures are
    // clipped to it.
    m_imgBmp = new QLabel(m_picBmp);
    m_imgBmp->setCursor(Qt::SizeAllCursor);
    // The label's mouse events come to the page's eventFilter, which does the dragging.
    m_imgBmp->installEventFilter(this);
    m_cmdOpen = new QToolButton(m_fraControls);
    m_cmdOpen->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
    m_cmdOpen->setToolTip(QStringLiteral("Open"));
    m_cmdOpen->setGeometry(76, 86, 26, 24);
    (new QLabel(QStringLiteral("Mask Color:"), m_fraControls))->setGeometry(108, 68, 90, 16);
    m_cobMaskColor = new QComboBox(m_fraControls);
    m_cobMaskColor->setEditable(true);
    m_cobMaskColor->setGeometry(108, 86, 90, 24);

    auto* fraCommon = new QGroupBox(QStringLiteral("Common"), this);
    fraCommon->setGeometry(402, 192, 206, 116);
    m_chkDisabled = new QCheckBox(QStringLiteral("Select disabled menu items"), fraCommon);
    m_chkDisabled->setGeometry(8, 20, 194, 22);
    m_chkSystemFont = new QCheckBox(QStringLiteral("Use system font"), fraCommon);
    m_chkSystemFont->setGeometry(8, 44, 194, 22);
    (new QLabel(QStringLiteral("Bitmap size:"), fraCommon))->setGeometry(8, 76, 80, 20);
    m_cobSize = new QComboBox(fraCommon);
    m_cobSize->setEditable(true);
    m_cobSize->setGeometry(92, 74, 64, 24);
    (new QLabel(QStringLiteral("px"), fraCommon))->setGeometry(162, 76, 30, 20);

    // Also fires when pvRefresh clears the list or restores the row; m_loading makes
    // lstMenus_Click ignore those calls.
    connect(m_lstMenus, &QListWidget::currentRowChanged, this, [this] { lstMenus_Click(); });
    connect(m_cmdAdd, &QToolButton::clicked, this, [this] { cmdAdd_Click(); });
    connect(m_cmdRemove, &QToolButton::clicked, this, [this] { cmdRemove_Click(); });
    connect(m_cmdClear, &QPushButton::clicked, this, [this] { cmdClear_Click(); });
    connect(m_cmdOpen, &QToolButton::clicked, this, [this] { cmdOpen_Click(); });
    for (QCheckBox* box : {m_chkDisabled, m_chkSystemFont})
        connect(box, &QCheckBox::toggled, this, [this] { markModified(); });
    // Emitted for typing, for choosing an item and for setEditText alike, hence the m_loading test
    // in markModified.
    for (QComboBox* box : {m_cobMenus, m_cobMaskColor, m_cobSize})
        connect(box, &QComboBox::editTextChanged, this, [this] { markModified(); });
}

QString pagBitmaps::maskColorText(ColorValue mask)
{
    // 0xFF00FF becomes "#FF00FF", while 0x0000FF becomes just "#FF".
    return QLatin1Char('#') + QString::number(mask, 16).toUpper();
}

ColorValue pagBitmaps::maskColorOf(const QString& text)
{
    // Drops the first character without checking it. "#FF00FF - Magenta" leaves "FF00FF -
    // Magenta", whose digits end at the space, giving 0xFF00FF.
    const QString digits = text.mid(1);
    qsizetype end = 0;
    const auto hexDigit = [](QChar c) {
        return c.isDigit() || (c.toLower() >= QLatin1Char('a') && c.toLower() <= QLatin1Char('f'));
    };
    // Eight digits fill a colour value; more could not be one.
    while (end < digits.size() && end < 8 && hexDigit(digits[end]))
        ++end;
    // With no digits the conversion fails and returns 0, which is black.
    return static_cast<ColorValue>(digits.left(end).toUInt(nullptr, 16));
}

// Sets the flag for the entry being edited. The accumulated flag only ever rises here, so
// Modified(false) after a save still reports a change; SelectionChanged resets it for a newly
// chosen control.
void pagBitmaps::Modified(bool value)
{
    m_modified = value;
    m_accumulated = value || m_accumulated;
    reportChanged(m_accumulated);
}

void pagBitmaps::markModified()
{
    if (!m_loading)
        Modified(true);
}

void pagBitmaps::reportChanged(bool changed)
{
    // Stored before the signal goes out, so a slot that asks Changed() gets the new state. The
    // signal is sent even when the state is the same as before.
    m_changed = changed;
    Q_EMIT changedReported(changed);
}

void pagBitmaps::SelectionChanged(ctxHookMenu* control)
{
    // After ApplyChanges m_control is null, so choosing the same control again passes this test
    // and loads its table afresh.
    if (control && control == m_control) {
        reportChanged(m_accumulated);
        return;
    }
    m_accumulated = false;
    // Nothing of the newly chosen control has been changed yet.
    reportChanged(false);
    // The old position means nothing in the new table; 0 keeps the save in lstMenus_Click from
    // writing the old boxes into it.
    m_current = 0;
    m_control = control;
    m_bitmaps = control ? control->GetBitmaps() : IconTable();
    // Must precede lstMenus_Click, whose save writes the common settings to the control: by then
    // the boxes have to show the new control's values, not the previous one's.
    pvRefresh();
    lstMenus_Click();
}

void pagBitmaps::ApplyChanges()
{
    // Needs m_control still set, as it returns at once without one; it also brings the last edits
    // into the table before that is handed over.
    pvSaveCurrent();
    if (m_control)
        m_control->SetBitmaps(m_bitmaps);
    m_control = nullptr;
    reportChanged(false);
}

QString pagBitmaps::lineKey(int row) const
{
    // "*\tOpen\tmnuOpen" gives "mnuOpen". pvRefresh replaces tabs in captions, so they cannot
    // shift the columns. A row outside the list gives an empty key.
    const QListWidgetItem* line = m_lstMenus->item(row);
    return line ? line->text().section(QLatin1Char('\t'), -1) : QString();
}

bool pagBitmaps::lineHasIcon(int row) const
{
    const QListWidgetItem* line = m_lstMenus->item(row);
    return line && line->text().startsWith(QLatin1Char('*'));
}

// Rebuilds the list and the key box from the control and the working table, keeping the chosen
// row, the scroll position and the typed key.
void pagBitmaps::pvRefresh()
{
    m_loading = true;
    // Row and scroll position are read now because clear() loses both; either is -1 when there is
    // no such line.
    const int selected = m_lstMenus->currentRow();
    const int top = m_lstMenus->indexAt(QPoint(1, 1)).row();
    m_lstMenus->setUpdatesEnabled(false);
    m_lstMenus->clear();
    const QVector<QAction*> controls = m_control ? m_control->GetMenuControls() : QVector<QAction*>();
    for (const QAction* control : controls) {
        const QString key = ctxHookMenu::pvGetMenuKey(control);
        // A tab in a caption would break the columns.
        QString line = QLatin1Char('\t') + captionOf(control).replace(QLatin1Char('\t'), QStringLiteral("\\t"))
                       + QLatin1Char('\t') + key;
        // Stays 0 for an item without an icon; otherwise it is the index plus one, so the third
        // table entry is stored as 3. lstMenus_Click reads it back as m_current.
        int position = 0;
        for (qsizetype i = 0; i < m_bitmaps.size(); ++i) {
            if (m_bitmaps[i].key == QLatin1Char('#') + key) {
                line.prepend(QLatin1Char('*'));
                position = static_cast<int>(i + 1);
            }
        }
        auto* item = new QListWidgetItem(line, m_lstMenus);
        item->setData(Qt::UserRole, position);
    }
    m_lstMenus->setUpdatesEnabled(true);
    // When the list got shorter the last line is taken: row 7 of a list that now has 5 lines
    // becomes row 4.
    if (selected >= 0 && m_lstMenus->count() > 0)
        m_lstMenus->setCurrentRow(std::min(selected, m_lstMenus->count() - 1));
    if (top >= 0 && top < m_lstMenus->count())
        m_lstMenus->scrollToItem(m_lstMenus->item(top), QAbstractItemView::PositionAtTop);

    // Clearing and refilling an editable box changes its text, so the text is put aside and
    // restored below.
    const QString editText = m_cobMenus->currentText();
    m_cobMenus->clear();
    for (const QAction* control : controls) {
        const QString caption = captionOf(control);
        // Separators, whose caption is "-", are not offered as keys.
        if (!caption.startsWith(QLatin1Char('-')))
            m_cobMenus->addItem(ctxHookMenu::pvGetMenuKey(control) + QStringLiteral(" (") + caption + QLatin1Char(')'));
    }
    m_cobMenus->setEditText(editText);
    if (m_control) {
        // Setting these emits the change signals, which is why m_loading is lowered only
        // afterwards.
        m_chkDisabled->setChecked(m_control->SelectDisabled());
        m_chkSystemFont->setChecked(m_control->UseSystemFont());
        m_cobSize->setEditText(QString::number(m_control->BitmapSize()));
    }
    m_loading = false;
    // Counts table entries, including those whose key matches no item in the list.
    m_labNum->setText(QString::number(m_bitmaps.size()) + QStringLiteral(" icon(s)"));
}

// Writes the edited boxes back to the working table and the common settings straight to the
// control. The table itself reaches the control only in ApplyChanges.
void pagBitmaps::pvSaveCurrent()
{
    if (!m_control)
        return;
    // Without an edit, or with no entry chosen, the table is left alone; m_current is tested
    // against the size because the table may have shrunk.
    if (m_modified && m_current > 0 && m_current <= m_bitmaps.size()) {
        // Taken out and put back at the same index, so the positions stored in the list lines stay
        // right: entry 2 of 5 leaves index 1 and returns to index 1.
        IconEntry entry = m_bitmaps.takeAt(m_current - 1);
        entry.picture = m_picture;
        entry.maskColor = maskColorOf(m_cobMaskColor->currentText());
        // The box offers the key followed by the caption in parentheses; the part before the first
        // space is the key, so "mnuOpen (Open)" gives "#mnuOpen".
        entry.key = QLatin1Char('#') + m_cobMenus->currentText().section(QLatin1Char(' '), 0, 0);
        m_bitmaps.insert(std::min<qsizetype>(m_current - 1, m_bitmaps.size()), entry);
    }
    m_control->SelectDisabled(m_chkDisabled->isChecked());
    m_control->UseSystemFont(m_chkSystemFont->isChecked());
    // A size box without a number leaves the size as it is rather than making icons vanish.
    if (const auto size = leadingNumber(m_cobSize->currentText()))
        m_control->BitmapSize(roundHalfEven(*size));
    if (m_modified) {
        // Comes after the settings were stored, since it loads the boxes from the control again
        // and would otherwise undo the edits.
        pvRefresh();
        Modified(false);
    }
}

void pagBitmaps::lstMenus_Click()
{
    if (m_loading)
        return;
    // Runs while m_current still names the previous entry, the one the boxes belong to.
    pvSaveCurrent();
    // Fetched only after the save, which may rebuild the list and delete its items; an item
    // pointer taken earlier would dangle.
    const QListWidgetItem* line = m_lstMenus->currentItem();
    m_current = line ? line->data(Qt::UserRole).toInt() : 0;
    // A row without an icon carries 0, so nothing is being edited and the entry's boxes are
    // hidden.
    if (m_current <= 0 || m_current > m_bitmaps.size()) {
        m_current = 0;
        m_fraControls->hide();
        return;
    }
    // Filling the boxes must not count as an edit, or the next row change would save the entry
    // needlessly.
    m_loading = true;
    m_fraControls->show();
    const IconEntry& entry = m_bitmaps[m_current - 1];
    m_cobMenus->setEditText(entry.key.mid(1));
    showPicture(entry.picture);
    m_cobMaskColor->setEditText(maskColorText(entry.maskColor));
    m_loading = false;
}

void pagBitmaps::cmdAdd_Click()
{
    const int row = m_lstMenus->currentRow();
    // One entry per item: a row that already has an icon is left as it is.
    if (row < 0 || lineHasIcon(row))
        return;
    const QString key = lineKey(row);
    pvSaveCurrent();
    // Starts without a picture; cmdOpen_Click supplies one. The entry goes to the end, so existing
    // positions do not change.
    m_bitmaps.append({nullptr, kNewEntryMask, QLatin1Char('#') + key});
    pvRefresh();
    // pvRefresh restores the row with signals muted, so the new entry has to be loaded into the
    // boxes by hand.
    lstMenus_Click();
    // Set last, because the save inside lstMenus_Click would lower the flag again.
    Modified(true);
}

void pagBitmaps::cmdRemove_Click()
{
    const int row = m_lstMenus->currentRow();
    if (row >= 0 && lineHasIcon(row)) {
        const QString key = QLatin1Char('#') + lineKey(row);
        // Takes out every entry with this key, not just the first.
        m_bitmaps.removeIf([&key](const IconEntry& entry) { return entry.key == key; });
    }
    // Later entries move up, so with the second of three removed, position 2 names the former
    // third. Setting 0 keeps the following save from writing the removed entry's boxes over it.
    m_current = 0;
    pvRefresh();
    lstMenus_Click();
    Modified(true);
    reportChanged(true);
}

void pagBitmaps::cmdClear_Click()
{
    m_bitmaps.clear();
    // No entry is left to save, so lstMenus_Click only hides the boxes.
    m_current = 0;
    pvRefresh();
    lstMenus_Click();
    Modified(true);
}

void pagBitmaps::cmdOpen_Click()
{
    const QStringList files = openFileDialog(
        this,
        {{QStringLiteral("Icons And Graphics (*.ico;*.bmp;*.gif;*.jpg)"), QStringLiteral("*.ico;*.bmp;*.gif;*.jpg")},
         {QStringLiteral("All files (*.*)"), QStringLiteral("*.*")}},
        false);
    if (files.isEmpty())
        return;
    // Read before anything is cleared: a file that is no picture leaves the entry as it was.
    std::shared_ptr<PictureObject> picture = PictureObject::load(files.first());
    if (!picture)
        return;
    cMemDC surface;
    surface.PaintPicture(picture.get());
    // The bottom left pixel is proposed as the mask colour: in a 16 pixel high picture that is
    // column 0, row 15.
    const ColorValue mask = surface.GetPixel(0, surface.Height() - 1);
    showPicture(std::move(picture));
    m_cobMaskColor->setEditText(maskColorText(mask));
    // Needed even though setEditText marks a change: the new picture may have the same mask
    // colour, and then the text does not change.
    markModified();
}

// Keeps the picture for pvSaveCurrent and shows it centred. A null picture is allowed and empties
// the label.
void pagBitmaps::showPicture(std::shared_ptr<PictureObject> picture)
{
    m_picture = std::move(picture);
    const QImage image = m_picture ? imageOf(*m_picture) : QImage();
    m_imgBmp->setPixmap(QPixmap::fromImage(image));
    m_imgBmp->resize(image.size());
    // In the 64 pixel frame a 16 pixel image goes to 24, and a 100 pixel one to -18, so its middle
    // shows.
    m_imgBmp->move((m_picBmp->width() - image.width()) / 2, (m_picBmp->height() - image.height()) / 2);
}

void pagBitmaps::placeImage(QPoint position)
{
    m_imgBmp->move(droppedAt(position.x(), m_imgBmp->width(), m_picBmp->width()),
                   droppedAt(position.y(), m_imgBmp->height(), m_picBmp->height()));
}

bool pagBitmaps::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (watched != m_imgBmp
        || (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease))
        return QWidget::eventFilter(watched, event);
    // Relative to the label, not to the frame.
    const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
    if (type == QEvent::MouseButtonPress) {
        m_dragging = true;
        m_dragFrom = at;
    } else if (m_dragging && type == QEvent::MouseMove) {
        // Keeps the grabbed point under the pointer: grabbed at x 5 and now at x 9, a label at 20
        // moves to 24. The move is unbounded until the button is released.
        m_imgBmp->move(m_imgBmp->pos() + at - m_dragFrom);
    } else if (m_dragging) {
        m_dragging = false;
        // Only the drop applies the limits, so an image smaller than the frame springs back to the
        // centre.
        placeImage(m_imgBmp->pos() + at - m_dragFrom);
    }
    // The label's press, move and release events end here, whether or not a drag is under way.
    return true;
}

} // namespace velmora
