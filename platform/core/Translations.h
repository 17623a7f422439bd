#pragma once

namespace velmora {

// Makes Qt's own texts (the buttons and labels of the colour, print, page set-up and file
// dialogs) Spanish, as the rest of the program is. Called once the application exists; false
// when Qt's Spanish translations are not installed, and the dialogs then stay in English.
bool installSpanishTranslations();

} // namespace velmora
