/*
 * Runs the meter's memory commands and reports their progress in a read-only status line. The
 * download and the deletion run on the user-interface thread and pass their messages back through
 * SetStatus, so the dialog does not react until they return. The meter may be null, which
 * HaveDisto checks before each exchange, but the buffer is held by reference and must outlive the
 * dialog. Changes to the buffer are announced through m_onBufferChanged.
 */
#include "instruments/dialogs/DloadDistoDlg.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "instruments/DeviceConnect.h"
#include "instruments/DistoDownload.h"
#include "model/DistoBuffer.h"
#include "platform/core/Prompt.h"
#include "platform/gui/ProgramText.h"
#include "ui/BaseDialog.h"

CDloadDistoDlg::CDloadDistoDlg(IDeviceConnnect* disto, CDistoBufferArray& buffer, std::function<void()> viewBuffer,
                               QWidget* parent)
    : QDialog(parent), m_pDisto(disto), m_buffer(buffer), m_viewBuffer(std::move(viewBuffer)) {
  setWindowTitle("Download Disto");
  m_pStatus = new QLineEdit(this);
  m_pStatus->setReadOnly(true);
  SetControlId(m_pStatus, IDC_STATUS);
  // Builds a button bound to one of the handlers. Auto-default is turned off so that Enter goes to
  // OK, even when one of these buttons has the focus.
  auto button = [this](const char* text, int id, void (CDloadDistoDlg::*handler)()) {
    auto* b = new QPushButton(text, this);
    b->setAutoDefault(false);
    SetControlId(b, id);
    connect(b, &QPushButton::clicked, this, [this, handler] { (this->*handler)(); });
    return b;
  };
  QPushButton* download = button("&Download", IDC_DOWNLOAD, &CDloadDistoDlg::OnDownload);
  QPushButton* clear = button("&Clear", IDC_CLEAR, &CDloadDistoDlg::OnClear);
  QPushButton* erase = button("Delete &Memory", IDC_DELETE_MEMORY, &CDloadDistoDlg::OnDeleteMemory);
  QPushButton* view = button("&View Buffer", ID_VIEW_BUFFER, &CDloadDistoDlg::OnViewBuffer);
  auto* ok = new QPushButton("OK", this);
  ok->setDefault(true);
  SetControlId(ok, 1);
  connect(ok, &QPushButton::clicked, this, &CDloadDistoDlg::accept);

  auto* grid = new QGridLayout;
  grid->addWidget(download, 0, 0);
  grid->addWidget(clear, 0, 1);
  grid->addWidget(erase, 1, 0);
  grid->addWidget(view, 1, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_pStatus);
  layout->addLayout(grid);
  layout->addWidget(ok);
}

// The text is kept in m_strStatus as well, so that the last status can be read without the
// control.
void CDloadDistoDlg::SetStatus(const std::string& text) {
  m_strStatus = text;
  m_pStatus->setText(FromProgram(text));
  // The exchange with the meter holds this thread; the status is drawn before it starts.
  m_pStatus->repaint();
}

bool CDloadDistoDlg::HaveDisto() {
  if (m_pDisto != nullptr) return true;
  ShowMessage("Disto object is not instantiated.");
  return false;
}

void CDloadDistoDlg::OnDownload() {
  if (!HaveDisto()) return;
  DownloadDistoMemory(*m_pDisto, m_buffer, [this](const std::string& status) { SetStatus(status); });
  // Called whatever the outcome of the download, so an open pane lists what the buffer holds now.
  if (m_onBufferChanged) m_onBufferChanged();
}

// Touches only the program's buffer, so it needs no meter and works with a null one.
void CDloadDistoDlg::OnClear() {
  m_buffer.Clear();
  SetStatus("Buffer cleared.....");
  if (m_onBufferChanged) m_onBufferChanged();
}

void CDloadDistoDlg::OnDeleteMemory() {
  if (!HaveDisto()) return;
  // No buffer notice follows: the readings already downloaded stay in the buffer.
  DeleteDistoMemory(*m_pDisto, [this](const std::string& status) { SetStatus(status); });
}

void CDloadDistoDlg::OnViewBuffer() {
  // The pane is opened before the dialog closes. Without a callback the button just closes the
  // dialog, and DoModal returns true as it does for OK.
  if (m_viewBuffer) m_viewBuffer();
  accept();
}
