// The window's language: the program's English catalog of Qt Linguist, or Qt's own Japanese.
#pragma once

#include "basics/translation.h"

// Installs the translations of language for every text the window translates from now on,
// replacing those installed before (Japanese: Qt's own dialogs in Japanese, when Qt has them).
void InstallUiLanguage(tevra::Language language);
