// The modal boxes of the editing tools as the program shows them until the tools' own dialogs
// come: a form of the values the view gives and reads back.

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

#include "exchange/dialogs/FullDxfDialog.h"
#include "platform/gui/ProgramText.h"
#include "view/ModalDialogs.h"

namespace {

// A box of labelled number and text fields with OK and Cancel.
class FormBox {
 public:
  explicit FormBox(const std::string& caption) : m_layout(new QVBoxLayout(&m_dialog)), m_form(new QFormLayout) {
    m_dialog.setWindowTitle(FromProgram(caption));
    m_layout->addLayout(m_form);
  }
  QLineEdit* Number(const char* label, double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.3f", value);
    return Text(label, text);
  }
  QLineEdit* Text(const char* label, const std::string& value) {
    auto* edit = new QLineEdit(FromProgram(value), &m_dialog);
    m_form->addRow(QString::fromLatin1(label), edit);
    return edit;
  }
  QPushButton* Button(const char* label) {
    auto* button = new QPushButton(QString::fromLatin1(label), &m_dialog);
    button->setAutoDefault(false);
    m_form->addRow(button);
    return button;
  }
  QCheckBox* Check(const char* label) {
    auto* check = new QCheckBox(QString::fromLatin1(label), &m_dialog);
    m_form->addRow(check);
    return check;
  }
  bool Run() {
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &m_dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &m_dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &m_dialog, &QDialog::reject);
    m_layout->addWidget(buttons);
    return m_dialog.exec() == QDialog::Accepted;
  }
  static double NumberOf(const QLineEdit* edit) {
    const std::string bytes = ToProgram(edit->text().trimmed());
    return std::strtod(bytes.c_str(), nullptr);
  }

 private:
  QDialog m_dialog;
  QVBoxLayout* m_layout;
  QFormLayout* m_form;
};

}  // namespace

bool ModalDialogs::EditMarker(MarkerEntry& entry) {
  FormBox box(entry.caption);
  QLineEdit* x = box.Number("X :", entry.x);
  QLineEdit* y = box.Number("Y :", entry.y);
  QLineEdit* z = box.Number("Z :", entry.z);
  QCheckBox* remove = entry.kind == 1 ? box.Check("Delete") : nullptr;
  if (entry.measure) {
    QObject::connect(box.Button("&Measure"), &QPushButton::clicked, [&entry, x, y, z] {
      double mx = 0.0;
      double my = 0.0;
      double mz = 0.0;
      if (!entry.measure(mx, my, mz)) return;
      char text[64];
      for (auto [edit, value] : {std::pair{x, mx}, std::pair{y, my}, std::pair{z, mz}}) {
        std::snprintf(text, sizeof text, "%.3f", value);
        edit->setText(QString::fromLatin1(text));
      }
    });
  }
  if (!box.Run()) return false;
  entry.x = FormBox::NumberOf(x);
  entry.y = FormBox::NumberOf(y);
  entry.z = FormBox::NumberOf(z);
  entry.deleteRequested = remove != nullptr && remove->isChecked();
  return true;
}

bool ModalDialogs::UpdateFloorMarker(FloorMarkerUpdate& entry) {
  FormBox box("Update Floor Marker");
  QLineEdit* z = box.Text("Z :", "");
  QLineEdit* diff = box.Text("Z Diff :", "");
  if (!box.Run()) return false;
  // The field typed in is the choice; an empty field stays unset.
  if (!z->text().trimmed().isEmpty()) {
    entry.choice = 0;
    entry.z = FormBox::NumberOf(z);
  } else if (!diff->text().trimmed().isEmpty()) {
    entry.choice = 1;
    entry.zDiff = FormBox::NumberOf(diff);
  }
  return true;
}

bool ModalDialogs::TransformationDetails(TransformDetailEntry& entry) {
  FormBox box("Transformation Details");
  QLineEdit* name = box.Text("Name :", entry.name);
  QLineEdit* bearing = box.Number("Bearing :", entry.bearing);
  QLineEdit* x1 = box.Number("X1 :", entry.x1);
  QLineEdit* y1 = box.Number("Y1 :", entry.y1);
  QLineEdit* x2 = box.Number("X2 :", entry.x2);
  QLineEdit* y2 = box.Number("Y2 :", entry.y2);
  if (!box.Run()) return false;
  entry.name = ToProgram(name->text());
  entry.bearing = FormBox::NumberOf(bearing);
  entry.x1 = FormBox::NumberOf(x1);
  entry.y1 = FormBox::NumberOf(y1);
  entry.x2 = FormBox::NumberOf(x2);
  entry.y2 = FormBox::NumberOf(y2);
  return true;
}

void ModalDialogs::ShowFloors() {}

void ModalDialogs::ShowSymbolManager() {}

bool ModalDialogs::DxfExportSettingsBox(CKOVDoc& doc, DxfExportSettings& settings) {
  return RunDxfExportSettings(nullptr, doc, settings);
}
