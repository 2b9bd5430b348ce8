#pragma once
// "Symbol DXF Settings": one library symbol's DXF texts (which dimensions are written beside it,
// with prefix, suffix and decimals; a free text; height, justification and offset; heights as
// levels). "&Apply" stores them into the symbol and writes its file into the symbol folder, and
// the box stays open; choosing another symbol drops what was not applied.

#include <QDialog>
#include <array>
#include <string>
#include <vector>

#include "exchange/SymbolDxfSettings.h"

class CKOVDoc;
class CSymbol;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

class CsymbolDxfSettings : public QDialog {
  Q_OBJECT

 public:
  static constexpr int IDD = 304;

  struct DimensionRow {
    QCheckBox* write = nullptr;
    QLineEdit* prefix = nullptr;
    QLineEdit* suffix = nullptr;
    QLineEdit* precision = nullptr;
  };

  // `name` is a symbol of the document's library.
  CsymbolDxfSettings(CKOVDoc& doc, const std::string& name, QWidget* parent = nullptr);

  bool UpdateData(bool saveAndValidate);
  void OnInitDialog();
  // Another symbol chosen in the list: its settings are loaded and shown.
  void OnSelchangeSymbolName();
  void OnUseSettings();
  void OnApply();

  // The symbol shown; null when the library has none of that name.
  CSymbol* Symbol() const { return m_pSymbol; }
  QComboBox* SymbolNameCombo() const { return m_pSymbolName; }
  QCheckBox* UseSettingsCheck() const { return m_pUseSettings; }
  const DimensionRow& Row(int i) const { return m_rows[static_cast<std::size_t>(i)]; }
  QCheckBox* SymbolTextCheck() const { return m_pSymbolText; }
  QLineEdit* SymbolTextEdit() const { return m_pText; }
  QLineEdit* TextHeightEdit() const { return m_pTextHeight; }
  QButtonGroup* HeightsAsLevels() const { return m_pLevels; }  // ids 0 "Yes", 1 "No"
  QButtonGroup* Justification() const { return m_pJustify; }   // ids 0 "Auto Arrange" .. 9 "BR"
  QLineEdit* OffsetXEdit() const { return m_pOffsetX; }
  QLineEdit* OffsetYEdit() const { return m_pOffsetY; }
  QPushButton* ApplyButton() const { return m_pApply; }
  // The controls "Use Settings" enables and disables.
  const std::vector<QWidget*>& SettingsControls() const { return m_settingsControls; }

  std::string m_strSymbolName;
  SymbolDxfFields m_fields;

 private:
  void LoadSymbol(const std::string& name);
  void EnableSettings(bool enable);

  CKOVDoc& m_doc;
  CSymbol* m_pSymbol = nullptr;  // belongs to the document's library
  bool m_bLoading = false;
  QComboBox* m_pSymbolName = nullptr;
  QCheckBox* m_pUseSettings = nullptr;
  std::array<DimensionRow, kSymbolDimensionCount> m_rows;
  QCheckBox* m_pSymbolText = nullptr;
  QLineEdit* m_pText = nullptr;
  QLineEdit* m_pTextHeight = nullptr;
  QButtonGroup* m_pLevels = nullptr;
  QButtonGroup* m_pJustify = nullptr;
  QLineEdit* m_pOffsetX = nullptr;
  QLineEdit* m_pOffsetY = nullptr;
  QPushButton* m_pApply = nullptr;
  std::vector<QWidget*> m_settingsControls;
};
