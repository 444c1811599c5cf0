#pragma once
// Qt's own Simplified-Chinese translations: the standard dialogs (file pickers, print dialogs,
// colour and font choosers, message box buttons) speak the terminal's language. The translations
// are Qt's (the system's Qt translations package); the terminal ships none of its own for them.

class QCoreApplication;

namespace frame {

// Installs Qt's Simplified-Chinese translations into the application and makes Chinese (China) the
// default locale. True when Qt's base translations were found and installed; without them the
// dialogs stay in Qt's own English and the terminal runs on.
bool InstallQtTranslations(QCoreApplication& app);

}  // namespace frame
