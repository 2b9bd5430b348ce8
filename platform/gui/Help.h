#pragma once
// The program's help: HTML pages installed beside the program ("help/"), one per ribbon tab.
// They open in the desktop's browser when there is one, and otherwise in the program's own help
// window.

#include <QString>
#include <functional>

class HelpWindow;

// The folder of the help pages.
QString HelpFolder();
// Tests point the help at pages of their own; empty restores the installed ones.
void SetHelpFolder(const QString& folder);
// Opens a help page ("index.html" when empty). Returns false only when the page is missing.
bool OpenHelp(const QString& page = {});
// Tests stand in for the desktop's browser: the opener is handed each page and says whether a
// browser took it. An empty one restores the desktop's.
void SetHelpOpener(std::function<bool(const QString& path)> opener);
// The program's own help window while it is open, else null.
HelpWindow* CurrentHelpWindow();
