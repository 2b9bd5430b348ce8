#pragma once
// "Symbol Manager": the window over SymbolManagerForm. It moves values between its controls and
// the form when the surveyor acts (chooses, types, applies); painting only shows what is there,
// so a repaint never replaces what was edited and not applied.

#include <array>
#include <functional>
#include <string>

#include "library/SymbolManagerForm.h"
#include "model/ColourScheme.h"
#include "ui/BaseDialog.h"

class CKOVView;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class CSymbolManager : public CBaseDialog {
  Q_OBJECT

 public:
  static constexpr int IDD = 132;
  enum {
    IDC_CANCEL = 2,
    IDC_SYMBOL = 1001,
    IDC_PREVIEW = 1002,
    IDC_LAYER = 1003,
    IDC_COLOUR = 1004,
    IDC_CHECK_PLACEMENT = 1010,    // the six checks, in the rows' order
    IDC_DEFAULT_PLACEMENT = 1020,  // the six default texts, in the rows' order
    IDC_DISTO_CODE = 1030,
    IDC_LENGTH_AS_WALL = 1031,
    IDC_QUICK = 1032,
    IDC_DXF_SETTINGS = 1033,
    IDC_APPLY = 1034,
  };
  // The rows of checks and default texts: Placement, Length, Width, Offset, Base Height, Top
  // Height.
  static constexpr int kRows = 6;

  struct Hooks {
    // "D&XF Settings" for the named library symbol.
    std::function<void(const std::string& name)> dxfSettings;
    // After an Apply that wrote the symbol's file.
    std::function<void(const SymbolManagerForm& form)> applied;
    // The view's colour table for the layer's colour field; null: black.
    const ColourTable* colours = nullptr;
  };

  CSymbolManager(CSymbolArray& symbols, const CCategoryArray& layers, std::string folder, int meterType, Hooks hooks,
                 QWidget* parent = nullptr);

  // Runs the box; false when it could not open (no symbols, already told).
  bool DoModal();

  SymbolManagerForm& Form() { return m_form; }
  QComboBox* SymbolBox() const { return m_pSymbol; }
  QComboBox* LayerBox() const { return m_pLayer; }
  QLineEdit* ColourField() const { return m_pColour; }
  QCheckBox* FieldCheck(int row) const { return m_checks[static_cast<std::size_t>(row)]; }
  QLineEdit* DefaultEdit(int row) const { return m_defaults[static_cast<std::size_t>(row)]; }
  QLineEdit* DistoCodeEdit() const { return m_pDistoCode; }
  QCheckBox* LengthAsWallCheck() const { return m_pLengthAsWall; }
  QCheckBox* QuickCheck() const { return m_pQuick; }
  QPushButton* ApplyButton() const { return m_pApply; }
  // The preview as last drawn: the symbol shown, in the black square.
  const QImage& Preview() const { return m_preview; }

 private:
  void OnSelectSymbol(int index);
  void OnEditSymbolName(const QString& text);
  void OnSelectLayer(int index);
  void OnApply();
  void OnDxfSettings();
  // Controls to the form, and back.
  void ReadControls();
  void WriteControls();
  void FillSymbolBox();
  void DrawPreview();

  SymbolManagerForm m_form;
  Hooks m_hooks;
  QComboBox* m_pSymbol = nullptr;
  QLabel* m_pPreview = nullptr;
  QComboBox* m_pLayer = nullptr;
  QLineEdit* m_pColour = nullptr;
  std::array<QCheckBox*, kRows> m_checks{};
  std::array<QLineEdit*, kRows> m_defaults{};
  QLineEdit* m_pDistoCode = nullptr;
  QCheckBox* m_pLengthAsWall = nullptr;
  QCheckBox* m_pQuick = nullptr;
  QPushButton* m_pApply = nullptr;
  std::vector<QWidget*> m_codeGroup;  // what only the meters with keypad codes use
  QImage m_preview;
};

// The view's "Symbol Manager" command: the box over the view's document, writing into the
// symbol folder. After each Apply the view's symbol codes, an open quick-symbol palette and the
// ribbon's symbol gallery follow the library.
void RunSymbolManager(CKOVView& view, const std::string& folder, QWidget* parent,
                      std::function<void(const std::string& name)> dxfSettings);
