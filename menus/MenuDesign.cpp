/*
 * Turns the text of a menu design into live Qt menus on a form. The text is first parsed whole
 * into a list of records, because whether a record below the top level becomes a menu or a plain
 * item depends on the depth of the record after it. A second pass walks that list with a stack of
 * open menus, hangs each control under the menu above it and files menus and array elements by
 * name.
 */
#include "menus/MenuDesign.h"

#include "platform/controls/ControlArray.h"
#include "platform/controls/MenuBar.h"
#include "platform/controls/PopupMenu.h"

#include <QMainWindow>
#include <QRegularExpression>
#include <optional>

namespace velmora {

namespace {

struct DesignLine {
    int depth = 0;
    QString name;
    std::optional<int> index;
    QString caption;
    QString flag;
};

// Gives no value for a line that breaks the pattern or has an odd number of leading blanks, and
// the caller drops it. Four blanks, then mnuOpen(2) "Open" checked, give depth 2, index 2, caption
// Open and flag checked.
std::optional<DesignLine> readLine(const QString& text)
{
    static const QRegularExpression pattern(
        QStringLiteral(R"re(^( *)([A-Za-z_][A-Za-z0-9_]*)(?:\((\d+)\))? +"((?:[^"\\]|\\.)*)"(?: +(hidden|checked|unchecked))? *$)re"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch() || match.capturedLength(1) % 2 != 0)
        return std::nullopt;
    DesignLine line;
    line.depth = static_cast<int>(match.capturedLength(1) / 2);
    line.name = match.captured(2);
    // An empty group means that the name had no parentheses; index then stays unset, which is not
    // the same as index 0.
    if (match.capturedLength(3) > 0)
        line.index = match.captured(3).toInt();
    line.caption = match.captured(4).replace(QStringLiteral("\\t"), QStringLiteral("\t"))
                       .replace(QStringLiteral("\\\""), QStringLiteral("\""))
                       .replace(QStringLiteral("\\\\"), QStringLiteral("\\"));
    line.flag = match.captured(5);
    return line;
}

} // namespace

MenuDesign MenuDesign::build(QMainWindow* form, const QByteArray& design)
{
    MenuDesign built;
    QVector<DesignLine> lines;
    for (const QString& text : QString::fromUtf8(design).split(QLatin1Char('\n'))) {
        if (text.trimmed().isEmpty() || text.trimmed().startsWith(QLatin1Char('#')))
            continue;
        if (const auto line = readLine(text))
            lines.append(*line);
    }

    auto* bar = new MenuBar(form);
    form->setMenuBar(bar);
    // The menus open at each depth; a line deeper than one below the last is skipped.
    QVector<PopupMenu*> open;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const DesignLine& line = lines[i];
        if (line.depth > open.size())
            continue;
        // The check above makes this shrink the stack or leave it, never grow it with null menus.
        // A depth 1 record after one at depth 3 leaves just the top menu, so open.last() is the
        // parent.
        open.resize(line.depth);
        // A next record two levels deeper does not count: it is skipped in its own turn.
        const bool holdsItems = i + 1 < lines.size() && lines[i + 1].depth == line.depth + 1;
        QAction* action = nullptr;
        if (holdsItems || line.depth == 0) {
            PopupMenu* menu = nullptr;
            if (line.depth == 0) {
                menu = new PopupMenu(line.caption, form);
                bar->addMenu(menu);
            } else {
                menu = open.last()->addPopupMenu(line.caption);
            }
            action = menu->menuAction();
            action->setVisible(line.flag != QLatin1String("hidden"));
            // A later menu of the same name replaces the earlier one here.
            built.m_menus.insert(line.name, menu);
            open.append(menu);
        } else {
            PopupMenu* holder = open.last();
            action = line.caption == QLatin1String("-") ? holder->addSeparator() : holder->addAction(line.caption);
            if (line.flag == QLatin1String("checked") || line.flag == QLatin1String("unchecked")) {
                action->setCheckable(true);
                action->setChecked(line.flag == QLatin1String("checked"));
            }
        }
        action->setObjectName(line.name);
        if (line.index) {
            setControlIndex(action, *line.index);
            QVector<QAction*>& elements = built.m_arrays[line.name];
            // Elements may come in any order, and an index without a line stays null: indexes 0
            // and 2 give three entries with a null in the middle.
            if (elements.size() <= *line.index)
                elements.resize(*line.index + 1);
            elements[*line.index] = action;
        }
    }
    return built;
}

} // namespace velmora
