/*
 * Turns the program's toolkit-free prompt and file requests into modal Qt dialogs and the answers
 * back again. Both kinds of dialog block in exec() until the user is done and are placed over
 * m_owner, if that window still exists. For files, the filter string is first rewritten into Qt's
 * form, and the request object carries the proposed name in and the chosen name out.
 */
#include "QtPrompts.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

#include "platform/core/Paths.h"
#include "platform/core/Text.h"
#include "platform/gui/ProgramText.h"

namespace {

QMessageBox::StandardButton ButtonOf(PromptResult r) {
  switch (r) {
    case PromptResult::ok:
      return QMessageBox::Ok;
    case PromptResult::cancel:
      return QMessageBox::Cancel;
    case PromptResult::yes:
      return QMessageBox::Yes;
    case PromptResult::no:
      return QMessageBox::No;
  }
  return QMessageBox::Ok;
}

}  // namespace

// The string is a flat list of name and pattern pairs, so the loop walks it two parts at a time.
// "Pictures|*.bmp;*.png||" splits into "Pictures", "*.bmp;*.png" and two empty parts, and gives
// "Pictures (*.bmp *.png)".
QString QtFilterFromPattern(const std::string& filters) {
  const QStringList parts = FromProgram(filters).split('|');
  QStringList out;
  for (int i = 0; i + 1 < parts.size(); i += 2) {
    // An empty name is the end mark that the closing "||" leaves behind.
    if (parts[i].isEmpty()) break;
    QString name = parts[i];
    // The pattern is usually part of the name already ("KOV Files (*.kov)").
    if (!name.contains('(')) name += " (" + QString(parts[i + 1]).replace(';', ' ') + ")";
    out << name;
  }
  return out.join(";;");
}

PromptResult QtPromptService::Ask(const std::string& text, PromptButtons buttons, PromptResult defaultButton,
                                  PromptIcon icon) {
  QMessageBox box(m_owner);
  box.setWindowTitle("KOV");
  box.setText(FromProgram(text));
  switch (icon) {
    case PromptIcon::information:
      box.setIcon(QMessageBox::Information);
      break;
    case PromptIcon::warning:
      box.setIcon(QMessageBox::Warning);
      break;
    case PromptIcon::error:
      box.setIcon(QMessageBox::Critical);
      break;
    case PromptIcon::question:
      box.setIcon(QMessageBox::Question);
      break;
    case PromptIcon::none:
      break;
  }
  switch (buttons) {
    case PromptButtons::ok:
      box.setStandardButtons(QMessageBox::Ok);
      break;
    case PromptButtons::okCancel:
      box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
      break;
    case PromptButtons::yesNo:
      box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
      break;
    case PromptButtons::yesNoCancel:
      box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
      break;
  }
  box.setDefaultButton(ButtonOf(defaultButton));
  switch (box.exec()) {
    case QMessageBox::Ok:
      return PromptResult::ok;
    case QMessageBox::Yes:
      return PromptResult::yes;
    case QMessageBox::No:
      return PromptResult::no;
    // Cancel and whatever else the box may return count as cancel, so a caller never takes an
    // unexpected result for consent.
    default:
      return PromptResult::cancel;
  }
}

bool QtPromptService::ChooseFile(FileDialogRequest& request) {
  QFileDialog dialog(m_owner, FromProgram(request.title));
  dialog.setAcceptMode(request.open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
  dialog.setFileMode(request.open ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
  dialog.setNameFilter(QtFilterFromPattern(request.filters));
  if (!request.defaultExtension.empty()) dialog.setDefaultSuffix(QString::fromStdString(request.defaultExtension));
  // A proposed name without a folder, or none, starts in the documents folder: not in the folder
  // the program was started from, nor in the one the last dialog ended in.
  const QString proposed = FromPath(request.fileName);
  if (proposed.isEmpty() || QFileInfo(proposed).isRelative()) {
    const QDir documents(FromPath(UserDocumentsFolder()));
    dialog.setDirectory(documents);
    if (!proposed.isEmpty()) dialog.selectFile(documents.filePath(proposed));
  } else {
    // A full path also moves the dialog to that file's folder, so no directory is set here.
    dialog.selectFile(proposed);
  }
  // On cancel the request keeps the file name it came with; it is written only after a file was
  // accepted.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
  request.fileName = ToPath(dialog.selectedFiles().front());
  return true;
}
