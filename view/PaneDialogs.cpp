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
#include <utility>
#include <vector>

#include "platform/gui/ProgramText.h"
#include "ui/BaseDialog.h"
#include "ui/Units.h"
#include "view/KOVView.h"
#include "view/ModalDialogs.h"

namespace {

// A box of labelled number and text fields with OK and Cancel. It opens with its first field's
// text selected; OK reads every number field as the platform's number fields do and keeps the
// box open on the first one that holds no number.
class FormBox {
 public:
  // The box belongs to the program's window, so that closing it gives the keyboard back there.
  explicit FormBox(const std::string& caption)
      : m_dialog(GetMainView() != nullptr ? GetMainView()->window() : nullptr),
        m_layout(new QVBoxLayout(&m_dialog)),
        m_form(new QFormLayout) {
    m_dialog.setWindowTitle(FromProgram(caption));
    m_layout->addLayout(m_form);
  }
  QLineEdit* Number(const char* label, double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.3f", value);
    QLineEdit* edit = Text(label, text);
    m_numbers.push_back({edit, false});
    return edit;
  }
  // A number field that may stay empty.
  QLineEdit* OptionalNumber(const char* label) {
    QLineEdit* edit = Text(label, "");
    m_numbers.push_back({edit, true});
    return edit;
  }
  QLineEdit* Text(const char* label, const std::string& value) {
    auto* edit = new QLineEdit(FromProgram(value), &m_dialog);
    m_form->addRow(QString::fromLatin1(label), edit);
    if (m_first == nullptr) m_first = edit;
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
    QObject::connect(buttons, &QDialogButtonBox::accepted, &m_dialog, [this] {
      if (NumbersRead()) m_dialog.accept();
    });
    QObject::connect(buttons, &QDialogButtonBox::rejected, &m_dialog, &QDialog::reject);
    m_layout->addWidget(buttons);
    FocusWithTextSelected(m_first);
    return m_dialog.exec() == QDialog::Accepted;
  }
  // The number of a field that OK has read (an empty optional field gives 0).
  static double NumberOf(const QLineEdit* edit) {
    double value = 0.0;
    ParseNumber(ToProgram(edit->text()), value);
    return value;
  }

 private:
  struct NumberField {
    QLineEdit* edit;
    bool optional;
  };
  bool NumbersRead() {
    for (const NumberField& field : m_numbers) {
      if (field.optional && field.edit->text().trimmed().isEmpty()) continue;
      double value = 0.0;
      if (!ReadNumberField(field.edit, value, kMaxTypedCoordinate)) return false;
    }
    return true;
  }

  QDialog m_dialog;
  QVBoxLayout* m_layout;
  QFormLayout* m_form;
  QLineEdit* m_first = nullptr;
  std::vector<NumberField> m_numbers;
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
  QLineEdit* z = box.OptionalNumber("Z :");
  QLineEdit* diff = box.OptionalNumber("Z Diff :");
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

bool ModalDialogs::DxfExportSettingsBox(CKOVDoc&, DxfExportSettings&) {
  // The box is an exchange window, above the view: only the shell can open it.
  return false;
}
