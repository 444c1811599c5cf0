// Qt's own Simplified-Chinese translations, installed by the project's scripts, make the standard
// dialogs speak Chinese.

#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QLocale>

#include "frame/QtTranslations.h"

TEST(QtTranslationsTest, TheStandardDialogTextsComeInChinese) {
  ASSERT_NE(QCoreApplication::instance(), nullptr);
  ASSERT_TRUE(frame::InstallQtTranslations(*QCoreApplication::instance()))
      << "Qt's translations (qt6-translations-l10n, tools/install-deps.sh) are missing";
  EXPECT_EQ(QLocale().language(), QLocale::Chinese);
  EXPECT_EQ(QLocale().territory(), QLocale::China);
  // The buttons of the standard dialogs and the file picker's own texts.
  EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("取消"));
  EXPECT_NE(QCoreApplication::translate("QFileDialog", "Look in:"), QStringLiteral("Look in:"));
  EXPECT_NE(QCoreApplication::translate("QColorDialog", "Select Color"), QStringLiteral("Select Color"));
  QLocale::setDefault(QLocale::c());
}
