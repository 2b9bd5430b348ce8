#pragma once
// The laser meter's memory: download into the drawing's reading buffer, clear the buffer, delete
// the meter's memory, and open the buffer pane.

#include <QDialog>
#include <functional>
#include <string>

class CDistoBufferArray;
class IDeviceConnnect;
class QLineEdit;
class QPushButton;

class CDloadDistoDlg : public QDialog {
  Q_OBJECT

 public:
  static constexpr int IDD = 154;
  enum { IDC_DOWNLOAD = 1024, IDC_CLEAR = 1025, IDC_DELETE_MEMORY = 1026, IDC_STATUS = 1027, ID_VIEW_BUFFER = 32874 };

  // disto may be null (no meter object): the buttons that talk to the meter then only say so.
  // viewBuffer opens the buffer pane (the view's command).
  CDloadDistoDlg(IDeviceConnnect* disto, CDistoBufferArray& buffer, std::function<void()> viewBuffer,
                 QWidget* parent = nullptr);

  bool DoModal() { return exec() == QDialog::Accepted; }

  void OnDownload();
  void OnClear();
  void OnDeleteMemory();
  void OnViewBuffer();

  // Told after the buffer's content changed (a download, a clear), so that an open buffer pane
  // can show it.
  std::function<void()> m_onBufferChanged;

  std::string m_strStatus;  // as edit 1027 shows it

 private:
  void SetStatus(const std::string& text);
  bool HaveDisto();

  IDeviceConnnect* m_pDisto;
  CDistoBufferArray& m_buffer;
  std::function<void()> m_viewBuffer;
  QLineEdit* m_pStatus = nullptr;
};
