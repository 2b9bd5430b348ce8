#pragma once
// "Beam Settings": whether beams' level texts go into the DXF drawing, and their prefix, suffix,
// decimals, text height and reduction to the floor level. The export settings box loads and
// stores the values.

#include <QDialog>
#include <string>

class CEAdvButton;
class QCheckBox;
class QLineEdit;

class CDxfBeamSettingsDlg : public QDialog {
  Q_OBJECT

 public:
  static constexpr int IDD = 303;
  enum {
    kExportHeightsCheck = 1421,
    kSettingsGroup = 1422,
    kPrefixLabel = 1423,
    kSuffixLabel = 1424,
    kTextHeightLabel = 1425,
    kPrecisionLabel = 1426,
    kPrefixEdit = 1427,
    kSuffixEdit = 1428,
    kTextHeightEdit = 1429,
    kPrecisionEdit = 1430,
    kReduceCheck = 1431,
  };
  static constexpr int kLinkedControls[] = {kSettingsGroup,  kPrefixLabel, kSuffixLabel, kTextHeightLabel,
                                            kPrecisionLabel, kPrefixEdit,  kSuffixEdit,  kTextHeightEdit,
                                            kPrecisionEdit,  kReduceCheck};

  explicit CDxfBeamSettingsDlg(QWidget* parent = nullptr);

  bool UpdateData(bool saveAndValidate);
  void OnInitDialog();
  void accept() override;
  void setVisible(bool visible) override;

  CEAdvButton* ExportHeightsBox() const { return m_pExportHeights; }
  QLineEdit* PrefixEdit() const { return m_pPrefix; }
  QLineEdit* SuffixEdit() const { return m_pSuffix; }
  QLineEdit* TextHeightEdit() const { return m_pTextHeight; }
  QLineEdit* PrecisionEdit() const { return m_pPrecision; }
  QCheckBox* ReduceCheck() const { return m_pReduce; }

  double m_dTextHeight = 0.0;
  int m_nExportHeights = 0;  // the box's state when the dialog opens; read it back from the box
  int m_nPrecision = 0;
  std::string m_strPrefix;
  std::string m_strSuffix;
  int m_bReduceLevels = 0;

 private:
  CEAdvButton* m_pExportHeights = nullptr;
  QLineEdit* m_pPrefix = nullptr;
  QLineEdit* m_pSuffix = nullptr;
  QLineEdit* m_pTextHeight = nullptr;
  QLineEdit* m_pPrecision = nullptr;
  QCheckBox* m_pReduce = nullptr;
};
