/*
 * Lays the box out wholly in the constructor, with the icon to the left of two stacked labels and
 * an OK button beneath them that closes the dialog through accept().
 */
#include "app/AboutDlg.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/KOVApp.h"
#include "ui/BaseDialog.h"

namespace {

constexpr int kIconPixels = 64;

}  // namespace

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent) {
  setWindowTitle("About KOV");
  auto* icon = new QLabel(this);
  icon->setPixmap(CKOVApp::ProgramIcon().pixmap(kIconPixels, kIconPixels));
  icon->setAlignment(Qt::AlignTop);
  SetControlId(icon, kIconControl);
  auto* product = new QLabel("KOV 6.0\n\nFloor plans captured on site, in real time.", this);
  // The compiler fills in __DATE__ when it compiles this source file, so a build that leaves this
  // file untouched keeps the earlier date.
  auto* build = new QLabel("Build - " __DATE__, this);
  SetControlId(build, kBuildControl);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
  SetControlId(buttons->button(QDialogButtonBox::Ok), 1);
  connect(buttons, &QDialogButtonBox::accepted, this, &CAboutDlg::accept);

  auto* texts = new QVBoxLayout;
  texts->addWidget(product);
  texts->addWidget(build);
  texts->addStretch();
  auto* row = new QHBoxLayout;
  row->addWidget(icon);
  row->addSpacing(12);
  row->addLayout(texts);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(row);
  layout->addWidget(buttons);
  // Holds the dialog at its layout's size hint, so the user cannot resize it.
  layout->setSizeConstraint(QLayout::SetFixedSize);
}
