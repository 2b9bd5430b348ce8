/*
 * Shows the misclosure question and returns the answer through two channels: the button code, and
 * a separate flag for "Continue As Displayed". RunRoomErrorBox copies the entry into a box on the
 * stack, DoModal prepares and runs it, and the flag goes back into the entry afterwards. The
 * fields must be filled before DoModal, because OnInitDialog reads them there to set the text, the
 * position and the button state.
 */
#include "view/MisclosureBox.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "platform/gui/ProgramText.h"
#include "view/ModalDialogs.h"

CCustomMessageBox::CCustomMessageBox(QWidget* parent) : QDialog(parent) {
  setWindowTitle("Room Error");
  setModal(true);
  auto* layout = new QVBoxLayout(this);
  // The placeholder of the box's layout; every caller replaces it before the box is shown.
  m_pMessage = new QLabel("X difference: 0.000, Y difference: 0.000, distance: 0.000\nAcceptable?", this);
  layout->addWidget(m_pMessage);
  auto* buttons = new QHBoxLayout();
  m_pYes = new QPushButton("&Yes", this);
  m_pNo = new QPushButton("&No", this);
  m_pContinue = new QPushButton("Continue As Displayed", this);
  m_pYes->setDefault(true);
  buttons->addWidget(m_pYes);
  buttons->addWidget(m_pNo);
  buttons->addWidget(m_pContinue);
  layout->addLayout(buttons);
  connect(m_pYes, &QPushButton::clicked, this, [this] { done(kYes); });
  connect(m_pNo, &QPushButton::clicked, this, [this] { done(kNo); });
  connect(m_pContinue, &QPushButton::clicked, this, [this] { OnContinueAsDisplayed(); });
}

void CCustomMessageBox::DoDataExchange(bool toWindow) {
  if (toWindow)
    m_pMessage->setText(FromProgram(m_strMessage));
  else
    m_strMessage = ToProgram(m_pMessage->text());
}

// The text goes in first because FramedSize measures the box with its real message. Only the value
// 1 disables the continue button.
void CCustomMessageBox::OnInitDialog() {
  DoDataExchange(true);
  if (!m_placement.subject.isEmpty() || !m_placement.area.isEmpty())
    move(m_placement.Place(FramedSize(*this)));
  else
    move(m_origin + QPoint(1, 1));
  m_nContinueResult = 0;
  m_pContinue->setEnabled(m_nContinueDisabled != 1);
}

// Ends with the same code as No, so m_nContinueResult is the only thing that tells the two answers
// apart.
void CCustomMessageBox::OnContinueAsDisplayed() {
  m_nContinueResult = 1;
  done(kNo);
}

int CCustomMessageBox::DoModal() {
  OnInitDialog();
  const int result = exec();
  // Escape or the window's close button answer as No does.
  return result == kYes ? kYes : kNo;
}

int ModalDialogs::ShowRoomError(RoomErrorEntry& entry) {
  return RunRoomErrorBox(entry, nullptr);
}

QSize FramedSize(QDialog& box) {
  box.ensurePolished();
  box.adjustSize();
  // Before it shows, a window knows nothing of its frame: allow for a title bar and borders.
  const int border = box.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, &box);
  const int title = box.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &box);
  const QSize frame = box.frameGeometry().size() - box.geometry().size();
  // With a border of 1 and a title bar of 24, a box without a known frame is allowed 2 more in
  // width and 26 in height.
  const QSize allowance = frame.isEmpty() ? QSize(2 * border, title + 2 * border) : frame;
  return box.size() + allowance;
}

int RunRoomErrorBox(RoomErrorEntry& entry, QWidget* parent, const BoxPlacement& placement) {
  CCustomMessageBox box(parent);
  box.m_placement = placement;
  box.m_strMessage = entry.message;
  box.m_nContinueDisabled = entry.continueDisabled;
  box.m_origin = QPoint(entry.originX, entry.originY);
  const int result = box.DoModal();
  entry.continueResult = box.m_nContinueResult;
  return result;
}
