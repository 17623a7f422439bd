#include "composer/PriorityMenu.h"

#include "composer/Form1.h"

#include <QAction>

namespace velmora {

PriorityMenu::PriorityMenu(Form1& form)
    : QObject(&form)
    , m_form(form)
{
    for (int index = 0; index < 3; ++index)
        connect(m_form.SubMnuPrioridad(index), &QAction::triggered, this, [this, index] { SubMnuPrioridad_Click(index); });
}

void PriorityMenu::SubMnuPrioridad_Click(int index)
{
    // Choosing the checked item again would uncheck it; it stays the one checked.
    for (int i = 0; i < 3; ++i)
        m_form.SubMnuPrioridad(i)->setChecked(i == index);
    m_form.setPriorityIndex(static_cast<int16_t>(index));
}

} // namespace velmora
