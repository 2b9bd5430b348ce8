#pragma once
// The program's help: HTML pages installed beside the program ("help/"), one per ribbon tab.

#include <QString>
#include <functional>

// The folder of the help pages.
QString HelpFolder();
// Opens a help page ("index.html" when empty) in the user's browser. Returns false when the
// page is missing.
bool OpenHelp(const QString& page = {});
// Tests watch help requests instead of opening a browser.
void SetHelpOpener(std::function<void(const QString& path)> opener);
