// The prompt service on screen: the file dialog starts in the user's documents folder, not in
// the folder the program happened to be started from.

#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <filesystem>

#include "TempFolder.h"
#include "TypeText.h"
#include "platform/core/FileIO.h"
#include "platform/gui/QtPrompts.h"

namespace {

QFileDialog* OpenFileDialog() {
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (auto* dialog = qobject_cast<QFileDialog*>(widget); dialog != nullptr && dialog->isVisible()) return dialog;
  return nullptr;
}

// The "Save As" box of a drawing, proposing the name.
FileDialogRequest SaveAsRequest(const std::string& proposed) {
  FileDialogRequest request;
  request.open = false;
  request.title = "Save As";
  request.filters = "KOV Files (*.kov)|*.kov|All Files (*.*)|*.*||";
  request.defaultExtension = "kov";
  request.fileName = proposed;
  return request;
}

}  // namespace

TEST(QtFileDialogTest, StartsInTheDocumentsFolderUnlessTheProposedNameSaysWhere) {
  TempFolder temp;  // the documents folder
  const std::string documents = temp.Root().string();
  ASSERT_TRUE(MakeDirectories(temp.Path("work")));
  ASSERT_TRUE(MakeDirectories(temp.Path("other")));
  std::filesystem::current_path(temp.Path("work"));  // the temporary folder puts the previous one back

  const struct {
    std::string proposed;
    bool accept;
    std::string folder;  // where the dialog starts
    std::string chosen;  // the name chosen when accepted
  } cases[] = {
      {"", false, documents, ""},
      {"plan.kov", true, documents, temp.Path("plan.kov")},
      {temp.Path("other/plan.kov"), true, temp.Path("other"), temp.Path("other/plan.kov")},
      {"", false, documents, ""},  // the folder of the last dialog is not where the next starts
  };
  for (const auto& c : cases) {
    QtPromptService service;
    FileDialogRequest request = SaveAsRequest(c.proposed);
    QString shownFolder;
    bool shown = false;
    QTimer::singleShot(0, [&] {
      QFileDialog* dialog = OpenFileDialog();
      if (dialog == nullptr) return;
      shown = true;
      shownFolder = dialog->directory().absolutePath();
      // As the dialog's own button does (its accept is not public).
      QMetaObject::invokeMethod(dialog, c.accept ? "accept" : "reject");
    });
    EXPECT_EQ(service.ChooseFile(request), c.accept) << c.proposed;
    ASSERT_TRUE(shown) << c.proposed;
    EXPECT_EQ(shownFolder.toStdString(), c.folder) << c.proposed;
    if (c.accept) {
      EXPECT_EQ(request.fileName, c.chosen);
    }
  }
}

TEST(QtFileDialogTest, NamesOutsideAsciiAreTheFileSystemsOwnBytes) {
  TempFolder temp;  // the documents folder
  ASSERT_TRUE(MakeDirectories(temp.Path("Pläne")));
  const struct {
    const char* what;
    std::string proposed;
    QString typed;       // typed into the dialog's name field; empty: the proposed name is taken
    std::string folder;  // where the dialog starts
    std::string chosen;
  } cases[] = {
      {"a proposed name in a folder of its own", temp.Path("Pläne/plan.dxf"), "", temp.Path("Pläne"),
       temp.Path("Pläne/plan.dxf")},
      {"a name typed in the dialog", "", "Küche.kov", temp.Root().string(), temp.Path("Küche.kov")},
      {"a name typed in a folder proposed", temp.Path("Pläne/plan.kov"), "Küche.kov", temp.Path("Pläne"),
       temp.Path("Pläne/Küche.kov")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    QtPromptService service;
    FileDialogRequest request = SaveAsRequest(c.proposed);
    std::string shownFolder;
    bool shown = false;
    QTimer::singleShot(0, [&] {
      QFileDialog* dialog = OpenFileDialog();
      if (dialog == nullptr) return;
      shown = true;
      shownFolder = dialog->directory().absolutePath().toStdString();
      if (!c.typed.isEmpty()) {
        auto* field = dialog->findChild<QLineEdit*>("fileNameEdit");
        if (field == nullptr) return;
        field->clear();
        TypeText(field, c.typed);
      }
      QMetaObject::invokeMethod(dialog, "accept");
    });
    ASSERT_TRUE(service.ChooseFile(request));
    ASSERT_TRUE(shown);
    EXPECT_EQ(shownFolder, c.folder);
    EXPECT_EQ(request.fileName, c.chosen);
    // The name opens the file it names.
    WriteFileAtomically(request.fileName, "plan");
    EXPECT_TRUE(std::filesystem::exists(c.chosen));
  }
}
