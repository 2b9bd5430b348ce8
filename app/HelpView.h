#pragma once
// The narrow left pane: the mode, prompt and cursor coordinates, the layer for new walls, an
// entry field and an on-screen keypad for pen and touch use on site.

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>
#include <map>

class CSplitterFrame;

class CHelpView : public QWidget {
  Q_OBJECT

 public:
  CHelpView(CSplitterFrame* frame, QWidget* parent = nullptr);

  void SetModeText(const QString& text);
  void SetPromptText(const QString& text);
  void SetCoordinatesText(const QString& text);
  // What the mode and prompt fields show, their lines separated by '\n'.
  QString ModeText() const;
  QString PromptText() const;
  QString EntryText() const;
  void SetEntryText(const QString& text);
  bool IsTyping() const { return m_bTyping; }

  // Selects a layer by name in the combo, in both ribbon galleries and as the chosen index.
  void SetLayerSelection(const QString& name);
  int SelectedLayer() const { return m_nSelectedLayer; }
  // Asks the next paint to refill the layer list (a view reset does); optionally choosing the
  // last layer.
  void RequestLayerRefill(bool selectLast = false);
  // Refills the layer combo now (what the next paint would do).
  void RefillLayers();

  // The keypad buttons, by their control ids (1060 to 1079).
  QPushButton* Button(int id) const;
  // What a keypad button does, as if it was clicked.
  void PressKey(int id);

  // Shows the fields again in the view's colours (after the colour scheme changed).
  void RefreshControls();

  // Toggles of the ribbon handled here.
  void OnGridSnap();
  void OnAutoZoom();
  void OnShowCalculator();

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  // Sends a keypad key to the active input; false when none took it (the entry field does).
  bool RouteToPane(int key);
  void SynthesiseForView(int key, bool control = false);
  void EndTyping();
  void OnLayerChosen(int index);
  void ApplyColours();
  // Each entry of the layer list shows its layer's colour beside its name.
  void ShowLayerSwatches();

  CSplitterFrame* m_pFrame;
  // The mode and prompt hold several lines and wrap in the narrow pane; they only show text.
  QLabel* m_pMode;
  QLabel* m_pPrompt;
  QLineEdit* m_pCoordinates;
  QComboBox* m_pLayers;
  QLineEdit* m_pEntry;
  std::map<int, QPushButton*> m_buttons;
  bool m_bTyping = false;
  int m_nSelectedLayer = 0;
  bool m_bSelectLastLayer = false;
  bool m_bRefillLayers = true;
  bool m_bRefilling = false;
};

// Gives the keyboard back to the drawing view.
void ActivateMainView();

// The left pane of the main frame.
CHelpView* GetHelpView();
void SetHelpView(CHelpView* pane);
