#pragma once
// The shell of a view made without one (a view in a test or a benchmark, or before the frame
// exists): nothing around the view to show anything in, the default settings, no laser meter, and
// modal boxes that are cancelled unless a caller hands boxes of its own.

#include <functional>
#include <string>

#include "ui/ApplicationSettings.h"
#include "view/ModalDialogs.h"
#include "view/ViewShell.h"

class HeadlessDialogs : public ModalDialogs {
 public:
  bool EnterLength(LengthEntry&) override { return false; }
  bool EnterBearing(std::string&, const std::function<void(double)>&) override { return false; }
  void ShowCalculator() override {}
};

class HeadlessShell : public ViewShell {
 public:
  // The boxes to use (cancelled ones when none) and the index the left pane's layer list reports.
  explicit HeadlessShell(ModalDialogs* dialogs = nullptr, int selectedLayer = -1)
      : m_pDialogs(dialogs != nullptr ? dialogs : &m_cancelled), m_nSelectedLayer(selectedLayer) {}

  void ShowModeText(const std::string&) override {}
  void ShowPromptText(const std::string&) override {}
  void ShowCoordinates(const std::string&) override {}
  std::string EntryText() override { return {}; }
  void SetEntryText(const std::string&) override {}
  int SelectedLayerIndex() override { return m_nSelectedLayer; }
  void SetLayerSelection(const std::string&) override {}
  void RequestLayerRefill() override {}
  void RefreshLeftPane() override {}
  QPoint LeftPaneOrigin() override { return {}; }
  void SetRibbonContext(int) override {}
  bool ShowDialogPane(int, QWidget*, int) override { return false; }
  void HideDialogPane(int, bool) override {}
  bool IsDialogPaneVisible(int) override { return false; }
  void UpdateSymbolGallery() override {}
  void UpdateLayerGallery(int, int, const std::string&) override {}
  bool ExecuteCommand(int) override { return false; }
  void ShowHelp() override {}
  ApplicationSettings& Settings() override { return m_settings; }
  void SaveSettings() override {}
  LaserMeterLink* LaserMeter() override { return nullptr; }
  ModalDialogs& Dialogs() override { return *m_pDialogs; }

 private:
  ApplicationSettings m_settings;
  HeadlessDialogs m_cancelled;
  ModalDialogs* m_pDialogs;
  int m_nSelectedLayer;
};
